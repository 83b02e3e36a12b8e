// The VCX5120A calibrator on the bridge board's I2C bus: its address, registers and access modes.
//
// Every access first writes the access mode into the control register, then touches the data
// register. No register address is sent as a separate phase: the register number travels as the
// first data byte of a write.
#pragma once

#include <cstdint>

namespace calibratorBus {

// 7-bit I2C address (the bridge sends 0x50 for writes, 0x51 for reads).
inline constexpr uint8_t address = 0x28;
// The library's register argument: 0 means "no register phase".
inline constexpr uint8_t noRegisterPhase = 0x00;

// Data register: the DCP code byte (the DAC register).
inline constexpr uint8_t dataRegister = 0x00;
// Control register: the access mode of the next data-register access.
inline constexpr uint8_t controlRegister = 0x02;

// Access modes: the DAC register alone, or the EEPROM (a write stores, a read recalls first).
inline constexpr uint8_t accessDacOnly = 0x80;
inline constexpr uint8_t accessEeprom = 0x00;

}  // namespace calibratorBus
