// One calibration record: what a tune or a store did to which panel, on which board, at which
// station, with which meter under which conditions, and the verdict; failed runs too, with their
// failure.
#pragma once

#include "station/minimize.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace station {

// What a run does: tune to a voltage, tune to the smallest reading (flicker), or store a given
// code (no tune). The tune run and the record share these names.
enum class RunMode { voltage, flicker, store };

std::string_view modeName(RunMode mode);  // "voltage", "flicker", "store"
std::optional<RunMode> modeNamed(std::string_view name);

// The verdict on a panel: it passed its limits, failed them, could not be judged (a meter, board,
// records or verification failure), or the run was stopped.
enum class Verdict { pass, fail, error, aborted };

std::string_view verdictName(Verdict verdict);  // "pass", "fail", "error", "aborted"
std::optional<Verdict> verdictNamed(std::string_view name);

struct CalibrationRecord {
    std::int64_t id = 0;  // given by the database
    std::string uuid;     // given when the record is made, so that a record is never kept twice
    std::string time;     // UTC, ISO 8601 with milliseconds: 2026-12-18T04:30:12.345Z
    std::string station;
    std::optional<std::string> operatorName;
    std::optional<std::string> panel;
    std::optional<std::string> serial;    // the bridge board's USB serial number
    std::optional<std::string> firmware;  // "1.3 2026-03-15"
    std::optional<double> avdd, rset, r1, r2;
    int bits = 8;
    RunMode mode = RunMode::voltage;
    std::optional<double> target, tolerance;
    // The conditions of the measurement.
    std::optional<int> settleMs;        // the wait after each DAC write
    std::optional<int> average;         // readings averaged at each code
    std::optional<std::string> query;   // the meter's query, or the measurement command
    std::optional<std::string> unit;    // the unit of the readings ("V"; none for flicker)
    std::optional<std::string> search;  // "secant", "golden" or "model"
    std::optional<int> durationMs;      // how long the run took, from its first bus access
    std::vector<Step> steps;
    std::optional<int> finalCode;
    std::optional<double> finalReading;
    bool stored = false;
    bool verified = false;
    std::optional<int> readBack;
    std::optional<std::string> meter;  // the meter's *IDN? answer, or the measurement command
    std::string toolVersion;
    std::optional<std::string> failure;  // why the run failed; none when it succeeded
    // The verdict, why (for fail, error and aborted), and the limits it was judged by.
    std::optional<Verdict> verdict;
    std::optional<std::string> verdictReason;
    std::optional<int> codeLow, codeHigh;  // the allowed code window
    std::optional<double> maxReading;      // a flicker tune's highest allowed minimum
    // The UUID of the panel's previous record that this one supersedes.
    std::optional<std::string> supersedes;
    // The name of the recipe the run followed (recipe.h); none without one.
    std::optional<std::string> recipe;
};

// The time now as a record keeps it.
std::string utcNow();

// A new random (version 4) UUID, as 8-4-4-4-12 lower-case hex digits.
std::string newUuid();

}  // namespace station
