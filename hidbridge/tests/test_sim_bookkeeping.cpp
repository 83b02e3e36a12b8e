// The simulation's own bookkeeping: a record that stays bounded in a long run, a reset that
// cuts off handles to the boards before it, and a plug limit over the boards plugged in now.
#include "sim_fixture.h"

using namespace pelkhid_test;

namespace {

constexpr int kLogKept = 4096;  // the latest entries the record keeps
constexpr int kRun = kLogKept + 904;

using SimBookkeeping = SimBoards;

TEST_F(SimBookkeeping, RequestRecordKeepsTheLatestAndCountsEveryRequest)
{
    connectTo(1);
    const std::int16_t led = 0, board = 0;
    for (int i = 0; i < kRun; ++i)
        pelkHID_getLEDState(&led, &board);
    EXPECT_EQ(pelkSim_requestCount(0), kRun);
    Report64 r{};
    EXPECT_EQ(pelkSim_request(0, 0, r.data()), -1) << "the oldest request is still kept";
    EXPECT_EQ(pelkSim_request(0, kRun - kLogKept - 1, r.data()), -1);
    ASSERT_EQ(pelkSim_request(0, kRun - kLogKept, r.data()), 0);
    ASSERT_EQ(pelkSim_request(0, kRun - 1, r.data()), 0);
    EXPECT_EQ(r, reportOf({1, 1, 1}));
    EXPECT_EQ(pelkSim_request(0, kRun, r.data()), -1);
    pelkSim_clearLog();
    EXPECT_EQ(pelkSim_requestCount(0), 0);
    pelkHID_getLEDState(&led, &board);
    ASSERT_EQ(pelkSim_request(0, 0, r.data()), 0);
}

TEST_F(SimBookkeeping, HandleEventRecordKeepsTheLatest)
{
    connectTo(1);
    for (int i = 0; i < kRun / 2; ++i) {
        pelkHID_closeHandles();
        ASSERT_EQ(pelkHID_connect(), 1);
        const std::int16_t board = 0;
        ASSERT_EQ(pelkHID_claimBoard(&board), PELKHID_CLAIM_OWNED);
    }
    // kRun events: a close and an open per round.
    std::int32_t id = -1;
    EXPECT_EQ(pelkSim_handleEvent(0, &id), 0) << "the oldest event is still kept";
    EXPECT_EQ(pelkSim_handleEvent(kRun - kLogKept, &id), 2);
    EXPECT_EQ(pelkSim_handleEvent(kRun - 1, &id), 1);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(pelkSim_handleEvent(kRun, &id), 0);
}

TEST_F(SimBookkeeping, HandlesFromBeforeAResetFailLikeUnpluggedOnes)
{
    connectTo(2);
    ASSERT_EQ(pelkSim_reset(2), 0);  // the library still holds its two handles
    const std::int16_t led = 0, board = 1;
    pelkHID_getLEDState(&led, &board);
    EXPECT_EQ(pelkSim_requestCount(1), 0) << "an old handle drove a new board";
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown[0].text, "Please check USB connection.\r\ncheckStatus");
    pelkHID_closeHandles();
    for (int id : {0, 1}) {
        EXPECT_EQ(pelkSim_closeCount(id), 0) << "board " << id;
        EXPECT_EQ(pelkSim_openHandles(id), 0) << "board " << id;
    }
    std::int32_t eventId = -1;
    EXPECT_EQ(pelkSim_handleEvent(0, &eventId), 0) << "closing an old handle was recorded";
}

TEST_F(SimBookkeeping, PlugLimitCountsTheBoardsPluggedInNow)
{
    ASSERT_EQ(pelkSim_reset(8), 0);
    EXPECT_EQ(pelkSim_plugBoard(), -1) << "a ninth board at once";
    for (int id = 0; id < 7; ++id)
        ASSERT_EQ(pelkSim_unplug(id), 0);
    for (int i = 0; i < 7; ++i)
        EXPECT_GE(pelkSim_plugBoard(), 8) << "plug " << i;
    EXPECT_EQ(pelkSim_plugBoard(), -1);
    EXPECT_EQ(pelkHID_connect(), 8);
}

}  // namespace
