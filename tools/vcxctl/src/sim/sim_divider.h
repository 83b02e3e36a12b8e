// What stands between a simulated board's DAC code and what a simulated meter reads: the divider
// of the board (its resistors and AVDD) and the errors of a real board's output stage, a gain, an
// offset and noise, which give VOUT; and the panel in front of it, whose flicker follows VOUT.
// Each board of a simulated bench keeps its divider in a file of the board's folder, so that every
// process that serves or sets it sees the same. The simulated meter and the tune benchmark
// (bench/tune_search) both read panels through these functions.
#pragma once

#include "vcx5120a/dcp_code.h"

#include <optional>
#include <random>
#include <string>

namespace vcxctl {

struct SimDivider {
    double avdd, rset, r1, r2;
    double gain = 1.0;
    double offset = 0.0;  // volts
    double noise = 0.0;   // volts, the standard deviation of each reading
};

// The calculator's divider, no gain error, no offset, no noise.
SimDivider defaultSimDivider();

// The board's divider from the bench; the default when the board has none yet, nothing when its
// file cannot be read as one.
std::optional<SimDivider> loadSimDivider(const std::string &bench, int board);
// Writes it; empty on success, else why not.
std::string saveSimDivider(const std::string &bench, int board, const SimDivider &divider);

// VOUT at the code without noise: gain x the divider model's VOUT + offset.
double simulatedVout(const SimDivider &divider, int code, vcx5120a::BitMode bits);

// The panel in front of a simulated board, as a flicker sensor sees it: the flicker grows with the
// distance of VCOM (the board's VOUT) from the panel's optimum, above the sensor's noise floor,
//     flicker = sqrt(floor^2 + (perVolt x (VOUT - optimumVout))^2),
// a V with a rounded bottom whose sides meet at optimumVout; each reading scatters by `noise` of
// itself (a standard deviation, as a share of the reading).
inline constexpr double kSimFlickerFloor = 0.5;
inline constexpr double kSimFlickerPerVolt = 20.0;
inline constexpr double kSimFlickerNoise = 0.002;

struct SimPanel {
    double optimumVout;  // volts
    double floor = kSimFlickerFloor;
    double perVolt = kSimFlickerPerVolt;
    double noise = kSimFlickerNoise;
};

// The flicker at VOUT, without noise.
double simulatedFlicker(const SimPanel &panel, double vout);
// The flicker at the board's code (its VOUT through the divider, without noise).
double simulatedFlickerAtCode(const SimPanel &panel, const SimDivider &divider, int code, vcx5120a::BitMode bits);
// One reading of `flicker`: with the panel's noise drawn from `random`.
double flickerReading(const SimPanel &panel, double flicker, std::mt19937 &random);

}  // namespace vcxctl
