/*
 * Turns command operands into bytes and I2C addresses, makes I2C transfers through the pelkHID
 * library, and reports requests that failed. The parsers and the transfers print nothing: they
 * hand back a value, or an error text, false or nothing. The caller then picks the words and
 * passes them to usageError() or bridgeFailed(), which write them and return the exit status.
 */
#include "bridge_access.h"

#include "exit_status.h"
#include "numbers.h"
#include "pelkhid.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace vcxctl {

ByteOperand parseByteOperand(std::string_view text, std::string_view what)
{
    const std::optional<int> value = parseInteger(text);
    // The range is checked while the value is still an int; after the cast to a byte, 256 would
    // pass as 0.
    if (!value || *value < 0 || *value > 0xFF) {
        std::string error(what);
        error += " '";
        error += text;
        error += "' is no byte 0..255 (decimal, or hexadecimal with 0x)";
        return {std::nullopt, error};
    }
    return {static_cast<std::uint8_t>(*value), {}};
}

ByteOperand parseHexByte(std::string_view text)
{
    std::string_view digits = text;
    // The prefix goes only when something follows it: "0xA5" becomes "A5", while a bare "0x" stays
    // whole and fails below, where parsing stops at the x.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        digits.remove_prefix(2);
    unsigned value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // from_chars reports no error when it stops early, so "5g" yields 5 and only the end pointer
    // shows the leftover. The limit of two digits keeps the value within 0xFF, and so makes the
    // cast lossless.
    if (digits.empty() || digits.size() > 2 || error != std::errc{} || end != digits.data() + digits.size()) {
        std::string error = "'";
        error += text;
        error += "' is no byte of hexadecimal digits (00..ff)";
        return {std::nullopt, error};
    }
    return {static_cast<std::uint8_t>(value), {}};
}

ByteOperand parseI2cAddress(std::string_view text)
{
    const std::optional<int> value = parseInteger(text);
    // Both ends are included: 0x03 and 0x77 pass, 0x02 and 0x78 are refused.
    if (!value || *value < kFirstI2cAddress || *value > kLastI2cAddress) {
        std::string error = "address '";
        error += text;
        error += "' is no 7-bit I2C address ";
        error += hexByte(kFirstI2cAddress);
        error += "..";
        error += hexByte(kLastI2cAddress);
        return {std::nullopt, error};
    }
    return {static_cast<std::uint8_t>(*value), {}};
}

std::string hexByte(unsigned value)
{
    char text[8];
    // The mask keeps the result at two digits, so 0x15a prints as "0x5a".
    std::snprintf(text, sizeof text, "0x%02x", value & 0xFF);
    return text;
}

int usageError(Console &console, const std::string &message)
{
    console.err << "vcxctl: " << message << '\n';
    return kUsage;
}

int bridgeFailed(ChosenBoard &session, Console &console, const std::string &what, std::string_view withoutBox)
{
    return bridgeFailed(session, console, session.capture().take(), what, withoutBox);
}

int bridgeFailed(ChosenBoard &session, Console &console, const std::vector<bridgehost::CapturedMessage> &boxes,
                 const std::string &what, std::string_view withoutBox)
{
    for (const bridgehost::CapturedMessage &message : boxes)
        reportBox(console, message);
    console.failure.kind = "bus";
    // `withoutBox` is added only when no box was printed above, since a box already gives the
    // library's reason.
    console.failure.message = session.name() + ": " + what + (boxes.empty() ? std::string(withoutBox) : "");
    console.err << "vcxctl: " << console.failure.message << '\n';
    return kFailed;
}

namespace {

// Named constants rather than literals, because the library takes its arguments by address.
const std::uint8_t kNoRegister = PELKHID_NO_REGISTER;
const std::int16_t kSilent = PELKHID_TRUE;

}  // namespace

bool writeI2c(std::int16_t board, std::uint8_t address, const std::vector<std::uint8_t> &bytes)
{
    pelkHID_ByteArray data{};
    // The cap bounds what is copied into the library's array; a caller that needs every byte sent
    // must pass no more than PELKHID_I2C_WRITE_MAX.
    data.count = static_cast<std::int32_t>(std::min<std::size_t>(bytes.size(), PELKHID_I2C_WRITE_MAX));
    std::copy_n(bytes.begin(), data.count, data.data);
    const auto count = static_cast<std::uint8_t>(data.count);
    pelkHID_ByteArray registers{};
    return pelkHID_doI2CWrite(&address, &kNoRegister, &count, &data, &registers, &board, &kSilent) == PELKHID_DONE;
}

std::optional<std::uint8_t> readI2c(std::int16_t board, std::uint8_t address)
{
    const std::uint8_t count = 1;
    pelkHID_ByteArray data{};
    pelkHID_ByteArray registers{};
    // Failure comes back as nothing rather than as 0, which is a valid byte to read.
    if (pelkHID_doI2CRead(&address, &kNoRegister, &count, &data, &registers, &board, &kSilent) != PELKHID_DONE)
        return std::nullopt;
    return data.data[0];
}

std::optional<std::uint8_t> readI2cRegister(std::int16_t board, std::uint8_t address, std::optional<std::uint8_t> reg)
{
    // A pointer write that failed ends the call here; reading on would return the byte of
    // whichever register the device pointed at before.
    if (reg && !writeI2c(board, address, {*reg}))
        return std::nullopt;
    return readI2c(board, address);
}

}  // namespace vcxctl
