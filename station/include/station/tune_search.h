// The search for the code whose measured output is nearest to a target voltage. The calculator
// only estimates the output (the VCOM amplifier's offset moves the real one), so the loop writes a
// code, measures, and walks: a secant step over the measured points (the model's slope before the
// second point), with bisection inside the bracket whenever the step would leave it. The output
// rises with the code, so every measurement narrows the bracket and the loop ends within about
// log2(256) + 2 steps.
#pragma once

#include "station/minimize.h"

#include <functional>
#include <optional>
#include <vector>

namespace station {

struct TuneSettings {
    double target;       // volts
    double tolerance;    // volts; a measurement this close ends the search
    int startCode;       // the calculator's code for the target
    int topCode;         // the highest code searched (255 or 127, or the code window's top)
    double modelSlope;   // volts per code step that the calculator expects
    int lowestCode = 0;  // the lowest code searched (the code window's bottom)
};

struct TuneOutcome {
    bool completed = false;  // false: the probe failed, and the search stopped there
    int code = 0;            // the best code found
    double measured = 0.0;   // its measured voltage
    std::vector<Step> steps;
};

// Writes `code`, measures, and returns the voltage; nothing when either failed.
using Probe = std::function<std::optional<double>(int code)>;

TuneOutcome searchCode(const TuneSettings &settings, const Probe &probe);

}  // namespace station
