#include "vcx5120a/dcp_code.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using namespace vcx5120a;

TEST(DcpCode, RotationRoundTripsEveryCode)
{
    EXPECT_EQ(encodeCode(0x01), 0x80);
    EXPECT_EQ(encodeCode(0x02), 0x01);
    EXPECT_EQ(encodeCode(0xAA), 0x55);
    EXPECT_EQ(decodeCode(0x80), 0x01);
    EXPECT_EQ(decodeCode(0x7F), 0xFE);
    for (int code = 0; code <= 255; ++code) {
        const auto byte = encodeCode(static_cast<std::uint8_t>(code));
        EXPECT_EQ(decodeCode(byte), code);
        // Bits 6..0 of the byte are the code halved: the 7-bit view of the same register.
        EXPECT_EQ(byte & 0x7F, code >> 1);
    }
}

TEST(DcpCode, RotationExamples)
{
    const std::vector<std::pair<std::uint8_t, std::uint8_t>> codeAndByte = {
        {0x01, 0x80}, {0x02, 0x01}, {0x80, 0x40}, {0xAA, 0x55}, {0xFF, 0xFF}, {0x00, 0x00}, {0x7E, 0x3F},
    };
    for (const auto &[code, byte] : codeAndByte)
        EXPECT_EQ(encodeCode(code), byte) << "code " << int(code);
    const std::vector<std::pair<std::uint8_t, std::uint8_t>> byteAndCode = {
        {0x80, 0x01}, {0x7F, 0xFE}, {0x40, 0x80}, {0x55, 0xAA}, {0xFF, 0xFF}, {0x00, 0x00}, {0x3F, 0x7E},
    };
    for (const auto &[byte, code] : byteAndCode)
        EXPECT_EQ(decodeCode(byte), code) << "byte " << int(byte);
    for (int code = 0; code <= 255; ++code) {
        const auto c = static_cast<std::uint8_t>(code);
        // Any byte is the rotation of some code, and bit 7 carries the code's lowest bit.
        EXPECT_EQ(encodeCode(decodeCode(c)), c) << code;
        EXPECT_EQ(encodeCode(c) >> 7, code & 1) << code;
    }
}

TEST(DcpCode, RegisterBytePerModeAndRange)
{
    EXPECT_EQ(registerByte(0x81, BitMode::eightBit), 0xC0);
    EXPECT_EQ(registerByte(0x7F, BitMode::sevenBit), 0x7F);
    // A 7-bit code and the 8-bit code twice as large share their register byte.
    for (int code = 0; code <= 127; ++code)
        EXPECT_EQ(registerByte(code, BitMode::sevenBit), registerByte(2 * code, BitMode::eightBit));
    EXPECT_FALSE(registerByte(-1, BitMode::eightBit));
    EXPECT_FALSE(registerByte(256, BitMode::eightBit));
    EXPECT_FALSE(registerByte(128, BitMode::sevenBit));
    EXPECT_EQ(codeFromRegisterByte(0xC0, BitMode::eightBit), 0x81);
    EXPECT_EQ(codeFromRegisterByte(0xC0, BitMode::sevenBit), 0x40);
}

}  // namespace
