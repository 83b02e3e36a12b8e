// trace FILE: a trace file of the library decoded line by line on standard output.
#include "commands.h"
#include "exit_status.h"
#include "output/printable.h"

#include "bridge_host/trace_decoder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef _WIN32
// Windows reads a file without waiting and starts no program that inherits it; its open reads
// bytes as they are only when asked.
constexpr int kTraceOpenFlags = O_RDONLY | O_BINARY;
#else
constexpr int kTraceOpenFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
#endif

#include <array>
#include <cerrno>
#include <cstring>

namespace vcxctl {

int decodeTrace(const Arguments &arguments, Console &console)
{
    if (arguments.operands.size() != 1) {
        console.err << "vcxctl: trace needs one FILE\n";
        return kUsage;
    }
    if (arguments.json) {
        console.err << "vcxctl: trace has no JSON form\n";
        return kUsage;
    }
    // Only a regular file is read: a folder gives nothing, and a pipe or device would wait or
    // never end. The decoded lines are escaped, since a trace file may hold any bytes.
    const std::string &name = arguments.operands.front();
    const int fd = ::open(name.c_str(), kTraceOpenFlags);
    struct stat st {};
    const bool regular = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!regular) {
        const std::string why = fd < 0 ? std::strerror(errno) : "not a regular file";
        if (fd >= 0)
            ::close(fd);
        console.err << "vcxctl: cannot read " << printable(name) << ": " << why << '\n';
        return kUsage;
    }
    bridgehost::TraceDecoder decoder;
    std::string line;
    std::array<char, 65536> buffer;
    ssize_t got = 0;
    const auto flush = [&] {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            console.out << printable(decoder.decode(line)) << '\n';
        line.clear();
    };
    while ((got = ::read(fd, buffer.data(), buffer.size())) != 0) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        for (ssize_t i = 0; i < got; ++i) {
            if (buffer[static_cast<std::size_t>(i)] == '\n')
                flush();
            else
                line += buffer[static_cast<std::size_t>(i)];
        }
    }
    const int readError = got < 0 ? errno : 0;
    ::close(fd);
    flush();
    if (readError != 0) {
        console.err << "vcxctl: cannot read " << printable(name) << ": " << std::strerror(readError) << '\n';
        return kFailed;
    }
    return kDone;
}

}  // namespace vcxctl
