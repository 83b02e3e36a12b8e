/*
 * Follows the calibrator's registers by pairing each request with its reply. A written request
 * waits under its board's number; the reply with status 0 then applies it to that board's
 * registers. The access mode seen earlier decides whether a data transfer also tells something
 * about the EEPROM.
 */
#include "bridge_host/calibrator_bus_state.h"

#include <vcx5120a/registers.h>

namespace bridgehost {
namespace {

// The bridge's I2C transfer request: command byte, 8-bit address, count, register count, payload.
constexpr std::uint8_t kI2cTransfer = 6;
constexpr std::size_t kCommandByte = 1;
constexpr std::size_t kAddressByte = 2;
constexpr std::size_t kCountByte = 3;
constexpr std::size_t kRegisterCountByte = 4;
constexpr std::size_t kPayloadByte = 5;
constexpr std::size_t kReplyStatusByte = 1;
constexpr std::size_t kReplyDataByte = 2;

// The address byte carries the 7-bit address above the read bit: for address 0x28, both 0x50
// (write) and 0x51 (read) match.
bool toCalibrator(const CalibratorBusState::Report &request)
{
    return request[kCommandByte] == kI2cTransfer && (request[kAddressByte] >> 1) == vcx5120a::kI2cAddress &&
           request[kRegisterCountByte] == 0;
}

}  // namespace

bool CalibratorBusState::take(int board, char marker, const Report &report)
{
    if (marker == '>') {
        pending_[board] = report;
        return false;
    }
    // A request that was not written gets no reply, so a later reply must not be paired with an
    // older request.
    if (marker != '<') {
        pending_.erase(board);
        return false;
    }
    const auto found = pending_.find(board);
    if (found == pending_.end())
        return false;
    const Report request = found->second;
    // Removed before any check, so one request is applied at most once.
    pending_.erase(found);
    if (!toCalibrator(request) || report[kReplyStatusByte] != 0)
        return false;

    CalibratorRegisters &r = boards_[board];
    const CalibratorRegisters before = r;
    const bool read = (request[kAddressByte] & 1) != 0;
    const std::size_t count = request[kCountByte];
    // While the access mode is unknown this is false, and the EEPROM's byte stays as it was.
    const bool eepromAccess = r.accessMode == vcx5120a::AccessMode::eeprom;
    if (read && count == 1) {
        // A read takes the byte at the register pointer, which the program keeps at the data
        // register; in EEPROM access the read recalls the EEPROM into the DAC register first.
        const std::uint8_t byte = report[kReplyDataByte];
        r.dacByte = byte;
        if (eepromAccess) {
            r.eepromByte = byte;
            r.eepromVerified = true;
        }
    } else if (!read && count >= 2) {
        const std::uint8_t reg = request[kPayloadByte];
        const std::uint8_t value = request[kPayloadByte + 1];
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
    // Verification counts as a change: a recall giving the same byte that was just stored returns
    // true, a second recall false.
    return !(r == before);
}

CalibratorRegisters CalibratorBusState::registers(int board) const
{
    const auto found = boards_.find(board);
    return found == boards_.end() ? CalibratorRegisters{} : found->second;
}

}  // namespace bridgehost
