// A reading from the text a meter or a measurement command printed, or from a number a caller
// gave. Every source (a meter's SCPI reply, a shell command's output, a Python callable) is read by
// the same rules, so that a value means the same wherever it came from and a value that is no
// reading never reaches a search or a record.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace station {

// The most that is read of one reply or one command's output.
inline constexpr std::size_t kReplyMax = 4096;

struct Reading {
    std::optional<double> value;  // the reading (volts when a unit is given)
    std::string error;            // why there is none
};

// SCPI's markers: a meter sends 9.9E37 (with either sign) for an overload and 9.91E37 for
// not-a-number in place of a value. Anything this large is one of them, never a measurement.
inline constexpr double kScpiMarkerMagnitude = 9.9e37;

// `value` as a reading: nothing, with the reason naming `source`, when it is not finite or is one
// of SCPI's overload and not-a-number markers.
Reading checkedReading(double value, std::string_view source);

// The mean of `values` (each already a checked reading), summed so that it cannot overflow; a mean
// that is still no reading fails.
Reading meanOf(std::span<const double> values, std::string_view source);

// The reading in the first line of `output`: the first token that holds a digit must be a finite
// number, whole, with an optional unit glued to it or as the next token (V, mV, uV or µV; v, mv, uv
// as some meters print them). Words without digits before it ("VOUT", "DC", "=") are skipped. Text
// glued to the number ("CH1:", "4,44"), an unknown unit, a value that is not finite ("1e999") or a
// SCPI marker ("+9.9E+37") is no reading: nothing, with the reason in `error`, which names `source`
// ("the meter replied").
Reading readingOf(std::string_view output, std::string_view source);

}  // namespace station
