// Text from outside the tool (serial numbers, file and folder names, trace lines) made safe to
// write to a terminal: control characters, which could move the cursor, retitle the window or
// answer for the user, are shown as escapes instead.
#pragma once

#include <string>
#include <string_view>

namespace vcxctl {

// The length of the valid UTF-8 sequence at the start of `text` (1 for an ASCII byte), 0 when
// it starts with a byte that begins none (a stray continuation byte, an overlong form, a
// surrogate, a sequence cut short).
std::size_t utf8SequenceLength(std::string_view text);

// The text with every control character (C0, DEL, and C1 as UTF-8) and every byte that is not
// part of valid UTF-8 written as \xNN (ESC as "\x1b"); the rest, backslashes included, as it is.
std::string printable(std::string_view text);

}  // namespace vcxctl
