// The tool's pure parts: the tune search, number reading and writing, the sim command's operands.
#include "output/json_writer.h"
#include "station/measure_command.h"
#include "numbers.h"
#include "sim/sim_arguments.h"
#include "station/tune_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace vcxctl;
using station::Measurement;
using station::readingInVolts;
using station::searchCode;
using station::TuneOutcome;

// A made-up output voltage over the codes. With no offset or bow and a gain of 1 it runs from 3 V
// at code 0 to 5 V at code 255; the bow adds nothing at the ends and a quarter of its value near
// the middle. The curves used below all rise with the code, so a new one should keep its bow small
// against its gain.
struct Curve {
    double offset, gain, bow;  // bow bends the line, as a real amplifier's output may
    double at(int code) const
    {
        const double x = code / 255.0;
        return offset + gain * (3.0 + 2.0 * x) + bow * x * (1.0 - x);
    }
};

TEST(TuneSearch, EndsAtTheNearestCodeOnCurvesTheModelDoesNotKnow)
{
    const double modelSlope = 2.0 / 255.0;
    for (const Curve curve : {Curve{0.0, 1.0, 0.0}, Curve{0.1, 1.0, 0.0}, Curve{-0.2, 1.03, 0.0}, Curve{0.05, 0.9, 0.3},
                              Curve{0.0, 1.5, -0.2}}) {
        // Some targets lie outside a curve, and the nearest code is then an end. With an offset of
        // 0.05, a gain of 0.9 and a bow of 0.3 the top is 4.55 V, so 4.71 and 5.2 must end at 255.
        for (const double target : {3.0, 3.3333, 4.0, 4.71, 5.2}) {
            int nearest = 0;
            // Trying all codes gives the answer to compare with. The strict comparison keeps the
            // lower code on a tie.
            for (int code = 1; code <= 255; ++code)
                if (std::fabs(curve.at(code) - target) < std::fabs(curve.at(nearest) - target))
                    nearest = code;
            // The start comes from the model alone, as 4.71 V gives 218, and is wrong for the
            // other curves. For 5.2 V it is about 280, beyond the last code, so the search must
            // bring it into range before the first probe.
            const int start = static_cast<int>(std::lround((target - 3.0) / modelSlope));
            int probes = 0;
            // A tolerance of 0 keeps the search from settling for a code that is merely close.
            const TuneOutcome outcome = searchCode({target, 0.0, start, 255, modelSlope}, [&](int code) {
                EXPECT_GE(code, 0);
                EXPECT_LE(code, 255);
                ++probes;
                return std::optional<double>(curve.at(code));
            });
            ASSERT_TRUE(outcome.completed);
            EXPECT_EQ(outcome.code, nearest) << "target " << target << " offset " << curve.offset;
            EXPECT_EQ(outcome.measured, curve.at(nearest));
            EXPECT_EQ(static_cast<int>(outcome.steps.size()), probes);
            EXPECT_LE(probes, 12);
        }
    }
}

TEST(TuneSearch, StopsWithinTheToleranceAndAtAFailedProbe)
{
    // Code 128 gives about 4.004 V, well within 0.5 V of the target, so the first probe must also
    // be the last.
    const TuneOutcome first = searchCode({4.0, 0.5, 128, 255, 0.01},
                                         [](int code) { return std::optional<double>(3.0 + code / 255.0 * 2.0); });
    EXPECT_TRUE(first.completed);
    EXPECT_EQ(first.steps.size(), 1u);
    EXPECT_EQ(first.code, 128);

    int calls = 0;
    // The first probe, at code 100, gives about 4.084 V, which a tolerance of 0 does not accept.
    // That forces the second probe, which fails, and only the first is kept as a step.
    const TuneOutcome failed = searchCode({4.0, 0.0, 100, 255, 0.01}, [&](int code) -> std::optional<double> {
        if (++calls == 2)
            return std::nullopt;
        return 3.0 + code / 255.0 * 2.0 + 0.3;
    });
    EXPECT_FALSE(failed.completed);
    EXPECT_EQ(failed.steps.size(), 1u);
}

TEST(Numbers, ReadCodes)
{
    EXPECT_EQ(parseCode("0xff", vcx5120a::BitMode::eightBit).code, 255);
    EXPECT_EQ(parseCode("0X7F", vcx5120a::BitMode::sevenBit).code, 127);
    // The whole text has to be the number: signs, spaces, exponents and a bare prefix are refused,
    // as is a value too large for a code.
    for (const char *bad : {"", "0x", "+5", " 5", "5 ", "1e2", "0x1g", "99999999999"})
        EXPECT_FALSE(parseCode(bad, vcx5120a::BitMode::eightBit).code) << bad;
}

// A meter's reading is a whole number with an optional volt unit, converted to volts; anything
// that would need a guess is no reading, and the error names the text.
TEST(Measurement, ReadsWholeNumbersWithVoltUnits)
{
    struct Case {
        const char *output;
        std::optional<double> volts;
    };
    // A leading name is accepted when its equals sign stands apart, as in "VOUT = 4.4427 V DC",
    // but not in "VOUT=4.5012 V". A decimal comma is refused rather than read as 4, and 1e999
    // because it overflows a double.
    const std::vector<Case> cases = {
        {"4.5012\n", 4.5012},
        {"4502 mV", 4.502},
        {"4502mV\r\n", 4.502},
        {"VOUT = 4.4427 V DC", 4.4427},
        {"  +3.3\n4.4", 3.3},
        {"-.5 V", -0.5},
        {"2.5e-1", 0.25},
        {"1500 uV", 0.0015},
        {"1500 \xC2\xB5V", 0.0015},
        {"7 v", 7.0},
        {"CH1: 4.44", std::nullopt},
        {"4,44", std::nullopt},
        {"4,4427 V", std::nullopt},
        {"1e999", std::nullopt},
        {"-1e999 V", std::nullopt},
        {"VOUT=4.5012 V", std::nullopt},
        {"4.5A", std::nullopt},
        {"no reading", std::nullopt},
        {"", std::nullopt},
        {"\n4.5", std::nullopt},  // only the first line counts
    };
    for (const Case &c : cases) {
        const Measurement m = readingInVolts(c.output);
        if (c.volts) {
            ASSERT_TRUE(m.volts) << c.output << ": " << m.error;
            // Converting from mV or uV may miss the literal by a last bit, so a few units in the
            // last place are allowed.
            EXPECT_DOUBLE_EQ(*m.volts, *c.volts) << c.output;
        } else {
            EXPECT_FALSE(m.volts) << c.output;
            EXPECT_FALSE(m.error.empty()) << c.output;
        }
    }
    EXPECT_NE(readingInVolts("CH1: 4.44").error.find("'CH1:'"), std::string::npos);
}

TEST(SimOperands, ReadBoardsFirmwareDatesAndShellWords)
{
    EXPECT_EQ(parseBenchBoard("8"), 8);
    for (const char *bad : {"0", "9", "0x1", "+1", "1 ", ""})
        EXPECT_FALSE(parseBenchBoard(bad)) << bad;

    // 2028 is a leap year, so 29 February is valid, while 2027 below has none. The minor number is
    // ten and must not shrink to 2.1.
    const std::optional<bridgehost::FirmwareVersion> leap = parseFirmware("2.10", "2028-02-29");
    ASSERT_TRUE(leap);
    EXPECT_EQ(leap->text(), "2.10 (2028-02-29)");
    struct Bad {
        const char *version, *date;
    };
    for (const Bad bad :
         {Bad{"1.3", "2027-02-29"}, Bad{"1.3", "2026-13-01"}, Bad{"1.3", "2026-3-15"}, Bad{"1.3", "2026/03/15"},
          Bad{"256.0", "2026-03-15"}, Bad{"1", "2026-03-15"}, Bad{"1.3.1", "2026-03-15"}, Bad{"1.-3", "2026-03-15"}})
        EXPECT_FALSE(parseFirmware(bad.version, bad.date)) << bad.version << " " << bad.date;

    EXPECT_EQ(shellWord("/tmp/bench-1"), "/tmp/bench-1");
    // A single quote cannot be escaped inside single quotes, so the word closes them, adds \' and
    // opens them again.
    EXPECT_EQ(shellWord("/tmp/my bench's"), "'/tmp/my bench'\\''s'");
}

TEST(Json, NumbersAreShortestRoundTripAndTextIsEscaped)
{
    const double third = 1.0 / 3.0;
    const std::string json = JsonObject()
                                 .number("a", 0.1)
                                 .number("b", third)
                                 .number("c", std::numeric_limits<double>::quiet_NaN())
                                 .text("d", "q\"\\\n\x01")
                                 .integers("e", {1, 40})
                                 .str();
    EXPECT_EQ(json, "{\"a\":0.1,\"b\":0.3333333333333333,\"c\":null,\"d\":\"q\\\"\\\\\\n\\u0001\",\"e\":[1,40]}");
    EXPECT_EQ(std::stod(shortestText(third)), third);
}

}  // namespace
