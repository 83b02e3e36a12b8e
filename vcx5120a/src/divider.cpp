/*
 * Computes the output voltage of a resistor divider loaded by a code-controlled current, and
 * solves the same equation backwards for the two resistors. computeRange and computeResistors
 * first fill in and repair their inputs, logging each change in order in the adjustments list,
 * then pass plain numbers to rangeFromResistors or resistorsFromRange. Those two rest on
 * currentAtCode and voutAtCode, which count steps down from the top code, so with positive
 * resistors the voltage rises with the code. Unusable results are not thrown: they show up as
 * non-finite numbers, which the out-of-limits flags and hasFiniteRange pick up.
 */
#include "vcx5120a/divider.h"

#include <algorithm>
#include <cmath>

namespace vcx5120a {

namespace {

// The factor between AVDD and the full-scale VRSET, and between amperes and milliamperes.
constexpr double kSupplyDivider = 20.0;
constexpr double kMilliampsPerAmp = 1000.0;

// R2 / (R1 + R2), the part of the supply that the unloaded divider passes to its node. Two
// resistors whose sum alone leaves the range of a double are halved first (exact in binary), so
// that the ratio stays right instead of dropping to 0.
double dividerRatio(double r1, double r2)
{
    const double sum = r1 + r2;
    if (std::isinf(sum) && std::isfinite(r1) && std::isfinite(r2))
        return (r2 / 2.0) / (r1 / 2.0 + r2 / 2.0);
    return r2 / sum;
}

// A missing input gets its default, recorded as a silent adjustment.
double orDefault(const std::optional<double> &given, DividerInput input, double fallback,
                 std::vector<InputAdjustment> &adjustments)
{
    if (given)
        return *given;
    adjustments.push_back({input, fallback, {}});
    return fallback;
}

// AVDD and RSET must be above zero; a value that is not is put back to its default, with a warning.
void repairIfNotPositive(double &value, DividerInput input, double fallback, const char *warning,
                         std::vector<InputAdjustment> &adjustments)
{
    if (value <= 0) {
        value = fallback;
        adjustments.push_back({input, fallback, warning});
    }
}

constexpr const char *kAvddWarning = "AVDD needs to be non-zero";
constexpr const char *kRsetWarning = "Rset needs to be greater than 0";

bool resistorOutOfLimits(double ohms)
{
    // Written as a negated comparison so that NaN, which compares false with everything, counts as
    // out of limits too.
    return !(ohms > 0) || !std::isfinite(ohms);
}

}  // namespace

// The third value is 20 times the second (20 * 128 = 2560, 20 * 256 = 5120). voutAtCode relies on
// that to agree with the current from currentAtCode, so change them together.
ModeConstants modeConstants(BitMode mode)
{
    if (mode == BitMode::sevenBit)
        return ModeConstants{127, 128, 2560};
    return ModeConstants{255, 256, 5120};
}

// The current is proportional to this count: the top code gives 0 and code 0 gives the most. Codes
// outside the mode are clamped, so 300 in 8-bit mode counts as 255 and yields 0.
int stepsBelowTop(int code, BitMode mode)
{
    const int top = modeConstants(mode).topCode;
    return top - std::clamp(code, 0, top);
}

Current currentAtCode(double avdd, double rset, int code, BitMode mode)
{
    const ModeConstants constants = modeConstants(mode);
    const double k = stepsBelowTop(code, mode);
    Current current{};
    // With 8 V, 10000 ohm and code 0 in 8-bit mode this is 8 / 200000 * 255 / 256, about 0.0000398
    // A. The top code is one less than the number of steps, so the full 0.00004 A is not reached.
    current.amps = avdd / (rset * kSupplyDivider) * (k / constants.steps);
    current.milliamps = current.amps * kMilliampsPerAmp;
    current.vrset = current.milliamps / kMilliampsPerAmp * rset;
    return current;
}

double voutAtCode(double avdd, double rset, double r1, double r2, int code, BitMode mode)
{
    const ModeConstants constants = modeConstants(mode);
    const double k = stepsBelowTop(code, mode);
    // This is the unloaded node voltage less the current times R1 parallel to R2, with the common
    // factor taken out. For 8 V, 10000, 83000 and 133000 ohm at code 0, the bracket is 1 - 255 *
    // 83000 / 51200000 = 0.5866, which takes 4.926 V down to 2.890 V.
    return (1.0 - (k * r1) / (rset * constants.twentyN)) * dividerRatio(r1, r2) * avdd;
}

RangeResult rangeFromResistors(double avdd, double rset, double r1, double r2, int code, BitMode mode)
{
    RangeResult result{};
    result.current = currentAtCode(avdd, rset, code, mode);
    result.vout = voutAtCode(avdd, rset, r1, r2, code, mode);
    result.voutMin = voutAtCode(avdd, rset, r1, r2, 0, mode);
    result.voutMax = dividerRatio(r1, r2) * avdd;  // no current at the top code
    return result;
}

ResistorResult resistorsFromRange(double avdd, double rset, double voutMax, double voutMin, int code, BitMode mode)
{
    const ModeConstants constants = modeConstants(mode);
    const double span = voutMax - voutMin;
    // At code 0 voutAtCode multiplies R1 by topCode, which cancels the division by topCode here
    // and leaves span / voutMax as the relative drop.
    const double scaledRset = (static_cast<double>(constants.twentyN) / constants.topCode) * rset;
    ResistorResult result{};
    result.current = currentAtCode(avdd, rset, code, mode);
    result.r1 = (span / voutMax) * scaledRset;
    // The ratio R2 / R1 becomes voutMax / (avdd - voutMax), which is what puts the unloaded node
    // at voutMax. When voutMax equals avdd the divisor is zero and R2 comes out infinite;
    // computeResistors flags that afterwards.
    result.r2 = (span / (avdd - voutMax)) * scaledRset;
    result.vout = voutAtCode(avdd, rset, result.r1, result.r2, code, mode);
    return result;
}

int nearestCodeForVout(double volts, double avdd, double rset, double r1, double r2, BitMode mode)
{
    int best = 0;
    double bestDistance = std::fabs(voutAtCode(avdd, rset, r1, r2, 0, mode) - volts);
    for (int code = 1; code <= topCode(mode); ++code) {
        const double distance = std::fabs(voutAtCode(avdd, rset, r1, r2, code, mode) - volts);
        // The strict comparison keeps the lower code on a tie. Since each code is tried, the
        // search does not depend on the voltage rising with the code, and a target beyond either
        // end lands on the nearest end.
        if (distance < bestDistance) {
            best = code;
            bestDistance = distance;
        }
    }
    return best;
}

RangeComputation computeRange(const RangeInputs &inputs, int code, BitMode mode)
{
    RangeComputation c{};
    c.avdd = orDefault(inputs.avdd, DividerInput::avdd, kDefaultAvdd, c.adjustments);
    c.rset = orDefault(inputs.rset, DividerInput::rset, kDefaultRset, c.adjustments);
    c.r1 = orDefault(inputs.r1, DividerInput::r1, kDefaultR1, c.adjustments);
    c.r2 = orDefault(inputs.r2, DividerInput::r2, kDefaultR2, c.adjustments);
    // Repairs come after all defaults, so the list holds the silent entries first and the warnings
    // after them.
    repairIfNotPositive(c.avdd, DividerInput::avdd, kDefaultAvdd, kAvddWarning, c.adjustments);
    repairIfNotPositive(c.rset, DividerInput::rset, kDefaultRset, kRsetWarning, c.adjustments);
    // A warning only: the computation goes on with the resistors as they are.
    if (c.r1 + c.r2 <= 0)
        c.adjustments.push_back({std::nullopt, 0.0, "R1+R2 is less than 0?"});
    c.result = rangeFromResistors(c.avdd, c.rset, c.r1, c.r2, code, mode);
    return c;
}

ResistorComputation computeResistors(const ResistorInputs &inputs, int code, BitMode mode)
{
    ResistorComputation c{};
    c.avdd = orDefault(inputs.avdd, DividerInput::avdd, kDefaultAvdd, c.adjustments);
    c.rset = orDefault(inputs.rset, DividerInput::rset, kDefaultRset, c.adjustments);
    // The default is AVDD as given, before its repair. If AVDD was -1, VOUTmax starts at -1 too,
    // and the range check below then resets it to the repaired supply.
    c.voutMax = orDefault(inputs.voutMax, DividerInput::voutMax, c.avdd, c.adjustments);
    c.voutMin = orDefault(inputs.voutMin, DividerInput::voutMin, kDefaultVoutMin, c.adjustments);
    // Must precede the range checks, which compare against AVDD and copy it into VOUTmax.
    repairIfNotPositive(c.avdd, DividerInput::avdd, kDefaultAvdd, kAvddWarning, c.adjustments);
    // The range must lie within the supply and be a range.
    if (c.voutMax > c.avdd) {
        c.voutMax = c.avdd;
        c.adjustments.push_back({DividerInput::voutMax, c.voutMax, "VOUTmax cannot exceed AVDD"});
    }
    // Runs after the cap, so it also catches a VOUTmin that only the cap made too high: with AVDD
    // 8, a range of 8.5 to 9 is first cut to 8 and then reset to the full default range, leaving
    // two entries for VOUTmax.
    if (c.voutMin >= c.voutMax) {
        c.voutMax = c.avdd;
        c.voutMin = kDefaultVoutMin;
        c.adjustments.push_back({DividerInput::voutMax, c.voutMax, "VOUTmin must be lower than VOUTmax"});
        c.adjustments.push_back({DividerInput::voutMin, c.voutMin, {}});
    }
    repairIfNotPositive(c.rset, DividerInput::rset, kDefaultRset, kRsetWarning, c.adjustments);
    c.result = resistorsFromRange(c.avdd, c.rset, c.voutMax, c.voutMin, code, mode);
    c.r1OutOfLimits = resistorOutOfLimits(c.result.r1);
    c.r2OutOfLimits = resistorOutOfLimits(c.result.r2);
    c.avddOutOfLimits = c.avdd > kAvddLimit;
    return c;
}

bool hasFiniteRange(const RangeComputation &computation)
{
    const RangeResult &r = computation.result;
    // A NaN resistor fails the sum test, as NaN > 0 is false. The voltages need their own test
    // because finite but huge resistors can still overflow in voutAtCode.
    return computation.r1 + computation.r2 > 0.0 && std::isfinite(computation.r1) && std::isfinite(computation.r2) &&
           std::isfinite(r.voutMax) && std::isfinite(r.voutMin);
}

}  // namespace vcx5120a
