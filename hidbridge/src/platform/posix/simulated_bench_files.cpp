// The bench's file operations on POSIX: open with O_NOFOLLOW and O_NONBLOCK, fstat before use,
// O_EXCL for new files, flock for the lock and rename for replacing.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/seams.h"

namespace pelkhid::sim {
namespace {

// An open file; closing it releases its lock.
struct OpenFile {
    explicit OpenFile(int descriptor) : fd(descriptor) {}
    ~OpenFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
    OpenFile(const OpenFile &) = delete;
    OpenFile &operator=(const OpenFile &) = delete;
    int fd;
};

// Opens an existing file without following a link at its last component and without waiting
// for a pipe's writer or a device; -1 with the reason in `why` unless it is a regular file
// (`missing` when there is none).
int openRegularFile(const std::filesystem::path &file, int access, std::string &why, bool &missing)
{
    const int fd = ::open(file.c_str(), access | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Set only when the open fails, so the caller initialises it; any other outcome leaves its
        // value alone.
        missing = errno == ENOENT;
        why = errno == ELOOP ? "is a link" : std::strerror(errno);
        return -1;
    }
    struct stat st {};
    // The check is made on the open descriptor, not the path, so the file examined is the one
    // later read or locked even if the path is renamed meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = "is not a regular file";
        return -1;
    }
    return fd;
}

// write may take only part of the text, so the loop goes on from where it stopped: if 4 of 10
// bytes went out, the next call starts at offset 4 with 6 left. Empty text succeeds without a
// write.
bool writeAll(int fd, const std::string &text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

// Gives the first reason to refuse the folder, or an empty string when it passes. lstat looks at
// the last component itself, so a link to a good folder is still refused.
std::string folderProblem(const std::filesystem::path &folder)
{
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0)
        return errno == ENOENT ? "does not exist" : std::strerror(errno);
    if (S_ISLNK(st.st_mode))
        return "is a link";
    if (!S_ISDIR(st.st_mode))
        return "is not a folder";
    if (st.st_uid != ::geteuid())
        return "belongs to another user";
    // Either write bit is enough to refuse: mode 0755 passes, 0775 and 0757 do not.
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return "can be written by other users";
    return {};
}

FileText readRegularFile(const std::filesystem::path &file, std::size_t maxBytes)
{
    FileText result;
    const int fd = openRegularFile(file, O_RDONLY, result.why, result.missing);
    if (fd < 0)
        return result;
    const OpenFile open(fd);
    // One byte more than allowed, so that an oversized file shows itself without asking for its
    // size: with maxBytes 100, a file of 100 bytes ends at got 100, while a longer one fills all
    // 101 and is refused.
    std::string text(maxBytes + 1, '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result.why = std::strerror(errno);
            return result;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes) {
        result.why = "is larger than " + std::to_string(maxBytes) + " bytes";
        return result;
    }
    text.resize(got);
    result.text = std::move(text);
    return result;
}

std::string writeNewFile(const std::filesystem::path &file, const std::string &text)
{
    // O_EXCL makes the open fail with EEXIST when the name is taken, so an existing file is never
    // truncated or overwritten.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return std::strerror(errno);
    const OpenFile open(fd);
    if (!writeAll(fd, text))
        return std::strerror(errno != 0 ? errno : EIO);
    return {};
}

// Creation is tried first and a taken name accepted afterwards, so of two processes starting
// together one creates the file and the other finds it; existing contents stay untouched.
std::string makeFileIfMissing(const std::filesystem::path &file)
{
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) {
        ::close(fd);
        return {};
    }
    if (errno != EEXIST)
        return std::strerror(errno);
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0)
        return std::strerror(errno);
    if (S_ISLNK(st.st_mode))
        return "is a link";
    return S_ISREG(st.st_mode) ? std::string() : std::string("is not a regular file");
}

std::shared_ptr<void> lockFileExclusively(const std::filesystem::path &file, std::string &why)
{
    bool missing = false;
    const int fd = openRegularFile(file, O_RDWR, why, missing);
    if (fd < 0)
        return nullptr;
    // The shared_ptr<void> handed out still destroys an OpenFile, so the lock lasts until its last
    // copy goes. The early return below closes the descriptor the same way.
    auto held = std::make_shared<OpenFile>(fd);
    int locked;
    do
        locked = ::flock(fd, LOCK_EX);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        why = std::strerror(errno);
        return nullptr;
    }
    return held;
}

// rename swaps the name in one step but works only within one file system; across two it fails and
// `to` keeps its old contents.
bool replaceFile(const std::filesystem::path &from, const std::filesystem::path &to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

unsigned long processId()
{
    return static_cast<unsigned long>(::getpid());
}

bool moveFolderIntoPlace(const std::filesystem::path &from, const std::filesystem::path &to)
{
    // rename() replaces a missing or empty folder and refuses one that holds anything.
    return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace pelkhid::sim
