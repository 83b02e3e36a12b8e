#include "bridge_host/calibrator_bus_state.h"

#include <vcx5120a/registers.h>

#include "pelkhid_report.h"

namespace bridgehost {
namespace {

// An I2C transfer to the calibrator with no register byte before its data: a write's first data
// byte is the calibrator's register number, a read reads at the calibrator's register pointer.
bool toCalibrator(const CalibratorBusState::Report &request)
{
    return request[PELKHID_REQUEST_COMMAND] == PELKHID_COMMAND_I2C_TRANSFER &&
           (request[PELKHID_I2C_REQUEST_ADDRESS] >> 1) == vcx5120a::kI2cAddress &&
           request[PELKHID_I2C_REQUEST_REGISTER_COUNT] == 0;
}

}  // namespace

bool CalibratorBusState::take(int board, char marker, const Report &report)
{
    if (marker == '>') {
        pending_[board] = report;
        return false;
    }
    if (marker != '<') {
        pending_.erase(board);
        return false;
    }
    const auto found = pending_.find(board);
    if (found == pending_.end())
        return false;
    const Report request = found->second;
    pending_.erase(found);
    if (!toCalibrator(request) || report[PELKHID_REPLY_STATUS] != 0)
        return false;

    CalibratorRegisters &r = boards_[board];
    const CalibratorRegisters before = r;
    const bool read = (request[PELKHID_I2C_REQUEST_ADDRESS] & 1) != 0;
    const std::size_t count = request[PELKHID_I2C_REQUEST_COUNT];
    const bool eepromAccess = r.accessMode == vcx5120a::AccessMode::eeprom;
    if (read && count == 1) {
        // A read takes the byte at the register pointer, which the program keeps at the data
        // register; in EEPROM access the read recalls the EEPROM into the DAC register first.
        const std::uint8_t byte = report[PELKHID_REPLY_DATA];
        r.dacByte = byte;
        if (eepromAccess) {
            r.eepromByte = byte;
            r.eepromVerified = true;
        }
    } else if (!read && count >= 2) {
        const std::uint8_t reg = request[PELKHID_I2C_REQUEST_PAYLOAD];
        const std::uint8_t value = request[PELKHID_I2C_REQUEST_PAYLOAD + 1];
        if (reg == vcx5120a::kControlRegister) {
            r.accessMode = static_cast<vcx5120a::AccessMode>(value);
        } else if (reg == vcx5120a::kDataRegister) {
            r.dacByte = value;
            if (eepromAccess) {
                r.eepromByte = value;
                r.eepromVerified = false;
            }
        }
    }
    return !(r == before);
}

CalibratorRegisters CalibratorBusState::registers(int board) const
{
    const auto found = boards_.find(board);
    return found == boards_.end() ? CalibratorRegisters{} : found->second;
}

}  // namespace bridgehost
