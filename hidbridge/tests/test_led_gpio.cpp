// LEDs, the selected-board indication and GPIO against the simulated boards.
#include "byte_array.h"
#include "sim_fixture.h"

using namespace pelkhid_test;

namespace {

const std::string kLedNumber = "ledNumber must be 0 or 1";

// Passes value, LED number and board by address. The result is 0 even for an unknown LED number,
// so the tests judge a set by the box, the requests and the board's LED byte.
std::int16_t setLed(std::uint8_t value, std::int16_t ledNumber, std::int16_t board)
{
    return pelkHID_setLEDState(&value, &ledNumber, &board);
}

std::int16_t getLed(std::int16_t ledNumber, std::int16_t board)
{
    return pelkHID_getLEDState(&ledNumber, &board);
}

using Leds = SimBoards;

// The selected board must end with LED byte 1, LED 0 on and LED 1 off, and the others with 0.
// Choosing the middle of three boards catches a loop that stops early or starts late.
TEST_F(Leds, IndicateSelectedModuleLightsOnlyLed0OfTheSelectedBoard)
{
    connectTo(3);
    // Every LED on at first, so the turning off shows.
    for (std::int16_t b = 0; b < 3; ++b) {
        setLed(1, 0, b);
        setLed(1, 1, b);
    }
    // LED 0 is bit 0 and LED 1 is bit 1, so 3 means both on. Without this start the zeros below
    // would prove nothing.
    ASSERT_EQ(pelkSim_ledByte(2), 3);
    pelkSim_clearLog();
    const std::int16_t selected = 1;
    EXPECT_EQ(pelkHID_indicateSelectedModule(&selected), 0);
    EXPECT_EQ(pelkSim_ledByte(0), 0);
    EXPECT_EQ(pelkSim_ledByte(1), 1);
    EXPECT_EQ(pelkSim_ledByte(2), 0);
    // One LED set costs two requests, a get and a set. Both LEDs off on three boards makes 12, and
    // LED 0 on at the selected board adds 2.
    EXPECT_EQ(requestsOf(0).size() + requestsOf(1).size() + requestsOf(2).size(), 14u);
    EXPECT_TRUE(boxes.shown.empty());
}

// Both LEDs share one byte, so a set first reads it and then sends the merged value: 1 from LED 0
// with bit 1 added gives 3. Sending the new bit alone would turn the other LED off.
TEST_F(Leds, SetKeepsTheOtherLed)
{
    connectTo(1);
    setLed(1, 0, 0);
    pelkSim_clearLog();
    EXPECT_EQ(setLed(1, 1, 0), 0);
    EXPECT_EQ(requestsOf(0), (std::vector<Report64>{reportOf({1, 1, 1}), reportOf({1, 1, 0, 3})}));
    EXPECT_EQ(getLed(0, 0), 1);
    EXPECT_EQ(getLed(1, 0), 1);
    setLed(0xFE, 0, 0);  // only bit 0 of the value counts
    // 0xFE has bit 0 clear, so it turns LED 0 off although the value is not zero: 3 becomes 2.
    EXPECT_EQ(pelkSim_ledByte(0), 2);
}

TEST_F(Leds, UnknownLedNumberShowsTheBox)
{
    connectTo(1);
    setLed(1, 0, 0);
    setLed(1, 1, 0);
    pelkSim_clearLog();
    // Set: the box, then LED byte 0, which turns both off.
    EXPECT_EQ(setLed(1, 2, 0), 0);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{kLedNumber});
    // One request only: with an unknown number the current byte is not read first, so nothing of
    // it is kept.
    EXPECT_EQ(requestsOf(0), std::vector<Report64>{reportOf({1, 1, 0, 0})});
    EXPECT_EQ(pelkSim_ledByte(0), 0);
    // Get: the exchange, then the box, result 0.
    setLed(1, 0, 0);
    // Drops the box of the set, so that the list below holds only what the get shows.
    boxes.shown.clear();
    // The same 0 as for an LED that is off; only the box tells them apart.
    EXPECT_EQ(getLed(2, 0), 0);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{kLedNumber});
}

TEST_F(Leds, GetOfABoardThatIsNotOpenShowsTheInvalidNumber)
{
    connectTo(1);
    // With one board connected only number 0 is open. Number 1 is rejected before any exchange, as
    // the empty log of board 0 confirms.
    EXPECT_EQ(getLed(0, 1), 0);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Invalid HID Number: 1"});
    EXPECT_TRUE(requestsOf(0).empty());
}

using Gpio = SimBoards;

TEST_F(Gpio, ConfigurationSetSendsTheFlagAsOne)
{
    connectTo(1);
    const std::uint8_t zero = 0;
    // The flag is true as -1 on the caller's side but travels as the byte 1, not as 0xFF.
    const std::int16_t flag = -1;
    const std::int16_t board = 0;
    EXPECT_EQ(pelkHID_setGPIOConfiguration(&zero, &zero, &flag, &board), 8);
    EXPECT_EQ(requestsOf(0), std::vector<Report64>{reportOf({1, 2, 0, 0, 0, 1})});
}

// Four different values make a swap between the two bytes, or between configuration and value,
// visible. The sets return 8 and the gets return 1 on success. One array starts too long and the
// other empty, so both directions of resizing are covered: always four elements for the
// configuration and three for the values.
TEST_F(Gpio, ConfigurationAndValuesComeBackIntoResizedArrays)
{
    connectTo(1);
    const std::int16_t board = 0;
    const std::int16_t noFlag = 0;
    const std::uint8_t a = 0x12, b = 0x34, c = 0x56, d = 0x78;
    EXPECT_EQ(pelkHID_setGPIOConfiguration(&a, &b, &noFlag, &board), 8);
    EXPECT_EQ(pelkHID_setGPIOValue(&c, &d, &board), 8);
    pelkHID_ByteArray configuration = arrayOf(Bytes(10, 0xEE));
    EXPECT_EQ(pelkHID_getGPIOConfiguration(&configuration, &board), 1);
    EXPECT_EQ(elementsOf(configuration), (Bytes{0x12, 0x34, 0x00, 0x00}));
    pelkHID_ByteArray values{};
    // For the value get the flag goes into the request, as byte 3, and not into the array.
    const std::int16_t flag = -1;
    EXPECT_EQ(pelkHID_getGPIOValue(&values, &flag, &board), 1);
    EXPECT_EQ(elementsOf(values), (Bytes{0x56, 0x78, 0x00}));
    EXPECT_EQ(requestsOf(0), (std::vector<Report64>{reportOf({1, 2, 0, 0x12, 0x34, 0}), reportOf({1, 3, 0, 0x56, 0x78}),
                                                    reportOf({1, 2, 1}), reportOf({1, 3, 1, 1})}));
    // Reply byte 4 reaches element 2; element 3 stays 0.
    pelkSim_overrideNextReply(0, reportOf({1, 0, 0xA1, 0xA2, 0xA3, 0xA4}).data());
    pelkHID_getGPIOConfiguration(&configuration, &board);
    EXPECT_EQ(elementsOf(configuration), (Bytes{0xA1, 0xA2, 0xA3, 0x00}));
}

// Even a rejected board number leaves arrays of the usual length, 4 and 3, filled with zeros, so a
// caller can index them without looking at the result first. The old 0xEE bytes must be gone.
TEST_F(Gpio, GetsOfAnInvalidBoardStillResizeTheArray)
{
    connectTo(1);
    const std::int16_t board = 1;
    pelkHID_ByteArray configuration = arrayOf({0xEE});
    EXPECT_EQ(pelkHID_getGPIOConfiguration(&configuration, &board), 0);
    EXPECT_EQ(elementsOf(configuration), (Bytes{0, 0, 0, 0}));
    const std::int16_t flag = 0;
    pelkHID_ByteArray values = arrayOf(Bytes(5, 0xEE));
    EXPECT_EQ(pelkHID_getGPIOValue(&values, &flag, &board), 0);
    EXPECT_EQ(elementsOf(values), (Bytes{0, 0, 0}));
    // One box for each of the two gets.
    EXPECT_EQ(boxes.texts(), std::vector<std::string>(2, "Invalid HID Number: 1"));
}

// A failed exchange is reported as failure (0), not as the all-zero values of a reply.
TEST_F(Gpio, GetsAfterAFailedExchangeGiveZerosAndFailure)
{
    connectTo(1);
    pelkSim_setWriteFails(0, 1);
    const std::int16_t board = 0;
    pelkHID_ByteArray configuration = arrayOf({0xEE});
    // The array alone could be a genuine reply of zeros; the result 0 instead of 1 marks it as a
    // failure.
    EXPECT_EQ(pelkHID_getGPIOConfiguration(&configuration, &board), 0);
    EXPECT_EQ(elementsOf(configuration), (Bytes{0, 0, 0, 0}));
    const std::uint8_t zero = 0;
    // The set reports the failed write as 0 where a sent one gives 8.
    EXPECT_EQ(pelkHID_setGPIOValue(&zero, &zero, &board), 0);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>(2, "Please check USB connection.\r\ncheckStatus"));
    // A reply that never comes: failure too.
    pelkSim_setWriteFails(0, 0);
    // Writing works again here, so the request goes out and only the answer is missing, which
    // takes the other failure path.
    pelkSim_setSilent(0, 1);
    pelkHID_ByteArray value = arrayOf({0xEE});
    const std::int16_t flag = 0;
    EXPECT_EQ(pelkHID_getGPIOValue(&value, &flag, &board), 0);
    EXPECT_EQ(elementsOf(value), (Bytes{0, 0, 0}));
}

}  // namespace
