// The user's measurement command: run through /bin/sh -c with the code just written in the
// environment variable VCX_CODE; its standard output is read, its standard error passes through.
//
// The output is read up to its first line break or kMeasurementOutputMax bytes, and reading stops
// when the command exits, even while a background child of it still holds the pipe open. A
// command that has not exited within its time is ended with its whole process group.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vcxctl {

inline constexpr std::size_t kMeasurementOutputMax = 4096;
inline constexpr std::chrono::milliseconds kDefaultMeasureTimeout{10000};

struct Measurement {
    std::optional<double> volts;  // the reading in volts
    std::string error;            // why there is none: the command failed, hung, or printed no reading
};

// A meter's reading in volts from the first line of its output: the first token that holds a digit
// must be a finite number, whole, with an optional unit glued to it or as the next token (V, mV,
// uV or µV; v, mv, uv as some meters print them). Words without digits before it ("VOUT", "DC",
// "=") are skipped. Text glued to the number ("CH1:", "4,44"), an unknown unit, or a value that is
// not finite ("1e999") is no reading: nothing, with the reason in `error`.
Measurement readingInVolts(std::string_view output);

Measurement measure(const std::string &command, int code, std::chrono::milliseconds timeout);

}  // namespace vcxctl
