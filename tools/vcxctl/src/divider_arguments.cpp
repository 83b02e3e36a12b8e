#include "divider_arguments.h"

namespace vcxctl {

void reportAdjustments(const std::vector<vcx5120a::InputAdjustment> &adjustments, Console &console)
{
    for (const vcx5120a::InputAdjustment &adjustment : adjustments)
        if (!adjustment.warning.empty())
            console.err << "vcxctl: warning: " << adjustment.warning << '\n';
}

vcx5120a::RangeComputation dividerFromArguments(const Arguments &arguments, int code, Console &console)
{
    vcx5120a::RangeComputation computation =
        vcx5120a::computeRange({arguments.avdd, arguments.rset, arguments.r1, arguments.r2}, code, arguments.bits);
    reportAdjustments(computation.adjustments, console);
    return computation;
}

}  // namespace vcxctl
