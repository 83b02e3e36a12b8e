// Board and calibrator failures, which only the simulation's controls can cause: the tool's
// run() in this process against simulated boards set to fail. Each ends with status 1, says what
// failed on standard error, and stops at the failed transfer.
#include "console.h"
#include "pelkhid.h"
#include "pelkhid_sim.h"
#include "run.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

struct Outcome {
    int status;
    std::string out, err;
};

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
                    "board 0: selecting the access mode failed: Invalid I2C address."},
        // A busy calibrator refuses the EEPROM mode; its data register is then never written.
        FailureCase{"busy_calibrator_store",
                    [] { pelkSim_nackI2CTransfers(0, 1); },
                    {"store", "5", "-y"},
                    1,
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
