// The plain sleeps of the window's handlers: 50 ms after a key step or a slider change, 100 ms
// after the EEPROM store. The thread sleeps; no window event is handled meanwhile.
//
// The sleep goes through one replaceable function so that a benchmark or a test can tell the
// work of a handler apart from its fixed pause. The program always uses the real sleep.
#pragma once

#include <chrono>
#include <functional>

namespace pauses {

using SleepFunction = std::function<void(unsigned long milliseconds)>;

// Sleeps the thread for the given time, through the installed function.
void sleepMilliseconds(unsigned long milliseconds);

// Replaces the sleep (an empty function puts the real sleep back) and returns the previous one.
SleepFunction installSleep(SleepFunction sleep);

// The real sleep of the thread (QThread::msleep).
void realSleep(unsigned long milliseconds);

// The calibrator's EEPROM programming pause as the program's other pauses: through the
// replaceable sleep, so benchmarks and tests see the work apart from the wait.
void programPause(std::chrono::milliseconds time);

// Told of each such pause before it is waited (the bench view's bus log shows the EEPROM's
// programming waits); an empty function removes the observer.
void observeProgramPauses(std::function<void(std::chrono::milliseconds)> observer);

}  // namespace pauses
