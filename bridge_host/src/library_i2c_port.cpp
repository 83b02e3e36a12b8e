/*
 * Carries the calibrator's I2C transfers to a bridge board through the function table. Each
 * transfer clears the capture, makes one library call and hands its result to outcome(), which
 * turns the boxes recorded meanwhile into the failure's detail. The board number is read through a
 * reference at each transfer, so whoever owns that number must outlive the port.
 */
#include "bridge_host/library_i2c_port.h"

#include "vcx5120a/registers.h"

#include <algorithm>
#include <cstdio>

namespace bridgehost {

namespace {

// No register phase: the calibrator takes its register number as the first data byte.
constexpr std::uint8_t kNoRegisterPhase = PELKHID_NO_REGISTER;
constexpr std::int16_t kSilent = PELKHID_TRUE;
constexpr std::int16_t kNotSilent = PELKHID_FALSE;

}  // namespace

// Recognises the cause by phrases in the library's box texts, so it depends on their exact
// wording.
std::string transferFailureWords(std::string_view libraryText, std::uint8_t address)
{
    const auto says = [libraryText](std::string_view words) { return libraryText.find(words) != std::string::npos; };
    if (says("Invalid I2C address")) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(address));
        return address == vcx5120a::kI2cAddress ? std::string("the calibrator did not acknowledge at ") + hex
                                                : std::string("the device at ") + hex + " did not acknowledge";
    }
    // Asked before "USB", so a text that holds both phrases is reported as a lost board.
    if (says("not connected any more") || says("Invalid HID Number"))
        return "the bridge board is no longer connected";
    if (says("USB"))
        return "the USB transfer failed";
    // Also the answer when no box was shown and the text is empty.
    return "the bridge board reported a failed transfer";
}

LibraryI2cPort::LibraryI2cPort(const LibraryApi &api, const std::int16_t &board, MessageCapture *capture, bool quiet)
    : api_(api), board_(board), capture_(capture), quiet_(quiet)
{}

// Takes the recorded texts on success too, so a box answered with Retry leaves nothing behind.
// libraryText_ changes only on a failure and so still holds the last one's text after a success.
vcx5120a::I2cStatus LibraryI2cPort::outcome(std::int16_t result, std::uint8_t address)
{
    std::string text = capture_ ? capture_->takeText() : std::string();
    if (result == PELKHID_DONE)
        return vcx5120a::I2cStatus::success();
    if (!capture_)
        return vcx5120a::I2cStatus::failure({});
    libraryText_ = std::move(text);
    return vcx5120a::I2cStatus::failure(transferFailureWords(libraryText_, address));
}

vcx5120a::I2cStatus LibraryI2cPort::write(std::uint8_t address, std::span<const std::uint8_t> bytes)
{
    if (bytes.size() > PELKHID_I2C_WRITE_MAX)
        return vcx5120a::I2cStatus::failure("too many bytes for one transfer");
    // Drops boxes from earlier calls, which would otherwise be blamed on this transfer.
    if (capture_)
        capture_->take();
    const auto count = static_cast<std::uint8_t>(bytes.size());
    pelkHID_ByteArray data{};
    data.count = count;
    std::copy(bytes.begin(), bytes.end(), data.data);
    pelkHID_ByteArray registers{};
    const std::int16_t board = board_;
    return outcome(api_.doI2CWrite(&address, &kNoRegisterPhase, &count, &data, &registers, &board,
                                   quiet_ ? &kSilent : &kNotSilent),
                   address);
}

// A request that is too long returns with `into` untouched; once the library was called, a failed
// transfer leaves it all zeros.
vcx5120a::I2cStatus LibraryI2cPort::read(std::uint8_t address, std::span<std::uint8_t> into)
{
    if (into.size() > PELKHID_I2C_READ_MAX)
        return vcx5120a::I2cStatus::failure("too many bytes for one transfer");
    if (capture_)
        capture_->take();
    const auto count = static_cast<std::uint8_t>(into.size());
    pelkHID_ByteArray data{};
    pelkHID_ByteArray registers{};
    const std::int16_t board = board_;
    const std::int16_t result =
        api_.doI2CRead(&address, &kNoRegisterPhase, &count, &data, &registers, &board, quiet_ ? &kSilent : &kNotSilent);
    // Bytes the library did not fill read as 0.
    std::fill(into.begin(), into.end(), 0);
    if (result == PELKHID_DONE) {
        // Bounded by the array and by the caller's span: with 2 bytes asked for and 1 received,
        // the second stays 0.
        const auto got = static_cast<std::size_t>(std::clamp<std::int32_t>(data.count, 0, PELKHID_ARRAY_MAX));
        std::copy_n(data.data, std::min(got, into.size()), into.begin());
    }
    return outcome(result, address);
}

}  // namespace bridgehost
