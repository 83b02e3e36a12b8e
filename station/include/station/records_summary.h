// What a line supervisor asks of the records: per group (a station, an operator, a shift, a day,
// or all of them), the counts by verdict and the yield, the median and spread of the final code,
// the median readings per panel and the median time per panel. Pure functions over records that
// a query gave, so that vcxctl, Python and the report share them.
#pragma once

#include "station/record.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace station {

enum class GroupBy { all, station, operatorName, shift, day };

std::optional<GroupBy> groupByNamed(std::string_view name);  // "station", "operator", "shift", "day"

// A shift: a name and its start and end as minutes after UTC midnight; a shift that ends before
// it starts runs over midnight.
struct Shift {
    std::string name;
    int startMinute = 0;
    int endMinute = 0;
};

// The shifts when a line names none: three of eight hours, UTC.
inline constexpr const char *kDefaultShifts = "A=06:00-14:00,B=14:00-22:00,C=22:00-06:00";

// "A=06:00-14:00,B=14:00-22:00,C=22:00-06:00"; nothing with the reason for anything else (a time
// that does not exist, an empty name, overlapping shifts).
struct ParsedShifts {
    std::optional<std::vector<Shift>> shifts;
    std::string error;
};
ParsedShifts parseShifts(std::string_view text);

// The shift a record's UTC time falls in; "-" when none does.
std::string shiftOf(const std::string &time, const std::vector<Shift> &shifts);

// The verdict a record counts by: its own, or for a record kept before records had verdicts, pass
// when it has no failure and error when it has one.
Verdict verdictOf(const CalibrationRecord &record);

struct SummaryGroup {
    std::string key;  // the station, operator, shift or day ("" for all)
    int count = 0;
    int pass = 0, fail = 0, error = 0, aborted = 0;
    std::optional<double> yield;  // pass / (pass + fail + error); none without any
    std::optional<double> medianCode;
    std::optional<double> codeSpread;  // the interquartile range of the final codes
    std::optional<double> medianReadings;
    std::optional<double> medianSeconds;
};

std::vector<SummaryGroup> summarize(const std::vector<CalibrationRecord> &records, GroupBy by,
                                    const std::vector<Shift> &shifts = {});

}  // namespace station
