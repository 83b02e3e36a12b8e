// Lines over a file descriptor (a socket, a USBTMC device, a terminal), each way with a deadline:
// a write that cannot finish in time fails, and a read takes at most kReplyMax bytes up to the
// first line feed, so that a meter that never answers or never ends its reply cannot hold the
// caller.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace station {

using Clock = std::chrono::steady_clock;

// Writes all of `text`; empty on success, else why not.
std::string writeAll(int fd, std::string_view text, Clock::time_point deadline);

struct LineRead {
    bool ok = false;
    std::string line;   // without its line feed
    std::string error;  // "no answer within ...", "the reply ... is longer than ...", "closed"
};

// Reads one line. `pending` holds bytes read past an earlier line and keeps the ones past this one.
// `waitInRead`: the descriptor's read itself waits, bounded by the driver's own time-out (the
// USBTMC driver's reads, which poll does not announce); otherwise poll waits for the bytes.
LineRead readLine(int fd, std::string &pending, Clock::time_point deadline, std::chrono::milliseconds timeout,
                  bool waitInRead);

}  // namespace station
