// One calibration record: what a tune or a store did to which panel, on which board, at which
// station, with which meter; failed runs too, with their failure.
#pragma once

#include "station/minimize.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace station {

struct CalibrationRecord {
    std::int64_t id = 0;  // given by the database
    std::string time;     // UTC, ISO 8601: 2026-12-18T04:30:12Z
    std::string station;
    std::optional<std::string> operatorName;
    std::optional<std::string> panel;
    std::optional<std::string> serial;    // the bridge board's USB serial number
    std::optional<std::string> firmware;  // "1.3 2026-03-15"
    std::optional<double> avdd, rset, r1, r2;
    int bits = 8;
    std::string mode;  // "voltage", "flicker" or "store"
    std::optional<double> target, tolerance;
    std::vector<Step> steps;
    std::optional<int> finalCode;
    std::optional<double> finalReading;
    bool stored = false;
    bool verified = false;
    std::optional<int> readBack;
    std::optional<std::string> meter;  // the meter's *IDN? answer, or the measurement command
    std::string toolVersion;
    std::optional<std::string> failure;  // why the run failed; none when it succeeded
};

// The time now as a record keeps it.
std::string utcNow();

}  // namespace station
