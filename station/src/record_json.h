// A calibration record as JSON, every field of it, for the spool: the enums by their names,
// optional fields as null, numbers that read back as the same double (a number that is not finite
// as "inf", "-inf" or "nan"), and text that is not valid UTF-8 as {"hex": "..."} of its bytes, so
// that a record comes back from the spool as it went in.
#pragma once

#include "station/record.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace station {

void to_json(nlohmann::json &json, const Step &step);
void from_json(const nlohmann::json &json, Step &step);
void to_json(nlohmann::json &json, const CalibrationRecord &record);
void from_json(const nlohmann::json &json, CalibrationRecord &record);

// The record as one line of JSON.
std::string recordJsonText(const CalibrationRecord &record);

// The record from its JSON; nothing, with the reason in `why`, for text that is no record.
std::optional<CalibrationRecord> recordFromJsonText(const std::string &text, std::string &why);

}  // namespace station
