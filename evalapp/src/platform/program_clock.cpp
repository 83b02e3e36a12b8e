/*
 * Keeps one timer that the first call of either function starts; later calls to start() do not
 * reset it.
 */
#include "platform/program_clock.h"

#include <QElapsedTimer>

namespace programClock {
namespace {

QElapsedTimer &timer()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock;
}

}  // namespace

void start()
{
    timer();
}

qint64 milliseconds()
{
    return timer().elapsed();
}

}  // namespace programClock
