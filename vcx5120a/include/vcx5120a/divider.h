// The VCOM divider model: R1 from AVDD to the VCOM node, R2 from the node to ground, loaded by the
// current IOUT that the calibrator draws out of the node through RSET.
// IOUT = VRSET / RSET, where VRSET is the fraction k / N of AVDD / 20 and k = C - code is the
// number of steps below the top code C: the top code draws no current, code 0 the most.
//
// Two computations: the output range from the resistors, and the resistors for a wanted range.
// Units: volts, ohms, amperes (IOUT also in milliamperes). Results that are not finite (R1 + R2 = 0,
// VOUTmax = AVDD, VOUTmax = 0, overflow) stay as they come out; front ends show them their way.
//
// Input rules. An input that is missing (an empty box, a text that is no number) gets its default
// silently; an input that breaks a rule is repaired with a warning. The checks return both as
// data, in the order they apply, so that each front end shows them its own way (a message box, a
// line on standard error, an exception) and puts the repaired values back where they came from.
#pragma once

#include "vcx5120a/dcp_code.h"

#include <optional>
#include <string>
#include <vector>

namespace vcx5120a {

// The divider the program starts with.
inline constexpr double kDefaultAvdd = 8.0;
inline constexpr double kDefaultRset = 10000.0;
inline constexpr double kDefaultR1 = 83000.0;
inline constexpr double kDefaultR2 = 133000.0;
inline constexpr double kDefaultVoutMin = 0.0;
// AVDD above this is beyond the part's supply rating (shown, not repaired).
inline constexpr double kAvddLimit = 18.0;

// The constants that a bit mode selects.
struct ModeConstants {
    int topCode;  // C: 255 or 127
    int steps;    // N: 256 or 128
    int twentyN;  // 20 x N: 5120 or 2560
};
ModeConstants modeConstants(BitMode mode);

// k = C - code, with a code outside 0..C clamped to it first, so k is always 0..C.
int stepsBelowTop(int code, BitMode mode);

// IOUT (A) = AVDD / (RSET x 20) x (k / N); IOUT (mA) = IOUT (A) x 1000; VRSET = IOUT (mA) / 1000 x RSET.
struct Current {
    double amps;
    double milliamps;
    double vrset;
};
Current currentAtCode(double avdd, double rset, int code, BitMode mode);

// VOUT = (1 - (k x R1) / (RSET x 20N)) x (R2 / (R1 + R2)) x AVDD.
double voutAtCode(double avdd, double rset, double r1, double r2, int code, BitMode mode);

// IOUT, VRSET and VOUT at the code; VOUTmax at the top code (no current), VOUTmin at code 0.
struct RangeResult {
    Current current;
    double vout;
    double voutMax;
    double voutMin;
};
RangeResult rangeFromResistors(double avdd, double rset, double r1, double r2, int code, BitMode mode);

// The inverse: R1 = ((VOUTmax - VOUTmin) / VOUTmax) x ((20N / C) x RSET),
// R2 = ((VOUTmax - VOUTmin) / (AVDD - VOUTmax)) x ((20N / C) x RSET), then IOUT, VRSET and VOUT at
// the code with these resistors.
struct ResistorResult {
    Current current;
    double r1;
    double r2;
    double vout;
};
ResistorResult resistorsFromRange(double avdd, double rset, double voutMax, double voutMin, int code, BitMode mode);

// The code whose VOUT lies nearest to `volts` (the lower code on a tie). VOUT rises with the code
// for any divider with positive parts.
int nearestCodeForVout(double volts, double avdd, double rset, double r1, double r2, BitMode mode);

// ---- Input rules ------------------------------------------------------------------------------

enum class DividerInput { avdd, rset, r1, r2, voutMax, voutMin };

// One change to an input: a default put into a missing input (no warning), or a repair of a value
// that broke a rule (with the warning text that goes with it). An input may change more than once
// in one computation (the last change holds); a warning may come without a change (R1 + R2).
struct InputAdjustment {
    std::optional<DividerInput> input;  // empty for a warning that changes nothing
    double value = 0.0;
    std::string warning;  // empty for a silent default

    bool operator==(const InputAdjustment &) const = default;
};

// What the user gave; an empty optional is a missing input.
struct RangeInputs {
    std::optional<double> avdd, rset, r1, r2;
};
struct ResistorInputs {
    std::optional<double> avdd, rset, voutMax, voutMin;
};

struct RangeComputation {
    double avdd, rset, r1, r2;  // the inputs as used, after the adjustments
    RangeResult result;
    std::vector<InputAdjustment> adjustments;  // in the order they apply
};

struct ResistorComputation {
    double avdd, rset, voutMax, voutMin;  // the inputs as used, after the adjustments
    ResistorResult result;
    std::vector<InputAdjustment> adjustments;  // in the order they apply
    bool r1OutOfLimits;                        // R1 at or below zero, or not finite: no real part has that value
    bool r2OutOfLimits;
    bool avddOutOfLimits;  // AVDD above kAvddLimit
};

// The range computation with its input rules: missing AVDD, RSET, R1, R2 get their defaults; AVDD
// at or below zero ("AVDD needs to be non-zero") and RSET at or below zero ("Rset needs to be
// greater than 0") are put back to their defaults; R1 + R2 at or below zero is a warning only
// ("R1+R2 is less than 0?").
RangeComputation computeRange(const RangeInputs &inputs, int code, BitMode mode);

// Whether the computed divider has a finite output range: R1 + R2 above zero and R1, R2, VOUTmax
// and VOUTmin finite. A front end that turns a voltage into a code refuses a divider without one
// (the model then gives no answer, only NaN or an infinity).
bool hasFiniteRange(const RangeComputation &computation);

// The resistor computation with its input rules: missing AVDD and RSET get their defaults, a
// missing VOUTmax gets AVDD (as given, before its check) and a missing VOUTmin 0; AVDD at or below
// zero is repaired; VOUTmax above AVDD becomes AVDD ("VOUTmax cannot exceed AVDD"); VOUTmin at or
// above VOUTmax puts the range back to AVDD..0 ("VOUTmin must be lower than VOUTmax"); RSET at or
// below zero is repaired last.
ResistorComputation computeResistors(const ResistorInputs &inputs, int code, BitMode mode);

}  // namespace vcx5120a
