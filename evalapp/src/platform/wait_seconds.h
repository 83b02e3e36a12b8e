// pauses::waitSeconds: a pause that keeps the window responsive.
#pragma once

#include <functional>

namespace pauses {

// What the pause needs from the platform. Tests put a fake clock here to cross midnight and to
// count the rounds of event handling.
struct WaitPlatform {
    std::function<float()> secondsSinceMidnight;            // time of day, seconds since midnight
    std::function<void(unsigned long milliseconds)> sleep;  // plain sleep of the thread
    std::function<void()> handlePendingEvents;              // runs every pending window event to its end
};

// The platform of the running program: QTime's time of day (milliseconds / 1000 as a float),
// QThread::msleep and QCoreApplication::processEvents.
WaitPlatform systemWaitPlatform();

// Waits for the given number of seconds in rounds of a 4 ms sleep followed by the handling of
// every pending event, so that handlers of further typing, clicks or slider moves run nested
// inside the caller. The end is measured on the time-of-day clock; when the clock goes back
// (midnight has passed) the end is moved back by one day, so a pause begun just before midnight
// still lasts its time. A pause of 0 or less, or one that is not a finite number, returns at
// once without handling any event.
void waitSeconds(float seconds, const WaitPlatform &platform);
void waitSeconds(float seconds);

}  // namespace pauses
