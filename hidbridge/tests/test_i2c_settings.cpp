// I2C options, the SCL toggle and the SMBus settings against the simulated board.
#include "sim_fixture.h"

using namespace pelkhid_test;

namespace {

// The calls take the board number by address, so it needs a named object.
const std::int16_t kBoard = 0;
// Shown when a settings exchange fails, whether the request cannot be written or no reply arrives.
const std::string kCheckStatus = "Please check USB connection.\r\ncheckStatus";

using I2CSettings = SimBoards;

// The three option bits are split over two request bytes: bits 0-1 go into byte 3 and bit 2 into
// byte 4, with the toggle in byte 5. Here 5 travels as 0x01, 0x01 and the get joins them again as
// 1 + 4. A set that was sent returns 8.
TEST_F(I2CSettings, OptionsTravelInTwoBytesAndComeBack)
{
    connectTo(1);
    const std::uint8_t options = 0xFD;  // bits 0..2 = 5, the rest must not travel
    const std::uint8_t toggle = 0;
    EXPECT_EQ(pelkHID_setI2COptions(&options, &toggle, &kBoard), 8);
    EXPECT_EQ(pelkHID_getI2COptions(&kBoard), 5);
    EXPECT_EQ(requestsOf(0), (std::vector<Report64>{reportOf({1, 4, 0, 0x01, 0x01, 0}), reportOf({1, 4, 1})}));
}

TEST_F(I2CSettings, OptionsFromReplyBytes2And3)
{
    connectTo(1);
    pelkSim_overrideNextReply(0, reportOf({1, 0, 0x02, 0x01}).data());
    // Byte 2 gives 2 and bit 0 of byte 3 counts as 4, together 6.
    EXPECT_EQ(pelkHID_getI2COptions(&kBoard), 6);
    // Only bits 0-1 of byte 2 and bit 0 of byte 3 count.
    pelkSim_overrideNextReply(0, reportOf({1, 0, 0xFE, 0xFE}).data());
    EXPECT_EQ(pelkHID_getI2COptions(&kBoard), 2);
}

TEST_F(I2CSettings, OptionsOfABoardThatCannotBeWrittenAreZero)
{
    connectTo(1);
    pelkSim_setWriteFails(0, 1);
    // The result 0 looks the same as options that are all off; the box is what tells the failure
    // apart.
    EXPECT_EQ(pelkHID_getI2COptions(&kBoard), 0);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{kCheckStatus});
    const std::uint8_t options = 3;
    const std::uint8_t toggle = 0;
    // A set that cannot be written returns 0 instead of 8.
    EXPECT_EQ(pelkHID_setI2COptions(&options, &toggle, &kBoard), 0);
}

// The toggle is a get followed by a set of the same options with the toggle byte at 1. Starting
// from 6 (0x02, 0x01) shows that the options survive; from 0, losing them would go unnoticed.
TEST_F(I2CSettings, ToggleSclSendsTheOptionsBackWithTheToggleByte)
{
    connectTo(1);
    const std::uint8_t options = 6;
    const std::uint8_t toggle = 0;
    pelkHID_setI2COptions(&options, &toggle, &kBoard);
    pelkSim_clearLog();
    pelkHID_toggleSCL(&kBoard);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(requestsOf(0), (std::vector<Report64>{reportOf({1, 4, 1}), reportOf({1, 4, 0, 0x02, 0x01, 0x01})}));
}

TEST_F(I2CSettings, ToggleSclReportsAnSdaError)
{
    connectTo(1);
    pelkSim_setSdaError(0, 1);
    pelkHID_toggleSCL(&kBoard);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"SDA error"});
    EXPECT_EQ(boxes.shown[0].buttons, PELKHID_BUTTONS_OK);
}

TEST_F(I2CSettings, ToggleSclWithoutAnAnswerShowsCheckStatusOnly)
{
    connectTo(1);
    // The SDA error is switched on as well, so its missing box shows that the error is taken from
    // the reply and not reported without one.
    pelkSim_setSdaError(0, 1);
    pelkSim_setSilent(0, 1);
    // A failed options get does not stop the toggle: the second exchange is still tried and brings
    // its own box.
    pelkHID_toggleSCL(&kBoard);
    // One box for the options get, one for the toggle's answer; the zero reply has no SDA error.
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{kCheckStatus, kCheckStatus}));
}

// Both getters send the same request and pick different values from the reply. The frequency is
// the reported byte times 1000. A timer count of 200 lies above 127, so it would come back
// negative if the byte were taken as signed.
TEST_F(I2CSettings, SmbusFrequencyAndTimerCount)
{
    connectTo(1);
    const std::uint8_t timerCount = 200;
    EXPECT_EQ(pelkHID_setSMBusTimerCount(&timerCount, &kBoard), 0);
    EXPECT_EQ(pelkHID_getSMBusFrequency(&kBoard), 10000);  // the simulated board reports 10
    EXPECT_EQ(pelkHID_getSMBusTimerCount(&kBoard), 200);
    EXPECT_EQ(requestsOf(0),
              (std::vector<Report64>{reportOf({1, 5, 0, 200}), reportOf({1, 5, 1}), reportOf({1, 5, 1})}));
}

TEST_F(I2CSettings, SmbusSetReturnsZeroEvenWhenNotSent)
{
    connectTo(1);
    pelkSim_setWriteFails(0, 1);
    const std::uint8_t timerCount = 1;
    // Success returns 0 too, so a caller cannot learn of the failure from the result, only from
    // the box.
    EXPECT_EQ(pelkHID_setSMBusTimerCount(&timerCount, &kBoard), 0);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{kCheckStatus});
}

// Frequency bytes whose thousands do not fit 16 bits signed give 0, not a wrapped number.
struct FrequencyCase {
    std::uint8_t byte;
    std::int16_t result;
};

class SmbusFrequency : public SimBoards, public ::testing::WithParamInterface<FrequencyCase> {};

TEST_P(SmbusFrequency, FromReplyByte2)
{
    connectTo(1);
    // Set after connecting, so that the getter's own exchange takes this reply.
    pelkSim_overrideNextReply(0, reportOf({1, 0, GetParam().byte, 7}).data());
    EXPECT_EQ(pelkHID_getSMBusFrequency(&kBoard), GetParam().result);
}

// 32 is the last byte that fits: 32000 is below 32767, while 33000 is above it. A result of 0 can
// therefore mean a reported 0 or a value out of range.
INSTANTIATE_TEST_SUITE_P(Bytes, SmbusFrequency,
                         ::testing::Values(FrequencyCase{0, 0}, FrequencyCase{10, 10000}, FrequencyCase{32, 32000},
                                           FrequencyCase{33, 0}, FrequencyCase{255, 0}));

}  // namespace
