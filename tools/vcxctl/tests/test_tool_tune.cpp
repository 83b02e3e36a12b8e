// The real vcxctl's tune against a measurement script whose output is off from the calculator's
// by a gain error and an offset, as the VCOM amplifier makes it: the loop has to find the code
// that the calculator would not.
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
        meter = tool.folder() / "meter.sh";
        std::ofstream script(meter);
        script << "#!/bin/sh\n"
                  "awk -v c=\"$VCX_CODE\" 'BEGIN { k = 255 - c; "
                  "printf \"VOUT=%.6f V\\n\", "
               << kGain << " * (1 - k * 83000 / (10000 * 5120)) * 133000 / 216000 * 8 + " << kOffset << " }'\n";
        script.close();
        ::chmod(meter.c_str(), 0755);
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
};

TEST_F(ToolTune, FindsTheCodeWhoseMeasuredVoltageIsNearestTheTarget)
{
    for (const double target : {4.5, 3.2137, 4.9}) {
        int best = 0;
        for (int code = 1; code <= 255; ++code)
            if (std::fabs(measuredAt(code) - target) < std::fabs(measuredAt(best) - target))
                best = code;
        const int estimate =
            vcx5120a::nearestCodeForVout(target, 8.0, 10000.0, 83000.0, 133000.0, vcx5120a::BitMode::eightBit);
        ASSERT_NE(estimate, best) << "the offset must move the code for the test to mean anything";

        const ToolRun run =
            tool.run({"--sim", "1", "--json", "tune", "--target", std::to_string(target), "--measure", meter.string()});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string head = "{\"code\":" + std::to_string(best) + ",\"measured\":";
        EXPECT_EQ(run.out.substr(0, head.size()), head) << target << ": " << run.out << run.err;
        EXPECT_EQ(lastCodeWritten(), best) << "the DAC is left at the best code";
        EXPECT_NE(run.out.find("\"stored\":false"), std::string::npos);
        EXPECT_NE(run.err.find("tune: step 1: code " + std::to_string(estimate)), std::string::npos) << run.err;
    }
}

TEST_F(ToolTune, StoresTheResultWithStoreAndYes)
{
    const ToolRun run = tool.run({"--sim", "1", "--json", "tune", "--target", "4.5", "--measure", meter.string(),
                                  "--tolerance", "0", "--store", "-y"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\"stored\":true"), std::string::npos);
    const std::vector<Report> requests = tool.requests();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[requests.size() - 2], i2cRequest(0x50, 2, {0x02, 0x00}));
    EXPECT_EQ(vcx5120a::decodeCode(requests.back()[6]), std::stoi(run.out.substr(8)));
}

TEST_F(ToolTune, AFailingMeasurementEndsWithStatusOneAtTheLastCode)
{
    const int estimate =
        vcx5120a::nearestCodeForVout(4.5, 8.0, 10000.0, 83000.0, 133000.0, vcx5120a::BitMode::eightBit);
    for (const char *command : {"exit 4", "echo no reading here"}) {
        const ToolRun run = tool.run({"--sim", "1", "tune", "--target", "4.5", "--measure", command});
        EXPECT_EQ(run.status, 1) << command;
        EXPECT_NE(run.err.find("the DAC keeps code " + std::to_string(estimate)), std::string::npos) << run.err;
        EXPECT_EQ(lastCodeWritten(), estimate);
        EXPECT_TRUE(run.out.empty());
    }
}

}  // namespace
