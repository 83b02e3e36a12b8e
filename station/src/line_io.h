// Lines as a meter sends them, apart from how the bytes arrive: a line is the bytes up to the line
// end, at most kReplyMax of them, so that a meter that never ends its reply cannot hold the caller;
// and the words for a line that did not come in time.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace station {

using Clock = std::chrono::steady_clock;

struct LineRead {
    bool ok = false;
    std::string line;   // without its line end
    std::string error;  // "no answer within ...", "the reply has no end within ...", "closed"
};

// The first line in `pending`, taken out of it with its line end; a line ended by a line feed also
// loses a carriage return before it (meters on a socket end lines with either). A failed read
// (`pending` emptied) when kReplyMax bytes hold no line end; nothing when more bytes are needed.
std::optional<LineRead> takeLine(std::string &pending, std::string_view lineEnd);

// The failed read when the deadline passed with `pending` (the part of a line read so far).
LineRead lineTooLate(const std::string &pending, std::chrono::milliseconds timeout);

// "0.3 s", "5 s".
std::string secondsText(std::chrono::milliseconds timeout);

}  // namespace station
