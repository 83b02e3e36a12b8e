// The program's clock: milliseconds since the program started, for the times the program shows
// (the bus log's). main starts it first thing; anything that reads it before starts it then.
#pragma once

#include <QtGlobal>

namespace programClock {

void start();
qint64 milliseconds();

}  // namespace programClock
