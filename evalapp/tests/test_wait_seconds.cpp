#include "platform/wait_seconds.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace {

using pauses::WaitPlatform;
using pauses::waitSeconds;

constexpr int64_t msPerDay = 86'400'000;

// A time of day that moves only when the pause sleeps (and, if asked, a little at every
// reading), read like the system clock: whole milliseconds since midnight / 1000 as a float.
struct FakeDay {
    int64_t nowMs = 0;
    int64_t msPerReading = 0;
    int sleeps = 0;
    int eventRounds = 0;
    int readings = 0;
    bool allSleepsWere4Ms = true;

    explicit FakeDay(int64_t startMs, int64_t readingCostMs = 0) : nowMs(startMs), msPerReading(readingCostMs) {}

    int64_t elapsedMs(int64_t startMs) const { return nowMs - startMs; }

    WaitPlatform platform()
    {
        return WaitPlatform{
            [this] {
                ++readings;
                const float value = static_cast<float>(nowMs % msPerDay) / 1000.0f;
                nowMs += msPerReading;
                return value;
            },
            [this](unsigned long ms) {
                allSleepsWere4Ms = allSleepsWere4Ms && ms == 4;
                nowMs += static_cast<int64_t>(ms);
                // A pause that missed midnight would wait a whole day: stop it here.
                if (++sleeps > 10'000) {
                    throw std::runtime_error("pause did not end");
                }
            },
            [this] { ++eventRounds; },
        };
    }
};

TEST(WaitSeconds, NothingToWaitReturnsWithoutHandlingEvents)
{
    for (float seconds : {0.0f, -1.0f, std::nanf(""), INFINITY}) {
        FakeDay day(36'000'000);
        waitSeconds(seconds, day.platform());
        EXPECT_EQ(day.eventRounds, 0) << seconds;
        EXPECT_EQ(day.sleeps, 0) << seconds;
    }
}

TEST(WaitSeconds, HalfSecondIsRoundsOfFourMilliseconds)
{
    constexpr int64_t start = 1'000'000;  // 16 min 40 s after midnight
    FakeDay day(start);
    waitSeconds(0.5f, day.platform());
    EXPECT_EQ(day.sleeps, 125);
    EXPECT_EQ(day.eventRounds, 125);
    EXPECT_TRUE(day.allSleepsWere4Ms);
    EXPECT_EQ(day.elapsedMs(start), 500);
}

TEST(WaitSeconds, StartedBeforeMidnightStillLastsItsTime)
{
    constexpr int64_t start = msPerDay - 200;  // a fifth of a second before midnight
    FakeDay day(start);
    ASSERT_NO_THROW(waitSeconds(0.5f, day.platform()));
    // The float clock has a resolution of about 8 ms just before midnight; the start and the
    // target are each rounded to it.
    EXPECT_GE(day.elapsedMs(start), 484);
    EXPECT_LE(day.elapsedMs(start), 512);
    EXPECT_EQ(day.eventRounds, day.sleeps);
}

TEST(WaitSeconds, MidnightIsSeenWhateverMomentItPasses)
{
    // The clock also moves while it is read, so midnight falls at every possible place in a round.
    for (int64_t start = msPerDay - 520; start < msPerDay; ++start) {
        FakeDay day(start, 1);
        ASSERT_NO_THROW(waitSeconds(0.5f, day.platform())) << "start " << start;
        EXPECT_GE(day.elapsedMs(start), 484) << "start " << start;
        EXPECT_LE(day.elapsedMs(start), 520) << "start " << start;
    }
}

TEST(WaitSeconds, SystemPlatformHandlesPendingEvents)
{
    int argc = 1;
    char name[] = "evalapp_logic_tests";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    bool ran = false;
    QMetaObject::invokeMethod(
        &app, [&ran] { ran = true; }, Qt::QueuedConnection);
    waitSeconds(0.0f);
    EXPECT_FALSE(ran) << "a pause of 0 must not handle events";

    QElapsedTimer timer;
    timer.start();
    waitSeconds(0.02f);
    EXPECT_TRUE(ran);
    // The clock is read in seconds: a pause of 20 ms does not end before about that time
    // (one float step of the time of day, up to 8 ms, may be lost).
    EXPECT_GE(timer.elapsed(), 10);
}

}  // namespace
