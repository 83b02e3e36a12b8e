// The texts of the DCP calculator's boxes: fixed-point results with the point as separator, the
// shortest plain form of a value put back into an input box, and the placeholder shown instead of
// a number that is not finite. No widget is involved.
#pragma once

#include <QString>

namespace calculatorMath {

// The text shown instead of a number that is not finite (a division by zero, an overflow).
inline constexpr char16_t nonFiniteText[] = u"---";

// Fixed-point text with the given number of decimals and at least one digit before the point,
// always with the point as the decimal separator. Negative values carry a minus sign, except a
// value that rounds to zero, which shows without one ("0.0000", never "-0.0000"). Exact ties are
// rounded away from zero (0.125 with two decimals gives "0.13"). Non-finite values give "---".
QString formatFixed(double value, int decimals);

QString formatMilliamps(double milliamps);  // IOUT: "0.00000"
QString formatVolts(double volts);          // VRSET, VOUT, VOUTmax, VOUTmin: "0.0000"
QString formatOhms(double ohms);            // R1, R2: "0.0"

// A number in its shortest plain form: the fewest digits that read back as the same value,
// no exponent, point as separator (8 -> "8", 8.5 -> "8.5", 0.1 -> "0.1"). Non-finite gives "---".
QString formatShortest(double value);

}  // namespace calculatorMath
