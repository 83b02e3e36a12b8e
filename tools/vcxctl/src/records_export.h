// Calibration records as the records command prints them: one line each for people, one JSON
// object, or CSV with a header row (the steps in one cell, "code:reading" separated by ';').
#pragma once

#include "station/record.h"

#include <string>
#include <vector>

namespace vcxctl {

std::string recordsText(const std::vector<station::CalibrationRecord> &records);
std::string recordsJson(const std::vector<station::CalibrationRecord> &records);
std::string recordsCsv(const std::vector<station::CalibrationRecord> &records);

}  // namespace vcxctl
