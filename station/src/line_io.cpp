/*
 * Splits received bytes into lines and words the errors for replies that are too long or late.
 * takeLine consumes from the caller's buffer, so whatever follows the line stays there for the
 * next call.
 */
#include "line_io.h"

#include "station/reading.h"

namespace station {

std::optional<LineRead> takeLine(std::string &pending, std::string_view lineEnd)
{
    // A line end at or beyond kReplyMax counts as none, so an overlong line fails even when it is
    // complete.
    if (const std::size_t end = pending.find(lineEnd); end != std::string::npos && end < kReplyMax) {
        LineRead read{true, pending.substr(0, end), {}};
        pending.erase(0, end + lineEnd.size());
        if (lineEnd == "\n" && !read.line.empty() && read.line.back() == '\r')
            read.line.pop_back();
        return read;
    }
    if (pending.size() >= kReplyMax) {
        pending.clear();
        return LineRead{false, {}, "the reply has no end within " + std::to_string(kReplyMax) + " bytes"};
    }
    return std::nullopt;
}

LineRead lineTooLate(const std::string &pending, std::chrono::milliseconds timeout)
{
    return {false,
            {},
            pending.empty() ? "no answer within " + secondsText(timeout)
                            : "the reply did not end within " + secondsText(timeout)};
}

std::string secondsText(std::chrono::milliseconds timeout)
{
    const long long ms = timeout.count();
    std::string text = std::to_string(ms / 1000);
    if (ms % 1000 != 0) {
        // Adding 1000 keeps the leading zeros: 50 ms gives "1050", then "050", then "05", so "0.05
        // s".
        std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
        while (fraction.back() == '0')
            fraction.pop_back();
        text += "." + fraction;
    }
    return text + " s";
}

}  // namespace station
