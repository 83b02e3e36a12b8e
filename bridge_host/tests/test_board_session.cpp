// The board session on simulated boards: listing and finding boards, choosing one (what reaches
// each board), the fall-back to board 0, lending and taking back, presence and the same-board
// check after a reconnect.
#include "bridge_host/board_session.h"
#include "pelkhid.h"
#include "pelkhid_sim.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

using namespace bridgehost;

class Session : public ::testing::Test {
protected:
    void SetUp() override { pelkSim_reset(3); }
    void TearDown() override
    {
        pelkHID_closeHandles();
        pelkSim_reset(0);
    }
    BoardSession session{linkedLibraryApi()};
};

TEST_F(Session, ListsAndFindsTheBoards)
{
    ASSERT_EQ(session.connect(), 3);
    const std::vector<BoardInfo> boards = session.boards(true);
    ASSERT_EQ(boards.size(), 3u);
    EXPECT_EQ(boards[2].number, 2);
    EXPECT_EQ(boards[2].serial, "SIM1002");
    EXPECT_EQ(boards[2].path, session.devicePath(2));
    ASSERT_TRUE(boards[2].firmware);
    EXPECT_EQ(boards[2].firmware->text(), "1.3 (2026-03-15)");

    EXPECT_EQ(session.findNumber(2), std::optional<std::int16_t>(2));
    EXPECT_FALSE(session.findNumber(3));
    EXPECT_FALSE(session.findNumber(-1));
    EXPECT_EQ(session.findSerial("SIM1001"), (std::vector<std::int16_t>{1}));
    EXPECT_TRUE(session.findSerial("SIM9999").empty());
    EXPECT_TRUE(session.capture()->take().empty());
}

TEST_F(Session, ChoosingMarksTheChosenBoardAlone)
{
    ASSERT_EQ(session.connect(), 3);
    pelkSim_clearLog();
    ASSERT_TRUE(session.choose(1));
    EXPECT_EQ(session.chosen(), 1);
    EXPECT_EQ(pelkSim_ledByte(0), 0);
    EXPECT_EQ(pelkSim_ledByte(1), 1);  // LED 0 on
    EXPECT_EQ(pelkSim_ledByte(2), 0);
    std::array<std::uint8_t, 3> gpio{};
    ASSERT_EQ(pelkSim_gpioConfiguration(1, gpio.data()), 0);
    EXPECT_EQ(gpio, (std::array<std::uint8_t, 3>{0, 0, 1}));
    std::array<std::uint8_t, 64> last{};
    ASSERT_GT(pelkSim_requestCount(1), 0);
    pelkSim_request(1, pelkSim_requestCount(1) - 1, last.data());
    EXPECT_EQ((std::array<std::uint8_t, 6>{last[0], last[1], last[2], last[3], last[4], last[5]}),
              (std::array<std::uint8_t, 6>{1, 2, 0, 0, 0, 1}));

    // A number that is not open changes nothing and sends nothing.
    pelkSim_clearLog();
    EXPECT_FALSE(session.choose(3));
    EXPECT_EQ(session.chosen(), 1);
    EXPECT_EQ(pelkSim_requestCount(0) + pelkSim_requestCount(1) + pelkSim_requestCount(2), 0);
}

TEST_F(Session, AChosenBoardFollowsItsSerialNumberElseBoardZero)
{
    ASSERT_EQ(session.connect(), 3);
    ASSERT_TRUE(session.select(2));
    ASSERT_EQ(session.connect(), 3);
    EXPECT_EQ(session.chosen(), 2);
    EXPECT_TRUE(session.sameBoardAfterConnect());

    // Board 1 goes: the boards behind it move up, and the chosen board with them.
    pelkSim_unplug(1);
    ASSERT_EQ(session.connect(), 2);
    EXPECT_EQ(session.chosen(), 1);
    EXPECT_EQ(session.serialNumber(1), "SIM1002");
    EXPECT_TRUE(session.sameBoardAfterConnect());

    // The chosen board itself goes: board 0, which is another board.
    pelkSim_unplug(2);
    ASSERT_EQ(session.connect(), 1);
    EXPECT_EQ(session.chosen(), 0);
    EXPECT_FALSE(session.sameBoardAfterConnect());
}

// The watch's reconnect takes back only the board it waits for: another board is named, not
// taken, and the boards are closed again so that nothing reaches it.
TEST_F(Session, TheWatchsReconnectTakesOnlyTheSameBoard)
{
    ASSERT_EQ(session.connect(), 3);
    ASSERT_TRUE(session.choose(1));
    pelkSim_unplug(1);
    session.lend();
    EXPECT_EQ(session.waitedFor(), "SIM1001");
    pelkSim_clearLog();
    std::vector<std::string> found;
    EXPECT_FALSE(session.reconnectChosen(found));
    EXPECT_EQ(found, (std::vector<std::string>{"SIM1000", "SIM1002"}));
    EXPECT_EQ(session.boardCount(), 0);
    EXPECT_EQ(pelkSim_openHandles(0) + pelkSim_openHandles(2), 0);
    EXPECT_EQ(pelkSim_requestCount(0) + pelkSim_requestCount(2), 0);

    pelkSim_replug(1);
    EXPECT_TRUE(session.reconnectChosen(found));
    EXPECT_EQ(session.serialNumber(session.chosen()), "SIM1001");
    EXPECT_EQ(pelkSim_openHandles(1), 1);
}

// A claim makes a listed board this process's own; the Board menu's name is the serial number.
TEST_F(Session, ClaimTakesAListedBoard)
{
    ASSERT_EQ(session.connect(), 3);
    EXPECT_EQ(session.nameOf(1), "SIM1001");
    EXPECT_EQ(pelkSim_openHandles(1), 0);
    EXPECT_EQ(session.claim(1), PELKHID_CLAIM_OWNED);
    EXPECT_EQ(pelkSim_openHandles(1), 1);
    EXPECT_EQ(session.claim(7), PELKHID_CLAIM_NO_BOARD);
}

TEST_F(Session, LendingClosesTheBoardsAndConnectTakesThemBack)
{
    ASSERT_EQ(session.connect(), 3);
    ASSERT_TRUE(session.select(2));
    EXPECT_EQ(session.presence(), Presence::present);
    session.lend();
    EXPECT_TRUE(session.lent());
    EXPECT_EQ(pelkSim_openHandles(2), 0);
    EXPECT_EQ(session.attachedBoards(), 3);

    ASSERT_EQ(session.connect(), 3);
    EXPECT_FALSE(session.lent());
    EXPECT_EQ(session.chosen(), 2);
    EXPECT_TRUE(session.sameBoardAfterConnect());
    // Listed again; the board is this process's once it is marked (or at its first request).
    EXPECT_EQ(pelkSim_openHandles(2), 0);
    session.markChosen();
    EXPECT_EQ(pelkSim_openHandles(2), 1);
}

TEST_F(Session, PresenceFollowsTheChosenBoard)
{
    ASSERT_EQ(session.connect(), 3);
    ASSERT_TRUE(session.select(1));
    EXPECT_EQ(session.presence(), Presence::present);
    pelkSim_unplug(1);
    EXPECT_EQ(session.presence(), Presence::gone);
    EXPECT_EQ(session.attachedBoards(), 2);
    pelkHID_closeHandles();
    EXPECT_EQ(session.presence(), Presence::notOpen);
}

TEST_F(Session, TheCalibratorFollowsTheChosenBoardAndItsFailuresAreCaptured)
{
    ASSERT_EQ(session.connect(), 3);
    ASSERT_TRUE(session.select(2));
    pelkSim_clearLog();
    ASSERT_TRUE(session.calibrator().writeDac(0x40, vcx5120a::BitMode::eightBit).ok());
    EXPECT_EQ(pelkSim_calibratorDac(2), 0x20);  // the register holds the code shifted right once
    EXPECT_EQ(pelkSim_requestCount(0) + pelkSim_requestCount(1), 0);

    pelkSim_nackI2CTransfers(2, 1);
    EXPECT_FALSE(session.calibrator(true).writeDac(0x40, vcx5120a::BitMode::eightBit).ok());
    EXPECT_TRUE(session.capture()->take().empty());  // quiet: no box for a device that did not acknowledge
    pelkSim_nackI2CTransfers(2, 1);
    const vcx5120a::CalibratorResult loud = session.calibrator().writeDac(0x40, vcx5120a::BitMode::eightBit);
    EXPECT_EQ(loud.detail, "the calibrator did not acknowledge at 0x28");
    EXPECT_EQ(session.port().libraryText().rfind("Invalid I2C address.", 0), 0u);
}

// Two boards that share a serial number cannot be simulated in-process; a table of functions that
// stands for such a library shows that the session gives every match.
TEST(SessionOverATable, FindsEveryBoardWithTheSerialNumber)
{
    LibraryApi api{};
    api.connect = []() -> std::int16_t { return 3; };
    api.getSerialNumber = [](const std::int16_t *number, char *serial, const std::int32_t *size) -> std::int32_t {
        const char *own = *number == 1 ? "B7" : "A5";  // boards 0 and 2 share theirs
        std::strncpy(serial, own, static_cast<std::size_t>(*size));
        serial[*size - 1] = '\0';
        return static_cast<std::int32_t>(std::strlen(own));
    };
    BoardSession session(api, {.captureBoxes = false, .answerer = {}, .pause = {}});
    ASSERT_EQ(session.connect(), 3);
    EXPECT_EQ(session.findSerial("A5"), (std::vector<std::int16_t>{0, 2}));
    EXPECT_EQ(session.findSerial("B7"), (std::vector<std::int16_t>{1}));
    EXPECT_TRUE(session.findSerial("").empty());
}

}  // namespace
