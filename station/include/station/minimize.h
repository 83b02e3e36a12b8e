// The code at which a measured quantity is smallest (the flicker of a panel over the VCOM code),
// for a quantity that falls to one minimum and rises after it. Two searches:
// - golden: a golden-section search narrows the code window to three codes, each measured at most
//   once; then the neighbours of the best code are measured, and the search walks on while a
//   neighbour is smaller.
// - model: uses what is known of a panel's flicker (VCOM is linear in the code, and near its
//   optimum flicker grows with |VCOM - Vopt| above a noise floor) to need fewer readings: three
//   readings bracket the optimum, a line through each side's readings (least squares on those
//   clearly above the floor) meets the other's at the vertex, which is measured; then a descent
//   to the code whose neighbours are both larger confirms it (its steps double while it goes
//   downhill, so a vertex the model misplaced costs few readings more). About 6 readings a panel
//   where golden takes 10 to 12 (bench/tune_search).
// Either refuses a curve that does not fall and rise: readings flat within their noise, or a
// smallest reading at an edge of the code window, are "no minimum found" and name no code.
//
// Noise: two readings a and b are the same within their noise when
//     |a - b| <= relativeNoise x max(|a|, |b|) + absoluteNoise.
// The defaults suit a flicker meter whose readings scatter by about 0.2 % (one standard deviation):
// 1 % is five of them, and more than three standard deviations of a difference of two readings,
// so that noise alone seldom passes for a rise. absoluteNoise is 0 by default (readings that are
// all equal, 0.000 or an overload marker, are flat whatever it is); set it to the meter's
// resolution when readings near 0 step by its last digit. A minimum is found when some reading on
// each side of the smallest is larger than it beyond their noise, and the smallest is at neither
// edge of the window; where the readings taken on a side do not show the rise, codes further out
// on it are measured (2, 4, 8, ... codes away, then the window's end) before the search says no.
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
    double relativeNoise = 0.01;  // see "Noise" above
    double absoluteNoise = 0.0;   // in the reading's unit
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
