// Threads of one process that share a board: each has a handle of its own, and the board's
// replies must reach the thread whose request they answer.
#include <atomic>
#include <thread>

#include "byte_array.h"
#include "sim_fixture.h"

namespace pelkhid_test {
namespace {

constexpr int kRounds = 300;

class SharedBoardThreads : public SimBoards {};

TEST_F(SharedBoardThreads, EachThreadGetsTheReplyToItsOwnRequest)
{
    ASSERT_EQ(pelkSim_reset(1), 0);
    std::atomic<int> failures{0};
    std::atomic<int> ready{0};
    auto connectAndWait = [&] {
        if (pelkHID_connect() != 1)
            ++failures;
        ++ready;
        while (ready.load() < 2)
            std::this_thread::yield();
    };
    // One thread reads the calibrator's data register; the other asks for the firmware version.
    std::thread reader([&] {
        connectAndWait();
        const std::int16_t board = 0, silent = 1;
        const std::uint8_t address = 0x28, noRegister = 0, one = 1;
        for (int i = 0; i < kRounds; ++i) {
            pelkHID_ByteArray data{}, registers{};
            if (pelkHID_doI2CRead(&address, &noRegister, &one, &data, &registers, &board, &silent) != 0)
                ++failures;
        }
        pelkHID_closeHandles();
    });
    std::thread versions([&] {
        connectAndWait();
        const std::int16_t board = 0;
        for (int i = 0; i < kRounds; ++i) {
            pelkHID_FirmwareVersion v{};
            if (pelkHID_getFirmwareVersion(&board, &v) != 0 || v.minor != 3)
                ++failures;
        }
        pelkHID_closeHandles();
    });
    reader.join();
    versions.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;
}

}  // namespace
}  // namespace pelkhid_test
