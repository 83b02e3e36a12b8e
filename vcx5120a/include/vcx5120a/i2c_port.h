// What the calibrator needs of a bus: a write and a read of whole transfers at a 7-bit address.
// A front end implements it over the bridge library (the program's run-time binding, the
// command-line tool, the Python binding); tests implement it over a fake bus.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vcx5120a {

// The outcome of one transfer. `detail` is the bus's own words for a failure (for the bridge
// library, the text of its message), or empty where the bus has already told the user.
struct I2cStatus {
    bool ok = true;
    std::string detail;

    static I2cStatus success() { return {}; }
    static I2cStatus failure(std::string detail) { return {false, std::move(detail)}; }
};

class I2cPort {
public:
    virtual ~I2cPort() = default;

    // One write transfer: `bytes` in order, the first being the register number.
    virtual I2cStatus write(std::uint8_t address, std::span<const std::uint8_t> bytes) = 0;

    // One read transfer of `into.size()` bytes from the device's register pointer.
    virtual I2cStatus read(std::uint8_t address, std::span<std::uint8_t> into) = 0;
};

}  // namespace vcx5120a
