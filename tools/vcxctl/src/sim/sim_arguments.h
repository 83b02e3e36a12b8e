// The operands of the sim command as the command line gives them: a bench's board numbers, a
// board count, a fault's count, a firmware version and its date. Each parse gives nothing for
// text that is not exactly what it reads (no signs, blanks or trailing characters).
#pragma once

#include "bridge_host/board_info.h"

#include <optional>
#include <string>
#include <string_view>

namespace vcxctl {

// A bench numbers its boards from 1 to this (as many as the bench can hold).
inline constexpr int kBenchBoardsMax = 8;

// A board number of a bench, or a board count: 1..kBenchBoardsMax.
std::optional<int> parseBenchBoard(std::string_view text);

// A count of at least 1 (decimal, or hexadecimal with 0x).
std::optional<int> parsePositiveCount(std::string_view text);

// "MAJOR.MINOR" (each 0..255, decimal) and "YYYY-MM-DD" (a real calendar date).
std::optional<bridgehost::FirmwareVersion> parseFirmware(std::string_view version, std::string_view date);

// The text as one word of a POSIX shell: as it is when it holds only characters that need no
// quoting, else in single quotes.
std::string shellWord(std::string_view text);

}  // namespace vcxctl
