// The formulas of the DCP calculator: the VCOM divider (R1 from AVDD to the VCOM node, R2 from
// the node to ground) loaded by the current IOUT that the calibrator draws out of the node.
// IOUT = VRSET / RSET, where VRSET is the fraction k / N of AVDD / 20 and k = C - code is the
// number of steps below the top code: the top code draws no current, code 0 the most.
//
// Two computations: the output range from the resistors, and the resistors from a wanted
// range. Units: volts, ohms, amperes (IOUT also in milliamperes). No widget is involved; the
// panel reads its boxes, calls these functions and writes the formatted results back.
#pragma once

#include <QString>

#include <cstdint>

namespace calculatorMath {

enum class BitMode { eightBit, sevenBit };

// The constants that a bit mode selects.
struct ModeConstants {
    int topCode;            // C: 255 or 127
    int steps;              // N: 256 or 128
    int twentyN;            // 20 x N: 5120 or 2560
    int pointerStepsPerCode;  // 1 or 2: one code step moves the pointer this many base steps
};

ModeConstants modeConstants(BitMode mode);

// Pointer movement per base step, in twips; the scale is 1920 twips long (255 steps).
inline constexpr double pointerStepTwips = 7.52941;
inline constexpr int16_t scaleLengthTwips = 1920;

// k = C - code. A code outside 0..C (which the code boxes do not let through) is first
// clamped to 0..C, so k is always 0..C.
int stepsBelowTop(int code, BitMode mode);

// IOUT and VRSET at a code:
// IOUT (A) = AVDD / (RSET x 20) x (k / N); IOUT (mA) = IOUT (A) x 1000; VRSET = IOUT (mA) / 1000 x RSET.
struct Current {
    double amps;
    double milliamps;
    double vrset;
};
Current currentAtCode(double avdd, double rset, int code, BitMode mode);

// VOUT = (1 - (k x R1) / (RSET x 20N)) x (R2 / (R1 + R2)) x AVDD.
double voutAtCode(double avdd, double rset, double r1, double r2, int code, BitMode mode);

// The range computation: IOUT, VRSET and VOUT at the code, VOUTmax at the top code (no current)
// and VOUTmin at code 0. R1 + R2 = 0 gives non-finite voltages.
struct RangeResult {
    Current current;
    double vout;
    double voutMax;
    double voutMin;
};
RangeResult rangeFromResistors(double avdd, double rset, double r1, double r2, int code, BitMode mode);

// The resistor computation, the inverse of the range computation:
// R1 = ((VOUTmax - VOUTmin) / VOUTmax) x ((20N / C) x RSET),
// R2 = ((VOUTmax - VOUTmin) / (AVDD - VOUTmax)) x ((20N / C) x RSET),
// then IOUT, VRSET and VOUT at the code with these resistors. VOUTmax = AVDD or VOUTmax = 0
// give non-finite results.
struct ResistorResult {
    Current current;
    double r1;
    double r2;
    double vout;
};
ResistorResult resistorsFromRange(double avdd, double rset, double voutMax, double voutMin, int code,
                                  BitMode mode);

// Offset of the pointer (and of the VOUT box and its label) below the top tick, in twips:
// k x 7.52941 in 8-bit mode, (2 x k) x 7.52941 in 7-bit mode, rounded to the nearest whole
// number (halves to even). Code 0 gives 1920 (8-bit) or 1912 (7-bit), the top code 0. The
// result always lies on the scale, 0..1920.
int16_t pointerOffset(int code, BitMode mode);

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
