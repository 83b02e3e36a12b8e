/*
 * Appends each report as a line of hex to the file PELKHID_TRACE names, reading the variable anew
 * every time. One mutex covers the append and the remembered failed path, so threads write their
 * lines one after another and a failure is reported once.
 */
#include "core/trace.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "core/diagnostics.h"
#include "platform/seams.h"

namespace pelkhid {
namespace {

const char *markOf(TraceKind kind)
{
    switch (kind) {
    case TraceKind::requestWritten: return " > ";
    case TraceKind::requestFailed: return " ! ";
    case TraceKind::replyRead: return " < ";
    }
    return " ? ";
}

std::string traceLine(int hidNumber, TraceKind kind, const Report &report)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string line = std::to_string(hidNumber) + markOf(kind);
    for (std::uint8_t byte : report) {
        // High nibble first: 0x3f gives "3f".
        line.push_back(kHex[byte >> 4]);
        line.push_back(kHex[byte & 0x0F]);
    }
    line.push_back('\n');
    return line;
}

}  // namespace

void traceReport(int hidNumber, TraceKind kind, const Report &report)
{
    const char *path = std::getenv("PELKHID_TRACE");
    if (path == nullptr || *path == '\0')
        return;
    static std::mutex mutex;
    static std::string stoppedPath;  // the file that could not be written; skipped from then on
    std::lock_guard lock(mutex);
    // Only the latest failed path is remembered. After a second file fails too, naming the first
    // again makes it be tried afresh.
    if (!stoppedPath.empty() && stoppedPath == path)
        return;
    const std::string failure = appendTraceLine(path, traceLine(hidNumber, kind, report));
    if (failure.empty())
        return;
    stoppedPath = path;
    reportSetting("PELKHID_TRACE", path, " cannot be written (" + failure + "); tracing stopped");
}

}  // namespace pelkhid
