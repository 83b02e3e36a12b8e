// The board watch on simulated boards: an unplugged board closes the boards and is taken back
// only as the same physical board; other boards are named, never opened; a board back but held
// elsewhere is told with the library's words, without a box; a wanted board is waited for with
// the boards closed; lent boards are left alone; the firmware is asked once per serial number.
#include "bridge_host/board_watch.h"
#include "pelkhid.h"
#include "pelkhid_sim.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

using namespace bridgehost;

int requestsToAll(int boards)
{
    int count = 0;
    for (int id = 0; id < boards; ++id)
        count += pelkSim_requestCount(id);
    return count;
}

class Watch : public ::testing::Test {
protected:
    void TearDown() override
    {
        pelkHID_closeHandles();
        pelkSim_reset(0);
    }
    // `boards` simulated boards, connected and established as the program's start-up does.
    void startWith(int boards, const std::string &wanted = {})
    {
        pelkSim_reset(boards);
        watch.establish(watch.start(wanted));
    }
    BoardSession session{linkedLibraryApi()};
    BoardWatch watch{session};
};

TEST_F(Watch, AnUnpluggedBoardClosesTheBoardsAndIsTakenBackWhenItReturns)
{
    startWith(1);
    ASSERT_EQ(watch.link(), BoardLink::connected);
    EXPECT_EQ(watch.serial(), "SIM1000");
    // A board that stays put is watched without a report on the bus.
    pelkSim_clearLog();
    EXPECT_EQ(watch.look(), LookOutcome::unchanged);
    EXPECT_EQ(pelkSim_requestCount(0), 0);

    pelkSim_unplug(0);
    EXPECT_EQ(watch.look(), LookOutcome::away);
    EXPECT_EQ(watch.link(), BoardLink::unplugged);
    EXPECT_EQ(watch.waitedFor(), "SIM1000");
    EXPECT_EQ(watch.finding(), AwayFinding::nothing);
    EXPECT_EQ(watch.boards(), 0);
    EXPECT_EQ(watch.serial(), "SIM1000");        // still the program's board, away
    EXPECT_EQ(watch.look(), LookOutcome::away);  // the first look after the unplug: none plugged in
    EXPECT_EQ(watch.look(), LookOutcome::unchanged);

    pelkSim_clearLog();
    pelkSim_replug(0);
    ASSERT_EQ(watch.look(), LookOutcome::established);
    watch.establish(watch.boards());
    EXPECT_EQ(watch.link(), BoardLink::connected);
    EXPECT_EQ(pelkSim_ledByte(0), 1);  // marked again as at start-up
    EXPECT_TRUE(session.capture()->take().empty());
}

// The program's board (SIM1000) pulled with another board left: the other is named but never
// opened, and nothing changes until the boards listed change; the program's board back under
// another number is taken.
TEST_F(Watch, AnotherBoardIsNamedNotOpenedAndTheSameSerialNumberIsTakenBack)
{
    startWith(2);
    pelkSim_unplug(0);
    ASSERT_EQ(watch.look(), LookOutcome::away);
    ASSERT_EQ(watch.look(), LookOutcome::away);
    EXPECT_EQ(watch.finding(), AwayFinding::otherBoards);
    EXPECT_EQ(watch.foundInstead(), (std::vector<std::string>{"SIM1001"}));
    EXPECT_EQ(pelkSim_openHandles(1), 0);
    EXPECT_EQ(watch.boards(), 0);
    pelkSim_clearLog();
    EXPECT_EQ(watch.look(), LookOutcome::unchanged);
    EXPECT_EQ(requestsToAll(2), 0);

    pelkSim_replug(0);
    ASSERT_EQ(watch.look(), LookOutcome::established);
    watch.establish(watch.boards());
    EXPECT_EQ(session.serialNumber(watch.chosen()), "SIM1000");
    EXPECT_TRUE(watch.foundInstead().empty());

    // A pick among the boards found instead takes that one.
    pelkSim_unplug(0);
    ASSERT_EQ(watch.look(), LookOutcome::away);
    ASSERT_EQ(watch.look(), LookOutcome::away);
    watch.establish(watch.chooseFound("SIM1001"));
    EXPECT_EQ(watch.link(), BoardLink::connected);
    EXPECT_EQ(watch.serial(), "SIM1001");
    EXPECT_EQ(session.serialNumber(watch.chosen()), "SIM1001");
}

TEST_F(Watch, ABoardBackButHeldElsewhereIsToldWithTheLibrarysWordsWithoutABox)
{
    startWith(1);
    pelkSim_unplug(0);
    ASSERT_EQ(watch.look(), LookOutcome::away);
    ASSERT_EQ(watch.look(), LookOutcome::away);
    pelkSim_setOpenError(0, EBUSY);
    pelkSim_replug(0);
    ASSERT_EQ(watch.look(), LookOutcome::away);
    EXPECT_EQ(watch.finding(), AwayFinding::backButHeld);
    EXPECT_EQ(watch.link(), BoardLink::unplugged);
    ASSERT_FALSE(watch.refusals().empty());
    EXPECT_NE(watch.refusals().front().find(std::strerror(EBUSY)), std::string::npos) << watch.refusals().front();
    EXPECT_TRUE(session.capture()->take().empty());  // held by the watch, not left to the host
    EXPECT_EQ(watch.look(), LookOutcome::unchanged);

    // CONNECT takes it once it is free, and forgets what the watch found.
    pelkSim_setOpenError(0, 0);
    watch.establish(watch.connect());
    EXPECT_EQ(watch.link(), BoardLink::connected);
    EXPECT_EQ(watch.finding(), AwayFinding::nothing);
    EXPECT_TRUE(watch.refusals().empty());
}

TEST_F(Watch, AWantedBoardIsWaitedForWithTheBoardsClosedAndTakenWhenItComes)
{
    startWith(1, "SIM1001");
    EXPECT_EQ(watch.link(), BoardLink::none);
    EXPECT_EQ(watch.wanted(), "SIM1001");
    EXPECT_EQ(watch.boards(), 0);
    EXPECT_EQ(pelkSim_openHandles(0), 0);
    ASSERT_EQ(watch.look(), LookOutcome::unchanged);  // board 0 is not the wanted one
    pelkSim_clearLog();
    EXPECT_EQ(watch.look(), LookOutcome::unchanged);
    EXPECT_EQ(pelkSim_requestCount(0), 0);

    ASSERT_EQ(pelkSim_plugBoard(), 1);
    ASSERT_EQ(watch.look(), LookOutcome::established);
    watch.establish(watch.boards());
    EXPECT_EQ(watch.chosen(), 1);
    EXPECT_EQ(watch.serial(), "SIM1001");
    EXPECT_TRUE(watch.wanted().empty());
    EXPECT_EQ(pelkSim_ledByte(0), 0);
    EXPECT_EQ(pelkSim_ledByte(1), 1);
}

TEST_F(Watch, ConnectEndsTheWaitAndLentBoardsAreLeftAlone)
{
    startWith(1, "BENCH-7");
    ASSERT_EQ(watch.link(), BoardLink::none);
    watch.establish(watch.connect());
    EXPECT_EQ(watch.link(), BoardLink::connected);
    EXPECT_TRUE(watch.wanted().empty());
    EXPECT_EQ(watch.serial(), "SIM1000");

    watch.lend();
    EXPECT_EQ(watch.link(), BoardLink::lent);
    EXPECT_EQ(pelkSim_openHandles(0), 0);
    pelkSim_plugBoard();
    EXPECT_EQ(watch.look(), LookOutcome::unchanged);
    EXPECT_EQ(pelkSim_openHandles(0) + pelkSim_openHandles(1), 0);
    EXPECT_FALSE(watch.choose(0));  // nothing open to choose
}

TEST_F(Watch, TheFirmwareIsAskedOncePerSerialNumberAndOnlyOfABoardThatIsThere)
{
    startWith(2);
    EXPECT_FALSE(watch.firmware());
    pelkSim_clearLog();
    ASSERT_TRUE(watch.learnFirmware());
    ASSERT_TRUE(watch.firmware());
    EXPECT_EQ(watch.firmware()->text(), "1.3 (2026-03-15)");
    const int asked = pelkSim_requestCount(0);
    EXPECT_GT(asked, 0);
    EXPECT_FALSE(watch.learnFirmware());
    EXPECT_EQ(pelkSim_requestCount(0), asked);

    // Another board chosen has none until asked; the first keeps its own.
    ASSERT_TRUE(watch.choose(1));
    watch.establish(watch.boards());
    EXPECT_FALSE(watch.firmware());
    pelkSim_unplug(1);
    EXPECT_FALSE(watch.learnFirmware());  // gone: no request, no box
    EXPECT_TRUE(session.capture()->take().empty());
    ASSERT_EQ(watch.look(), LookOutcome::away);
    EXPECT_FALSE(watch.learnFirmware());
    watch.establish(watch.chooseFound("SIM1000"));
    EXPECT_EQ(watch.serial(), "SIM1000");
    ASSERT_TRUE(watch.firmware());
    EXPECT_EQ(watch.firmware()->major, 1);
}

}  // namespace
