// The simulated HID devices shared by every thread: bridge boards with their firmware, foreign
// devices, plugging, faults, and the record of what each device received.
#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "backend/hid_backend.h"
#include "pelkhid.h"
#include "sim/bus_time.h"
#include "sim/bridge_board.h"
#include "sim/in_process/log.h"

namespace pelkhid::sim {

inline constexpr int kMaxDevices = 64;
inline constexpr int kMaxBridgeBoards = PELKHID_SIM_BOARDS_MAX;
// Requests per device and handle events that the record keeps (the latest ones).
inline constexpr std::size_t kLogCapacity = 4096;

struct Device {
    int id = 0;
    std::string path;
    std::string serial;  // the USB serial number: kept across unplug and replug
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    bool present = true;
    int generation = 0;  // bumped by every unplug, so old handles stop working
    int openError = 0;
    int openFailuresLeft = 0;  // opens that fail once each with openFailureErrno
    int openFailureErrno = 0;
    bool silent = false;
    bool writeFails = false;
    bool unplugAfterNextRequest = false;
    std::deque<QueuedReply> pending;
    BusTime bus;
    std::optional<Report> nextReplyOverride;
    std::optional<Board> board;  // set for bridge boards
    BoundedLog<Report, kLogCapacity> requests;
    int opens = 0;
    int closes = 0;
    int openNow = 0;
};

struct HandleEvent {
    int kind;  // 1 open, 2 close
    int id;
};

struct World {
    std::mutex mutex;
    std::deque<Device> devices;  // indexed by id; never relocated
    std::vector<int> enumerationOrder;
    BoundedLog<HandleEvent, kLogCapacity> handleEvents;
    int pathCounter = 0;
    int epoch = 0;  // bumped by every reset, so handles to the devices before it stop working
    int unansweredWaits = 0;
    int lastUnansweredWaitMs = 0;
    bool realWaits = false;
};

World &world();
// Lays out `boards` fresh bridge boards; call with the mutex held.
void resetLocked(World &w, int boards);
Device *findLocked(World &w, int id);
std::string newPathLocked(World &w, int id);
std::string serialOf(int id);

}  // namespace pelkhid::sim
