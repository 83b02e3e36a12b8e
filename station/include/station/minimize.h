// The code at which a measured quantity is smallest (the flicker of a panel over the VCOM code),
// for a quantity that falls to one minimum and rises after it. A golden-section search narrows the
// code range to three codes, each measured at most once; then the neighbours of the best code are
// measured, and the search walks on while a neighbour is smaller, so that noise near the minimum
// or a flat stretch cannot leave it one code off.
#pragma once

#include <functional>
#include <optional>
#include <vector>

namespace station {

struct Step {
    int code;
    double reading;
};

struct MinimumOutcome {
    bool completed = false;  // false: the probe failed, and the search stopped there
    int code = 0;            // the code with the smallest reading
    double reading = 0.0;
    std::vector<Step> steps;  // every measurement, in order
};

// Writes `code`, measures, and returns the reading; nothing when either failed.
using CodeProbe = std::function<std::optional<double>(int code)>;

MinimumOutcome minimizeCode(int lowest, int highest, const CodeProbe &probe);

}  // namespace station
