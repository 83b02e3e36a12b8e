// The operating system's HID backend used from several threads at once. No bridge board is
// needed: enumeration, a failed open and a connect that finds nothing all go through hidapi.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "backend/hid_backend.h"
#include "platform/seams.h"
#include "sim/simulation.h"
#include "pelkhid.h"

namespace {

constexpr int kThreads = 4;
constexpr int kRounds = 150;

std::atomic<int> boxesShown{0};

std::int32_t PELKHID_CALL cancelEveryBox(void *, const char *, std::int32_t buttons)
{
    boxesShown.fetch_add(1);
    return buttons == PELKHID_BUTTONS_RETRY_CANCEL ? PELKHID_ANSWER_CANCEL : PELKHID_ANSWER_OK;
}

template <typename Fn>
void onThreads(Fn fn)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(fn);
    for (std::thread &t : threads)
        t.join();
}

TEST(HidapiThreads, EnumerateAndFailedOpensFromEveryThreadAtOnce)
{
    std::atomic<int> openedBogus{0};
    onThreads([&] {
        for (int i = 0; i < kRounds; ++i) {
            const std::vector<pelkhid::DeviceInfo> found = pelkhid::systemBackend().enumerate();
            for (const pelkhid::DeviceInfo &d : found)
                ASSERT_FALSE(d.path.empty());
            pelkhid::OpenResult r = pelkhid::systemBackend().open("/nonexistent/hidraw-bridge");
            if (r.device) {
                openedBogus.fetch_add(1);
            } else {
                EXPECT_FALSE(r.error.empty());
            }
        }
    });
    EXPECT_EQ(openedBogus.load(), 0);
}

TEST(HidapiThreads, ThreadsConnectAndCloseInALoopAtOnce)
{
    // The real devices: PELKHID_SIM is empty and nothing switched this process to the simulation.
    ASSERT_FALSE(pelkhid::simulationActive());
    pelkHID_setMessageHandler(&cancelEveryBox, nullptr);
    boxesShown = 0;
    std::atomic<int> boards{0};
    onThreads([&] {
        for (int i = 0; i < kRounds; ++i) {
            boards.fetch_add(pelkHID_connect());
            pelkHID_closeHandles();
        }
    });
    pelkHID_setMessageHandler(nullptr, nullptr);
    // Without a bridge board every connect tells the user so; with one, none does.
    if (boards.load() == 0) {
        EXPECT_EQ(boxesShown.load(), kThreads * kRounds);
    }
}

}  // namespace
