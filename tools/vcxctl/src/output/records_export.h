// Calibration records as the records command prints them: one line each for people, one JSON
// object, or CSV with a header row (the steps in one cell, "code:reading" separated by ';'). Text
// from outside (a station, a panel ID, a failure) cannot act on what shows it: control characters
// are escapes in the lines for people, CSV text that a spreadsheet would run as a formula is
// quoted with an apostrophe, and JSON has null for a number that is not finite.
#pragma once

#include "station/record.h"

#include <string>
#include <string_view>
#include <vector>

namespace vcxctl {

std::string recordsText(const std::vector<station::CalibrationRecord> &records);
std::string recordsJson(const std::vector<station::CalibrationRecord> &records);
std::string recordsCsv(const std::vector<station::CalibrationRecord> &records);

// One CSV cell of text: an apostrophe before a formula's first character (= + - @, or a TAB or CR
// that a spreadsheet skips before one), quoted when it holds a separator, a quote or a line break.
std::string csvText(std::string_view text);

}  // namespace vcxctl
