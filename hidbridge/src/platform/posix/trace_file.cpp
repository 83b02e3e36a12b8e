// Appending a trace line on POSIX systems.
#include "platform/seams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pelkhid {
namespace {

// Closes the descriptor when it leaves scope.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

// O_NONBLOCK: opening a FIFO without a reader fails at once instead of waiting for one.
// O_NOFOLLOW: a link planted where the trace goes cannot make the lines land in another file.
std::string appendTraceLine(const char *path, const std::string &line)
{
    Fd fd(::open(path, O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644));
    if (fd.get() < 0)
        return errno == ELOOP ? "a link" : std::strerror(errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return std::strerror(errno);
    // Only a regular file: a pipe or socket could raise SIGPIPE when its reader goes away, and
    // a device could block.
    if (!S_ISREG(st.st_mode))
        return "not a regular file";
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(fd.get(), line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? std::strerror(errno) : "nothing was written";
        done += static_cast<std::size_t>(n);
    }
    return {};
}

}  // namespace pelkhid
