// The records' times: UTC, ISO 8601 with milliseconds, and the times that --since and --until take.
#include "station/records.h"

#include <chrono>
#include <cstdio>

namespace station {

namespace {

// Reads exactly `count` digits at `at`.
bool digits(std::string_view text, std::size_t &at, std::size_t count, int &value)
{
    // `at` moves only on success, but `value` may hold a partial number after a failure.
    if (at + count > text.size())
        return false;
    value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    at += count;
    return true;
}

// Consumes the character only when it matches, so a caller can use it for a required separator or
// to probe for an optional one.
bool literal(std::string_view text, std::size_t &at, char c)
{
    if (at < text.size() && text[at] == c) {
        ++at;
        return true;
    }
    return false;
}

std::string formatted(std::chrono::sys_time<std::chrono::milliseconds> time)
{
    using namespace std::chrono;
    // floor rounds down before 1970 too, so the time of day is never negative: one millisecond
    // before the epoch is 1969-12-31 at 23:59:59.999.
    const sys_days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    char text[32];
    // Zero-padded fields of fixed width make text order equal time order for four-digit years.
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
    return text;
}

}  // namespace

std::string utcNow()
{
    using namespace std::chrono;
    return formatted(floor<milliseconds>(system_clock::now()));
}

// Takes a date, optionally a time of day, and after that optionally Z or an offset. Without an
// offset the time counts as UTC, and a date alone is its midnight. For example,
// 2024-03-01T00:30+01:00 becomes 2024-02-29T23:30:00.000Z.
std::optional<std::string> utcTimeOf(std::string_view text)
{
    using namespace std::chrono;
    std::size_t at = 0;
    int y = 0, mo = 0, d = 0;
    if (!digits(text, at, 4, y) || !literal(text, at, '-') || !digits(text, at, 2, mo) || !literal(text, at, '-') ||
        !digits(text, at, 2, d))
        return std::nullopt;
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // The digits alone would let through month 13 or 2023-02-29.
    if (!date.ok())
        return std::nullopt;
    int h = 0, mi = 0, s = 0, ms = 0;
    minutes offset{0};
    if (at < text.size()) {
        if (text[at] != 'T' && text[at] != 't' && text[at] != ' ')
            return std::nullopt;
        ++at;
        // Hours need their minutes: "T10" alone is refused.
        if (!digits(text, at, 2, h) || !literal(text, at, ':') || !digits(text, at, 2, mi) || h > 23 || mi > 59)
            return std::nullopt;
        if (literal(text, at, ':')) {
            if (!digits(text, at, 2, s) || s > 59)
                return std::nullopt;
            if (literal(text, at, '.')) {
                // Milliseconds; digits past them are dropped.
                std::size_t count = 0;
                // `count` goes on past three so that the digits are consumed but not added:
                // .123456 gives 123. For .5 the loop ends with ms 5 and count 1, and the padding
                // below makes it 500.
                for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++count)
                    if (count < 3)
                        ms = ms * 10 + (text[at] - '0');
                if (count == 0)
                    return std::nullopt;
                for (; count < 3; ++count)
                    ms *= 10;
            }
        }
        if (at < text.size()) {
            if (text[at] == 'Z' || text[at] == 'z') {
                ++at;
            } else if (text[at] == '+' || text[at] == '-') {
                const int sign = text[at] == '-' ? -1 : 1;
                ++at;
                int oh = 0, om = 0;
                if (!digits(text, at, 2, oh))
                    return std::nullopt;
                // The minutes and their colon are optional, so +01, +0100 and +01:00 all mean 60
                // minutes; a colon with nothing after it is refused.
                if (at < text.size()) {
                    literal(text, at, ':');
                    if (!digits(text, at, 2, om))
                        return std::nullopt;
                }
                if (oh > 23 || om > 59)
                    return std::nullopt;
                // The sign covers hours and minutes together: -03:30 is -210 minutes.
                offset = minutes{sign * (oh * 60 + om)};
            } else {
                return std::nullopt;
            }
        }
        // Anything left after a complete time makes the whole text invalid.
        if (at != text.size())
            return std::nullopt;
    }
    // A local time at +01:00 is an hour later than the same time in UTC.
    const sys_time<milliseconds> local =
        sys_days{date} + hours{h} + minutes{mi} + seconds{s} + milliseconds{ms} - offset;
    return formatted(local);
}

bool isIsoTime(const std::string &text)
{
    return utcTimeOf(text).has_value();
}

}  // namespace station
