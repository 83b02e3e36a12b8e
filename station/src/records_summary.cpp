/*
 * Condenses calibration records into counts, yield, medians and spread per group, and parses the
 * shift plan that one grouping needs. summarize sorts pointers to the caller's records into groups
 * by the key from keyOf, and summaryOf works out each group's figures. parseShifts refuses
 * overlapping shifts, which lets shiftOf return the first one that covers a time. The key "-"
 * marks a missing operator or a time outside the shifts, so parseShifts refuses it as a shift's
 * name.
 */
#include "station/records_summary.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>

namespace station {

namespace {

constexpr int kMinutesPerDay = 24 * 60;

// "06:00" as minutes after midnight; nothing for a time that does not exist.
std::optional<int> minuteOf(std::string_view text)
{
    // The exact length makes the fixed positions below sound; "6:00" and "06:00:00" are both
    // refused.
    if (text.size() != 5 || text[2] != ':')
        return std::nullopt;
    const auto twoDigits = [](std::string_view digits) -> std::optional<int> {
        int value = 0;
        // Both characters are checked first because from_chars alone would take "-5" and would
        // stop quietly after the 1 of "1x".
        if (digits.size() != 2 || !std::isdigit(static_cast<unsigned char>(digits[0])) ||
            !std::isdigit(static_cast<unsigned char>(digits[1])))
            return std::nullopt;
        std::from_chars(digits.data(), digits.data() + 2, value);
        return value;
    };
    const std::optional<int> hour = twoDigits(text.substr(0, 2));
    const std::optional<int> minute = twoDigits(text.substr(3, 2));
    if (!hour || !minute || *hour > 23 || *minute > 59)
        return std::nullopt;
    return *hour * 60 + *minute;
}

bool covers(const Shift &shift, int minute)
{
    if (shift.startMinute < shift.endMinute)
        return minute >= shift.startMinute && minute < shift.endMinute;
    // This shift runs past midnight: 22:00-06:00 is 1320 to 360, so 23:30 (1410) passes the first
    // test, 05:59 (359) the second, and 06:00 neither.
    return minute >= shift.startMinute || minute < shift.endMinute;
}

// "'TEXT' " and then `rest`, appended piece by piece (GCC 12 warns falsely on "'" + text).
std::string quoted(std::string_view text, std::string_view rest)
{
    std::string message = "'";
    message.append(text);
    message += "' ";
    message.append(rest);
    return message;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// The q-quantile of sorted values, interpolated between the two nearest ranks (as a spreadsheet's
// QUARTILE.INC and numpy's default do).
double quantile(const std::vector<double> &sorted, double q)
{
    // Needs at least one value, since size() - 1 wraps around on an empty vector. With four values
    // and q = 0.25 the rank is 0.75: three quarters of the way from the first value to the second.
    const double rank = q * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(rank));
    // Keeps the upper neighbour in range when the rank falls on the last value, as with q = 1 or a
    // single value.
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (rank - static_cast<double>(below)) * (sorted[above] - sorted[below]);
}

std::optional<double> median(std::vector<double> values)
{
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    return quantile(values, 0.5);
}

std::string keyOf(const CalibrationRecord &record, GroupBy by, const std::vector<Shift> &shifts)
{
    switch (by) {
    case GroupBy::all: return {};
    case GroupBy::station: return record.station;
    case GroupBy::operatorName: return record.operatorName.value_or("-");
    case GroupBy::shift: return shiftOf(record.time, shifts);
    // The date is taken as written, with no change of time zone; a text too short for one becomes
    // its own key.
    case GroupBy::day: return record.time.size() >= 10 ? record.time.substr(0, 10) : record.time;
    }
    return {};
}

SummaryGroup summaryOf(std::string key, const std::vector<const CalibrationRecord *> &records)
{
    SummaryGroup group;
    group.key = std::move(key);
    std::vector<double> codes, readings, seconds;
    for (const CalibrationRecord *record : records) {
        ++group.count;
        switch (verdictOf(*record)) {
        case Verdict::pass: ++group.pass; break;
        case Verdict::fail: ++group.fail; break;
        case Verdict::error: ++group.error; break;
        case Verdict::aborted: ++group.aborted; break;
        }
        if (record->finalCode)
            codes.push_back(*record->finalCode);
        // A store takes no readings; a tune takes `average` of them at each step.
        if (record->mode != RunMode::store)
            readings.push_back(static_cast<double>(record->steps.size()) *
                               (record->average && *record->average > 0 ? *record->average : 1));
        if (record->durationMs)
            seconds.push_back(static_cast<double>(*record->durationMs) / 1000.0);
    }
    // An aborted run says nothing of the panel, so the yield leaves it out.
    if (const int judged = group.pass + group.fail + group.error; judged > 0)
        group.yield = static_cast<double>(group.pass) / judged;
    if (!codes.empty()) {
        std::sort(codes.begin(), codes.end());
        group.medianCode = quantile(codes, 0.5);
        // The spread is the distance between the quartiles, so a single outlier moves it little:
        // 10, 12, 14, 20 give 15.5 - 11.5 = 4.
        group.codeSpread = quantile(codes, 0.75) - quantile(codes, 0.25);
    }
    group.medianReadings = median(std::move(readings));
    group.medianSeconds = median(std::move(seconds));
    return group;
}

}  // namespace

Verdict verdictOf(const CalibrationRecord &record)
{
    if (record.verdict)
        return *record.verdict;
    // Without a stored verdict only error or pass can be derived; a record counts as failed or
    // aborted only if it says so itself.
    return record.failure ? Verdict::error : Verdict::pass;
}

std::optional<GroupBy> groupByNamed(std::string_view name)
{
    if (name == "station")
        return GroupBy::station;
    if (name == "operator")
        return GroupBy::operatorName;
    if (name == "shift")
        return GroupBy::shift;
    if (name == "day")
        return GroupBy::day;
    return std::nullopt;
}

ParsedShifts parseShifts(std::string_view text)
{
    std::vector<Shift> shifts;
    // Holds, for each minute, a pointer into shifts. It is filled only once the vector has stopped
    // growing, because push_back may move the elements.
    std::array<const Shift *, kMinutesPerDay> owner{};
    const auto refuse = [](std::string reason) { return ParsedShifts{std::nullopt, std::move(reason)}; };
    if (trimmed(text).empty())
        return refuse("no shift given");
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view item = trimmed(text.substr(0, comma));
        const std::size_t equals = item.find('=');
        // The search starts at the equals sign so that a name may hold a dash, as in
        // "night-A=22:00-06:00".
        const std::size_t dash = item.find('-', equals == std::string_view::npos ? 0 : equals);
        if (equals == std::string_view::npos || dash == std::string_view::npos)
            return refuse(quoted(item, "is no NAME=HH:MM-HH:MM"));
        Shift shift;
        shift.name = std::string(trimmed(item.substr(0, equals)));
        const std::optional<int> start = minuteOf(trimmed(item.substr(equals + 1, dash - equals - 1)));
        const std::optional<int> end = minuteOf(trimmed(item.substr(dash + 1)));
        if (shift.name.empty() || shift.name == "-")
            return refuse(quoted(item, "has no name (\"-\" stands for no shift)"));
        if (!start || !end)
            return refuse(quoted(item, "has a time that does not exist (00:00 to 23:59)"));
        // Equal times must not get through: the overlap check below would walk no minute at all,
        // while covers would take the shift for the whole day.
        if (*start == *end)
            return refuse("shift " + shift.name + " starts as it ends");
        for (const Shift &earlier : shifts)
            if (earlier.name == shift.name)
                return refuse("shift " + shift.name + " is named twice");
        shift.startMinute = *start;
        shift.endMinute = *end;
        shifts.push_back(shift);
        if (comma == std::string_view::npos)
            break;
        // After a trailing comma the next round sees an empty item and refuses it.
        text.remove_prefix(comma + 1);
    }
    // Every minute of the day belongs to one shift at most.
    for (const Shift &shift : shifts)
        for (int minute = shift.startMinute; minute != shift.endMinute; minute = (minute + 1) % kMinutesPerDay) {
            // The walk wraps at midnight, so 22:00-06:00 claims 1320 to 1439 and then 0 to 359.
            // The end minute is not claimed, so 06:00-14:00 and 14:00-22:00 can stand side by
            // side.
            if (owner[minute] != nullptr)
                return refuse("shifts " + owner[minute]->name + " and " + shift.name + " overlap");
            owner[minute] = &shift;
        }
    return {std::move(shifts), {}};
}

std::string shiftOf(const std::string &time, const std::vector<Shift> &shifts)
{
    // 2026-12-18T04:30:12.345Z: the hour and minute stand at 11 and 14.
    const std::optional<int> minute =
        time.size() >= 16 && time[10] == 'T' ? minuteOf(std::string_view(time).substr(11, 5)) : std::nullopt;
    // A time in another form has no minute and falls through to "-" instead of failing the
    // summary.
    if (minute)
        for (const Shift &shift : shifts)
            if (covers(shift, *minute))
                return shift.name;
    return "-";
}

std::vector<SummaryGroup> summarize(const std::vector<CalibrationRecord> &records, GroupBy by,
                                    const std::vector<Shift> &shifts)
{
    if (by == GroupBy::all) {
        std::vector<const CalibrationRecord *> all;
        for (const CalibrationRecord &record : records)
            all.push_back(&record);
        // Gives one group even when there are no records, whereas the other groupings then give an
        // empty list.
        return {summaryOf({}, all)};
    }
    // The map's sorted keys set the order of the station, operator and day groups; days written
    // year first thus come out by date.
    std::map<std::string, std::vector<const CalibrationRecord *>> groups;
    for (const CalibrationRecord &record : records)
        groups[keyOf(record, by, shifts)].push_back(&record);
    std::vector<SummaryGroup> summary;
    if (by == GroupBy::shift) {
        // Shifts in the order they were given, then the records in none.
        for (const Shift &shift : shifts)
            if (const auto found = groups.find(shift.name); found != groups.end())
                summary.push_back(summaryOf(shift.name, found->second));
        if (const auto none = groups.find("-"); none != groups.end())
            summary.push_back(summaryOf("-", none->second));
        return summary;
    }
    for (const auto &[key, members] : groups)
        summary.push_back(summaryOf(key, members));
    return summary;
}

}  // namespace station
