/*
 * Computes the calculator's numbers with pure functions that share no state. The mode's constants
 * and the clamped step count feed the current and voltage formulas, and the range and resistor
 * computations are built from those. Nothing here rejects a zero divisor: infinities and NaN
 * travel through the arithmetic until the formatting functions turn them into placeholder text.
 */
#include "calculator_math.h"

#include "mod_generic.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace calculatorMath {

namespace {

// The factor between AVDD and the full-scale VRSET, and between amperes and milliamperes.
constexpr double supplyDivider = 20.0;
constexpr double milliampsPerAmp = 1000.0;

QString nonFinite()
{
    return QString::fromUtf16(nonFiniteText);
}

// R2 / (R1 + R2), the part of the supply that the unloaded divider passes to its node. Two
// resistors whose sum alone leaves the range of a double are halved first (exact in binary), so
// that the ratio stays right instead of dropping to 0.
double dividerRatio(double r1, double r2)
{
    const double sum = r1 + r2;
    if (std::isinf(sum) && std::isfinite(r1) && std::isfinite(r2)) {
        return (r2 / 2.0) / (r1 / 2.0 + r2 / 2.0);
    }
    return r2 / sum;
}

}  // namespace

ModeConstants modeConstants(BitMode mode)
{
    if (mode == BitMode::sevenBit) {
        return ModeConstants{127, 128, 2560, 2};
    }
    return ModeConstants{255, 256, 5120, 1};
}

int stepsBelowTop(int code, BitMode mode)
{
    const int top = modeConstants(mode).topCode;
    return top - std::clamp(code, 0, top);
}

// With AVDD 10, RSET 10000 and code 0 in 8-bit mode, k is 255: 10 / 200000 x 255 / 256 gives about
// 0.0498 mA, and VRSET about 0.498 V.
Current currentAtCode(double avdd, double rset, int code, BitMode mode)
{
    const ModeConstants constants = modeConstants(mode);
    const double k = stepsBelowTop(code, mode);
    Current current{};
    current.amps = avdd / (rset * supplyDivider) * (k / constants.steps);
    current.milliamps = current.amps * milliampsPerAmp;
    current.vrset = current.milliamps / milliampsPerAmp * rset;
    return current;
}

double voutAtCode(double avdd, double rset, double r1, double r2, int code, BitMode mode)
{
    const ModeConstants constants = modeConstants(mode);
    const double k = stepsBelowTop(code, mode);
    return (1.0 - (k * r1) / (rset * constants.twentyN)) * dividerRatio(r1, r2) * avdd;
}

RangeResult rangeFromResistors(double avdd, double rset, double r1, double r2, int code, BitMode mode)
{
    RangeResult result{};
    result.current = currentAtCode(avdd, rset, code, mode);
    result.vout = voutAtCode(avdd, rset, r1, r2, code, mode);
    result.voutMin = voutAtCode(avdd, rset, r1, r2, 0, mode);
    // The same value as voutAtCode at the top code, where k is 0 and the load term drops out, as
    // long as RSET is not 0.
    result.voutMax = dividerRatio(r1, r2) * avdd;  // no current at the top code
    return result;
}

// Solves the two end points for the resistors. With AVDD 10, RSET 10000, VOUTmax 5 and VOUTmin 4
// in 8-bit mode, the scaled RSET is about 200784 and both resistors come to about 40157 ohms; at
// code 0 these give 0.8 x 0.5 x 10 = 4 V again.
ResistorResult resistorsFromRange(double avdd, double rset, double voutMax, double voutMin, int code,
                                  BitMode mode)
{
    const ModeConstants constants = modeConstants(mode);
    const double span = voutMax - voutMin;
    // The cast keeps the fraction: in integers 5120 / 255 would be 20 instead of about 20.08.
    const double scaledRset = (static_cast<double>(constants.twentyN) / constants.topCode) * rset;
    ResistorResult result{};
    result.current = currentAtCode(avdd, rset, code, mode);
    result.r1 = (span / voutMax) * scaledRset;
    result.r2 = (span / (avdd - voutMax)) * scaledRset;
    result.vout = voutAtCode(avdd, rset, result.r1, result.r2, code, mode);
    return result;
}

int16_t pointerOffset(int code, BitMode mode)
{
    const ModeConstants constants = modeConstants(mode);
    const int k = stepsBelowTop(code, mode);
    const double offset = static_cast<double>(constants.pointerStepsPerCode * k) * pointerStepTwips;
    // Clamping before the cast keeps the value within int16_t.
    return static_cast<int16_t>(std::clamp(modGeneric::roundHalfEven(offset), 0, int32_t{scaleLengthTwips}));
}

QString formatFixed(double value, int decimals)
{
    if (!std::isfinite(value)) {
        return nonFinite();
    }
    QString text = QString::number(value, 'f', std::max(decimals, 0));
    if (text.startsWith(u'-')) {
        // Looks at the rounded text, since the value alone does not tell: with four decimals
        // -0.00001 becomes "-0.0000" and loses its sign, while -0.00006 becomes "-0.0001" and
        // keeps it.
        const bool allZero = std::all_of(text.cbegin() + 1, text.cend(),
                                         [](QChar c) { return c == u'0' || c == u'.'; });
        if (allZero) {
            text.remove(0, 1);
        }
    }
    return text;
}

QString formatMilliamps(double milliamps)
{
    return formatFixed(milliamps, 5);
}

QString formatVolts(double volts)
{
    return formatFixed(volts, 4);
}

QString formatOhms(double ohms)
{
    return formatFixed(ohms, 1);
}

QString formatShortest(double value)
{
    if (!std::isfinite(value)) {
        return nonFinite();
    }
    // Adding 0.0 turns a negative zero into a positive one, so it shows as "0", not "-0".
    return QString::number(value + 0.0, 'f', QLocale::FloatingPointShortest);
}

}  // namespace calculatorMath
