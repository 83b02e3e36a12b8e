// The bench's file operations with flock and rename.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/seams.h"

namespace pelkhid::sim {
namespace {

// An open file; closing it releases its lock.
struct OpenFile {
    explicit OpenFile(int descriptor) : fd(descriptor) {}
    ~OpenFile() { ::close(fd); }
    OpenFile(const OpenFile &) = delete;
    OpenFile &operator=(const OpenFile &) = delete;
    int fd;
};

}  // namespace

std::shared_ptr<void> lockFileExclusively(const std::filesystem::path &file)
{
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    auto held = std::make_shared<OpenFile>(fd);
    int locked;
    do
        locked = ::flock(fd, LOCK_EX);
    while (locked != 0 && errno == EINTR);
    if (locked != 0)
        return nullptr;
    return held;
}

bool replaceFile(const std::filesystem::path &from, const std::filesystem::path &to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace pelkhid::sim
