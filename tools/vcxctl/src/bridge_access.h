// What the bridge's own commands (i2c, spi, gpio, led) share: their operands read as bytes and
// I2C addresses, the I2C transfers they make over the library, and a failed request reported
// with the board's name and the library's boxes.
#pragma once

#include "chosen_board.h"
#include "console.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vcxctl {

// The 7-bit addresses the i2c commands take, as i2c-tools do: the reserved ones at both ends
// are left out.
constexpr int kFirstI2cAddress = 0x03;
constexpr int kLastI2cAddress = 0x77;

// An operand read as a byte, or the reason it is none.
struct ByteOperand {
    std::optional<std::uint8_t> value;
    std::string error;
};

// A byte 0..255 (decimal, or hexadecimal with 0x); `what` names it in the error ("register").
ByteOperand parseByteOperand(std::string_view text, std::string_view what);
// A byte of hexadecimal digits with or without 0x ("a5", "0xA5"), as spi xfer takes its bytes.
ByteOperand parseHexByte(std::string_view text);
// A 7-bit I2C address kFirstI2cAddress..kLastI2cAddress.
ByteOperand parseI2cAddress(std::string_view text);

// "0x5a".
std::string hexByte(unsigned value);

// Writes the message to standard error and returns kUsage.
int usageError(Console &console, const std::string &message);

// Fails the command after a request that did not succeed: the library's boxes go to standard
// error, then "<board>: <what>" (followed by `withoutBox` when the library showed none: a silent
// I2C transfer that was not acknowledged). Returns kFailed.
int bridgeFailed(ChosenBoard &session, Console &console, const std::string &what, std::string_view withoutBox = {});
// The same with the boxes the caller has taken from the capture already.
int bridgeFailed(ChosenBoard &session, Console &console, const std::vector<bridgehost::CapturedMessage> &boxes,
                 const std::string &what, std::string_view withoutBox = {});

// I2C transfers without a register phase, silent on a missing acknowledge (the caller says it in
// its own words): the library's register phase cannot send register 0, so a register pointer is
// written as the first data byte, as the calibrator's own sequences do.
bool writeI2c(std::int16_t board, std::uint8_t address, const std::vector<std::uint8_t> &bytes);
std::optional<std::uint8_t> readI2c(std::int16_t board, std::uint8_t address);
// One register: its pointer written, then one byte read. Without a register, the byte at the
// device's current pointer.
std::optional<std::uint8_t> readI2cRegister(std::int16_t board, std::uint8_t address, std::optional<std::uint8_t> reg);

}  // namespace vcxctl
