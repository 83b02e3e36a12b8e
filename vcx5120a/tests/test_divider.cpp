/*
 * Checks the divider equations against worked numbers and pins down how bad or missing inputs are
 * repaired. The numeric tests call the plain functions directly, and the table tests go through
 * computeRange and computeResistors. Adjustment lists are compared as whole vectors, so the order
 * of the repairs and the exact warning texts are part of what is tested.
 */
#include "vcx5120a/divider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace vcx5120a {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// InputAdjustment. An adjustment without an input prints as -1.
void PrintTo(const InputAdjustment &a, std::ostream *out)
{
    *out << "{input " << (a.input ? static_cast<int>(*a.input) : -1) << ", " << a.value << ", \"" << a.warning << "\"}";
}

}  // namespace vcx5120a

namespace {

using namespace vcx5120a;

TEST(Divider, RangeOfTheDefaultDivider)
{
    const RangeResult r = rangeFromResistors(kDefaultAvdd, kDefaultRset, kDefaultR1, kDefaultR2, 0, BitMode::eightBit);
    // 8 V / (20 * 10000 ohm) is 0.04 mA, and code 0 gives 255/256 of it.
    EXPECT_NEAR(r.current.milliamps, 0.0398438, 1e-7);
    EXPECT_NEAR(r.current.vrset, 0.398438, 1e-6);
    // 8 * 133000 / 216000, the divider without any load current.
    EXPECT_NEAR(r.voutMax, 4.925926, 1e-6);
    EXPECT_NEAR(r.voutMin, 2.889652, 1e-6);
    EXPECT_DOUBLE_EQ(r.vout, r.voutMin);
    // rangeFromResistors gets voutMax without calling voutAtCode, so this checks that the two
    // routes agree at the top code.
    EXPECT_DOUBLE_EQ(voutAtCode(kDefaultAvdd, kDefaultRset, kDefaultR1, kDefaultR2, 255, BitMode::eightBit), r.voutMax);
}

TEST(Divider, ResistorsForARangeGiveThatRangeBack)
{
    for (const BitMode mode : {BitMode::eightBit, BitMode::sevenBit}) {
        const ResistorResult r = resistorsFromRange(8.0, 10000.0, 5.0, 3.0, 0, mode);
        // Feeding the computed resistors, about 80314 and 133856 ohm in 8-bit mode, back through
        // the forward equations tests the inverse without fixing the resistor values themselves.
        const RangeResult back = rangeFromResistors(8.0, 10000.0, r.r1, r.r2, 0, mode);
        EXPECT_NEAR(back.voutMax, 5.0, 1e-9);
        // The range computation spans codes 0..C over N = C + 1 steps, so VOUTmin comes back a
        // little above the wanted 3 V: the inverse uses 20N / C.
        EXPECT_NEAR(back.voutMin, 3.0, 0.02);
        EXPECT_DOUBLE_EQ(r.vout, back.vout);
    }
}

TEST(Divider, NearestCodeForAVoltage)
{
    const auto vout = [](int code) {
        return voutAtCode(kDefaultAvdd, kDefaultRset, kDefaultR1, kDefaultR2, code, BitMode::eightBit);
    };
    const auto nearest = [](double volts) {
        return nearestCodeForVout(volts, kDefaultAvdd, kDefaultRset, kDefaultR1, kDefaultR2, BitMode::eightBit);
    };
    EXPECT_EQ(nearest(vout(128)), 128);
    // Neighbouring codes are about 8 mV apart here. Points at 0.4 and 0.6 of a step lie on either
    // side of the midpoint, so they test the rounding without depending on how an exact tie is
    // resolved.
    EXPECT_EQ(nearest(vout(128) + 0.4 * (vout(129) - vout(128))), 128);
    EXPECT_EQ(nearest(vout(128) + 0.6 * (vout(129) - vout(128))), 129);
    // 0 V and 100 V lie outside the reachable 2.89 V to 4.93 V, so the search must stop at the end
    // codes.
    EXPECT_EQ(nearest(0.0), 0);
    EXPECT_EQ(nearest(100.0), 255);
    EXPECT_EQ(nearestCodeForVout(100.0, kDefaultAvdd, kDefaultRset, kDefaultR1, kDefaultR2, BitMode::sevenBit), 127);
}

// Gives the braced rows in the tables a definite type, so each inner pair of braces is read as one
// InputAdjustment.
std::vector<InputAdjustment> adjustments(std::initializer_list<InputAdjustment> list)
{
    return list;
}

TEST(Divider, RangeInputRules)
{
    struct Case {
        const char *name;
        RangeInputs inputs;
        std::vector<InputAdjustment> expected;
    };
    using enum DividerInput;
    const std::vector<Case> cases = {
        {"all given", {8, 10000, 83000, 133000}, {}},
        {"all missing", {}, adjustments({{avdd, 8, ""}, {rset, 10000, ""}, {r1, 83000, ""}, {r2, 133000, ""}})},
        {"AVDD zero, RSET negative",
         {0, -5, 1, 1},
         adjustments({{avdd, 8, "AVDD needs to be non-zero"}, {rset, 10000, "Rset needs to be greater than 0"}})},
        {"resistors that sum to nothing", {8, 10000, 5, -5}, adjustments({{std::nullopt, 0, "R1+R2 is less than 0?"}})},
    };
    for (const Case &c : cases) {
        const RangeComputation r = computeRange(c.inputs, 0, BitMode::eightBit);
        EXPECT_EQ(r.adjustments, c.expected) << c.name;
        EXPECT_GT(r.avdd, 0) << c.name;
        EXPECT_GT(r.rset, 0) << c.name;
    }
    // The computation goes on with resistors that sum to zero: its voltages are not finite.
    const RangeComputation zero = computeRange({8, 10000, 5, -5}, 0, BitMode::eightBit);
    // R1 + R2 is 0, so the ratio is -5 / 0, which is minus infinity in IEEE arithmetic.
    EXPECT_FALSE(std::isfinite(zero.result.voutMax));
}

TEST(Divider, ResistorInputRules)
{
    struct Case {
        const char *name;
        ResistorInputs inputs;
        std::vector<InputAdjustment> expected;
        // The values after repair. They are assigned rather than calculated, which is why exact
        // comparison works below.
        double voutMax, voutMin;
    };
    using enum DividerInput;
    const std::vector<Case> cases = {
        {"a range within the supply", {8, 10000, 5, 3}, {}, 5, 3},
        {"VOUTmax missing takes AVDD as given",
         {12, 10000, std::nullopt, std::nullopt},
         adjustments({{voutMax, 12, ""}, {voutMin, 0, ""}}),
         12,
         0},
        {"VOUTmax above AVDD", {8, 10000, 9, 3}, adjustments({{voutMax, 8, "VOUTmax cannot exceed AVDD"}}), 8, 3},
        {"VOUTmin not below VOUTmax",
         {8, 10000, 4, 4},
         adjustments({{voutMax, 8, "VOUTmin must be lower than VOUTmax"}, {voutMin, 0, ""}}),
         8,
         0},
        {"AVDD repaired before the range is checked, RSET last",
         {-1, 0, 9, 1},
         adjustments({{avdd, 8, "AVDD needs to be non-zero"},
                      {voutMax, 8, "VOUTmax cannot exceed AVDD"},
                      {rset, 10000, "Rset needs to be greater than 0"}}),
         8,
         1},
    };
    for (const Case &c : cases) {
        // In the last row AVDD -1 becomes 8 first; only then is VOUTmax 9 too high and cut to 8.
        // Checking the range before the repair would give a different list.
        const ResistorComputation r = computeResistors(c.inputs, 0, BitMode::eightBit);
        EXPECT_EQ(r.adjustments, c.expected) << c.name;
        EXPECT_EQ(r.voutMax, c.voutMax) << c.name;
        EXPECT_EQ(r.voutMin, c.voutMin) << c.name;
    }
}

TEST(Divider, LimitsOfTheResistorComputation)
{
    const ResistorComputation fine = computeResistors({8, 10000, 5, 3}, 0, BitMode::eightBit);
    EXPECT_FALSE(fine.r1OutOfLimits);
    EXPECT_FALSE(fine.r2OutOfLimits);
    EXPECT_FALSE(fine.avddOutOfLimits);
    // VOUTmax = AVDD leaves R2 without a finite value; AVDD above 18 V is beyond the part.
    const ResistorComputation atSupply = computeResistors({20, 10000, 20, 3}, 0, BitMode::eightBit);
    EXPECT_FALSE(atSupply.r1OutOfLimits);
    EXPECT_TRUE(atSupply.r2OutOfLimits);
    EXPECT_TRUE(atSupply.avddOutOfLimits);
    // The limit itself is still allowed; only a supply above it sets the flag.
    EXPECT_FALSE(computeResistors({18, 10000, 5, 3}, 0, BitMode::eightBit).avddOutOfLimits);
}

}  // namespace

namespace {

TEST(Divider, OnlyADividerWithPositiveSumAndFiniteValuesHasARange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double r1, r2;
        bool hasRange;
    };
    // A single negative or zero resistor passes as long as the sum is positive: -1000 + 133000 has
    // a range, while -133000 + 133000 is 0 and has none.
    for (const Case c :
         {Case{83000, 133000, true}, Case{-1000, 133000, true}, Case{0, 133000, true}, Case{-133000, 133000, false},
          Case{-200000, 1000, false}, Case{nan, 133000, false}, Case{83000, nan, false}}) {
        // The code does not matter for the outcome, as hasFiniteRange looks at the resistors and
        // the two end voltages, not at vout.
        const auto computed = computeRange({8.0, 10000.0, c.r1, c.r2}, 255, BitMode::eightBit);
        EXPECT_EQ(hasFiniteRange(computed), c.hasRange) << c.r1 << " " << c.r2;
    }
}

}  // namespace
