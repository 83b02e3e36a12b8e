// The library's access to HID devices: enumeration with IDs, opening by path, and whole
// 64-byte reports written and read (with a time-out). Two backends implement it: the operating
// system's devices through hidapi, and the simulated boards.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol.h"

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
    virtual bool write(const Report& report) = 0;
    // Waits at most timeoutMs for one input report, report ID first. True when a report arrived;
    // otherwise nothing stays pending and report is left as it was.
    virtual bool read(Report& report, int timeoutMs) = 0;
};

struct OpenResult {
    std::unique_ptr<HidDevice> device;  // null when the open failed
    std::string error;                  // the reason, when it failed
};

class HidBackend {
public:
    virtual ~HidBackend() = default;
    // Every present HID device, in a stable enumeration order.
    virtual std::vector<DeviceInfo> enumerate() = 0;
    virtual OpenResult open(const std::string& path) = 0;
};

// The backend in use: the simulated boards when PELKHID_SIM holds a board count or the
// simulation was reset from the host, otherwise the operating system's HID devices.
HidBackend& hidBackend();

// The number of simulated boards a PELKHID_SIM value asks for: exactly one decimal digit 1..8
// (no sign, spaces, leading zeros or trailing characters); nothing for any other value.
std::optional<int> parseSimBoardCount(std::string_view value);
// The board count from PELKHID_SIM, or nothing when it is unset or empty. A value that is
// refused is named once on standard error, and the operating system's devices are used.
std::optional<int> simBoardsFromEnvironment();

HidBackend& hidapiBackend();
HidBackend& simBackend();
// True once the simulation is active (from the environment or pelkSim_reset).
bool simulationActive();
void activateSimulation();

}  // namespace pelkhid
