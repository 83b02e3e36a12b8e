// One owner per board, taken by use: while one process has a board open, vcxctl (another process)
// is refused with the holder's program name and process id and exit status 3, and sends nothing;
// the board is free again once the holder is killed, or once it closes its handles. Boards a
// process never used stay free for others.
#include "bridge_host/message_capture.h"
#include "holder_process.h"
#include "pelkhid.h"
#include "pelkhid_sim.h"
#include "tool_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using vcxctltest::HolderProcess;
using vcxctltest::LockFolder;
using vcxctltest::ToolProcess;
using vcxctltest::ToolRun;

const std::vector<std::string> kGetOnOneBoard{"--sim", "1", "get"};

std::string holderLine(const std::string &program, pid_t pid)
{
    return "is in use by " + program + " (process " + std::to_string(pid) + ").";
}

void expectRefused(const ToolProcess &tool, const ToolRun &run, const std::string &line)
{
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_NE(run.err.find(line), std::string::npos) << run.err;
    EXPECT_TRUE(tool.requests().empty()) << tool.traceText();
}

TEST(BoardOwner, SecondProcessIsToldTheHolderThenAdmittedOnceTheHolderIsKilled)
{
    LockFolder locks;
    HolderProcess holder;
    ASSERT_EQ(holder.boardsOpened(), 1);

    ToolProcess refusedTool;
    const ToolRun refused = refusedTool.run(kGetOnOneBoard);
    expectRefused(refusedTool, refused, holderLine("board_holder", holder.pid()));

    holder.kill();
    ToolProcess admittedTool;
    const ToolRun admitted = admittedTool.run(kGetOnOneBoard);
    EXPECT_EQ(admitted.status, 0) << admitted.err;
    EXPECT_FALSE(admittedTool.requests().empty());
}

TEST(BoardOwner, ClosingTheHandlesLendsTheBoardAndConnectingTakesItBack)
{
    LockFolder locks;
    pelkSim_reset(1);
    ASSERT_EQ(pelkHID_connect(), 1);
    const std::int16_t board = 0;
    // Connecting alone takes nothing.
    ToolProcess beforeUse;
    EXPECT_EQ(beforeUse.run(kGetOnOneBoard).status, 0);
    ASSERT_EQ(pelkHID_claimBoard(&board), PELKHID_CLAIM_OWNED);
    const std::string thisProgram = holderLine("vcxctl_tests", ::getpid());

    ToolProcess whileHeld;
    expectRefused(whileHeld, whileHeld.run(kGetOnOneBoard), thisProgram);

    pelkHID_closeHandles();
    ToolProcess whileLent;
    const ToolRun lent = whileLent.run(kGetOnOneBoard);
    EXPECT_EQ(lent.status, 0) << lent.err;

    ASSERT_EQ(pelkHID_connect(), 1);
    ASSERT_EQ(pelkHID_claimBoard(&board), PELKHID_CLAIM_OWNED);
    ToolProcess takenBack;
    expectRefused(takenBack, takenBack.run(kGetOnOneBoard), thisProgram);
    pelkHID_closeHandles();
}

TEST(BoardOwner, TakingBackWhileLentNamesTheBorrowerUntilItEnds)
{
    // The window lent its board; CONNECT while the borrower still has it: the board is found, and
    // the claim of it names the borrower (not "not found"); once the borrower ended it is taken back.
    LockFolder locks;
    pelkSim_reset(1);
    ASSERT_EQ(pelkHID_connect(), 1);
    const std::int16_t board = 0;
    ASSERT_EQ(pelkHID_claimBoard(&board), PELKHID_CLAIM_OWNED);
    pelkHID_closeHandles();
    HolderProcess borrower;
    ASSERT_EQ(borrower.boardsOpened(), 1);
    const std::string borrowerLine = holderLine("board_holder", borrower.pid());

    bridgehost::MessageCapture capture(bridgehost::linkedLibraryApi());
    EXPECT_EQ(pelkHID_connect(), 1);
    EXPECT_TRUE(capture.take().empty());
    EXPECT_EQ(pelkHID_claimBoard(&board), PELKHID_CLAIM_IN_USE);
    const std::vector<bridgehost::CapturedMessage> boxes = capture.take();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(boxes[0].retryCancel);
    EXPECT_EQ(boxes[0].text, "Board 0 (serial number SIM1000) " + borrowerLine);
    borrower.kill();
    EXPECT_EQ(pelkHID_claimBoard(&board), PELKHID_CLAIM_OWNED);
    pelkHID_closeHandles();
}

TEST(BoardOwner, ThreadsOfOneProcessShareTheirBoards)
{
    LockFolder locks;
    pelkSim_reset(1);
    ASSERT_EQ(pelkHID_connect(), 1);
    const std::int16_t board = 0;
    ASSERT_EQ(pelkHID_claimBoard(&board), PELKHID_CLAIM_OWNED);
    int otherThreadClaim = -1;
    std::thread other([&] {
        bridgehost::MessageCapture capture(bridgehost::linkedLibraryApi());
        if (pelkHID_connect() == 1)
            otherThreadClaim = pelkHID_claimBoard(&board);
        pelkHID_closeHandles();
    });
    other.join();
    EXPECT_EQ(otherThreadClaim, PELKHID_CLAIM_OWNED);

    // The other thread's close left this thread's hold in place.
    ToolProcess tool;
    expectRefused(tool, tool.run(kGetOnOneBoard), holderLine("vcxctl_tests", ::getpid()));
    pelkHID_closeHandles();
}

TEST(BoardOwner, HolderKeepsOnlyItsOwnBoard)
{
    // The holder has board 0 only: a tool on two boards works on the other one, and is refused on
    // board 0 with the holder named.
    LockFolder locks;
    HolderProcess holder;
    ASSERT_EQ(holder.boardsOpened(), 1);
    ToolProcess other;
    const ToolRun run = other.run({"--sim", "2", "--board", "1", "set", "5"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(other.requests().empty());
    ToolProcess held;
    expectRefused(held, held.run({"--sim", "2", "--serial", "SIM1000", "set", "5"}),
                  "Board 0 (serial number SIM1000) " + holderLine("board_holder", holder.pid()));
}

// One station per board: while a tune holds BENCH-1 (its meter waits for the test), another vcxctl
// works on BENCH-2 at the same time, and one on BENCH-1 is refused with the tune named.
TEST(BoardOwner, TwoToolsWorkOnTwoBoardsOfOneBenchAtOnce)
{
    ToolProcess tuner;
    const std::string bench = (tuner.folder() / "bench").string();
    ASSERT_EQ(tuner.run({"--bench", bench, "sim", "create", "2"}).status, 0);
    const std::filesystem::path started = tuner.folder() / "started", go = tuner.folder() / "go";
    const std::string meter =
        "touch '" + started.string() + "'; while [ ! -e '" + go.string() + "' ]; do sleep 0.05; done; echo 4.5";
    ToolRun tuning;
    std::thread tune([&] {
        tuning = tuner.run({"--bench", bench, "--serial", "BENCH-1", "tune", "--target", "4.5", "--measure-timeout",
                            "60", "--measure", meter});
    });
    for (int i = 0; i < 600 && !std::filesystem::exists(started); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(std::filesystem::exists(started));

    ToolProcess other;
    const ToolRun side = other.run({"--bench", bench, "--serial", "BENCH-2", "set", "7"});
    EXPECT_EQ(side.status, 0) << side.err;
    EXPECT_FALSE(other.requests().empty());

    ToolProcess same;
    const ToolRun refused = same.run({"--bench", bench, "--serial", "BENCH-1", "set", "7"});
    expectRefused(same, refused, "Board 0 (serial number BENCH-1) is in use by vcxctl (process ");

    std::ofstream{go};
    tune.join();
    EXPECT_NE(tuning.status, 3) << tuning.err;
    EXPECT_FALSE(tuner.requests().empty());
}

}  // namespace
