// The exchange observer: every report of an exchange reaches the host with its board and direction,
// in order and byte for byte, and nothing does once it is removed.
#include <vector>

#include "sim_fixture.h"

using namespace pelkhid_test;

namespace {

// One callback's worth of data, with the report held by value so that it can still be compared
// after the call has returned.
struct Seen {
    std::int16_t board;
    std::int32_t direction;
    Report64 report;
};

// A static member serves as the callback, since the export takes a plain function pointer; the
// object it records into travels as the context pointer.
struct Recorder {
    std::vector<Seen> seen;
    static void PELKHID_CALL observe(void *context, std::int16_t board, std::int32_t direction,
                                     const std::uint8_t *report, std::int32_t size)
    {
        Seen entry{board, direction, {}};
        // A report of any other size leaves the array zeroed, so nothing is copied past either end
        // and a later comparison of the bytes shows the difference.
        if (size == 64)
            std::copy(report, report + 64, entry.report.begin());
        static_cast<Recorder *>(context)->seen.push_back(entry);
    }
};

class ExchangeObserver : public SimBoards {
protected:
    // The recorder is a member of this fixture, so the library has to let go of its address before
    // the fixture is destroyed.
    void TearDown() override
    {
        pelkHID_setExchangeObserver(nullptr, nullptr);
        SimBoards::TearDown();
    }
    Recorder recorder;
};

TEST_F(ExchangeObserver, SeesEachRequestAndReplyInOrderOnItsBoard)
{
    connectTo(2);
    // requestsOf counts from the last clear, so the single request expected below can only be the
    // LED one.
    pelkSim_clearLog();
    pelkHID_setExchangeObserver(&Recorder::observe, &recorder);
    const std::int16_t board = 1;
    const std::int16_t led = 0;
    pelkHID_getLEDState(&led, &board);

    const std::vector<Report64> requests = requestsOf(1);
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_EQ(recorder.seen.size(), 2u);
    EXPECT_EQ(recorder.seen[0].board, 1);
    EXPECT_EQ(recorder.seen[0].direction, PELKHID_EXCHANGE_REQUEST);
    EXPECT_EQ(recorder.seen[0].report, requests[0]);
    EXPECT_EQ(recorder.seen[1].board, 1);
    EXPECT_EQ(recorder.seen[1].direction, PELKHID_EXCHANGE_REPLY);
    // The reply as the board gave it: report ID, status 0, the LED byte.
    EXPECT_EQ(recorder.seen[1].report[0], 1);
    EXPECT_EQ(recorder.seen[1].report[1], 0);
    EXPECT_EQ(recorder.seen[1].report[2], pelkSim_ledByte(1));
}

TEST_F(ExchangeObserver, TellsAFailedWriteAndFallsSilentOnceRemoved)
{
    connectTo(1);
    pelkHID_setExchangeObserver(&Recorder::observe, &recorder);
    pelkSim_setWriteFails(0, 1);
    const std::int16_t board = 0;
    const std::uint8_t leds = 1;
    const std::int16_t led = 0;
    pelkHID_setLEDState(&leds, &led, &board);
    // Stops the test here if nothing was seen, because front() on an empty vector is undefined.
    ASSERT_FALSE(recorder.seen.empty());
    EXPECT_EQ(recorder.seen.front().direction, PELKHID_EXCHANGE_REQUEST_FAILED);
    EXPECT_EQ(recorder.seen.front().report[1], 1);  // the LED command

    pelkSim_setWriteFails(0, 0);
    // The context stays the same and only the function is null, so the unchanged count below shows
    // that a null function alone ends the reports.
    pelkHID_setExchangeObserver(nullptr, &recorder);
    const std::size_t before = recorder.seen.size();
    pelkHID_setLEDState(&leds, &led, &board);
    EXPECT_EQ(recorder.seen.size(), before);
}

}  // namespace
