// The real vcxctl's tune against a measurement script whose output is off from the calculator's
// by a gain error and an offset, as the VCOM amplifier makes it: the loop has to find the code
// that the calculator would not. Then against meters that miss, print units or text a reading
// cannot be taken from, flood their output, hang, or leave a child behind.
#include "scripted_meter.h"
#include "tool_process.h"
#include "vcx5120a/divider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sys/stat.h>

namespace {

using namespace vcxctltest;

constexpr double kGain = 1.01;
constexpr double kOffset = -0.06;

// What the script prints for a code, to six decimals as it prints it.
double measuredAt(int code)
{
    const double model = vcx5120a::voutAtCode(8.0, 10000.0, 83000.0, 133000.0, code, vcx5120a::BitMode::eightBit);
    return std::round((kGain * model + kOffset) * 1e6) / 1e6;
}

class ToolTune : public ::testing::Test {
protected:
    void SetUp() override
    {
        meter = writeMeter("meter.sh", "\"VOUT = %.6f V\\n\", v");
        millivoltMeter = writeMeter("mv-meter.sh", "\"%.3f mV\\n\", v * 1000");
    }

    // A script that prints the measured voltage v of the code in VCX_CODE with the printf arguments.
    std::filesystem::path writeMeter(const std::string &name, const std::string &printfArguments) const
    {
        const std::filesystem::path path = tool.folder() / name;
        std::ofstream script(path);
        script << "#!/bin/sh\n"
                  "awk -v c=\"$VCX_CODE\" 'BEGIN { k = 255 - c; v = "
               << kGain << " * (1 - k * 83000 / (10000 * 5120)) * 133000 / 216000 * 8 + " << kOffset << "; printf "
               << printfArguments << " }'\n";
        script.close();
        ::chmod(path.c_str(), 0755);
        return path;
    }

    // Whether any request wrote the data register in EEPROM mode (a store).
    bool anyStore() const
    {
        bool eepromMode = false;
        for (const Report &r : tool.requests()) {
            if (r[1] == 6 && r[2] == 0x50 && r[3] == 2 && r[5] == 0x02)
                eepromMode = r[6] == 0x00;
            else if (r[1] == 6 && r[2] == 0x50 && r[3] == 2 && r[5] == 0x00 && eepromMode)
                return true;
        }
        return false;
    }

    // The code the trace shows written last into the data register.
    int lastCodeWritten() const
    {
        int code = -1;
        for (const Report &r : tool.requests())
            if (r[1] == 6 && r[2] == 0x50 && r[3] == 2 && r[5] == 0x00)
                code = vcx5120a::decodeCode(r[6]);
        return code;
    }

    ToolProcess tool;
    std::filesystem::path meter;
    std::filesystem::path millivoltMeter;
};

int estimateFor(double target)
{
    return vcx5120a::nearestCodeForVout(target, 8.0, 10000.0, 83000.0, 133000.0, vcx5120a::BitMode::eightBit);
}

TEST_F(ToolTune, FindsTheCodeWhoseMeasuredVoltageIsNearestTheTarget)
{
    for (const double target : {4.5, 3.2137, 4.9}) {
        int best = 0;
        for (int code = 1; code <= 255; ++code)
            if (std::fabs(measuredAt(code) - target) < std::fabs(measuredAt(best) - target))
                best = code;
        const int estimate = estimateFor(target);
        ASSERT_NE(estimate, best) << "the offset must move the code for the test to mean anything";

        // The same meter in volts and in millivolts ("4502.123 mV" is 4.502123 V).
        for (const std::filesystem::path &command : {meter, millivoltMeter}) {
            const ToolRun run =
                tool.run({"--sim", "1", "--json", "tune", "--target", std::to_string(target), "--measure", command});
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_NE(run.out.find("\"code\":" + std::to_string(best) + ",\"measured\":"), std::string::npos)
                << target << ": " << run.out << run.err;
            EXPECT_EQ(lastCodeWritten(), best) << "the DAC is left at the best code";
            EXPECT_NE(run.out.find("\"in_tolerance\":true,\"stored\":false"), std::string::npos) << run.out;
            EXPECT_NE(run.out.find("\"serial\":\"SIM1000\",\"steps\":[{\"code\":" + std::to_string(estimate)),
                      std::string::npos)
                << run.out;
            EXPECT_NE(run.err.find("tune: step 1: code " + std::to_string(estimate)), std::string::npos) << run.err;
        }
    }
}

TEST_F(ToolTune, StoresTheResultWithStoreAndYesAndReadsItBack)
{
    const ToolRun run =
        tool.run({"--sim", "1", "--json", "tune", "--target", "4.5", "--measure", meter.string(), "--store", "-y"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\"stored\":true,\"verified\":true"), std::string::npos) << run.out;
    // The store's sequence, then the firmware version asked for the record.
    const std::vector<Report> requests = tool.requests();
    ASSERT_GE(requests.size(), 6u);
    EXPECT_EQ(requests.back(), (Report{0x01, 0x00, 0x01}));
    const std::vector<Report> readBack(requests.end() - 4, requests.end() - 1);
    EXPECT_EQ(readBack, (std::vector<Report>{i2cRequest(0x50, 2, {0x02, 0x00}), i2cRequest(0x50, 1, {0x00}),
                                             i2cRequest(0x51, 1, {})}));
    EXPECT_EQ(requests[requests.size() - 6], i2cRequest(0x50, 2, {0x02, 0x00}));
    EXPECT_NE(run.out.find("\"code\":" + std::to_string(vcx5120a::decodeCode(requests[requests.size() - 5][6]))),
              std::string::npos);
}

// A tune that found no code within the tolerance stores nothing, fails, and leaves the best code in
// the DAC: a target above the range, and a meter whose probe is off.
TEST_F(ToolTune, AMissStoresNothingAndFails)
{
    struct Case {
        const char *target;
        const char *command;
        int bestCode;
    };
    for (const Case c : {Case{"6", "echo 4.87", 255}, Case{"4.5", "echo 0", 255}}) {
        const ToolRun run =
            tool.run({"--sim", "1", "--json", "tune", "--target", c.target, "--measure", c.command, "--store", "-y"});
        EXPECT_EQ(run.status, 1) << c.command << run.out;
        EXPECT_FALSE(anyStore()) << c.command;
        EXPECT_EQ(lastCodeWritten(), c.bestCode) << c.command;
        EXPECT_NE(run.out.find("\"in_tolerance\":false,\"stored\":false"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("\"error\":{\"status\":1,\"kind\":\"measure\",\"message\":\"no measurement came within"),
                  std::string::npos)
            << run.out;
        EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << "one JSON object";
    }
}

// Output that needs a guess, a command that fails, floods or hangs, or a number that is no reading
// (SCPI's markers, NaN, infinity): each is a failed measurement that names what it read, stores
// nothing and puts the DAC back to the code it held before the tune.
TEST_F(ToolTune, AFailedMeasurementEndsWithStatusOneAndTheDacAsBefore)
{
    const int estimate = estimateFor(4.5);
    struct Case {
        const char *command;
        const char *saying;
    };
    for (const Case c :
         {Case{"exit 4", "failed (exit status 4)"}, Case{"echo no reading here", "printed no number"},
          Case{"echo CH1: 4.44", "'CH1:' is no number in volts"}, Case{"echo 4,44", "'4,44' is no number in volts"},
          Case{"echo 1e999", "'1e999' is not a finite number"},
          Case{"printf 4.5; sleep 30", "did not end within 0.5 s"},
          Case{"echo +9.9E+37", "overload marker, no reading"}, Case{"echo 9.91E37", "not-a-number marker"},
          Case{"echo nan", "no number"}, Case{"echo inf V", "no number"}}) {
        const ToolRun run = tool.run({"--sim", "1", "--json", "tune", "--target", "4.5", "--measure-timeout", "0.5",
                                      "--store", "-y", "--measure", c.command});
        EXPECT_EQ(run.status, 1) << c.command;
        EXPECT_NE(run.err.find(c.saying), std::string::npos) << run.err;
        const std::string back = "nothing stored, the DAC is back at code ";
        const std::size_t at = run.err.find(back);
        ASSERT_NE(at, std::string::npos) << run.err;
        EXPECT_NE(run.err.find("at code " + std::to_string(estimate)), std::string::npos) << run.err;
        const int before = std::stoi(run.err.substr(at + back.size()));
        EXPECT_NE(before, estimate);
        EXPECT_EQ(lastCodeWritten(), before) << c.command;
        EXPECT_FALSE(anyStore()) << c.command;
        EXPECT_NE(run.out.find("\"kind\":\"measure\""), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("\"stored\":false"), std::string::npos) << run.out;
    }
}

// A meter that prints without end is read up to its first line; one that leaves a child holding
// the pipe is done when it exits (the child would hold it for longer than the time-out).
TEST_F(ToolTune, ReadsOneLineAndStopsWhenTheCommandExits)
{
    for (const char *command : {"yes 4.5", "echo 4.5; (sleep 20; echo late) 2>/dev/null &"}) {
        const ToolRun run =
            tool.run({"--sim", "1", "tune", "--target", "4.5", "--measure-timeout", "5", "--measure", command});
        EXPECT_EQ(run.status, 0) << command << ": " << run.err;
        EXPECT_NE(run.out.find("measured 4.5 V"), std::string::npos) << run.out;
    }
}

// A meter that answers SCPI's overload or not-a-number marker, and a flicker that is flat or
// smallest at an edge: no code is stored, the tune fails with one JSON object, and the DAC is as
// it was.
TEST_F(ToolTune, MarkersAndCurvesWithoutAMinimumStoreNothing)
{
    for (const char *marker : {"+9.9E+37", "+9.91E+37", "-9.9E+37"}) {
        const stationtest::ScriptedMeter meter([&](const std::string &line) -> std::string {
            return line == "*IDN?" ? "TEST,DMM,1,1.0\n" : std::string(marker) + "\n";
        });
        const ToolRun run = tool.run({"--sim", "1", "--json", "tune", "--minimize", "--store", "-y", "--meter",
                                      meter.url(), "--query", "MEAS:FLIC?"});
        EXPECT_EQ(run.status, 1) << marker;
        EXPECT_NE(run.err.find("marker, no reading at code"), std::string::npos) << run.err;
        EXPECT_FALSE(anyStore()) << marker;
        EXPECT_NE(run.out.find("\"stored\":false"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << "one JSON object";
    }
    for (const char *command : {"echo 0.000", "echo $VCX_CODE", "echo $((300 - VCX_CODE))"}) {
        const ToolRun run =
            tool.run({"--sim", "1", "--json", "tune", "--minimize", "--store", "-y", "--measure", command});
        EXPECT_EQ(run.status, 1) << command;
        EXPECT_NE(run.err.find("no minimum found"), std::string::npos) << command << ": " << run.err;
        EXPECT_FALSE(anyStore()) << command;
        EXPECT_NE(run.out.find("\"kind\":\"measure\""), std::string::npos) << run.out;
    }
}

// The verdict's limits: a code outside --code-window fails and is stored only with
// --store-on-fail; the verdict is in the text, the JSON and the exit status.
TEST_F(ToolTune, TheCodeWindowFailsAPanelAndStoreOnFailStoresItAllTheSame)
{
    int best = 0;
    for (int code = 1; code <= 255; ++code)
        if (std::fabs(measuredAt(code) - 4.5) < std::fabs(measuredAt(best) - 4.5))
            best = code;
    const std::string inside = std::to_string(best - 5) + ".." + std::to_string(best + 5);
    const std::string below = "0.." + std::to_string(best - 1);
    const ToolRun passed = tool.run(
        {"--sim", "1", "tune", "--target", "4.5", "--measure", meter, "--code-window", inside, "--store", "-y"});
    EXPECT_EQ(passed.status, 0) << passed.err;
    EXPECT_NE(passed.out.find("stored yes\nverdict pass\n"), std::string::npos) << passed.out;

    std::filesystem::remove(tool.tracePath());
    const ToolRun failed = tool.run({"--sim", "1", "--json", "tune", "--target", "4.5", "--measure", meter,
                                     "--code-window", below, "--store", "-y"});
    EXPECT_EQ(failed.status, 1) << failed.err;
    EXPECT_FALSE(anyStore());
    EXPECT_NE(failed.out.find("\"stored\":false,\"verified\":false,\"verdict\":\"fail\",\"verdict_reason\":"
                              "\"outside the code window: code " +
                              std::to_string(best) + " is not within " + below + "\""),
              std::string::npos)
        << failed.out;
    EXPECT_NE(failed.err.find("; the code stays in the DAC; nothing stored"), std::string::npos) << failed.err;

    std::filesystem::remove(tool.tracePath());
    const ToolRun kept = tool.run({"--sim", "1", "--json", "tune", "--target", "4.5", "--measure", meter,
                                   "--code-window", below, "--store", "-y", "--store-on-fail"});
    EXPECT_EQ(kept.status, 1) << kept.err;
    EXPECT_TRUE(anyStore());
    EXPECT_NE(kept.out.find("\"stored\":true,\"verified\":true,\"verdict\":\"fail\""), std::string::npos) << kept.out;

    for (const std::vector<std::string> &bad : {std::vector<std::string>{"--code-window", "200..100"},
                                                {"--code-window", "0..256"},
                                                {"--code-window", "5"},
                                                {"--max-reading", "0.5"},
                                                {"--store-on-fail"}}) {
        std::filesystem::remove(tool.tracePath());
        std::vector<std::string> args = {"--sim", "1", "tune", "--target", "4.5", "--measure", meter.string()};
        args.insert(args.end(), bad.begin(), bad.end());
        EXPECT_EQ(tool.run(args).status, 2) << bad[0];
        EXPECT_TRUE(tool.requests().empty()) << bad[0] << ": nothing sent";
    }
}

}  // namespace
