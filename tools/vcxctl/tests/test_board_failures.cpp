// Board and calibrator failures, which only the simulation's controls can cause: the tool's
// run() in this process against simulated boards set to fail. Each ends with status 1, says what
// failed on standard error, and stops at the failed transfer.
#include "console.h"
#include "pelkhid.h"
#include "pelkhid_sim.h"
#include "run.h"
#include "tool_process.h"
#include "vcx5120a/dcp_code.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

namespace {

struct Outcome {
    int status;
    std::string out, err;
};

// The register byte of an 8-bit code, as the simulated chip holds it.
int chipByte(int code)
{
    return *vcx5120a::registerByte(code, vcx5120a::BitMode::eightBit);
}

Outcome runTool(std::vector<std::string> args)
{
    std::ostringstream out, err;
    vcxctl::Console console{out, err, {}};
    const int status = vcxctl::run(args, console);
    return {status, out.str(), err.str()};
}

struct FailureCase {
    const char *name;
    std::function<void()> breakBoard;
    std::vector<std::string> args;
    int requestsSent;    // before the tool stopped
    const char *saying;  // part of its message
};

void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.name;
}

class BoardFailures : public ::testing::TestWithParam<FailureCase> {
protected:
    void SetUp() override { pelkSim_reset(1); }
    void TearDown() override
    {
        pelkHID_closeHandles();
        pelkSim_reset(0);
    }
};

TEST_P(BoardFailures, EndWithStatusOneAtTheFailedTransfer)
{
    const FailureCase &c = GetParam();
    c.breakBoard();
    const Outcome outcome = runTool(c.args);
    EXPECT_EQ(outcome.status, 1) << outcome.err;
    EXPECT_TRUE(outcome.out.empty());
    EXPECT_NE(outcome.err.find(c.saying), std::string::npos) << outcome.err;
    EXPECT_EQ(pelkSim_requestCount(0), c.requestsSent);
    EXPECT_LE(pelkSim_calibratorEepromWrites(0), 0);  // -1 where the calibrator was removed
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BoardFailures,
    ::testing::Values(
        FailureCase{"busy_calibrator_set",
                    [] { pelkSim_nackI2CTransfers(0, 1); },
                    {"set", "128"},
                    1,
                    "board 0 (SIM1000): selecting the access mode failed: the calibrator did not acknowledge at "
                    "0x28\n"
                    "vcxctl: library: Invalid I2C address."},
        // A busy calibrator refuses the EEPROM mode; its data register is then never written (the
        // second request asks the firmware version for the record).
        FailureCase{"busy_calibrator_store",
                    [] { pelkSim_nackI2CTransfers(0, 1); },
                    {"store", "5", "-y"},
                    2,
                    "selecting the access mode failed"},
        FailureCase{"no_calibrator_get",
                    [] { pelkSim_removeI2CDevice(0, 0x28); },
                    {"get"},
                    1,
                    "selecting the access mode failed"},
        FailureCase{"no_calibrator_recall",
                    [] { pelkSim_removeI2CDevice(0, 0x28); },
                    {"recall"},
                    1,
                    "selecting the access mode failed"},
        FailureCase{"usb_write_fails_set", [] { pelkSim_setWriteFails(0, 1); }, {"set", "1"}, 0, "USB WriteFile error"},
        FailureCase{"usb_write_fails_scan",
                    [] { pelkSim_setWriteFails(0, 1); },
                    {"scan"},
                    0,
                    "the scan stopped at address 0x3"},
        FailureCase{"usb_write_fails_tune",
                    [] { pelkSim_setWriteFails(0, 1); },
                    {"tune", "--target", "4", "--measure", "echo 4"},
                    0,
                    "USB WriteFile error"}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace

namespace {

class JsonFailures : public BoardFailures {};

// With --json a failed bus step is one object on standard output that names the step in the
// component's terms, says what failed in the tool's words and keeps the library's box as detail.
TEST_F(JsonFailures, ABusFailureNamesItsStep)
{
    pelkSim_nackI2CTransfers(0, 1);
    const Outcome outcome = runTool({"--json", "get"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out,
              "{\"error\":{\"status\":1,\"kind\":\"bus\",\"message\":\"board 0 (SIM1000): selecting the access mode "
              "failed: the "
              "calibrator did not acknowledge at 0x28\",\"detail\":\"Invalid I2C address. Press Retry to return to "
              "GUI and enter valid address or Cancel.\",\"step\":\"selectAccessMode\"}}\n");
    EXPECT_NE(outcome.err.find("the calibrator did not acknowledge at 0x28"), std::string::npos) << outcome.err;
}

// A chip that ignores EEPROM writes (no programming supply): the store reads back the old code,
// says so, and leaves the DAC at that code, which is what the panel gets at power-up.
TEST_F(JsonFailures, AStoreThatDidNotTakeIsAVerifyFailure)
{
    pelkSim_setCalibratorEeprom(0, chipByte(209));
    pelkSim_setCalibratorIgnoresEepromWrites(0, 1);
    const Outcome outcome = runTool({"--json", "store", "100", "-y"});
    EXPECT_EQ(outcome.status, 1);
    // One object: the store as far as it got, where its record went, and the error.
    EXPECT_EQ(outcome.out.rfind("{\"board\":0,\"code\":100,\"bits\":8,\"verified\":false,\"read_back\":209,\"record\":{"
                                "\"kept\":\"database\",",
                                0),
              0u)
        << outcome.out;
    EXPECT_NE(outcome.out.find("\"error\":{\"status\":1,\"kind\":\"verify\",\"message\":\"board 0 (SIM1000): the "
                               "EEPROM read "
                               "back code 209, not the code stored 100"),
              std::string::npos)
        << outcome.out;
    EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 1);
    EXPECT_NE(outcome.out.find("\"step\":\"readBackDiffers\",\"code\":100,\"read_back\":209}}\n"), std::string::npos)
        << outcome.out;
    EXPECT_NE(outcome.err.find("AVDD + VGH above 20 V"), std::string::npos) << outcome.err;
    EXPECT_EQ(pelkSim_calibratorDac(0), chipByte(209));
    EXPECT_EQ(pelkSim_calibratorEepromWrites(0), 0);

    // Without the check the same store claims nothing it cannot know.
    const Outcome unchecked = runTool({"--json", "store", "100", "-y", "--no-verify"});
    EXPECT_EQ(unchecked.status, 0);
    EXPECT_EQ(vcxctltest::jsonWithout(unchecked.out, "record"),
              "{\"board\":0,\"code\":100,\"bits\":8,\"verified\":false,\"read_back\":null}\n");
}

}  // namespace
