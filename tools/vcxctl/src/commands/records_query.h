// What the records command and its summary and report share: the filters of the command line,
// the shifts a summary groups by, and the records read through them, never written.
#pragma once

#include "arguments.h"
#include "console.h"
#include "station/records.h"
#include "station/records_summary.h"

#include <optional>
#include <string>
#include <vector>

namespace vcxctl {

struct ParsedFilter {
    station::RecordFilter filter;
    std::string error;  // a usage error; empty when every filter was understood
};
ParsedFilter recordFilterOf(const Arguments &arguments);

// --shifts, else PELKHID_SHIFTS (when set and not empty), else station::kDefaultShifts.
station::ParsedShifts shiftsOf(const Arguments &arguments);

struct ChosenRecords {
    std::vector<station::CalibrationRecord> records;
    std::string place;  // where they were read, as it can be shown
};

// The records that the filter chooses, read from where the arguments say. Nothing when they could
// not be read: the message is written and the failure filled in.
std::optional<ChosenRecords> readRecords(const Arguments &arguments, const station::RecordFilter &filter,
                                         Console &console);

}  // namespace vcxctl
