// The bridge boards as a host program lists them: connect, then each board's number, device path,
// USB serial number and firmware version.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

// Connects (pelkHID_connect; its boxes go to the thread's MessageCapture, which answers them) and
// returns the boards found, in the library's numbering. `withFirmware` asks each board for its
// version (one command each).
std::vector<BoardInfo> connectBoards(bool withFirmware);

// The device path of open board `number`; empty when it names no open board.
std::string devicePath(std::int16_t number);

// The USB serial number of open board `number`; empty when it names no open board or the board
// has none.
std::string serialNumber(std::int16_t number);

// The firmware version of open board `number`; empty when it did not answer.
std::optional<FirmwareVersion> firmwareVersion(std::int16_t number);

}  // namespace bridgehost
