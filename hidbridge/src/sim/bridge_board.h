// The firmware of a simulated bridge board: it carries out each request report and gives the
// reply report, if the command has one. Its I2C bus holds register devices, a VCX5120A
// calibrator at 0x28 by default.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "core/protocol.h"
#include "vcx5120a/registers.h"

namespace pelkhid::sim {

// A device on the simulated I2C bus: a register pointer that a write's first byte sets.
class I2CDevice {
public:
    virtual ~I2CDevice() = default;
    virtual void write(const std::uint8_t *bytes, std::size_t count) = 0;
    virtual std::uint8_t readNext() = 0;
};

// 256 plain registers; reads and writes advance the pointer.
class RegisterDevice final : public I2CDevice {
public:
    void write(const std::uint8_t *bytes, std::size_t count) override;
    std::uint8_t readNext() override;

private:
    std::array<std::uint8_t, 256> registers_{};
    std::uint8_t pointer_ = 0;
};

// The VCOM calibrator: data register 0x00 (DAC), control register 0x02 (access mode: 0x80 DAC
// only, 0x00 EEPROM). A data-register write in EEPROM mode also programs the EEPROM; a
// data-register read in EEPROM mode first recalls the EEPROM into the DAC. A chip that ignores
// EEPROM writes (programmed without its programming supply) takes the code into the DAC only.
class CalibratorChip final : public I2CDevice {
public:
    static constexpr std::uint8_t kModeDacOnly = static_cast<std::uint8_t>(vcx5120a::AccessMode::dacOnly);
    static constexpr std::uint8_t kModeEeprom = static_cast<std::uint8_t>(vcx5120a::AccessMode::eeprom);

    void write(const std::uint8_t *bytes, std::size_t count) override;
    std::uint8_t readNext() override;
    void powerCycle()
    {
        dac_ = eeprom_;
        mode_ = kModeDacOnly;
        pointer_ = vcx5120a::kDataRegister;
    }

    std::uint8_t dac() const { return dac_; }
    std::uint8_t eeprom() const { return eeprom_; }
    std::uint8_t mode() const { return mode_; }
    int eepromWrites() const { return eepromWrites_; }
    void setEeprom(std::uint8_t value) { eeprom_ = value; }
    bool ignoresEepromWrites() const { return ignoresEepromWrites_; }
    void setIgnoresEepromWrites(bool on) { ignoresEepromWrites_ = on; }

    // Everything the chip holds, to keep it outside a process and bring it back.
    struct State {
        std::uint8_t dac = 0;
        std::uint8_t eeprom = 0;
        std::uint8_t mode = kModeDacOnly;
        std::uint8_t pointer = vcx5120a::kDataRegister;
        int eepromWrites = 0;
        bool ignoresEepromWrites = false;
    };
    State state() const { return {dac_, eeprom_, mode_, pointer_, eepromWrites_, ignoresEepromWrites_}; }
    void restore(const State &s)
    {
        dac_ = s.dac;
        eeprom_ = s.eeprom;
        mode_ = s.mode;
        pointer_ = s.pointer;
        eepromWrites_ = s.eepromWrites;
        ignoresEepromWrites_ = s.ignoresEepromWrites;
    }

private:
    std::uint8_t dac_ = 0;
    std::uint8_t eeprom_ = 0;
    std::uint8_t mode_ = kModeDacOnly;
    std::uint8_t pointer_ = vcx5120a::kDataRegister;
    int eepromWrites_ = 0;
    bool ignoresEepromWrites_ = false;
};

struct SimulatedFirmware {
    std::uint8_t major = 1;
    std::uint8_t minor = 3;
    std::uint16_t year = 2026;
    std::uint8_t month = 3;
    std::uint8_t day = 15;
};

// What the bridge's firmware holds besides its I2C bus, as it is after power-up.
struct BridgeSettings {
    std::uint8_t ledByte = 0;
    std::array<std::uint8_t, 3> gpioConfiguration{};
    std::array<std::uint8_t, 2> gpioValues{};
    std::uint8_t i2cOptions = 0;          // bits 0..2
    std::uint8_t smbusFrequencyKhz = 10;  // reported by the SMBus get
    std::uint8_t smbusTimerCount = 0;
    std::uint8_t spiOptions = 0;
    std::uint8_t spiDivisor = 4;
    std::uint8_t systemClockMhz = 12;
    bool sdaError = false;
    int nackTransfers = 0;  // the next this many I2C transfers are not acknowledged
    SimulatedFirmware version;
};

class Board : public BridgeSettings {
public:
    Board();

    // Carries out one request; returns the reply report when the command has one.
    std::optional<Report> handle(const Report &request);

    std::map<std::uint8_t, std::unique_ptr<I2CDevice>> i2cBus;
    CalibratorChip *calibrator();

private:
    std::optional<Report> i2cTransfer(const Report &request);
    std::optional<Report> spiTransaction(const Report &request);
};

}  // namespace pelkhid::sim
