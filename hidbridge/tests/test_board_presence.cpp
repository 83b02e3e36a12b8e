// pelkHID_isBoardPresent: whether an open board is still plugged in, from the device list, with
// nothing sent and no box.
#include "sim_fixture.h"

using namespace pelkhid_test;

namespace {

using BoardPresence = SimBoards;

std::int16_t presence(std::int16_t number)
{
    return pelkHID_isBoardPresent(&number);
}

TEST_F(BoardPresence, FollowsUnplugAndReplugWithoutTraffic)
{
    connectTo(2);
    EXPECT_EQ(presence(0), 1);
    EXPECT_EQ(presence(1), 1);

    pelkSim_unplug(1);
    EXPECT_EQ(presence(0), 1);
    EXPECT_EQ(presence(1), 0);

    // Back under a new path: the old handle stays dead until a connect opens the board again.
    pelkSim_replug(1);
    EXPECT_EQ(presence(1), 0);
    ASSERT_EQ(pelkHID_connect(), 2);
    EXPECT_EQ(presence(1), 1);

    EXPECT_EQ(pelkSim_requestCount(0), 0);
    EXPECT_EQ(pelkSim_requestCount(1), 0);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(BoardPresence, ForeignDeviceOnTheOldPathIsNotTheBoard)
{
    connectTo(1);
    const int foreign = pelkSim_addForeignDevice(0x1234, 0x5678);
    pelkSim_unplug(0);
    pelkSim_takePathOf(foreign, 0);
    EXPECT_EQ(presence(0), 0);
}

TEST_F(BoardPresence, NoOpenBoardGivesMinusOne)
{
    connectTo(1);
    EXPECT_EQ(presence(1), -1);
    EXPECT_EQ(presence(-1), -1);
    EXPECT_EQ(pelkHID_isBoardPresent(nullptr), -1);
    pelkHID_closeHandles();
    EXPECT_EQ(presence(0), -1);
    EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace

namespace {

TEST_F(BoardPresence, AttachedBoardsAreCountedWithoutOpeningThem)
{
    pelkSim_reset(3);
    pelkSim_addForeignDevice(0x1234, 0x5678);
    EXPECT_EQ(pelkHID_countAttachedBoards(), 3);
    pelkSim_unplug(2);
    EXPECT_EQ(pelkHID_countAttachedBoards(), 2);
    for (int id = 0; id < 3; ++id)
        EXPECT_EQ(pelkSim_openCount(id), 0) << id;
    EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
