// USB identity of the bridge board model that the library serves. The enumeration lists only
// HID devices with exactly these two IDs; the udev rule in hidbridge/udev uses the same values.
#pragma once

#include <cstdint>

namespace pelkhid {

inline constexpr std::uint16_t bridgeVendorId = 0x04D8;
inline constexpr std::uint16_t bridgeProductId = 0x003F;

}  // namespace pelkhid
