// The DCP code: its two ranges and the byte that carries it in the data register.
//
// 8-bit mode: codes 0..255, stored rotated right by one bit (byte bits 6..0 hold code bits 7..1,
// byte bit 7 holds code bit 0), so bits 6..0 of the byte are always the code halved.
// 7-bit mode: codes 0..127, stored as they are with bit 7 clear: the same byte as the 8-bit code
// twice as large.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vcx5120a {

enum class BitMode { eightBit, sevenBit };

// The highest code of a mode: 255 or 127.
constexpr int topCode(BitMode mode)
{
    return mode == BitMode::sevenBit ? 127 : 255;
}

// Whether `code` lies within 0..topCode(mode).
constexpr bool codeInRange(int code, BitMode mode)
{
    return code >= 0 && code <= topCode(mode);
}

// 8-bit code to register byte: rotate right by one (0x01 -> 0x80, 0x02 -> 0x01, 0xAA -> 0x55).
constexpr std::uint8_t encodeCode(std::uint8_t code)
{
    return static_cast<std::uint8_t>((code >> 1) | ((code & 0x01) << 7));
}

// Register byte to 8-bit code: rotate left by one (0x80 -> 0x01, 0x7F -> 0xFE, 0x40 -> 0x80).
constexpr std::uint8_t decodeCode(std::uint8_t byte)
{
    return static_cast<std::uint8_t>(((byte & 0x7F) << 1) | (byte >> 7));
}

// The register byte of a code of the mode's range; nothing for a code outside it.
constexpr std::optional<std::uint8_t> registerByte(int code, BitMode mode)
{
    if (!codeInRange(code, mode))
        return std::nullopt;
    if (mode == BitMode::sevenBit)
        return static_cast<std::uint8_t>(code);
    return encodeCode(static_cast<std::uint8_t>(code));
}

// The code of the mode that a register byte holds: the 8-bit code, or its 7-bit half.
constexpr int codeFromRegisterByte(std::uint8_t byte, BitMode mode)
{
    const int eightBit = decodeCode(byte);
    return mode == BitMode::sevenBit ? eightBit >> 1 : eightBit;
}

// The mode of a code width in bits: 8 or 7; nothing for any other width.
constexpr std::optional<BitMode> bitModeOf(int bits)
{
    if (bits == 8)
        return BitMode::eightBit;
    if (bits == 7)
        return BitMode::sevenBit;
    return std::nullopt;
}

// The codes a data-register byte holds, in the words every front end shows them with:
// "8-bit code 77, 7-bit code 38".
inline std::string registerByteCodes(std::uint8_t byte)
{
    return "8-bit code " + std::to_string(codeFromRegisterByte(byte, BitMode::eightBit)) + ", 7-bit code " +
           std::to_string(codeFromRegisterByte(byte, BitMode::sevenBit));
}

}  // namespace vcx5120a
