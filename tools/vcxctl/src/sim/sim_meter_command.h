// The simulated bench's meter and the dividers it reads the boards through: `sim meter` serves
// SCPI for one board, `sim divider` sets a board's divider, gain, offset and noise.
#pragma once

#include "arguments.h"
#include "console.h"

#include <string>
#include <vector>

namespace vcxctl {

int serveSimMeter(const std::string &bench, const std::vector<std::string> &operands, const Arguments &arguments,
                  Console &console);
int setSimDivider(const std::string &bench, const std::vector<std::string> &operands, const Arguments &arguments,
                  Console &console);

}  // namespace vcxctl
