// A reading from the text a meter or a measurement command printed. Both a shell command's output
// and a meter's SCPI reply are read by the same rules, so that a value means the same wherever it
// came from.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace station {

// The most that is read of one reply or one command's output.
inline constexpr std::size_t kReplyMax = 4096;

struct Reading {
    std::optional<double> value;  // the reading (volts when a unit is given)
    std::string error;            // why there is none
};

// The reading in the first line of `output`: the first token that holds a digit must be a finite
// number, whole, with an optional unit glued to it or as the next token (V, mV, uV or µV; v, mv, uv
// as some meters print them). Words without digits before it ("VOUT", "DC", "=") are skipped. Text
// glued to the number ("CH1:", "4,44"), an unknown unit, or a value that is not finite ("1e999") is
// no reading: nothing, with the reason in `error`, which names `source` ("the meter replied").
Reading readingOf(std::string_view output, std::string_view source);

}  // namespace station
