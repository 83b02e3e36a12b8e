// Exports: I2C transfers (write, read) and the address probe. One call is one request and one
// reply (repeats after a USB failure apart); a transfer never spans two reports.
#include <algorithm>
#include <array>
#include <optional>

#include "board_table.h"
#include "exchange.h"
#include "export_args.h"
#include "pelkhid.h"

using namespace pelkhid;

namespace {

constexpr std::int16_t kDone = 0;
constexpr std::int16_t kFailed = 1;
constexpr std::uint8_t kMaxAddress7 = 127;

// A register value of 0 means no register phase; any other value is sent as one register byte.
struct RegisterPhase {
    std::uint8_t count;
    std::uint8_t byte;
};

RegisterPhase registerPhase(std::uint8_t reg) { return reg != 0 ? RegisterPhase{1, reg} : RegisterPhase{0, 0}; }

// The host's registers array receives what is sent: one element, the register byte or 0.
void recordRegister(pelkHID_ByteArray& registers, std::uint8_t value) {
    resizeArray(registers, 1);
    registers.data[0] = value;
}

// setI2CAddress: the 7-bit address in its 8-bit form with the read/write bit 0.
std::uint8_t setI2CAddress(std::uint8_t address7) { return static_cast<std::uint8_t>(address7 * 2); }

// The checks every transfer starts with: arguments present and arrays valid (else refused
// without a box), the board (the invalid-number box), the 7-bit address. Gives the address in
// its 8-bit form when the transfer may go on.
std::optional<std::uint8_t> transferAddress(const uint8_t* address, const uint8_t* reg, const uint8_t* count,
                                            const pelkHID_ByteArray* data, const pelkHID_ByteArray* registers,
                                            const int16_t* HIDnumber, const int16_t* silentNack) {
    if (!allPresent(address, reg, count, HIDnumber, silentNack) || !arrayValid(data) || !arrayValid(registers))
        return std::nullopt;
    if (!validateHidNumber(*HIDnumber)) return std::nullopt;
    if (*address > kMaxAddress7) return std::nullopt;
    return setI2CAddress(*address);
}

std::int16_t transferResult(std::int16_t status) { return status == statusDone ? kDone : kFailed; }

}  // namespace

extern "C" {

int16_t pelkHID_doI2CWrite(const uint8_t* address, const uint8_t* reg, const uint8_t* count,
                           const pelkHID_ByteArray* data, pelkHID_ByteArray* registers, const int16_t* HIDnumber,
                           const int16_t* silentNack) {
    return guarded<int16_t>(kFailed, [&]() -> int16_t {
        const auto address8 = transferAddress(address, reg, count, data, registers, HIDnumber, silentNack);
        if (!address8) return kFailed;
        if (data->count < *count) return kFailed;
        const RegisterPhase phase = registerPhase(*reg);
        if (std::size_t{*count} + phase.count > kI2CMaxWritePayload) return kFailed;
        // Copied before the registers array changes: the host may pass one array for both.
        std::array<std::uint8_t, kI2CMaxWritePayload> bytes{};
        std::copy_n(data->data, *count, bytes.begin());
        recordRegister(*registers, phase.byte);
        const I2CTransfer transfer{*address8,  *count,    phase.count, phase.byte,
                                   std::span<const std::uint8_t>(bytes.data(), *count),
                                   *HIDnumber, *silentNack != 0};
        Report reply{};
        return transferResult(i2cExchangeWithRetry(transfer, reply));
    });
}

int16_t pelkHID_doI2CRead(const uint8_t* address, const uint8_t* reg, const uint8_t* count, pelkHID_ByteArray* data,
                          pelkHID_ByteArray* registers, const int16_t* HIDnumber, const int16_t* silentNack) {
    return guarded<int16_t>(kFailed, [&]() -> int16_t {
        const auto address8 = transferAddress(address, reg, count, data, registers, HIDnumber, silentNack);
        if (!address8) return kFailed;
        if (*count > kI2CMaxRead) return kFailed;
        const RegisterPhase phase = registerPhase(*reg);
        recordRegister(*registers, phase.byte);
        resizeArray(*data, *count);
        const I2CTransfer transfer{static_cast<std::uint8_t>(*address8 + 1), *count, phase.count, phase.byte, {},
                                   *HIDnumber, *silentNack != 0};
        Report reply{};
        const std::int16_t status = i2cExchangeWithRetry(transfer, reply);
        if (status == statusDone) std::copy_n(reply.begin() + kRepData, *count, data->data);
        return transferResult(status);
    });
}

int16_t pelkHID_probeI2CAddress(const uint8_t* address, const int16_t* HIDnumber, const uint8_t* reg) {
    return guarded<int16_t>(kFailed, [&]() -> int16_t {
        if (!allPresent(address, HIDnumber, reg)) return kFailed;
        if (!validateHidNumber(*HIDnumber)) return kFailed;
        if (*address > kMaxAddress7) return kFailed;
        // A silent one-byte read that always carries a register byte, 0 included.
        const std::uint8_t address8 = setI2CAddress(*address);
        const I2CTransfer transfer{static_cast<std::uint8_t>(address8 + 1), 1, 1, *reg, {}, *HIDnumber, true};
        Report reply{};
        return transferResult(i2cExchangeWithRetry(transfer, reply));
    });
}

}  // extern "C"
