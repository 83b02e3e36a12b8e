/*
 * Two inverse one-bit rotations, so decoding an encoded code returns it for all 256 values.
 */
#include "code_byte.h"

namespace codeByte {

uint8_t encodeCode(uint8_t code)
{
    return static_cast<uint8_t>((code >> 1) | ((code & 0x01) << 7));
}

uint8_t decodeCode(uint8_t byte)
{
    return static_cast<uint8_t>(((byte & 0x7F) << 1) | (byte >> 7));
}

}  // namespace codeByte
