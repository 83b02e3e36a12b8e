// Connecting: numbering across connects, closing, the not-found box, foreign and unopenable
// devices.
#include <cerrno>
#include <cstdio>
#include <string>

#include "sim_fixture.h"

using namespace pelkhid_test;

namespace {

const std::string kNotFound = "Please check USB connection.\r\ngeneric Evaluation Board not found.";

using Connect = SimBoards;

TEST_F(Connect, FindsEveryBoardAndSkipsForeignDevices)
{
    ASSERT_EQ(pelkSim_reset(2), 0);
    const int foreign = pelkSim_addForeignDevice(0x046D, 0xC077);
    EXPECT_EQ(pelkHID_connect(), 2);
    // Listed, not opened: a board is taken by its first request.
    EXPECT_EQ(pelkSim_openHandles(0), 0);
    EXPECT_EQ(pelkSim_openHandles(1), 0);
    EXPECT_EQ(pelkSim_openCount(foreign), 0);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Connect, ABoardIsOpenedByItsFirstRequestAndKeptAcrossConnects)
{
    ASSERT_EQ(pelkSim_reset(3), 0);
    ASSERT_EQ(pelkHID_connect(), 3);
    const std::int16_t board = 1;
    pelkHID_FirmwareVersion version{};
    EXPECT_EQ(pelkHID_getFirmwareVersion(&board, &version), 0);
    EXPECT_EQ(pelkSim_openHandles(0), 0);
    EXPECT_EQ(pelkSim_openHandles(1), 1);
    EXPECT_EQ(pelkSim_openHandles(2), 0);
    // A second connect keeps the owned board owned and leaves the others alone.
    ASSERT_EQ(pelkHID_connect(), 3);
    EXPECT_EQ(pelkSim_openHandles(1), 1);
    EXPECT_EQ(pelkSim_openCount(0) + pelkSim_openCount(2), 0);
    pelkHID_closeHandles();
    EXPECT_EQ(pelkSim_openHandles(1), 0);
    // After a close no number is valid, and nothing is opened again behind the host's back.
    EXPECT_EQ(pelkHID_getFirmwareVersion(&board, &version), 1);
    EXPECT_EQ(pelkSim_openHandles(1), 0);
    EXPECT_EQ(pelkSim_requestCount(1), 1);
}

TEST_F(Connect, SecondConnectClosesEveryHandleBeforeOpeningAgain)
{
    connectTo(2);
    ASSERT_EQ(pelkHID_connect(), 2);
    std::vector<std::pair<int, int>> events;  // kind, id
    int id = -1;
    for (int i = 0; int kind = pelkSim_handleEvent(i, &id); ++i)
        events.emplace_back(kind, id);
    const std::vector<std::pair<int, int>> expected{{2, 0}, {2, 1}, {1, 0}, {1, 1}};
    EXPECT_EQ(events, expected);
}

TEST_F(Connect, UnpluggedBoardIsDroppedAndTheOthersMoveUp)
{
    connectTo(3);
    pelkSim_unplug(0);
    const int added = pelkSim_plugBoard();
    EXPECT_EQ(pelkHID_connect(), 3);
    // The owned boards re-opened in their old order; the new board is listed behind them.
    std::vector<int> opened;
    int id = -1;
    for (int i = 0; int kind = pelkSim_handleEvent(i, &id); ++i)
        if (kind == 1)
            opened.push_back(id);
    EXPECT_EQ(opened, (std::vector<int>{1, 2}));
    char serial[16] = {};
    const std::int16_t last = 2;
    const std::int32_t size = sizeof serial;
    ASSERT_GT(pelkHID_getSerialNumber(&last, serial, &size), 0);
    EXPECT_EQ(std::string(serial), "SIM100" + std::to_string(added));
}

TEST_F(Connect, CloseHandlesTwiceIsHarmless)
{
    connectTo(2);
    pelkHID_closeHandles();
    pelkHID_closeHandles();
    EXPECT_EQ(pelkSim_closeCount(0), 1);
    EXPECT_EQ(pelkSim_closeCount(1), 1);
    EXPECT_EQ(pelkSim_openHandles(0), 0);
    // The paths are kept: the next connect finds the same boards again.
    EXPECT_EQ(pelkHID_connect(), 2);
}

TEST_F(Connect, NoBoardAsksUntilCancelled)
{
    ASSERT_EQ(pelkSim_reset(0), 0);
    boxes.answers = {PELKHID_ANSWER_RETRY, PELKHID_ANSWER_RETRY, PELKHID_ANSWER_CANCEL};
    EXPECT_EQ(pelkHID_connect(), 0);
    ASSERT_EQ(boxes.shown.size(), 3u);
    for (const Box &b : boxes.shown) {
        EXPECT_EQ(b.text, kNotFound);
        EXPECT_EQ(b.buttons, PELKHID_BUTTONS_RETRY_CANCEL);
    }
}

TEST_F(Connect, RetryFindsABoardPluggedInMeanwhile)
{
    ASSERT_EQ(pelkSim_reset(0), 0);
    boxes.answers = {PELKHID_ANSWER_RETRY};
    boxes.onShow = [](std::size_t) { pelkSim_plugBoard(); };
    EXPECT_EQ(pelkHID_connect(), 1);
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(Connect, BoardThatCannotBeOpenedFailsItsRequestAndTheBoxSaysWhy)
{
    ASSERT_EQ(pelkSim_reset(1), 0);
    pelkSim_setOpenError(0, EACCES);
    EXPECT_EQ(pelkHID_connect(), 1);
    EXPECT_TRUE(boxes.shown.empty());
    const std::int16_t board = 0;
    EXPECT_EQ(pelkHID_claimBoard(&board), PELKHID_CLAIM_FAILED);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Cannot open board 0 (serial number SIM1000): Permission denied.");
    EXPECT_EQ(boxes.shown[0].buttons, PELKHID_BUTTONS_OK);
    // A request is not sent, and no USB box follows the claim's.
    pelkHID_FirmwareVersion version{};
    EXPECT_EQ(pelkHID_getFirmwareVersion(&board, &version), 1);
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(pelkSim_requestCount(0), 0);
}

TEST_F(Connect, ForeignDeviceUnderAKnownPathIsNotTakenForTheBoard)
{
    connectTo(1);
    const int foreign = pelkSim_addForeignDevice(0x1234, 0x5678);
    pelkSim_takePathOf(foreign, 0);
    EXPECT_EQ(pelkHID_connect(), 0);
    EXPECT_EQ(pelkSim_openCount(foreign), 0);
}

TEST_F(Connect, DefaultHandlerWithoutATerminalCancelsInsteadOfHanging)
{
    pelkHID_setMessageHandler(nullptr, nullptr);
    ASSERT_EQ(pelkSim_reset(0), 0);
    std::FILE *in = std::freopen("/dev/null", "r", stdin);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(pelkHID_connect(), 0);
}

}  // namespace
