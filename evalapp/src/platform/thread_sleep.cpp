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
    installedSleep() = sleep ? std::move(sleep) : SleepFunction(realSleep);
    return previous;
}

void programPause(std::chrono::milliseconds time)
{
    sleepMilliseconds(static_cast<unsigned long>(time.count()));
}

}  // namespace pauses
