// A bridge board as a host lists it: its number, device path, USB serial number and firmware
// version.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace bridgehost {

struct FirmwareVersion {
    int major = 0, minor = 0, year = 0, month = 0, day = 0;

    // "1.3 (2026-03-15)", or "1.3" when the board knows no valid date.
    std::string text() const;
};

struct BoardInfo {
    std::int16_t number = 0;
    std::string path;
    // The USB serial number: unlike the number, it names the same board whatever other boards
    // are missing or held by another program. Empty when the board has none.
    std::string serial;
    std::optional<FirmwareVersion> firmware;  // empty when the board did not answer
};

}  // namespace bridgehost
