// The device lock on Linux: flock(LOCK_EX | LOCK_NB) on the file, and the holder told from
// /proc/locks (which lists each FLOCK lock with its process id and the file's device and inode)
// and /proc/<pid>/comm (the program's name).
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "platform/seams.h"

namespace pelkhid {
namespace {

// An open, locked file; closing it releases the lock.
class LockedFile {
public:
    explicit LockedFile(int fd) : fd_(fd) {}
    ~LockedFile() { ::close(fd_); }
    LockedFile(const LockedFile &) = delete;
    LockedFile &operator=(const LockedFile &) = delete;

private:
    int fd_;
};

// The locks this process holds, by path, so that a second thread's open shares the first one's
// lock instead of being refused by its own process. A child made by fork inherits the list with
// its parent's locks; they are the parent's, not the child's, so the child starts a list of its own.
struct HeldLocks {
    std::mutex mutex;
    pid_t owner = ::getpid();
    std::map<std::string, std::weak_ptr<const LockedFile>> byPath;
};

HeldLocks &heldLocks()
{
    static HeldLocks locks;
    return locks;
}

std::string programName(int pid)
{
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    if (!std::getline(comm, name) || name.empty())
        return "another program";
    return name;
}

// The process that holds a FLOCK lock on the file fd is open on; nothing when none is listed
// (the holder may have ended meanwhile).
std::optional<DeviceHolder> findHolder(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    std::ifstream locks("/proc/locks");
    std::string line;
    // "1: FLOCK  ADVISORY  WRITE 4242 00:1a:1234 0 EOF"; waiters have "->" after the number.
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number, kind, mode, access, file;
        int pid = 0;
        if (!(fields >> number >> kind >> mode >> access >> pid >> file) || kind != "FLOCK")
            continue;
        unsigned major = 0, minor = 0;
        unsigned long long inode = 0;
        if (std::sscanf(file.c_str(), "%x:%x:%llu", &major, &minor, &inode) != 3)
            continue;
        if (major == ::major(st.st_dev) && minor == ::minor(st.st_dev) && inode == st.st_ino)
            return DeviceHolder{programName(pid), pid};
    }
    return std::nullopt;
}

}  // namespace

LockAttempt lockDevice(const std::string &lockPath)
{
    if (lockPath.empty())
        return {};
    HeldLocks &held = heldLocks();
    std::lock_guard guard(held.mutex);
    if (held.owner != ::getpid()) {
        held.byPath.clear();
        held.owner = ::getpid();
    }
    if (auto shared = held.byPath[lockPath].lock())
        return {DeviceLock(shared), {}, {}};

    const int fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {{}, {}, std::strerror(errno)};
    auto file = std::make_shared<const LockedFile>(fd);
    // A holder that ends between the refused lock and the look at /proc/locks is no longer
    // listed; the lock is tried once more then.
    for (int tries = 0; tries < 2; ++tries) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            held.byPath[lockPath] = file;
            return {DeviceLock(file), {}, {}};
        }
        if (errno != EWOULDBLOCK && errno != EINTR)
            return {{}, {}, std::strerror(errno)};
        if (std::optional<DeviceHolder> holder = findHolder(fd))
            return {{}, holder, {}};
    }
    return {{}, DeviceHolder{"another program", 0}, {}};
}

}  // namespace pelkhid
