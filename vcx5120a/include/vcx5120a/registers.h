// The VCX5120A calibrator as its I2C bus sees it: the address, the two registers and the access
// modes. This is the one copy of the register map in the tree; the simulated board, the program,
// the command-line tool, the Python binding, the examples and the benchmarks all include it.
//
// Every access first writes the access mode into the control register, then touches the data
// register. No register address travels as a separate phase: the register number is the first
// data byte of a write, and a read takes the byte at the register pointer that the last write set.
#ifndef VCX5120A_REGISTERS_H
#define VCX5120A_REGISTERS_H

#ifdef __cplusplus
#include <cstdint>

namespace vcx5120a {

// 7-bit I2C address (the bridge sends 0x50 for writes, 0x51 for reads).
inline constexpr std::uint8_t kI2cAddress = 0x28;

// Data register: the DCP code byte (the DAC register).
inline constexpr std::uint8_t kDataRegister = 0x00;
// Control register: the access mode of the following data-register accesses.
inline constexpr std::uint8_t kControlRegister = 0x02;

// Access modes, written into the control register. DAC only: the data register is the DAC
// register alone. EEPROM: a data-register write also programs the EEPROM; a data-register read
// first recalls the EEPROM into the DAC register.
enum class AccessMode : std::uint8_t {
    dacOnly = 0x80,
    eeprom = 0x00,
};

}  // namespace vcx5120a

#else
/* The same map for C hosts (the examples). */
enum {
    VCX5120A_I2C_ADDRESS = 0x28,
    VCX5120A_DATA_REGISTER = 0x00,
    VCX5120A_CONTROL_REGISTER = 0x02,
    VCX5120A_ACCESS_DAC_ONLY = 0x80,
    VCX5120A_ACCESS_EEPROM = 0x00
};
#endif

#endif
