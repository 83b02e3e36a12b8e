// The calibrator component's I2C port over the program's run-time binding of the bridge library:
// each transfer is one pelkHID_doI2CWrite or pelkHID_doI2CRead on the program's board, with no
// separate register phase (the register number travels as the first data byte) and with the
// library's box for a calibrator that does not acknowledge. A failed transfer has already been
// shown by the library, so its status carries no words of its own.
#pragma once

#include <vcx5120a/i2c_port.h>

#include <chrono>
#include <cstdint>
#include <functional>

class LibraryI2cPort : public vcx5120a::I2cPort {
public:
    // Talks to the board whose number `boardNumber` holds at the time of each transfer. Quiet: a
    // device that does not acknowledge fails the transfer without the library's box.
    explicit LibraryI2cPort(const int16_t &boardNumber, bool quiet = false) : boardNumber_(boardNumber), quiet_(quiet)
    {}

    vcx5120a::I2cStatus write(std::uint8_t address, std::span<const std::uint8_t> bytes) override;
    vcx5120a::I2cStatus read(std::uint8_t address, std::span<std::uint8_t> into) override;

private:
    const int16_t &boardNumber_;
    bool quiet_;
};

// The calibrator's EEPROM programming pause as the program's other pauses: through the
// replaceable thread sleep, so benchmarks and tests see the work apart from the wait.
void programPause(std::chrono::milliseconds time);

// Told of each such pause before it is waited (the bus log shows the EEPROM's programming waits);
// an empty function removes the observer.
void observeProgramPauses(std::function<void(std::chrono::milliseconds)> observer);
