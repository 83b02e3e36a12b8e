// The calibrator's I2C port over the bridge library, for hosts that link libpelkhid: each transfer
// is one pelkHID_doI2CWrite or pelkHID_doI2CRead on one board, with the register number carried as
// the first data byte (no register phase). A failed transfer's detail says in the host's words what
// failed (the device did not acknowledge, the USB transfer failed, the board is gone); the text of
// the library's boxes during it, as the thread's MessageCapture recorded them, stays available.
#pragma once

#include "bridge_host/message_capture.h"
#include "vcx5120a/i2c_port.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace bridgehost {

class PelkhidI2cPort final : public vcx5120a::I2cPort {
public:
    // `capture` must be the capture alive on the calling thread; it outlives the port.
    PelkhidI2cPort(std::int16_t board, MessageCapture &capture);

    vcx5120a::I2cStatus write(std::uint8_t address, std::span<const std::uint8_t> bytes) override;
    vcx5120a::I2cStatus read(std::uint8_t address, std::span<std::uint8_t> into) override;

    // The library's box texts of the last failed transfer, joined by "; " (empty when it showed none).
    const std::string &libraryText() const { return libraryText_; }

private:
    vcx5120a::I2cStatus outcome(std::int16_t result, std::uint8_t address);

    std::int16_t board_;
    MessageCapture &capture_;
    std::string libraryText_;
};

// What failed, in the host's words, from the library's box texts during a failed transfer to
// `address`: "the calibrator did not acknowledge at 0x28", "the USB transfer failed", ...
std::string transferFailureWords(std::string_view libraryText, std::uint8_t address);

}  // namespace bridgehost
