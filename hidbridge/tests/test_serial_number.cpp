// The USB serial number of an open board: the name that stays with a board when another one is
// missing and the board numbers shift, copied into the host's buffer as the device path is.
#include <string>

#include "sim_fixture.h"

using namespace pelkhid_test;

namespace {

std::string serialOf(std::int16_t number)
{
    char serial[32] = "unchanged";
    const std::int32_t size = sizeof serial;
    const std::int32_t length = pelkHID_getSerialNumber(&number, serial, &size);
    if (length < 0)
        return "refused";
    EXPECT_EQ(static_cast<std::size_t>(length), std::string(serial).size());
    return serial;
}

TEST_F(SimBoards, SerialNumbersFollowTheBoardsNotTheirNumbers)
{
    ASSERT_EQ(pelkSim_reset(3), 0);
    ASSERT_EQ(pelkSim_unplug(1), 0);
    ASSERT_EQ(pelkHID_connect(), 2);
    pelkSim_clearLog();
    boxes.shown.clear();
    // Board 1 is the third device: its serial number says so, though its number does not.
    EXPECT_EQ(serialOf(0), "SIM1000");
    EXPECT_EQ(serialOf(1), "SIM1002");
    EXPECT_EQ(serialOf(2), "refused");

    // Plugged in again, the second device is found last: it is board 2 now, the third board 1.
    ASSERT_EQ(pelkSim_replug(1), 0);
    ASSERT_EQ(pelkHID_connect(), 3);
    EXPECT_EQ(serialOf(0), "SIM1000");
    EXPECT_EQ(serialOf(1), "SIM1002");
    EXPECT_EQ(serialOf(2), "SIM1001");
    EXPECT_TRUE(boxes.shown.empty());
    for (int id = 0; id < 3; ++id)
        EXPECT_TRUE(requestsOf(id).empty()) << "device " << id;
}

TEST_F(SimBoards, SerialNumberIsCutToTheBufferAndStillTerminated)
{
    connectTo(2);
    const std::int16_t second = 1;
    struct Case {
        std::int32_t size;
        const char *copied;
    };
    // "SIM1001" has 7 bytes: every size returns 7 and copies at most size - 1 of them.
    for (const Case c : {Case{1, ""}, Case{4, "SIM"}, Case{7, "SIM100"}, Case{8, "SIM1001"}, Case{9, "SIM1001"}}) {
        std::string buffer(16, 'x');
        EXPECT_EQ(pelkHID_getSerialNumber(&second, buffer.data(), &c.size), 7) << "size " << c.size;
        EXPECT_STREQ(buffer.c_str(), c.copied) << "size " << c.size;
        // Nothing is written past the terminator the size allows.
        const std::size_t end = std::string(c.copied).size() + 1;
        EXPECT_EQ(buffer.substr(end), std::string(16 - end, 'x')) << "size " << c.size;
    }
}

TEST_F(SimBoards, SerialNumberRefusesWhatNamesNoBoardOrNoBuffer)
{
    connectTo(2);
    const std::int16_t first = 0, afterLast = 2, negative = -1;
    const std::int32_t size = 16, zero = 0, below = -4;
    char buffer[16] = "unchanged";
    struct Case {
        const char *what;
        const std::int16_t *number;
        char *serial;
        const std::int32_t *size;
    };
    for (const Case c : {Case{"number after the last board", &afterLast, buffer, &size},
                         Case{"negative number", &negative, buffer, &size}, Case{"size 0", &first, buffer, &zero},
                         Case{"negative size", &first, buffer, &below}, Case{"NULL number", nullptr, buffer, &size},
                         Case{"NULL buffer", &first, nullptr, &size}, Case{"NULL size", &first, buffer, nullptr}}) {
        EXPECT_EQ(pelkHID_getSerialNumber(c.number, c.serial, c.size), -1) << c.what;
        EXPECT_STREQ(buffer, "unchanged") << c.what;
    }
    EXPECT_TRUE(boxes.shown.empty());

    // Before any connect, and after the boards are closed, no number names a board.
    pelkHID_closeHandles();
    EXPECT_EQ(pelkHID_getSerialNumber(&first, buffer, &size), -1);
    EXPECT_STREQ(buffer, "unchanged");
}

}  // namespace
