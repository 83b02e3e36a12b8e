// One owner per board: an advisory lock (flock) on a file that stands for the device, taken when
// the device is opened and held until it is closed. The kernel drops the lock when the holding
// process ends, however it ends, so a program that was killed never leaves its board held.
//
// The threads of one process share the lock of a device: the process is the owner, and the
// device is released when the last of its holders in the process lets go. Taking it is a seam of
// the platform (lockDevice, platform/seams.h).
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace pelkhid {

// The process that holds a device. A pid of 0: the holder could not be told.
struct DeviceHolder {
    std::string program;
    int pid = 0;
};

// A taken lock; destroying it lets go. An empty one holds nothing.
class DeviceLock {
public:
    DeviceLock() = default;
    explicit DeviceLock(std::shared_ptr<const void> held) : held_(std::move(held)) {}
    bool holds() const { return held_ != nullptr; }

private:
    std::shared_ptr<const void> held_;
};

struct LockAttempt {
    DeviceLock lock;                     // the lock, when it was taken
    std::optional<DeviceHolder> heldBy;  // set when another process holds the device
    std::string error;                   // set when the file could not be opened
    bool taken() const { return !heldBy && error.empty(); }
};

}  // namespace pelkhid
