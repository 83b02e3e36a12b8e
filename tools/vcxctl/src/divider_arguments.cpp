/*
 * Turns the command line's divider options into the calculator's model of the divider, and reports
 * on standard error what the calculator repaired or why the model has no output range.
 */
#include "divider_arguments.h"

#include "numbers.h"

namespace vcxctl {

void reportAdjustments(const std::vector<vcx5120a::InputAdjustment> &adjustments, Console &console)
{
    for (const vcx5120a::InputAdjustment &adjustment : adjustments)
        if (!adjustment.warning.empty())
            console.err << "vcxctl: warning: " << adjustment.warning << '\n';
}

bool dividerHasRange(const vcx5120a::RangeComputation &divider, Console &console)
{
    if (vcx5120a::hasFiniteRange(divider))
        return true;
    console.err << "vcxctl: the divider has no finite output range (R1 " << readableText(divider.r1) << " ohm, R2 "
                << readableText(divider.r2) << " ohm); R1 + R2 must be above 0 and every value finite\n";
    return false;
}

// The result comes back even when the divider has no finite range; a caller that needs the range
// has to ask dividerHasRange() itself.
vcx5120a::RangeComputation dividerFromArguments(const Arguments &arguments, int code, Console &console)
{
    vcx5120a::RangeComputation computation =
        vcx5120a::computeRange({arguments.avdd, arguments.rset, arguments.r1, arguments.r2}, code, arguments.bits);
    reportAdjustments(computation.adjustments, console);
    return computation;
}

}  // namespace vcxctl
