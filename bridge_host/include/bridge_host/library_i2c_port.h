// The calibrator's I2C port over the bridge library: each transfer is one doI2CWrite or doI2CRead
// on one board, with the register number carried as the first data byte (no register phase).
//
// With a capture (hosts without a user: vcxctl, the Python binding) a failed transfer's detail
// says in the host's words what failed (the device did not acknowledge, the USB transfer failed,
// the board is gone), and the text of the library's boxes during it stays available. Without one
// (the program, whose boxes the user saw) a failed transfer carries no words of its own.
#pragma once

#include "bridge_host/library_api.h"
#include "bridge_host/message_capture.h"
#include "vcx5120a/i2c_port.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace bridgehost {

class LibraryI2cPort final : public vcx5120a::I2cPort {
public:
    // Talks to the board whose number `board` holds at the time of each transfer. `capture`, when
    // given, is the capture alive on the calling thread and outlives the port. Quiet: a device that
    // does not acknowledge fails the transfer without the library's box.
    LibraryI2cPort(const LibraryApi &api, const std::int16_t &board, MessageCapture *capture, bool quiet = false);

    vcx5120a::I2cStatus write(std::uint8_t address, std::span<const std::uint8_t> bytes) override;
    vcx5120a::I2cStatus read(std::uint8_t address, std::span<std::uint8_t> into) override;

    // The library's box texts of the last failed transfer, joined by "; " (empty when it showed
    // none, or without a capture).
    const std::string &libraryText() const { return libraryText_; }

private:
    vcx5120a::I2cStatus outcome(std::int16_t result, std::uint8_t address);

    const LibraryApi &api_;
    const std::int16_t &board_;
    MessageCapture *capture_;
    bool quiet_;
    std::string libraryText_;
};

// What failed, in the host's words, from the library's box texts during a failed transfer to
// `address`: "the calibrator did not acknowledge at 0x28", "the USB transfer failed", ...
std::string transferFailureWords(std::string_view libraryText, std::uint8_t address);

}  // namespace bridgehost
