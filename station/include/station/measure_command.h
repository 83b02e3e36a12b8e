// The user's measurement command: run through /bin/sh -c with the code just written in the
// environment variable VCX_CODE; its standard output is read, its standard error passes through.
//
// The output is read up to its first line break or kMeasurementOutputMax bytes, and reading stops
// when the command exits, even while a background child of it still holds the pipe open. A
// command that has not exited within its time is ended with its whole process group.
#pragma once

#include "station/reading.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace station {

inline constexpr std::size_t kMeasurementOutputMax = kReplyMax;
inline constexpr std::chrono::milliseconds kDefaultMeasureTimeout{10000};

struct Measurement {
    std::optional<double> volts;  // the reading in volts
    std::string error;            // why there is none: the command failed, hung, or printed no reading
};

// A meter's reading in volts from the first line of its output, by the rules every reading follows
// (reading.h): the first token with a digit is a finite number with an optional volt unit.
Measurement readingInVolts(std::string_view output);

Measurement measure(const std::string &command, int code, std::chrono::milliseconds timeout);

}  // namespace station
