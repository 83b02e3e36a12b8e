// What stands between a simulated board's DAC code and the voltage a simulated meter reads: the
// divider of the board (its resistors and AVDD) and the errors of a real board's output stage, a
// gain, an offset and noise. Each board of a simulated bench keeps its own, in a file of the
// board's folder, so that every process that serves or sets it sees the same.
#pragma once

#include "vcx5120a/dcp_code.h"

#include <optional>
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

// The flicker a sensor in front of the panel reports at the code: smallest (0.5) at `optimum`, and
// rising with the square of the distance from it.
double simulatedFlicker(int code, int optimum, vcx5120a::BitMode bits);

}  // namespace vcxctl
