#include "platform/wait_seconds.h"

#include <QCoreApplication>
#include <QThread>
#include <QTime>

#include <cmath>

namespace pauses {

namespace {

constexpr unsigned long roundSleepMs = 4;
constexpr float secondsPerDay = 86400.0f;

}  // namespace

WaitPlatform systemWaitPlatform()
{
    return WaitPlatform{
        [] { return static_cast<float>(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f; },
        [](unsigned long milliseconds) { QThread::msleep(milliseconds); },
        [] { QCoreApplication::processEvents(); },
    };
}

void waitSeconds(float seconds, const WaitPlatform &platform)
{
    if (!std::isfinite(seconds)) {
        return;
    }
    const float start = platform.secondsSinceMidnight();
    float target = start + seconds;
    if (!(start < target)) {
        return;
    }
    // One clock sample per round serves both the midnight check and the end check, so a
    // midnight that passes at any moment is seen once and moves the target back.
    float previous = start;
    float sample = start;
    do {
        platform.sleep(roundSleepMs);
        platform.handlePendingEvents();
        sample = platform.secondsSinceMidnight();
        if (sample < previous) {
            target -= secondsPerDay;
        }
        previous = sample;
    } while (sample < target);
}

void waitSeconds(float seconds)
{
    waitSeconds(seconds, systemWaitPlatform());
}

}  // namespace pauses
