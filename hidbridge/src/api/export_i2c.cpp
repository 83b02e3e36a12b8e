// Exports: I2C transfers (write, read) and the address probe. One call is one request and one
// reply (repeats after a USB failure apart); a transfer never spans two reports.
#include <algorithm>
#include <array>
#include <optional>

#include "core/board_table.h"
#include "core/exchange.h"
#include "api/export_args.h"
#include "api/result_codes.h"
#include "pelkhid.h"

using namespace pelkhid;

namespace {

constexpr std::uint8_t kMaxAddress7 = 127;

// A register value of 0 means no register phase; any other value is sent as one register byte.
struct RegisterPhase {
    std::uint8_t count;
    std::uint8_t byte;
};

RegisterPhase registerPhase(std::uint8_t reg)
{
    return reg != 0 ? RegisterPhase{1, reg} : RegisterPhase{0, 0};
}

// The host's registers array receives what is sent: one element, the register byte or 0.
void recordRegister(pelkHID_ByteArray &registers, std::uint8_t value)
{
    resizeArray(registers, 1);
    registers.data[0] = value;
}

// setI2CAddress: the 7-bit address in its 8-bit form with the read/write bit 0.
std::uint8_t setI2CAddress(std::uint8_t address7)
{
    return static_cast<std::uint8_t>(address7 * 2);
}

// A transfer's scalar arguments, read once when the call starts: the host's message handler
// runs host code while a box is open, and a scalar may live inside one of the arrays that the
// library writes, so nothing is read through the pointers afterwards.
struct TransferArgs {
    std::uint8_t address7;
    std::uint8_t reg;
    std::uint8_t count;
    std::int16_t board;
    bool silentNack;
    std::int32_t dataCount;  // elements in the data array when the call started
};

// Arguments present and arrays valid, else nothing (refused without a box).
std::optional<TransferArgs> readTransferArgs(const uint8_t *address, const uint8_t *reg, const uint8_t *count,
                                             const pelkHID_ByteArray *data, const pelkHID_ByteArray *registers,
                                             const int16_t *HIDnumber, const int16_t *silentNack)
{
    if (!allPresent(address, reg, count, HIDnumber, silentNack) || !arrayValid(data) || !arrayValid(registers))
        return std::nullopt;
    return TransferArgs{*address, *reg, *count, *HIDnumber, *silentNack != 0, data->count};
}

// The board check (the invalid-number box) and the 7-bit address: the address in its 8-bit
// form when the transfer may go on.
std::optional<std::uint8_t> transferAddress(const TransferArgs &args)
{
    if (!validateHidNumber(args.board))
        return std::nullopt;
    if (args.address7 > kMaxAddress7)
        return std::nullopt;
    return setI2CAddress(args.address7);
}

std::int16_t transferResult(std::int16_t status)
{
    return status == statusDone ? result::kDone : result::kFailed;
}

}  // namespace

extern "C" {

int16_t pelkHID_doI2CWrite(const uint8_t *address, const uint8_t *reg, const uint8_t *count,
                           const pelkHID_ByteArray *data, pelkHID_ByteArray *registers, const int16_t *HIDnumber,
                           const int16_t *silentNack)
{
    return guarded<int16_t>(result::kFailed, [&]() -> int16_t {
        const auto args = readTransferArgs(address, reg, count, data, registers, HIDnumber, silentNack);
        if (!args)
            return result::kFailed;
        // The data bytes too are taken before any box and before the registers array changes
        // (the host may pass one array for both).
        std::array<std::uint8_t, kI2CMaxWritePayload> bytes{};
        const std::size_t available = std::min<std::size_t>(static_cast<std::size_t>(args->dataCount), bytes.size());
        std::copy_n(data->data, std::min<std::size_t>(args->count, available), bytes.begin());
        const auto address8 = transferAddress(*args);
        if (!address8)
            return result::kFailed;
        if (args->dataCount < args->count)
            return result::kFailed;
        const RegisterPhase phase = registerPhase(args->reg);
        if (std::size_t{args->count} + phase.count > kI2CMaxWritePayload)
            return result::kFailed;
        recordRegister(*registers, phase.byte);
        const I2CTransfer transfer{*address8,
                                   args->count,
                                   phase.count,
                                   phase.byte,
                                   std::span<const std::uint8_t>(bytes.data(), args->count),
                                   args->board,
                                   args->silentNack};
        Report reply{};
        return transferResult(i2cExchangeWithRetry(transfer, reply));
    });
}

int16_t pelkHID_doI2CRead(const uint8_t *address, const uint8_t *reg, const uint8_t *count, pelkHID_ByteArray *data,
                          pelkHID_ByteArray *registers, const int16_t *HIDnumber, const int16_t *silentNack)
{
    return guarded<int16_t>(result::kFailed, [&]() -> int16_t {
        const auto args = readTransferArgs(address, reg, count, data, registers, HIDnumber, silentNack);
        if (!args)
            return result::kFailed;
        const auto address8 = transferAddress(*args);
        if (!address8)
            return result::kFailed;
        if (args->count > kI2CMaxRead)
            return result::kFailed;
        const RegisterPhase phase = registerPhase(args->reg);
        recordRegister(*registers, phase.byte);
        resizeArray(*data, args->count);
        const I2CTransfer transfer{static_cast<std::uint8_t>(*address8 + 1),
                                   args->count,
                                   phase.count,
                                   phase.byte,
                                   {},
                                   args->board,
                                   args->silentNack};
        Report reply{};
        const std::int16_t status = i2cExchangeWithRetry(transfer, reply);
        if (status == statusDone)
            std::copy_n(reply.begin() + report::kReplyData, args->count, data->data);
        return transferResult(status);
    });
}

int16_t pelkHID_probeI2CAddress(const uint8_t *address, const int16_t *HIDnumber, const uint8_t *reg)
{
    return guarded<int16_t>(result::kFailed, [&]() -> int16_t {
        if (!allPresent(address, HIDnumber, reg))
            return result::kFailed;
        const std::uint8_t address7 = *address;
        const std::int16_t board = *HIDnumber;
        const std::uint8_t regByte = *reg;
        if (!validateHidNumber(board))
            return result::kFailed;
        if (address7 > kMaxAddress7)
            return result::kFailed;
        // A silent one-byte read that always carries a register byte, 0 included.
        const std::uint8_t address8 = setI2CAddress(address7);
        const I2CTransfer transfer{static_cast<std::uint8_t>(address8 + 1), 1, 1, regByte, {}, board, true};
        Report reply{};
        return transferResult(i2cExchangeWithRetry(transfer, reply));
    });
}

}  // extern "C"
