// Meter replies read by the rules that measurement commands follow: SCPI's exponent form, units,
// and the replies that hold no reading (SCPI's overload and not-a-number markers among them); the
// check every number goes through, and means that cannot overflow.
#include "station/reading.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

TEST(Reading, RepliesAsMetersGiveThem)
{
    // The row of 99 with its long run of zeros in mV would, once scaled to volts, fall below the
    // accepted 9.8E36. It is refused all the same, so the number is held against the overload
    // marker before its unit is applied.
    const struct {
        const char *reply;
        std::optional<double> value;
    } cases[] = {
        {"+4.50210000E+00\n", 4.5021},
        {"-1.2E-3", -0.0012},
        {"4502 mV", 4.502},
        {"DC 12uV", 12e-6},
        {"9.8E36", 9.8e36},
        {"9.9E37", std::nullopt},
        {"+9.9E+37", std::nullopt},
        {"-9.9E+37", std::nullopt},
        {"+9.91E+37", std::nullopt},
        {"99000000000000000000000000000000000000 mV", std::nullopt},
        {"1e999", std::nullopt},
        {"OVLD", std::nullopt},
        {"4,44", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases) {
        const station::Reading reading = station::readingOf(c.reply, "the meter replied");
        // Two optionals are compared, exactly and without tolerance: an empty one equals only
        // another empty one.
        EXPECT_EQ(reading.value, c.value) << c.reply;
        // A reading holds either a value or an error, never both and never neither.
        EXPECT_EQ(reading.error.empty(), c.value.has_value()) << c.reply;
    }
    EXPECT_EQ(station::readingOf("OVLD", "the meter replied").error, "the meter replied no number ('OVLD')");
    EXPECT_EQ(station::readingOf("+9.91E+37", "the meter replied").error,
              "the meter replied '+9.91E+37': '+9.91E+37' is the meter's not-a-number marker, no reading");
}

TEST(Reading, NumbersThatAreNoReading)
{
    // 1.7e308 is finite yet refused, so the check limits the size as well as ruling out NaN and
    // infinities.
    for (const double value : {std::nan(""), HUGE_VAL, -HUGE_VAL, 9.9e37, -9.9e37, 9.91e37, 1.7e308})
        EXPECT_FALSE(station::checkedReading(value, "measure() returned").value) << value;
    EXPECT_EQ(station::checkedReading(std::nan(""), "measure() returned").error,
              "measure() returned: not a number, no reading");
    EXPECT_EQ(station::checkedReading(-0.25, "x").value, -0.25);
}

TEST(Reading, MeansNeitherOverflowNorHideANonReading)
{
    // 9.8e37 lies just under the refused 9.9e37, so its mean still counts as a reading.
    const std::vector<double> large = {9.8e37, 9.8e37};
    EXPECT_EQ(station::meanOf(large, "x").value, 9.8e37);
    // Added up first, these two would overflow to infinity. Their true mean, DBL_MAX, is far past
    // the limit too, so no value may come back either way.
    const std::vector<double> huge = {DBL_MAX, DBL_MAX};
    EXPECT_FALSE(station::meanOf(huge, "the readings at code 3").value);
    EXPECT_EQ(station::meanOf(huge, "the readings at code 3").error,
              "the readings at code 3: the mean of 2 readings is no reading");
    const std::vector<double> three = {1.0, 2.0, 4.5};
    EXPECT_DOUBLE_EQ(*station::meanOf(three, "x").value, 2.5);
    // No readings give no value, rather than a division by zero.
    EXPECT_FALSE(station::meanOf({}, "x").value);
}

}  // namespace
