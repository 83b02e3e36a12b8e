/*
 * Carries the calibrator's I2C transfers to one bridge board by calling the linked library
 * directly. The board number is copied at construction, so the port stays with that number for its
 * lifetime. Each transfer empties the capture, makes one call and passes the result to outcome(),
 * which builds the failure's detail from the boxes shown in between.
 */
#include "bridge_host/pelkhid_i2c_port.h"

#include "pelkhid.h"
#include "vcx5120a/registers.h"

#include <algorithm>
#include <cstdio>

namespace bridgehost {

namespace {

// No register phase: the calibrator takes its register number as the first data byte.
constexpr std::uint8_t kNoRegisterPhase = 0;
// A device that does not acknowledge gets the library's box, whose text becomes the detail.
constexpr std::int16_t kNotSilent = 0;
constexpr std::int16_t kTransferDone = 0;

}  // namespace

std::string transferFailureWords(std::string_view libraryText, std::uint8_t address)
{
    const auto says = [libraryText](std::string_view words) { return libraryText.find(words) != std::string::npos; };
    // Decided by the box text alone; the address only chooses whether the calibrator or some other
    // device is named.
    if (says("Invalid I2C address")) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(address));
        return address == vcx5120a::kI2cAddress ? std::string("the calibrator did not acknowledge at ") + hex
                                                : std::string("the device at ") + hex + " did not acknowledge";
    }
    // Must precede the "USB" test, or a lost board whose text mentions USB would pass for a failed
    // transfer.
    if (says("not connected any more") || says("Invalid HID Number"))
        return "the bridge board is no longer connected";
    if (says("USB"))
        return "the USB transfer failed";
    return "the bridge board reported a failed transfer";
}

PelkhidI2cPort::PelkhidI2cPort(std::int16_t board, MessageCapture &capture) : board_(board), capture_(capture) {}

vcx5120a::I2cStatus PelkhidI2cPort::outcome(std::int16_t result, std::uint8_t address)
{
    // Emptied whatever the result, so the next transfer starts without these texts.
    std::string text = capture_.takeText();
    if (result == kTransferDone)
        return vcx5120a::I2cStatus::success();
    libraryText_ = std::move(text);
    return vcx5120a::I2cStatus::failure(transferFailureWords(libraryText_, address));
}

vcx5120a::I2cStatus PelkhidI2cPort::write(std::uint8_t address, std::span<const std::uint8_t> bytes)
{
    if (bytes.size() > PELKHID_ARRAY_MAX)
        return vcx5120a::I2cStatus::failure("too many bytes for one transfer");
    // Discards boxes left by other library calls on this thread, so the detail describes this
    // transfer alone.
    capture_.take();
    const auto count = static_cast<std::uint8_t>(bytes.size());
    pelkHID_ByteArray data{};
    data.count = count;
    std::copy(bytes.begin(), bytes.end(), data.data);
    pelkHID_ByteArray registers{};
    return outcome(pelkHID_doI2CWrite(&address, &kNoRegisterPhase, &count, &data, &registers, &board_, &kNotSilent),
                   address);
}

vcx5120a::I2cStatus PelkhidI2cPort::read(std::uint8_t address, std::span<std::uint8_t> into)
{
    if (into.size() > PELKHID_ARRAY_MAX)
        return vcx5120a::I2cStatus::failure("too many bytes for one transfer");
    capture_.take();
    const auto count = static_cast<std::uint8_t>(into.size());
    pelkHID_ByteArray data{};
    pelkHID_ByteArray registers{};
    const std::int16_t result =
        pelkHID_doI2CRead(&address, &kNoRegisterPhase, &count, &data, &registers, &board_, &kNotSilent);
    // On failure `into` keeps what the caller had in it, so its bytes count only after a success.
    if (result == kTransferDone) {
        const auto got = static_cast<std::size_t>(std::clamp<std::int32_t>(data.count, 0, PELKHID_ARRAY_MAX));
        // Zeroed first, so bytes beyond the received count read as 0 and not as old contents.
        std::fill(into.begin(), into.end(), 0);
        std::copy_n(data.data, std::min(got, into.size()), into.begin());
    }
    return outcome(result, address);
}

}  // namespace bridgehost
