// PELKHID_SIM chooses the simulated boards only for a board count 1..8; any other value is
// named on standard error and selects no board at all: a simulation never reaches USB devices.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "backend/hid_backend.h"
#include "platform/seams.h"
#include "core/backend_selection.h"
#include "env_var.h"
#include "sim/simulation.h"

using pelkhid_test::EnvVar;

namespace {

TEST(SimSelection, OnlyASingleDigitOneToEightIsABoardCount)
{
    // Signs, spaces and a leading zero are forms that strtol would accept, and "1x" or "1.0" would
    // give it 1 if the rest went unchecked. 4294967297 is 2^32 + 1, which cut to 32 bits would
    // pass for one board.
    const struct {
        const char *value;
        int boards;  // 0: refused
    } cases[] = {
        {"1", 1},  {"4", 4},  {"8", 8},  {"0", 0},  {"9", 0},  {"x", 0},          {"-1", 0},  {"+1", 0},
        {" 1", 0}, {"1 ", 0}, {"01", 0}, {"10", 0}, {"1x", 0}, {"4294967297", 0}, {"1.0", 0}, {"\t2", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("PELKHID_SIM=\"") + c.value + "\"");
        // An empty result becomes 0, the table's mark for a refused value.
        EXPECT_EQ(pelkhid::parseSimBoardCount(c.value).value_or(0), c.boards);
    }
}

// Counts lines, not occurrences: a line that holds the word twice adds 1.
int linesNaming(const std::string &text, const std::string &word)
{
    int n = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        n += line.find(word) != std::string::npos;
    return n;
}

TEST(SimSelection, ARefusedValueIsNamedOnceAndSelectsNoBoardNotTheUsbDevices)
{
    // All four values run in one process and each must be reported, so a choice kept from the
    // first would fail here.
    for (const char *value : {"0", "x", "-1", "4294967297"}) {
        SCOPED_TRACE(value);
        EnvVar sim("PELKHID_SIM", value);
        ::testing::internal::CaptureStderr();
        // Both calls run inside the capture: if each reported the value, the count below would be
        // 2.
        const bool simulated = pelkhid::simulationActive();
        pelkhid::HidBackend &backend = pelkhid::hidBackend();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(simulated);
        // Compared by address, so this checks which backend object was chosen.
        EXPECT_NE(&backend, &pelkhid::systemBackend());
        EXPECT_TRUE(backend.enumerate().empty());
        EXPECT_EQ(linesNaming(err, "PELKHID_SIM"), 1) << err;
        EXPECT_NE(err.find("1 to 8"), std::string::npos) << err;
    }
}

TEST(SimSelection, ABoardCountChoosesTheSimulation)
{
    EnvVar sim("PELKHID_SIM", "3");
    EXPECT_TRUE(pelkhid::simulationActive());
    EXPECT_EQ(&pelkhid::hidBackend(), &pelkhid::simBackend());
}

}  // namespace
