// One owner per board: while one process has a board open, vcxctl (another process) is refused
// with the holder's program name and process id and exit status 3, and sends nothing; the board
// is free again once the holder is killed, or once it closes its handles.
#include "bridge_host/message_capture.h"
#include "holder_process.h"
#include "pelkhid.h"
#include "pelkhid_sim.h"
#include "tool_process.h"

#include <gtest/gtest.h>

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
    const std::string thisProgram = holderLine("vcxctl_tests", ::getpid());

    ToolProcess whileHeld;
    expectRefused(whileHeld, whileHeld.run(kGetOnOneBoard), thisProgram);

    pelkHID_closeHandles();
    ToolProcess whileLent;
    const ToolRun lent = whileLent.run(kGetOnOneBoard);
    EXPECT_EQ(lent.status, 0) << lent.err;

    ASSERT_EQ(pelkHID_connect(), 1);
    ToolProcess takenBack;
    expectRefused(takenBack, takenBack.run(kGetOnOneBoard), thisProgram);
    pelkHID_closeHandles();
}

TEST(BoardOwner, TakingBackWhileLentNamesTheBorrowerUntilItEnds)
{
    // The window lent its board; CONNECT while the borrower still has it: the not-found box names
    // the known board and its borrower, and Retry after the borrower ended gets the board back.
    LockFolder locks;
    pelkSim_reset(1);
    ASSERT_EQ(pelkHID_connect(), 1);
    pelkHID_closeHandles();
    HolderProcess borrower;
    ASSERT_EQ(borrower.boardsOpened(), 1);
    const std::string borrowerLine = holderLine("board_holder", borrower.pid());

    std::vector<bridgehost::CapturedMessage> boxes;
    bridgehost::MessageCapture capture(bridgehost::linkedLibraryApi(), [&](const bridgehost::CapturedMessage &box) {
        boxes.push_back(box);
        borrower.kill();
        return boxes.size() == 1;  // Retry once
    });
    EXPECT_EQ(pelkHID_connect(), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].retryCancel);
    EXPECT_NE(boxes[0].text.find("\nBoard 0 (serial number SIM1000) " + borrowerLine), std::string::npos)
        << boxes[0].text;
    pelkHID_closeHandles();
}

TEST(BoardOwner, ThreadsOfOneProcessShareTheirBoards)
{
    LockFolder locks;
    pelkSim_reset(1);
    ASSERT_EQ(pelkHID_connect(), 1);
    int otherThreadBoards = -1;
    std::thread other([&] {
        bridgehost::MessageCapture capture(bridgehost::linkedLibraryApi());
        otherThreadBoards = pelkHID_connect();
        pelkHID_closeHandles();
    });
    other.join();
    EXPECT_EQ(otherThreadBoards, 1);

    // The other thread's close left this thread's hold in place.
    ToolProcess tool;
    expectRefused(tool, tool.run(kGetOnOneBoard), holderLine("vcxctl_tests", ::getpid()));
    pelkHID_closeHandles();
}

TEST(BoardOwner, HolderKeepsOnlyItsOwnBoard)
{
    // The holder has board 0 only: a tool on two boards opens the other one, as number 0.
    LockFolder locks;
    HolderProcess holder;
    ASSERT_EQ(holder.boardsOpened(), 1);
    ToolProcess tool;
    const ToolRun run = tool.run({"--sim", "2", "list"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("/device1"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("/device0"), std::string::npos) << run.out;
}

}  // namespace
