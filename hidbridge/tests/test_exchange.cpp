// The report exchange against the simulated board, through the library's internal steps.
#include <algorithm>
#include <chrono>

#include "core/board_table.h"
#include "core/exchange.h"
#include "core/exchange_lock.h"
#include "env_var.h"
#include "sim_fixture.h"

using namespace pelkhid;
using namespace pelkhid_test;

namespace {

const std::string kCheckStatus = "Please check USB connection.\r\ncheckStatus";
const std::string kWriteFile = "Please check USB connection.\r\nUSB WriteFile error.";
const std::string kReadFile = "Please check USB connection.\r\nUSB ReadFile error.";
const std::string kBadAddress = "Invalid I2C address. Press Retry to return to GUI and enter valid address or Cancel.";

Report64 asArray(const Report &r)
{
    Report64 a{};
    std::copy(r.begin(), r.end(), a.begin());
    return a;
}

using Exchange = SimBoards;

TEST_F(Exchange, DrainDropsStaleRepliesAndTheGetReadsItsOwn)
{
    connectTo(1);
    const Report64 stale1 = reportOf({1, 0, 0xEE});
    const Report64 stale2 = reportOf({1, 0, 0xDD});
    pelkSim_queueReply(0, stale1.data());
    pelkSim_queueReply(0, stale2.data());
    // Light LED 1 on the board so that its own reply is told apart from the stale ones.
    Report buffer{};
    ASSERT_EQ(sendCommand(0, kCmdLed, kSet, {0x02}, buffer), kSent);
    Report reply{};
    ASSERT_TRUE(getCommand(0, kCmdLed, {}, reply));
    EXPECT_EQ(reply[2], 0x02);
    EXPECT_EQ(asArray(reply), reportOf({1, 0, 0x02}));
    EXPECT_TRUE(boxes.shown.empty());
    // The stale replies are gone: the next drain finds nothing at its first try.
    const int waitsBefore = pelkSim_unansweredWaits();
    drainInput(buffer);
    EXPECT_EQ(pelkSim_unansweredWaits(), waitsBefore + 1);
    EXPECT_EQ(pelkSim_lastUnansweredWaitMs(), kDrainWaitMs);
}

TEST_F(Exchange, SilentBoardTimesOutWithAnAllZeroReply)
{
    connectTo(1);
    pelkSim_setSilent(0, 1);
    Report reply{};
    reply.fill(0xAA);
    EXPECT_TRUE(getCommand(0, kCmdLed, {}, reply));
    EXPECT_EQ(pelkSim_lastUnansweredWaitMs(), kReplyWaitMs);
    EXPECT_EQ(asArray(reply), Report64{});
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{kCheckStatus});
    EXPECT_EQ(requestsOf(0), std::vector<Report64>{reportOf({1, 1, 1})});
}

TEST_F(Exchange, WriteToUnpluggedBoardShowsCheckStatusAndRetryReconnects)
{
    connectTo(1);
    pelkSim_unplug(0);
    boxes.answers = {PELKHID_ANSWER_RETRY};
    boxes.onShow = [](std::size_t i) {
        if (i == 0)
            pelkSim_replug(0);
    };
    Report reply{};
    EXPECT_FALSE(getCommand(0, kCmdLed, {}, reply));
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{kCheckStatus});
    EXPECT_EQ(state().lastAnswer, 1);                         // the reconnect found the board
    EXPECT_EQ(boardCount(), 1);                               // under its new path
    EXPECT_EQ(pelkSim_openHandles(0), 0);                     // listed; the next request opens it
    EXPECT_EQ(pelkSim_lastUnansweredWaitMs(), kDrainWaitMs);  // a failed write starts no reply wait
}

struct I2CCase {
    const char *name;
    int board;  // -1: unplugged, -2: silent
    std::uint8_t address7;
    bool silentNack;
    std::vector<std::int32_t> answers;
    std::int16_t status;
    std::vector<std::string> boxes;
    friend void PrintTo(const I2CCase &c, std::ostream *os) { *os << c.name; }
};

class I2CExchange : public SimBoards, public ::testing::WithParamInterface<I2CCase> {};

TEST_P(I2CExchange, StatusAndBoxes)
{
    const I2CCase &c = GetParam();
    connectTo(1);
    if (c.board == -1)
        pelkSim_unplug(0);
    if (c.board == -2)
        pelkSim_setSilent(0, 1);
    boxes.answers.assign(c.answers.begin(), c.answers.end());
    const std::uint8_t data[] = {0x00};
    Report reply{};
    const I2CTransfer t{static_cast<std::uint8_t>(c.address7 * 2), 1, 0, 0, data, 0, c.silentNack};
    EXPECT_EQ(i2cExchangeWithRetry(t, reply), c.status);
    EXPECT_EQ(boxes.texts(), c.boxes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, I2CExchange,
    ::testing::Values(
        I2CCase{"done", 0, 0x28, false, {}, statusDone, {}},
        I2CCase{"nack_box_retry", 0, 0x29, false, {PELKHID_ANSWER_RETRY}, statusDeviceError, {kBadAddress}},
        I2CCase{"nack_box_cancel", 0, 0x29, false, {PELKHID_ANSWER_CANCEL}, statusDeviceError, {kBadAddress}},
        I2CCase{"nack_silent", 0, 0x29, true, {}, statusDeviceError, {}},
        // Cancel ends a USB failure at once instead of repeating on a board that is gone.
        I2CCase{"write_failed_cancel", -1, 0x28, false, {PELKHID_ANSWER_CANCEL}, statusWriteFailed, {kWriteFile}},
        I2CCase{"read_failed_cancel", -2, 0x28, false, {PELKHID_ANSWER_CANCEL}, statusReadFailed, {kReadFile}}),
    [](const ::testing::TestParamInfo<I2CCase> &info) { return std::string(info.param.name); });

TEST_F(Exchange, I2CRetryRepeatsUntilTheBoardIsBack)
{
    connectTo(1);
    pelkSim_unplug(0);
    // Retry twice while the board is away (the reconnect asks too), then plug it back.
    boxes.answers = {PELKHID_ANSWER_RETRY, PELKHID_ANSWER_RETRY, PELKHID_ANSWER_RETRY};
    boxes.onShow = [this](std::size_t i) {
        if (i == 1)
            pelkSim_replug(0);
    };
    const std::uint8_t data[] = {0x02, 0x80};
    Report reply{};
    const I2CTransfer t{0x50, 2, 0, 0, data, 0, false};
    EXPECT_EQ(i2cExchangeWithRetry(t, reply), statusDone);
    const std::string notFound = "Please check USB connection.\r\ngeneric Evaluation Board not found.";
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{kWriteFile, notFound}));
    EXPECT_EQ(pelkSim_calibratorMode(0), 0x80);
    ASSERT_FALSE(requestsOf(0).empty());
    EXPECT_EQ(requestsOf(0).back(), reportOf({1, 6, 0x50, 2, 0, 0x02, 0x80}));
}

TEST_F(Exchange, I2CRepeatStopsWhenTheReconnectFindsNoBoard)
{
    connectTo(1);
    pelkSim_unplug(0);
    // Retry the USB box, then cancel the not-found box of the reconnect.
    boxes.answers = {PELKHID_ANSWER_RETRY, PELKHID_ANSWER_CANCEL};
    const std::uint8_t data[] = {0x00};
    Report reply{};
    const I2CTransfer t{0x50, 1, 0, 0, data, 0, false};
    EXPECT_EQ(i2cExchangeWithRetry(t, reply), statusWriteFailed);
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[2].text,
              "Board 0 (serial number SIM1000) is not connected any more. The transfer was not repeated.");
}

TEST_F(Exchange, TraceWritesOneLinePerReport)
{
    const std::string path = ::testing::TempDir() + "pelkhid_trace.txt";
    std::remove(path.c_str());
    pelkhid_test::setEnv("PELKHID_TRACE", path.c_str());
    connectTo(1);
    Report reply{};
    getCommand(0, kCmdLed, {}, reply);
    pelkhid_test::setEnv("PELKHID_TRACE", nullptr);
    std::FILE *f = std::fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr);
    char line[200];
    std::vector<std::string> lines;
    while (std::fgets(line, sizeof line, f))
        lines.emplace_back(line);
    std::fclose(f);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "0 > 010101" + std::string(122, '0') + "\n");
    EXPECT_EQ(lines[1], "0 < 0100" + std::string(124, '0') + "\n");
}

}  // namespace

namespace {

TEST_F(Exchange, I2CTransferIsNotAnsweredByAStaleReply)
{
    connectTo(1);
    pelkSim_setCalibratorEeprom(0, 0x11);
    pelkSim_powerCycleCalibrator(0);  // DAC 0x11
    const Report64 stale = reportOf({1, 0, 0x99});
    pelkSim_queueReply(0, stale.data());
    const std::uint8_t pointer[] = {0x00};
    Report reply{};
    ASSERT_EQ(i2cExchangeWithRetry(I2CTransfer{0x50, 1, 0, 0, pointer, 0, false}, reply), statusDone);
    ASSERT_EQ(i2cExchangeWithRetry(I2CTransfer{0x51, 1, 0, 0, {}, 0, false}, reply), statusDone);
    EXPECT_EQ(reply[2], 0x11);
}

}  // namespace

namespace {

// With real waits the simulated board sleeps out a wait it cannot answer, as hardware does.
TEST_F(Exchange, DrainTryWaitsItsMillisecondOnTheRealClock)
{
    connectTo(1);
    pelkSim_setRealWaits(1);
    selectBoard(0);
    Report buffer{};
    const auto start = std::chrono::steady_clock::now();
    drainInput(buffer);
    const auto waited = std::chrono::steady_clock::now() - start;
    pelkSim_setRealWaits(0);
    EXPECT_GE(waited, std::chrono::milliseconds(kDrainWaitMs));
    EXPECT_EQ(pelkSim_lastUnansweredWaitMs(), kDrainWaitMs);
}

}  // namespace

// Every plug-in of a simulated board gives it a new path. A path's lock is let go once no exchange
// holds it (at the latest when the next new path comes), so a host that keeps going through
// replugs does not pile up a lock per path it ever used.
TEST(ExchangeLocks, APathsLockGoesWithItsLastExchange)
{
    ASSERT_EQ(pelkSim_reset(1), 0);
    for (int plug = 0; plug < 50; ++plug) {
        ASSERT_EQ(pelkSim_unplug(0), 0);
        ASSERT_EQ(pelkSim_replug(0), 0);
        ASSERT_EQ(pelkHID_connect(), 1);
        const std::int16_t led = 0;
        const std::int16_t board = 0;
        pelkHID_getLEDState(&led, &board);
        EXPECT_LE(exchangeLocksKept(), 1u) << "after plug-in " << plug;
    }
    EXPECT_EQ(pelkSim_requestCount(0), 50);
}
