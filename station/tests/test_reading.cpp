// Meter replies read by the rules that measurement commands follow: SCPI's exponent form, units,
// and the replies that hold no reading.
#include "station/reading.h"

#include <gtest/gtest.h>

namespace {

TEST(Reading, RepliesAsMetersGiveThem)
{
    const struct {
        const char *reply;
        std::optional<double> value;
    } cases[] = {
        {"+4.50210000E+00\n", 4.5021},
        {"-1.2E-3", -0.0012},
        {"4502 mV", 4.502},
        {"DC 12uV", 12e-6},
        {"9.9E37", 9.9e37},
        {"1e999", std::nullopt},
        {"OVLD", std::nullopt},
        {"4,44", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases) {
        const station::Reading reading = station::readingOf(c.reply, "the meter replied");
        EXPECT_EQ(reading.value, c.value) << c.reply;
        EXPECT_EQ(reading.error.empty(), c.value.has_value()) << c.reply;
    }
    EXPECT_EQ(station::readingOf("OVLD", "the meter replied").error, "the meter replied no number ('OVLD')");
}

}  // namespace
