// The simulated bench's meter and the dividers it reads the boards through: `sim meter` serves
// SCPI for one board, `sim divider` sets a board's divider, gain, offset and noise.
#pragma once

#include "arguments.h"
#include "console.h"

#include <set>
#include <string>
#include <vector>

namespace vcxctl {

inline const std::set<std::string> kSimMeterOptions = {"--listen", "--flicker-optimum", "--noise-floor",
                                                       "--integration"};
inline const std::set<std::string> kSimDividerOptions = {"--avdd", "--rset",   "--r1",   "--r2",
                                                         "--gain", "--offset", "--noise"};

int serveSimMeter(const std::string &bench, const std::vector<std::string> &operands, const Arguments &arguments,
                  Console &console);
int setSimDivider(const std::string &bench, const std::vector<std::string> &operands, const Arguments &arguments,
                  Console &console);

}  // namespace vcxctl
