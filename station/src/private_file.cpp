// The private file checks on POSIX: lstat for folders, open with O_NOFOLLOW and O_NONBLOCK and
// fstat for files, O_EXCL with mode 0600 for a new file.
#include "private_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace station {

namespace {

// A descriptor closed when it goes.
struct Descriptor {
    // A negative descriptor means none and is not closed.
    explicit Descriptor(int descriptor) : fd(descriptor) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int fd;
};

// Keeps the permission bits with set-user-ID, set-group-ID and sticky, and drops the file type:
// 0100644 becomes "0644".
std::string modeText(mode_t mode)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

}  // namespace

std::string privateFolderProblem(const std::filesystem::path &folder, bool &missing)
{
    missing = false;
    struct stat st {};
    // lstat describes a link itself and not its target, so the link test below can see it.
    if (::lstat(folder.c_str(), &st) != 0) {
        // Only ENOENT counts as missing; for other failures, such as a parent that may not be
        // searched, makePrivateFolder stops instead of trying to make the folder.
        missing = errno == ENOENT;
        return missing ? "does not exist" : std::string("cannot be examined: ") + std::strerror(errno);
    }
    if (S_ISLNK(st.st_mode))
        return "is a link";
    if (!S_ISDIR(st.st_mode))
        return "is not a folder";
    if (st.st_uid != ::geteuid())
        return "belongs to another user";
    // Only the write bits for group and others count: mode 0755 passes, 0775 does not.
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return "can be written by other users (mode " + modeText(st.st_mode) + ")";
    return {};
}

// Calls itself for a missing parent, so the topmost missing folder is made first. A folder that
// already exists is only checked; its mode is not changed.
std::string makePrivateFolder(const std::filesystem::path &folder)
{
    bool missing = false;
    std::string problem = privateFolderProblem(folder, missing);
    if (!missing)
        return problem;
    // Ends the recursion: a plain relative name has no parent path, and the root is its own
    // parent.
    if (folder.has_parent_path() && folder.parent_path() != folder) {
        const std::filesystem::path parent = folder.parent_path();
        struct stat st {};
        if (::lstat(parent.c_str(), &st) != 0 && errno == ENOENT)
            if (std::string made = makePrivateFolder(parent); !made.empty())
                return "cannot be made: " + parent.string() + " " + made;
    }
    // EEXIST means that something appeared there after the first check. It is no failure yet,
    // because the check below judges whatever is there now.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return std::string("cannot be made: ") + std::strerror(errno);
    return privateFolderProblem(folder, missing);
}

PrivateFile checkPrivateFile(const std::filesystem::path &file, bool make)
{
    PrivateFile checked;
    // O_NOFOLLOW makes a link in the last part of the path fail with ELOOP, and O_NONBLOCK keeps
    // the open from waiting on a special file, which is refused further down.
    int fd = ::open(file.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0 && errno == ENOENT && make) {
        // O_EXCL makes the open fail if anything has that name by now, even a dangling link, so
        // made is true only for a file created here.
        fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
        checked.made = fd >= 0;
        // Another process made it in between: use that one, under the same checks.
        if (fd < 0 && errno == EEXIST)
            fd = ::open(file.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    }
    if (fd < 0) {
        // With make false, a file that does not exist ends here with both missing and a problem
        // set.
        checked.missing = errno == ENOENT;
        checked.problem = errno == ELOOP    ? std::string("is a link")
                          : errno == EISDIR ? std::string("is not a regular file")
                                            : std::string("cannot be opened: ") + std::strerror(errno);
        return checked;
    }
    // Closes the descriptor on each return below. The checks use fstat on it, so they describe the
    // file that was opened even if the path is replaced meanwhile.
    const Descriptor open(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        checked.problem = std::string("cannot be examined: ") + std::strerror(errno);
        return checked;
    }
    if (!S_ISREG(st.st_mode))
        checked.problem = "is not a regular file";
    else if (st.st_uid != ::geteuid())
        checked.problem = "belongs to another user";
    else if ((st.st_mode & 077) != 0)
        checked.problem = "can be read or written by other users (mode " + modeText(st.st_mode) + ", not 0600)";
    // The identity is recorded even when a problem was found, so callers must look at problem
    // first.
    checked.device = st.st_dev;
    checked.inode = st.st_ino;
    return checked;
}

// Inode numbers are unique only within a device, so both are compared. With lstat, a link put in
// the file's place is refused even if it leads to the same file.
bool sameFile(const std::filesystem::path &file, const PrivateFile &checked)
{
    struct stat st {};
    return ::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == checked.device &&
           st.st_ino == checked.inode;
}

}  // namespace station
