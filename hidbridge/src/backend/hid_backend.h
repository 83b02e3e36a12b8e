// The library's access to HID devices: enumeration with IDs, opening by path, and whole
// 64-byte reports written and read (with a time-out). Two backends implement it: the operating
// system's devices through hidapi (here), and the simulated boards (sim/simulation.h).
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/device_lock.h"
#include "core/protocol.h"

namespace pelkhid {

struct DeviceInfo {
    std::string path;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::string serial;  // the USB serial number; empty when the device has none
};

// One open device; closing it is destroying it. One object serves as writer and reader.
class HidDevice {
public:
    virtual ~HidDevice() = default;
    // Writes the whole report, report ID first. True when it went out.
    virtual bool write(const Report &report) = 0;
    // Waits at most timeoutMs for one input report, report ID first. True when a report arrived;
    // otherwise nothing stays pending and report is left as it was.
    virtual bool read(Report &report, int timeoutMs) = 0;
};

struct OpenResult {
    std::unique_ptr<HidDevice> device;   // null when the open failed
    std::string error;                   // the reason, when it failed
    std::optional<DeviceHolder> heldBy;  // set when another process holds the device
};

class HidBackend {
public:
    virtual ~HidBackend() = default;
    // Every present HID device, in a stable enumeration order.
    virtual std::vector<DeviceInfo> enumerate() = 0;
    // Opens the device and takes its lock (backend/device_lock.h): a device that another process
    // holds is not opened, and the result names the holder. The lock goes with the device.
    virtual OpenResult open(const std::string &path) = 0;
    // How long to wait before trying again to open a device that could not be opened: a device
    // can be busy for a moment (another program probing it, the kernel still setting it up).
    virtual std::chrono::milliseconds openRetryPause() const { return std::chrono::milliseconds(25); }
};

}  // namespace pelkhid
