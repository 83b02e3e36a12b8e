// The calibrator's operations over an I2C port: the live write of a code into the DAC register,
// the store of a code into the EEPROM, the read of the DAC register and the recall of the EEPROM
// into the DAC register.
//
// Verified store. A chip programmed without its programming supply (AVDD + VGH above 20 V) takes
// the code into its DAC register and keeps its old EEPROM code, and nothing on the bus tells. A
// store therefore recalls the EEPROM after the programming time and compares the code read back
// with the code stored. The recall loads the EEPROM into the DAC register, so after a store that
// did not take, the DAC holds what the panel will have at power-up.
//
// EEPROM safety. The calibrator keeps the access mode of the last store or recall, so a data write
// after a failed mode write could program the EEPROM, and a read could recall it. Every operation
// therefore writes its access mode first and touches the data register only after that write
// succeeded; only storeEeprom selects the EEPROM mode for a write. Each operation stops at its
// first failed transfer and says which one it was.
#pragma once

#include "vcx5120a/dcp_code.h"
#include "vcx5120a/i2c_port.h"
#include "vcx5120a/registers.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vcx5120a {

// The time the calibrator needs to program its EEPROM after a store.
inline constexpr std::chrono::milliseconds kEepromProgrammingTime{100};

// Which part of an operation failed. `invalidCode`: the code lies outside the mode's range and
// nothing was sent.
enum class CalibratorFailure {
    none,
    invalidCode,
    selectAccessMode,
    writeDataRegister,
    pointAtDataRegister,
    readDataRegister,
    // A store's recall gave another code than the one stored: the EEPROM did not take it.
    readBackDiffers,
};

// Whether a store reads its code back (the default) or trusts the write.
enum class StoreCheck { verify, noVerify };

struct CalibratorResult {
    CalibratorFailure failure = CalibratorFailure::none;
    std::string detail;             // the port's words for the failed transfer
    std::uint8_t registerByte = 0;  // the byte written, or read back
    int code = 0;                   // the code written, or read back in the operation's bit mode
    // A store: whether the failed transfer belongs to the recall that reads the code back.
    bool duringReadBack = false;
    // A store with its check: the EEPROM recall gave the code stored.
    bool verified = false;
    // A store with its check: the code the recall gave, in the store's bit mode (none when the
    // store failed before it or the recall's transfer failed).
    std::optional<int> readBack;

    bool ok() const { return failure == CalibratorFailure::none; }
};

// A sentence for a failed operation ("selecting the access mode failed: <detail>"), for front ends
// that report it in words; empty for a success.
std::string describe(const CalibratorResult &result);

// The failure's name as the enumerator spells it ("selectAccessMode", "readBackDiffers"), for
// front ends that report it as data.
std::string_view failureName(CalibratorFailure failure);

class Calibrator {
public:
    // Waits the given time; the default sleeps the calling thread. Tests inject their own.
    using Pause = std::function<void(std::chrono::milliseconds)>;

    explicit Calibrator(I2cPort &port, std::uint8_t address = kI2cAddress, Pause pause = {});

    // Live write: DAC-only access mode, then the code's register byte into the data register.
    // The EEPROM keeps its code.
    CalibratorResult writeDac(int code, BitMode mode);

    // Store: EEPROM access mode, then the code's register byte into the data register, then the
    // programming pause. The DAC register takes the code too. With the check (the default) the
    // EEPROM is then recalled and read; a code other than the one stored is the failure
    // readBackDiffers, with the code read back in `readBack`. `code` stays the code stored.
    CalibratorResult storeEeprom(int code, BitMode mode, StoreCheck check = StoreCheck::verify);

    // Read: DAC-only access mode, the register pointer at the data register, one byte read.
    CalibratorResult readDac(BitMode mode);

    // Recall: EEPROM access mode, the register pointer at the data register, one byte read; the
    // read loads the EEPROM into the DAC register and returns it.
    CalibratorResult recallEeprom(BitMode mode);

private:
    CalibratorResult selectAccess(AccessMode mode);
    CalibratorResult writeData(AccessMode mode, int code, BitMode bits);
    CalibratorResult readData(AccessMode mode, BitMode bits);

    I2cPort &port_;
    std::uint8_t address_;
    Pause pause_;
};

}  // namespace vcx5120a
