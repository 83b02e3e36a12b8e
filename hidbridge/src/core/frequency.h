// Frequencies that a board reports as one byte in thousands: the 16-bit signed result the
// exports give for them.
#pragma once

#include <cstdint>

namespace pelkhid {

// The largest byte whose value times 1000 fits a 16-bit signed number (32 * 1000 = 32000).
inline constexpr std::uint8_t kMaxFrequencyByte = 32;

// byte * 1000, or 0 for a byte above 32 rather than a wrapped, plausible-looking number.
inline std::int16_t frequencyFromByte(std::uint8_t byte)
{
    return byte > kMaxFrequencyByte ? std::int16_t{0} : static_cast<std::int16_t>(byte * 1000);
}

}  // namespace pelkhid
