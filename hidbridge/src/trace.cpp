#include "trace.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace pelkhid {

void traceReport(int hidNumber, bool request, const Report& report) {
    const char* path = std::getenv("PELKHID_TRACE");
    if (path == nullptr || *path == '\0') return;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string line = std::to_string(hidNumber) + (request ? " > " : " < ");
    for (std::uint8_t byte : report) {
        line.push_back(kHex[byte >> 4]);
        line.push_back(kHex[byte & 0x0F]);
    }
    line.push_back('\n');
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    // Opened per line, so that the log survives a crash of the host and another process may
    // rotate or read it while the host runs.
    if (std::FILE* file = std::fopen(path, "a")) {
        std::fwrite(line.data(), 1, line.size(), file);
        std::fclose(file);
    }
}

}  // namespace pelkhid
