// The code at which a measured quantity is smallest (the flicker of a panel over the VCOM code),
// for a quantity that falls to one minimum and rises after it. Two searches:
// - golden: a golden-section search narrows the code window to three codes, each measured at most
//   once; then the neighbours of the best code are measured, and the search walks on while a
//   neighbour is smaller.
// - model: uses what is known of a panel's flicker (VCOM is linear in the code, and near its
//   optimum flicker grows with |VCOM - Vopt| above a noise floor) to need fewer readings.
// Either refuses a curve that does not fall and rise: readings flat within their noise, or a
// smallest reading at an edge of the code window, are "no minimum found" and name no code.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace station {

// One measurement of a tune: the code written and what was read there.
struct Step {
    int code;
    double reading;
};

enum class MinimumSearch { golden, model };

// "golden" or "model".
std::string_view searchName(MinimumSearch search);
std::optional<MinimumSearch> searchNamed(std::string_view name);

struct MinimizeSettings {
    int lowest = 0;  // the code window searched, ends included
    int highest = 255;
    MinimumSearch search = MinimumSearch::model;
};

struct MinimumOutcome {
    bool completed = false;  // false: the probe failed, and the search stopped there
    bool found = false;      // a minimum: the readings fall to it and rise after it beyond their noise
    int code = 0;            // the code with the smallest reading (found, or the best seen)
    double reading = 0.0;
    std::vector<Step> steps;  // every measurement, in order
    std::string refusal;      // completed without a minimum: "no minimum found: ..."
};

// Writes `code`, measures, and returns the reading; nothing when either failed.
using CodeProbe = std::function<std::optional<double>(int code)>;

MinimumOutcome minimizeCode(const MinimizeSettings &settings, const CodeProbe &probe);

}  // namespace station
