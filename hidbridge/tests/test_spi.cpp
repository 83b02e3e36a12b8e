// SPI divisor, options and transactions against the simulated board, whose SPI port answers
// each byte with its complement.
#include "byte_array.h"
#include "sim_fixture.h"

#include <algorithm>

using namespace pelkhid_test;

namespace {

const std::int16_t kBoard = 0;

pelkHID_Tagged tagged(std::uint16_t type, std::int64_t value)
{
    // Value-initialised first, so whatever the two assignments below leave alone is zero.
    pelkHID_Tagged t{};
    t.type = type;
    t.value = value;
    return t;
}

// Takes plain values and passes their addresses, as the library call wants pointers. The array
// goes by reference because a read-back overwrites its elements.
std::int16_t transaction(std::uint8_t count, pelkHID_ByteArray &data, std::int16_t readBack,
                         std::int16_t secondFlag = 0, std::uint8_t extra = 0)
{
    return pelkHID_doSPITransaction(&count, &data, &readBack, &kBoard, &secondFlag, &extra);
}

using Spi = SimBoards;

TEST_F(Spi, TransactionWithReadBackReplacesTheSentBytes)
{
    connectTo(1);
    pelkHID_ByteArray data = arrayOf({0xAA, 0xBB, 0xCC, 0x00});
    EXPECT_EQ(transaction(3, data, -1), 0);
    // The fourth byte is the read-back flag: -1 is sent as 1. The count is the seventh byte and
    // the data follow it.
    EXPECT_EQ(requestsOf(0), std::vector<Report64>{reportOf({1, 9, 0, 1, 0, 0, 3, 0xAA, 0xBB, 0xCC})});
    // Each of the three bytes sent comes back as its complement, 0xAA as 0x55. The fourth element
    // lies beyond the count and keeps its value.
    EXPECT_EQ(elementsOf(data), (Bytes{0x55, 0x44, 0x33, 0x00}));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Spi, TransactionWithoutReadBackKeepsTheArray)
{
    connectTo(1);
    pelkHID_ByteArray data = arrayOf({0xAA, 0xBB, 0xCC, 0x00});
    // Only the difference matters, so waits counted earlier do not disturb the check.
    const int waitsBefore = pelkSim_unansweredWaits();
    EXPECT_EQ(transaction(3, data, 0, 7, 0x42), 0);
    // The second flag 7 is sent as 1, like the read-back flag, while the extra byte 0x42 goes out
    // unchanged.
    EXPECT_EQ(requestsOf(0), std::vector<Report64>{reportOf({1, 9, 0, 0, 1, 0x42, 3, 0xAA, 0xBB, 0xCC})});
    EXPECT_EQ(elementsOf(data), (Bytes{0xAA, 0xBB, 0xCC, 0x00}));
    EXPECT_EQ(pelkSim_unansweredWaits(), waitsBefore + 1);  // the drain only: no reply awaited
}

// The zeros of a reply that never came are not passed off as data: the transaction fails.
TEST_F(Spi, ReadBackAfterATimeOutLeavesZerosAndFails)
{
    connectTo(1);
    pelkSim_setSilent(0, 1);
    pelkHID_ByteArray data = arrayOf({0xAA, 0xBB, 0xCC});
    EXPECT_EQ(transaction(2, data, 1), 1);
    // Only the two elements within the count are overwritten; 0xCC is outside it and stays.
    EXPECT_EQ(elementsOf(data), (Bytes{0x00, 0x00, 0xCC}));
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Please check USB connection.\r\ncheckStatus"});
}

TEST_F(Spi, TransactionSizes)
{
    connectTo(1);
    pelkHID_ByteArray data = arrayOf({0xAA, 0xBB, 0xCC});
    EXPECT_EQ(transaction(4, data, 1), 1) << "fewer elements than count";
    pelkHID_ByteArray big = arrayOf(Bytes(58, 0x0F));
    // The header takes 7 of the 64 bytes, so 57 data bytes fill a report exactly and 58 would need
    // 65. Both refusals come before anything is sent and show no box.
    EXPECT_EQ(transaction(58, big, 1), 1) << "beyond one report";
    EXPECT_TRUE(requestsOf(0).empty());
    EXPECT_TRUE(boxes.shown.empty());

    EXPECT_EQ(transaction(57, big, 1), 0);
    // Filling the whole report with the data byte and then copying the 7 header bytes over its
    // start leaves 57 data bytes.
    Bytes expected(64, 0x0F);
    const Bytes header = {1, 9, 0, 1, 0, 0, 57};
    std::copy(header.begin(), header.end(), expected.begin());
    EXPECT_EQ(requestsOf(0).back(), reportOf(expected));
    // The last element within the count, 56, is complemented; element 57 is the first one outside
    // it and is unchanged.
    EXPECT_EQ(big.data[56], 0xF0);
    EXPECT_EQ(big.data[57], 0x0F);

    pelkHID_ByteArray none = arrayOf({});
    // An empty transaction is valid: the request is still sent, with a count of 0.
    EXPECT_EQ(transaction(0, none, 1), 0);
    EXPECT_EQ(requestsOf(0).back(), reportOf({1, 9, 0, 1, 0, 0, 0}));
}

TEST_F(Spi, OptionsAndDivisor)
{
    connectTo(1);
    const pelkHID_Tagged board = tagged(PELKHID_TAG_I16, 0);
    const pelkHID_Tagged options = tagged(PELKHID_TAG_I32, 0x0F);
    // Of 0x0F only the low three bits, 7, go into the request and are read back later; the call
    // returns the remaining bit, 8.
    EXPECT_EQ(pelkHID_setSPIOptions(&options, &board), 8);
    EXPECT_EQ(pelkHID_getSPIOptions(&board), 7);
    const std::uint8_t divisor = 0x30;
    EXPECT_EQ(pelkHID_setSPIClockDivisor(&divisor, &kBoard), 0);
    EXPECT_EQ(pelkHID_getSPIClockDivisor(&board), 0x30);
    EXPECT_EQ(requestsOf(0), (std::vector<Report64>{reportOf({1, 7, 0, 7}), reportOf({1, 7, 1}),
                                                    reportOf({1, 8, 0, 0x30}), reportOf({1, 8, 1})}));
}

TEST_F(Spi, TaggedBoardNumbersOfEveryWholeNumberType)
{
    connectTo(2);
    // The number is 1 with two boards connected, so a tag misread as 0 would show up as a request
    // to board 0.
    for (const std::uint16_t type : {PELKHID_TAG_U8, PELKHID_TAG_I16, PELKHID_TAG_I32, PELKHID_TAG_I64}) {
        const pelkHID_Tagged board = tagged(type, 1);
        pelkHID_getSPIOptions(&board);
    }
    EXPECT_EQ(pelkSim_requestCount(1), 4);
    EXPECT_EQ(pelkSim_requestCount(0), 0);
    // The check compares the whole number the value holds: 2^32 + 1 is no board 1.
    const pelkHID_Tagged far = tagged(PELKHID_TAG_I64, (std::int64_t{1} << 32) + 1);
    EXPECT_EQ(pelkHID_getSPIOptions(&far), 0);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Invalid HID Number: 4294967297"});
    EXPECT_EQ(pelkSim_requestCount(1), 4);
}

}  // namespace
