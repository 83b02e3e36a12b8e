/*
 * Converts between text and numbers for the command line and the output. The parsers accept a text
 * only as a whole and otherwise return nothing, or in parseCode() an error message; parseCode()
 * adds the mode's range to what parseInteger() accepts. For output, shortestText() keeps the exact
 * value and readableText() rounds it.
 */
#include "numbers.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vcxctl {

std::optional<int> parseInteger(std::string_view text)
{
    int base = 10;
    // A bare "0x" is too short to count as a prefix and fails as decimal, since parsing stops at
    // the x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    // from_chars would accept a minus sign, so the first character must be a digit; this also
    // refuses 0x-5.
    if (text.empty() || !std::isxdigit(static_cast<unsigned char>(text.front())))
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

CodeParse parseCode(std::string_view text, vcx5120a::BitMode mode)
{
    const int top = vcx5120a::topCode(mode);
    const std::string range =
        "0.." + std::to_string(top) + " in " + (mode == vcx5120a::BitMode::sevenBit ? "7-bit" : "8-bit") + " mode";
    const std::optional<int> value = parseInteger(text);
    if (!value)
        return {std::nullopt, "code '" + std::string(text) + "' is not a number (decimal, or hexadecimal with 0x)"};
    if (!vcx5120a::codeInRange(*value, mode))
        return {std::nullopt, "code " + std::string(text) + " is outside " + range};
    return {*value, {}};
}

std::optional<double> parseReal(std::string_view text)
{
    const std::string copy(text);
    // strtod would skip leading blanks, so they are refused beforehand.
    if (copy.empty() || std::isspace(static_cast<unsigned char>(copy.front())))
        return std::nullopt;
    char *end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // An overflow such as 1e999 reads as infinity and is refused here, as are "nan" and trailing
    // characters.
    if (end != copy.c_str() + copy.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string shortestText(double value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc{} ? std::string(buffer, end) : std::string("nan");
}

std::string readableText(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", value);
    return buffer;
}

}  // namespace vcxctl
