// Numbers as the command line gives them and as the tool prints them.
#pragma once

#include "vcx5120a/dcp_code.h"

#include <optional>
#include <string>
#include <string_view>

namespace vcxctl {

// A whole number in decimal or, with a 0x prefix, hexadecimal; nothing for any other text
// (signs, blanks, trailing characters, values beyond int).
std::optional<int> parseInteger(std::string_view text);

// A DCP code of the mode's range (0..255 or 0..127) or an error message naming the range.
struct CodeParse {
    std::optional<int> code;
    std::string error;
};
CodeParse parseCode(std::string_view text, vcx5120a::BitMode mode);

// A finite decimal number (as strtod reads it, in the C locale); nothing for any other text.
std::optional<double> parseReal(std::string_view text);

// The shortest text that reads back as the same double ("4.5", "80313.72549019608"); "nan",
// "inf" or "-inf" for values that are not finite.
std::string shortestText(double value);

// Six significant digits, for people ("80313.7").
std::string readableText(double value);

}  // namespace vcxctl
