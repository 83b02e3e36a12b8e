/*
 * Sends text to and reads single lines from a meter's file descriptor, giving up at a deadline
 * that the caller fixes beforehand. Both loops try the transfer, wait in short polls when it
 * cannot proceed, and check the clock again. Bytes that arrive after a line's end stay in the
 * caller's pending string, so the same string must be passed to each read of one descriptor.
 */
#include "line_io.h"

#include "station/reading.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace station {

namespace {

int millisecondsUntil(Clock::time_point deadline)
{
    // Capped at one second per wait, since the callers loop and ask again: with 2500 ms left they
    // poll for 1000, 1000 and then about 500 ms. A passed deadline gives 0, because a negative
    // time-out would make poll wait forever.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 1000));
}

std::string secondsText(std::chrono::milliseconds timeout)
{
    const long long ms = timeout.count();
    std::string text = std::to_string(ms / 1000);
    if (ms % 1000 != 0) {
        // Adding 1000 keeps the leading zeros: 2050 ms gives 1050, then "050", trimmed to "05", so
        // the text is "2.05 s". The remainder is not zero here, so the trimming stops at a digit.
        std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
        while (fraction.back() == '0')
            fraction.pop_back();
        text += "." + fraction;
    }
    return text + " s";
}

}  // namespace

std::string writeAll(int fd, std::string_view text, Clock::time_point deadline)
{
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n > 0) {
            text.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return std::string("cannot send: ") + std::strerror(errno);
        if (Clock::now() >= deadline)
            return "cannot send: the meter takes no more";
        pollfd watch{fd, POLLOUT, 0};
        ::poll(&watch, 1, millisecondsUntil(deadline));
    }
    return {};
}

LineRead readLine(int fd, std::string &pending, Clock::time_point deadline, std::chrono::milliseconds timeout,
                  bool waitInRead)
{
    std::array<char, 1024> buffer{};
    for (;;) {
        // Looked for before the deadline is checked, so a line already received is returned even
        // when time has run out.
        if (const std::size_t end = pending.find('\n'); end != std::string::npos && end < kReplyMax) {
            LineRead read{true, pending.substr(0, end), {}};
            pending.erase(0, end + 1);
            if (!read.line.empty() && read.line.back() == '\r')
                read.line.pop_back();
            return read;
        }
        if (pending.size() >= kReplyMax) {
            pending.clear();
            return {false, {}, "the reply has no end within " + std::to_string(kReplyMax) + " bytes"};
        }
        if (Clock::now() >= deadline)
            return {false,
                    {},
                    pending.empty() ? "no answer within " + secondsText(timeout)
                                    : "the reply did not end within " + secondsText(timeout)};
        pollfd watch{fd, POLLIN, 0};
        if (!waitInRead) {
            const int ready = ::poll(&watch, 1, millisecondsUntil(deadline));
            if (ready < 0 && errno != EINTR)
                return {false, {}, std::string("cannot wait for the reply: ") + std::strerror(errno)};
            if (ready <= 0)
                continue;
        }
        // Never reads past kReplyMax pending bytes, which bounds memory when no line end comes.
        const std::size_t room = std::min(buffer.size(), kReplyMax - pending.size());
        const ssize_t n = ::read(fd, buffer.data(), room);
        if (n > 0)
            pending.append(buffer.data(), static_cast<std::size_t>(n));
        else if (n == 0 || (watch.revents & POLLHUP) != 0)
            return {false, {}, "the meter closed the connection"};
        else if (waitInRead && errno == ETIMEDOUT)
            return {false, {}, "no answer within " + secondsText(timeout)};
        else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)
            return {false, {}, std::string("cannot read the reply: ") + std::strerror(errno)};
    }
}

}  // namespace station
