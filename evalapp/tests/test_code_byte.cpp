/*
 * Checks that encodeCode turns a code right by one bit, so that bit 0 lands in bit 7, and that
 * decodeCode undoes it. Fixed pairs pin down the direction of each function, and a loop over the
 * whole byte range shows them to be inverse both ways round.
 */
#include "code_byte.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using codeByte::decodeCode;
using codeByte::encodeCode;

TEST(CodeByte, EncodeExamples)
{
    const std::vector<std::pair<uint8_t, uint8_t>> cases = {
        {0x01, 0x80}, {0x02, 0x01}, {0x80, 0x40}, {0xAA, 0x55}, {0xFF, 0xFF}, {0x00, 0x00}, {0x7E, 0x3F},
    };
    for (const auto& [code, byte] : cases) {
        EXPECT_EQ(encodeCode(code), byte) << "code " << int(code);
    }
}

TEST(CodeByte, DecodeExamples)
{
    const std::vector<std::pair<uint8_t, uint8_t>> cases = {
        {0x80, 0x01}, {0x7F, 0xFE}, {0x40, 0x80}, {0x55, 0xAA}, {0xFF, 0xFF}, {0x00, 0x00}, {0x3F, 0x7E},
    };
    for (const auto& [byte, code] : cases) {
        EXPECT_EQ(decodeCode(byte), code) << "byte " << int(byte);
    }
}

TEST(CodeByte, RoundTripAndSevenBitEquivalent)
{
    // An int counter is needed: a uint8_t never exceeds 255, so the loop would not end.
    for (int code = 0; code <= 255; ++code) {
        const auto c = static_cast<uint8_t>(code);
        const uint8_t byte = encodeCode(c);
        EXPECT_EQ(decodeCode(byte), c) << code;
        EXPECT_EQ(encodeCode(decodeCode(c)), c) << code;
        // Bits 6..0 of the byte hold the code halved, bit 7 its lowest bit.
        EXPECT_EQ(byte & 0x7F, code / 2) << code;
        EXPECT_EQ(byte >> 7, code & 1) << code;
    }
}

}  // namespace
