/*
 * Sends the program's sleeps through one stored function, and announces programPause waits to an
 * optional observer first.
 */
#include "platform/thread_sleep.h"

#include <QThread>

#include <utility>

namespace pauses {

namespace {

SleepFunction &installedSleep()
{
    static SleepFunction sleep = realSleep;
    return sleep;
}

}  // namespace

void realSleep(unsigned long milliseconds)
{
    QThread::msleep(milliseconds);
}

void sleepMilliseconds(unsigned long milliseconds)
{
    installedSleep()(milliseconds);
}

SleepFunction installSleep(SleepFunction sleep)
{
    SleepFunction previous = std::move(installedSleep());
    // The stored function is never left empty, since sleepMilliseconds calls it unchecked.
    installedSleep() = sleep ? std::move(sleep) : SleepFunction(realSleep);
    return previous;
}

namespace {

std::function<void(std::chrono::milliseconds)> &pauseObserver()
{
    static std::function<void(std::chrono::milliseconds)> observer;
    return observer;
}

}  // namespace

void observeProgramPauses(std::function<void(std::chrono::milliseconds)> observer)
{
    pauseObserver() = std::move(observer);
}

void programPause(std::chrono::milliseconds time)
{
    if (pauseObserver())
        pauseObserver()(time);
    // The time must not be negative: the cast to unsigned would turn it into an enormous sleep.
    sleepMilliseconds(static_cast<unsigned long>(time.count()));
}

}  // namespace pauses
