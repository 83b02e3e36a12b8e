/*
 * Checks the calculator's arithmetic in both bit modes without opening a window: supply, resistors
 * and code go to rangeFromResistors, a wanted voltage range goes to resistorsFromRange, and
 * pointerOffset turns a code into a position on the scale. Most results are compared as formatted
 * text, so a change in rounding fails these tests just as a change in a formula does. Other tests
 * compare the doubles directly, against the closed formula or by feeding one computation's output
 * into the other. The later tests cover results that are not finite and the formatting functions
 * themselves. The tests do not depend on each other's order; the one that changes the default
 * locale puts it back.
 */
#include "text/code_text.h"
#include "text/number_format.h"
#include "window/calculator_pointer.h"

#include <vcx5120a/divider.h>

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace calculatorMath;
using namespace vcx5120a;

// The panel's initial values.
constexpr double initialAvdd = 8.0;
constexpr double initialRset = 10000.0;
constexpr double initialR1 = 83000.0;
constexpr double initialR2 = 133000.0;

// In both modes steps is topCode + 1 and twentyN is 20 times steps: 20 x 256 = 5120 and 20 x 128 =
// 2560.
TEST(CalculatorMath, ModeConstants)
{
    const ModeConstants eight = modeConstants(BitMode::eightBit);
    EXPECT_EQ(eight.topCode, 255);
    EXPECT_EQ(eight.steps, 256);
    EXPECT_EQ(eight.twentyN, 5120);
    EXPECT_EQ(pointerStepsPerCode(BitMode::eightBit), 1);
    const ModeConstants seven = modeConstants(BitMode::sevenBit);
    EXPECT_EQ(seven.topCode, 127);
    EXPECT_EQ(seven.steps, 128);
    EXPECT_EQ(seven.twentyN, 2560);
    // One 7-bit code moves the pointer as far as two 8-bit codes, so both modes share one scale of
    // 255 steps.
    EXPECT_EQ(pointerStepsPerCode(BitMode::sevenBit), 2);
}

// One row of expected texts for a mode and code. voutMax and voutMin depend on the mode but not on
// the code; offset is the pointer's distance below the top of the scale.
struct RangeCase {
    BitMode mode;
    int code;
    const char *iout;
    const char *vrset;
    const char *vout;
    const char *voutMax;
    const char *voutMin;
    int16_t offset;
};

TEST(CalculatorMath, RangeFromInitialResistors)
{
    // The current is AVDD x (topCode - code) / (twentyN x RSET). For 8-bit code 0 that is 8 x 255
    // / (5120 x 10000) = 0.03984 mA, and times RSET it gives VRSET = 0.3984 V. In 7-bit mode the
    // factor is 127 / 2560 instead of 255 / 5120, slightly less current, which is why VOUTmin
    // rises from 2.8897 to 2.8976. The 7-bit pointer at code 0 stands at 1920 x 254 / 255, rounded
    // to 1912, not at the very bottom.
    const std::vector<RangeCase> cases = {
        {BitMode::eightBit, 0, "0.03984", "0.3984", "2.8897", "4.9259", "2.8897", 1920},
        {BitMode::eightBit, 128, "0.01984", "0.1984", "3.9118", "4.9259", "2.8897", 956},
        {BitMode::eightBit, 255, "0.00000", "0.0000", "4.9259", "4.9259", "2.8897", 0},
        {BitMode::sevenBit, 0, "0.03969", "0.3969", "2.8976", "4.9259", "2.8976", 1912},
        {BitMode::sevenBit, 64, "0.01969", "0.1969", "3.9198", "4.9259", "2.8976", 949},
        {BitMode::sevenBit, 127, "0.00000", "0.0000", "4.9259", "4.9259", "2.8976", 0},
    };
    for (const RangeCase &c : cases) {
        const RangeResult r = rangeFromResistors(initialAvdd, initialRset, initialR1, initialR2, c.code, c.mode);
        const auto label = testing::Message()
                           << (c.mode == BitMode::eightBit ? "8-bit" : "7-bit") << " code " << c.code;
        EXPECT_EQ(formatMilliamps(r.current.milliamps), c.iout) << label;
        EXPECT_EQ(formatVolts(r.current.vrset), c.vrset) << label;
        EXPECT_EQ(formatVolts(r.vout), c.vout) << label;
        EXPECT_EQ(formatVolts(r.voutMax), c.voutMax) << label;
        EXPECT_EQ(formatVolts(r.voutMin), c.voutMin) << label;
        EXPECT_EQ(pointerOffset(c.code, c.mode), c.offset) << label;
        EXPECT_DOUBLE_EQ(r.current.milliamps, r.current.amps * 1000.0) << label;
    }
}

// VOUT rises with the code because the current through R1 falls to zero at the top code. There
// only the unloaded divider is left: 8 x 133000 / 216000 = 4.9259 V.
TEST(CalculatorMath, VoutSpansTheRange)
{
    for (BitMode mode : {BitMode::eightBit, BitMode::sevenBit}) {
        const int top = modeConstants(mode).topCode;
        const RangeResult atZero = rangeFromResistors(initialAvdd, initialRset, initialR1, initialR2, 0, mode);
        const RangeResult atTop = rangeFromResistors(initialAvdd, initialRset, initialR1, initialR2, top, mode);
        EXPECT_DOUBLE_EQ(atZero.vout, atZero.voutMin);
        EXPECT_DOUBLE_EQ(atTop.vout, atTop.voutMax);
        EXPECT_DOUBLE_EQ(atTop.voutMax, initialAvdd * initialR2 / (initialR1 + initialR2));
        // The loaded divider: VOUT = (AVDD - IOUT x R1) x R2 / (R1 + R2), linear in the code.
        for (int code = 0; code <= top; code += 17) {
            const RangeResult r = rangeFromResistors(initialAvdd, initialRset, initialR1, initialR2, code, mode);
            const double loaded = (initialAvdd - r.current.amps * initialR1) * initialR2 / (initialR1 + initialR2);
            EXPECT_NEAR(r.vout, loaded, 1e-12) << code;
            // The step of 17 lands exactly on 255 in 8-bit mode but stops at 119 in 7-bit mode, so
            // the 7-bit end point is covered only by atTop above.
            const double fraction = static_cast<double>(code) / top;
            EXPECT_NEAR(r.vout, r.voutMin + fraction * (r.voutMax - r.voutMin), 1e-12) << code;
        }
    }
}

// r1 and r2 follow from the wanted range and the mode alone, so they repeat across codes of one
// mode; only vout moves with the code.
struct ResistorCase {
    BitMode mode;
    int code;
    const char *r1;
    const char *r2;
    const char *vout;
};

TEST(CalculatorMath, ResistorsFromRange)
{
    // For 5 V down to 3 V in 8-bit mode, R1 and R2 in parallel must drop 2 V at the full current
    // of 0.0398 mA, which is 50196.1 ohms. R1 is that times AVDD / VOUTmax, 80313.7, and R2 is R1
    // x 5 / (8 - 5) = 133856.2. At code 128, VOUT is 5 - 2 x 127 / 255 = 4.0039.
    const std::vector<ResistorCase> cases = {
        {BitMode::eightBit, 0, "80313.7", "133856.2", "3.0000"},
        {BitMode::eightBit, 128, "80313.7", "133856.2", "4.0039"},
        {BitMode::eightBit, 255, "80313.7", "133856.2", "5.0000"},
        {BitMode::sevenBit, 0, "80629.9", "134383.2", "3.0000"},
        {BitMode::sevenBit, 127, "80629.9", "134383.2", "5.0000"},
    };
    for (const ResistorCase &c : cases) {
        const ResistorResult r = resistorsFromRange(initialAvdd, initialRset, 5.0, 3.0, c.code, c.mode);
        const auto label = testing::Message()
                           << (c.mode == BitMode::eightBit ? "8-bit" : "7-bit") << " code " << c.code;
        EXPECT_EQ(formatOhms(r.r1), c.r1) << label;
        EXPECT_EQ(formatOhms(r.r2), c.r2) << label;
        EXPECT_EQ(formatVolts(r.vout), c.vout) << label;
        // The current does not depend on the wanted range, so it must equal what currentAtCode
        // gives for the same supply, RSET, code and mode.
        const Current current = currentAtCode(initialAvdd, initialRset, c.code, c.mode);
        EXPECT_DOUBLE_EQ(r.current.milliamps, current.milliamps) << label;
    }
}

TEST(CalculatorMath, ResistorComputationInvertsRangeComputation)
{
    struct Wanted {
        double avdd, rset, voutMax, voutMin;
    };
    for (BitMode mode : {BitMode::eightBit, BitMode::sevenBit}) {
        // The last set goes near the limits: VOUTmax just 0.1 V below AVDD, which makes R2 large,
        // and a negative VOUTmin.
        for (const Wanted w : {Wanted{8, 10000, 5, 3}, Wanted{15, 4700, 7.5, 2}, Wanted{18, 22000, 17.9, -1}}) {
            const ResistorResult resistors = resistorsFromRange(w.avdd, w.rset, w.voutMax, w.voutMin, 0, mode);
            const RangeResult range = rangeFromResistors(w.avdd, w.rset, resistors.r1, resistors.r2, 0, mode);
            EXPECT_NEAR(range.voutMax, w.voutMax, 1e-9);
            EXPECT_NEAR(range.voutMin, w.voutMin, 1e-9);
            // Both calls use code 0, where the full current flows, so VOUT must equal the wanted
            // VOUTmin.
            EXPECT_NEAR(resistors.vout, w.voutMin, 1e-9);
        }
    }
}

TEST(CalculatorMath, RoundTripOfShownTextsLandsAFewOhmsOff)
{
    const RangeResult range = rangeFromResistors(initialAvdd, initialRset, initialR1, initialR2, 0, BitMode::eightBit);
    // Formatting keeps four decimals, so each voltage may be off by up to 0.00005 V. Here the span
    // becomes 4.9259 - 2.8897 = 2.0362 V, enough to move R1 from 83000 to 82997.4.
    const double voutMax = codeText::readDecimal(formatVolts(range.voutMax));
    const double voutMin = codeText::readDecimal(formatVolts(range.voutMin));
    const ResistorResult r = resistorsFromRange(initialAvdd, initialRset, voutMax, voutMin, 0, BitMode::eightBit);
    EXPECT_EQ(formatOhms(r.r1), "82997.4");
    EXPECT_EQ(formatOhms(r.r2), "132994.1");
    // The lower bound matters too: it shows that the texts really lose precision, while the upper
    // bound limits the loss to under 10 ohms.
    EXPECT_GT(std::abs(r.r1 - initialR1), 1.0);
    EXPECT_LT(std::abs(r.r1 - initialR1), 10.0);
    EXPECT_GT(std::abs(r.r2 - initialR2), 1.0);
    EXPECT_LT(std::abs(r.r2 - initialR2), 10.0);
}

TEST(CalculatorMath, PointerStaysOnTheScale)
{
    for (BitMode mode : {BitMode::eightBit, BitMode::sevenBit}) {
        // Starts at the largest allowed offset so that the first comparison holds; offsets count
        // down from the top, so they may only shrink or stay equal as the code grows.
        int16_t previous = scaleLengthTwips;
        // The sweep runs well past both ends of both modes, so clamping is checked along with the
        // order.
        for (int code = -300; code <= 600; ++code) {
            const int16_t offset = pointerOffset(code, mode);
            EXPECT_GE(offset, 0) << code;
            EXPECT_LE(offset, scaleLengthTwips) << code;
            EXPECT_LE(offset, previous) << "a higher code must not move the pointer down, code " << code;
            previous = offset;
        }
    }
    // Codes beyond the mode's range stand at its ends.
    EXPECT_EQ(pointerOffset(-5, BitMode::eightBit), 1920);
    EXPECT_EQ(pointerOffset(300, BitMode::eightBit), 0);
    EXPECT_EQ(pointerOffset(200, BitMode::sevenBit), 0);
    EXPECT_EQ(pointerOffset(-1, BitMode::sevenBit), 1912);
}

TEST(CalculatorMath, NonFiniteResultsShowPlaceholder)
{
    const QString placeholder = QStringLiteral("---");

    // R1 + R2 = 0: the divider has no defined ratio.
    const RangeResult noDivider = rangeFromResistors(initialAvdd, initialRset, 1000.0, -1000.0, 0, BitMode::eightBit);
    EXPECT_EQ(formatVolts(noDivider.vout), placeholder);
    EXPECT_EQ(formatVolts(noDivider.voutMax), placeholder);
    EXPECT_EQ(formatVolts(noDivider.voutMin), placeholder);
    EXPECT_EQ(formatMilliamps(noDivider.current.milliamps), "0.03984");  // the current does not need R1, R2

    // VOUTmax = AVDD: R2 would have to be infinite.
    const ResistorResult noR2 = resistorsFromRange(initialAvdd, initialRset, initialAvdd, 0.0, 0, BitMode::eightBit);
    // The span is 8 V at 0.0398 mA, so R1 stays finite at 200784.3. R2 divides by AVDD - VOUTmax =
    // 0, and VOUT, which needs R2, has no finite value either.
    EXPECT_EQ(formatOhms(noR2.r1), "200784.3");
    EXPECT_EQ(formatOhms(noR2.r2), placeholder);
    EXPECT_EQ(formatVolts(noR2.vout), placeholder);

    // VOUTmax = 0 with a negative VOUTmin.
    const ResistorResult noR1 = resistorsFromRange(initialAvdd, initialRset, 0.0, -1.0, 0, BitMode::sevenBit);
    // R1 carries the factor AVDD / VOUTmax, here a division by zero, and VOUT is lost with it.
    EXPECT_EQ(formatOhms(noR1.r1), placeholder);
    EXPECT_EQ(formatVolts(noR1.vout), placeholder);

    // Values so large that the products leave the range of a double.
    const RangeResult huge = rangeFromResistors(1e308, 1e-308, 1e308, 1e308, 0, BitMode::eightBit);
    // Dividing 1e308 by an RSET of 1e-308 overflows to infinity, which must come out as the
    // placeholder and not as "inf".
    EXPECT_EQ(formatMilliamps(huge.current.milliamps), placeholder);
    EXPECT_EQ(formatVolts(huge.vout), placeholder);

    EXPECT_EQ(formatShortest(std::numeric_limits<double>::infinity()), placeholder);
    EXPECT_EQ(formatShortest(std::nan("")), placeholder);
    // The pointer is computed from code and mode alone, so it keeps a valid place even when the
    // voltages have none.
    EXPECT_EQ(pointerOffset(0, BitMode::eightBit), 1920);
}

// Resistors whose sum overflows still divide the supply in their ratio: two equal ones halve it.
TEST(CalculatorMath, DividerOfHugeResistorsKeepsItsRatio)
{
    // At the top code the current is zero, so no drop across R1 disturbs the ratio and VOUT equals
    // VOUTmax.
    const RangeResult equal = rangeFromResistors(initialAvdd, initialRset, 1e308, 1e308, 255, BitMode::eightBit);
    EXPECT_EQ(formatVolts(equal.voutMax), "4.0000");
    EXPECT_EQ(formatVolts(equal.vout), "4.0000");
    // 1.2e308 + 0.6e308 is just above the largest double, about 1.797e308. The ratio is still one
    // third, and 8 / 3 gives 2.6667.
    const RangeResult third = rangeFromResistors(initialAvdd, initialRset, 1.2e308, 0.6e308, 127, BitMode::sevenBit);
    EXPECT_EQ(formatVolts(third.voutMax), "2.6667");
}

TEST(CalculatorMath, FixedPointTexts)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        int decimals;
        const char *text;
    };
    // The rows fix three rules: a value that rounds to zero loses its minus sign (-0.04 gives
    // "0.0", but -0.06 gives "-0.1"), an exact tie such as 0.125 rounds away from zero, and large
    // values are written out without an exponent.
    const std::vector<Case> cases = {
        {0.0398437, 5, "0.03984"},
        {-1.5, 4, "-1.5000"},
        {0.5, 1, "0.5"},
        {12345.678, 1, "12345.7"},
        {0.0, 4, "0.0000"},
        {-0.0, 4, "0.0000"},
        {-0.00001, 4, "0.0000"},
        {-0.04, 1, "0.0"},
        {-0.06, 1, "-0.1"},
        {0.125, 2, "0.13"},
        {-0.125, 2, "-0.13"},
        {0.4, 0, "0"},
        {1e20, 1, "100000000000000000000.0"},
        {inf, 4, "---"},
        {-inf, 1, "---"},
        {std::nan(""), 5, "---"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(formatFixed(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
    }
    EXPECT_EQ(formatMilliamps(0.0), "0.00000");
    EXPECT_EQ(formatVolts(0.0), "0.0000");
    EXPECT_EQ(formatOhms(0.0), "0.0");
}

TEST(CalculatorMath, ShortestPlainForm)
{
    struct Case {
        double value;
        const char *text;
    };
    const std::vector<Case> cases = {
        {8.0, "8"},
        {8.5, "8.5"},
        {0.1, "0.1"},
        {18.0, "18"},
        {-5.0, "-5"},
        {-0.0, "0"},
        {1e21, "1000000000000000000000"},
        {1e-7, "0.0000001"},
        {4.9259, "4.9259"},
    };
    for (const Case &c : cases) {
        const QString text = formatShortest(c.value);
        EXPECT_EQ(text, c.text);
        // The text must also be acceptable as input and read back to the same double, since a
        // shown value can be read again as an input. For -0.0 the comparison holds because 0.0 and
        // -0.0 compare equal.
        EXPECT_FALSE(codeText::numberIsNotValid(text)) << c.text;
        EXPECT_EQ(codeText::readDecimal(text), c.value) << c.text;
    }
}

TEST(CalculatorMath, TextsUseThePointWhateverTheLocale)
{
    // Holds the default locale from before the test. The default is process-wide, so leaving
    // German set would carry over into later tests; the checks in between do not abort the test on
    // failure, so the restore is still reached.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(formatVolts(2.5), "2.5000");
    EXPECT_EQ(formatShortest(8.5), "8.5");
    QLocale::setDefault(saved);
}

}  // namespace
