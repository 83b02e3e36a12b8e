/*
 * Turns operand text into checked values: the digits are read first, then the range or the
 * calendar is tested, and an empty optional reports a failure so that the caller can word the
 * message. No state is kept between calls. shellWord works the other way, making text fit to paste
 * into a shell command.
 */
#include "sim/sim_arguments.h"

#include "numbers.h"

#include <charconv>
#include <chrono>

namespace vcxctl {

namespace {

// A decimal number of exactly `digits` digits (any number of them when 0) and nothing else.
std::optional<int> decimal(std::string_view text, std::size_t digits = 0)
{
    if (text.empty() || (digits != 0 && text.size() != digits))
        return std::nullopt;
    for (const char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    int value = 0;
    // from_chars alone would take a leading minus and stop quietly at the first non-digit, hence
    // the digit check before it. A number too large for int comes back as an error, so 99999999999
    // gives nothing.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<int> parseBenchBoard(std::string_view text)
{
    const std::optional<int> n = decimal(text);
    if (!n || *n < 1 || *n > kBenchBoardsMax)
        return std::nullopt;
    return n;
}

std::optional<int> parsePositiveCount(std::string_view text)
{
    const std::optional<int> n = parseInteger(text);
    if (!n || *n < 1)
        return std::nullopt;
    return n;
}

std::optional<bridgehost::FirmwareVersion> parseFirmware(std::string_view version, std::string_view date)
{
    // Splits at the first dot, so "1.2.3" leaves "2.3" as the minor part, which decimal refuses,
    // as it does the empty part of "1.".
    const std::size_t dot = version.find('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    const std::optional<int> major = decimal(version.substr(0, dot));
    const std::optional<int> minor = decimal(version.substr(dot + 1));
    if (!major || !minor || *major > 255 || *minor > 255)
        return std::nullopt;
    // The fixed length keeps the substr calls below within the text.
    if (date.size() != 10 || date[4] != '-' || date[7] != '-')
        return std::nullopt;
    const std::optional<int> year = decimal(date.substr(0, 4), 4);
    const std::optional<int> month = decimal(date.substr(5, 2), 2);
    const std::optional<int> day = decimal(date.substr(8, 2), 2);
    if (!year || !month || !day)
        return std::nullopt;
    const std::chrono::year_month_day calendar{std::chrono::year{*year},
                                               std::chrono::month{static_cast<unsigned>(*month)},
                                               std::chrono::day{static_cast<unsigned>(*day)}};
    // Refuses days the calendar lacks, such as 2023-02-29, and month 13.
    if (!calendar.ok())
        return std::nullopt;
    return bridgehost::FirmwareVersion{*major, *minor, *year, *month, *day};
}

std::string shellWord(std::string_view text)
{
    // Empty text counts as not plain, so it becomes '' and still stands as a word.
    bool plain = !text.empty();
    for (const char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              std::string_view("/._-+,:@%").find(c) != std::string_view::npos))
            plain = false;
    if (plain)
        return std::string(text);
    std::string out = "'";
    // A single quote cannot appear within single quotes, so it closes them, adds an escaped quote
    // and opens them again: it's becomes 'it'\''s'.
    for (const char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace vcxctl
