#include "core/trace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace pelkhid {
namespace {

const char* markOf(TraceKind kind) {
    switch (kind) {
        case TraceKind::RequestWritten: return " > ";
        case TraceKind::RequestFailed: return " ! ";
        case TraceKind::ReplyRead: return " < ";
    }
    return " ? ";
}

std::string traceLine(int hidNumber, TraceKind kind, const Report& report) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string line = std::to_string(hidNumber) + markOf(kind);
    for (std::uint8_t byte : report) {
        line.push_back(kHex[byte >> 4]);
        line.push_back(kHex[byte & 0x0F]);
    }
    line.push_back('\n');
    return line;
}

// Closes the descriptor when it leaves scope.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Appends the line to the file at path; the reason when it could not. Opened per line, so that
// the log survives a crash of the host, another process may rotate it, and a change of
// PELKHID_TRACE takes effect at the next report. O_NONBLOCK: opening a FIFO without a reader
// fails at once instead of waiting for one.
std::string appendLine(const char* path, const std::string& line) {
    Fd fd(::open(path, O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644));
    if (fd.get() < 0) return std::strerror(errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return std::strerror(errno);
    // Only a regular file: a pipe or socket could raise SIGPIPE when its reader goes away, and
    // a device could block.
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(fd.get(), line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? std::strerror(errno) : "nothing was written";
        done += static_cast<std::size_t>(n);
    }
    return {};
}

}  // namespace

void traceReport(int hidNumber, TraceKind kind, const Report& report) {
    const char* path = std::getenv("PELKHID_TRACE");
    if (path == nullptr || *path == '\0') return;
    static std::mutex mutex;
    static std::string stoppedPath;  // the file that could not be written; skipped from then on
    std::lock_guard lock(mutex);
    if (!stoppedPath.empty() && stoppedPath == path) return;
    const std::string failure = appendLine(path, traceLine(hidNumber, kind, report));
    if (failure.empty()) return;
    stoppedPath = path;
    std::fprintf(stderr, "libpelkhid: PELKHID_TRACE=\"%s\" cannot be written (%s); tracing stopped\n",
                 path, failure.c_str());
}

}  // namespace pelkhid
