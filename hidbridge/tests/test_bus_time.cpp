// Bus time of the exports on a simulated board, in USB frames: what each exchange costs, and that
// the I2C transfers keep their guard against stale replies without waiting for one.
#include <functional>

#include "sim_fixture.h"

using namespace pelkhid_test;

namespace {

pelkSim_BusTime busTime(int id)
{
    pelkSim_BusTime t{};
    EXPECT_EQ(pelkSim_busTime(id, &t), 0);
    return t;
}

struct BusCase {
    const char *name;
    std::function<void()> call;
    std::int64_t frames;
    std::int64_t requests;
    std::int64_t replies;
    std::int64_t waitedMs;
};

const std::int16_t kBoard = 0;
const std::int16_t kSilent = -1;

void i2cWrite()
{
    const std::uint8_t address = 0x28, reg = 0, count = 2;
    pelkHID_ByteArray data{2, {0x02, 0x80}};
    pelkHID_ByteArray registers{1, {}};
    EXPECT_EQ(pelkHID_doI2CWrite(&address, &reg, &count, &data, &registers, &kBoard, &kSilent), 0);
}

void i2cRead()
{
    const std::uint8_t address = 0x28, reg = 0, count = 1;
    pelkHID_ByteArray data{1, {}};
    pelkHID_ByteArray registers{1, {}};
    EXPECT_EQ(pelkHID_doI2CRead(&address, &reg, &count, &data, &registers, &kBoard, &kSilent), 0);
}

class BusTimeOf : public SimBoards, public ::testing::WithParamInterface<BusCase> {};

TEST_P(BusTimeOf, FramesReportsAndWaits)
{
    connectTo(1);
    const pelkSim_BusTime before = busTime(0);
    GetParam().call();
    const pelkSim_BusTime after = busTime(0);
    EXPECT_EQ(after.frames - before.frames, GetParam().frames);
    EXPECT_EQ(after.requests - before.requests, GetParam().requests);
    EXPECT_EQ(after.replies - before.replies, GetParam().replies);
    EXPECT_EQ(after.waitedMs - before.waitedMs, GetParam().waitedMs);
    EXPECT_TRUE(boxes.shown.empty());
}

// A reply can be read in the frame after the one that carried it, which is the frame after its
// request: an exchange takes two frames. The get and set commands also try the drain once (1 ms).
INSTANTIATE_TEST_SUITE_P(Exports, BusTimeOf,
                         ::testing::Values(BusCase{"i2c_write", i2cWrite, 2, 1, 1, 0},
                                           BusCase{"i2c_read", i2cRead, 2, 1, 1, 0},
                                           BusCase{"two_i2c_writes",
                                                   [] {
                                                       i2cWrite();
                                                       i2cWrite();
                                                   },
                                                   4, 2, 2, 0},
                                           BusCase{"get_led",
                                                   [] {
                                                       const std::int16_t led = 0;
                                                       pelkHID_getLEDState(&led, &kBoard);
                                                   },
                                                   3, 1, 1, 1},
                                           BusCase{"set_gpio_value",
                                                   [] {
                                                       const std::uint8_t first = 1, second = 2;
                                                       EXPECT_EQ(pelkHID_setGPIOValue(&first, &second, &kBoard), 8);
                                                   },
                                                   2, 1, 0, 1}),
                         [](const ::testing::TestParamInfo<BusCase> &info) { return std::string(info.param.name); });

using BusTime = SimBoards;

TEST_F(BusTime, I2CTransferDropsAQueuedStaleReplyWithoutWaiting)
{
    connectTo(1);
    pelkSim_setCalibratorEeprom(0, 0x33);
    pelkSim_powerCycleCalibrator(0);
    const Report64 stale = reportOf({1, 0, 0xEE});
    pelkSim_queueReply(0, stale.data());
    const int waitsBefore = pelkSim_unansweredWaits();
    const pelkSim_BusTime before = busTime(0);

    const std::uint8_t address = 0x28, reg = 0, count = 1;
    pelkHID_ByteArray data{1, {}};
    pelkHID_ByteArray registers{1, {}};
    EXPECT_EQ(pelkHID_doI2CRead(&address, &reg, &count, &data, &registers, &kBoard, &kSilent), 0);
    EXPECT_EQ(data.data[0], 0x33);  // the calibrator's byte, not the stale reply's

    const pelkSim_BusTime after = busTime(0);
    EXPECT_EQ(pelkSim_unansweredWaits(), waitsBefore);
    EXPECT_EQ(after.waitedMs, before.waitedMs);
    EXPECT_EQ(after.replies - before.replies, 2);  // the stale one dropped, then its own
    EXPECT_EQ(after.frames - before.frames, 2);
}

TEST_F(BusTime, UnknownDeviceOrNoOutput)
{
    connectTo(1);
    pelkSim_BusTime t{};
    EXPECT_EQ(pelkSim_busTime(5, &t), -1);
    EXPECT_EQ(pelkSim_busTime(0, nullptr), -1);
}

}  // namespace
