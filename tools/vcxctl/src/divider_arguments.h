// The divider as the command line gives it (--avdd, --rset, --r1, --r2), through the calculator's
// input rules: missing values take the program's defaults, broken ones are repaired, and each
// repair's warning becomes a line on standard error.
#pragma once

#include "arguments.h"
#include "console.h"
#include "vcx5120a/divider.h"

namespace vcxctl {

vcx5120a::RangeComputation dividerFromArguments(const Arguments &arguments, int code, Console &console);

// Whether the divider's model has a finite output range (R1 + R2 above 0, every value finite);
// says why not on standard error when it has none.
bool dividerHasRange(const vcx5120a::RangeComputation &divider, Console &console);

void reportAdjustments(const std::vector<vcx5120a::InputAdjustment> &adjustments, Console &console);

}  // namespace vcxctl
