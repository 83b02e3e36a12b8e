// The byte layout of the DCP code in the calibrator's data register (8-bit mode).
//
// The code is stored rotated right by one bit: byte bits 6..0 hold code bits 7..1 and byte
// bit 7 holds code bit 0, so bits 6..0 of the byte are always the code halved (its 7-bit
// equivalent).
#pragma once

#include <cstdint>

namespace codeByte {

// Code to register byte: rotate right by one (0x01 -> 0x80, 0x02 -> 0x01, 0xAA -> 0x55).
uint8_t encodeCode(uint8_t code);

// Register byte to code: rotate left by one (0x80 -> 0x01, 0x7F -> 0xFE, 0x40 -> 0x80).
uint8_t decodeCode(uint8_t byte);

}  // namespace codeByte
