// The bus time of a simulated board in 1 ms USB frames, and the host's input queue of its
// replies: shared by the in-process boards and the boards of a simulated bench.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>

#include "core/protocol.h"

namespace pelkhid::sim {

// A report the board has sent, held in the host's input queue from the USB frame in which it can
// first be read.
struct QueuedReply {
    Report report{};
    std::int64_t readyFrame = 0;
};

// The bus time of one device, in 1 ms USB frames: the board's interrupt endpoints carry one
// report each way per frame. The host's clock moves on by a frame for each report it writes, to
// the frame in which a reply can be read when it reads one, and by the time it waited when a read
// found nothing.
struct BusTime {
    std::int64_t frame = 0;       // the frame the host is in now
    std::int64_t lastOut = -1;    // the frame of the latest request sent
    std::int64_t lastIn = -1;     // the frame of the latest reply sent
    std::int64_t reportsOut = 0;  // requests written
    std::int64_t reportsIn = 0;   // replies read by the host
    std::int64_t waitedMs = 0;    // time the host's reads waited for nothing
};

// A request written now: it takes the next free OUT frame and the host goes on in the frame
// after it. Returns that OUT frame.
inline std::int64_t sendRequest(BusTime &bus)
{
    const std::int64_t outFrame = std::max(bus.frame, bus.lastOut + 1);
    bus.lastOut = outFrame;
    bus.frame = outFrame + 1;
    ++bus.reportsOut;
    return outFrame;
}

// The board's reply to the request sent in outFrame: it goes in the first free IN frame after
// the request and can be read once that frame is over.
inline void queueReply(BusTime &bus, std::deque<QueuedReply> &pending, const Report &reply, std::int64_t outFrame)
{
    const std::int64_t inFrame = std::max(outFrame + 1, bus.lastIn + 1);
    bus.lastIn = inFrame;
    pending.push_back({reply, inFrame + 1});
}

// A read of at most timeoutMs: takes the first queued reply when it is ready within the time-out
// (the host's clock moves on to its frame), else the clock moves on by the whole time-out.
// True when a reply was taken.
inline bool readReply(BusTime &bus, std::deque<QueuedReply> &pending, Report &report, int timeoutMs)
{
    if (!pending.empty() && pending.front().readyFrame <= bus.frame + timeoutMs) {
        report = pending.front().report;
        bus.frame = std::max(bus.frame, pending.front().readyFrame);
        ++bus.reportsIn;
        pending.pop_front();
        return true;
    }
    bus.frame += timeoutMs;
    bus.waitedMs += timeoutMs;
    return false;
}

}  // namespace pelkhid::sim
