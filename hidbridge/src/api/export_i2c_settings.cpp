// Exports: the board's I2C option bits, the SCL toggle and the SMBus settings.
#include "core/exchange_lock.h"
#include "core/board_table.h"
#include "core/exchange.h"
#include "api/export_args.h"
#include "api/result_codes.h"
#include "core/frequency.h"
#include "core/messages.h"
#include "pelkhid.h"

using namespace pelkhid;

namespace {

// I2C options 0..7: bits 0-1 travel in one byte, bit 2 in the next.
std::uint8_t i2cOptions(std::int64_t hidNumber)
{
    if (!validateHidNumber(hidNumber))
        return result::kNoValue;
    Report reply{};
    if (!getCommand(hidNumber, kCmdI2COptions, {}, reply))
        return result::kNoValue;
    return static_cast<std::uint8_t>((reply[report::kI2cOptionsLowBits] & 0x03) +
                                     4 * (reply[report::kI2cOptionsBit2] & 0x01));
}

std::int16_t setI2COptions(std::uint8_t options, std::uint8_t toggle, std::int64_t hidNumber)
{
    if (!validateHidNumber(hidNumber))
        return result::kInvalidBoard;
    Report buffer{};
    return sendCommand(
        hidNumber, kCmdI2COptions, kSet,
        {static_cast<std::uint8_t>(options & 0x03), static_cast<std::uint8_t>((options >> 2) & 0x01), toggle}, buffer);
}

// The SMBus get: reply byte 2 the frequency in kHz, byte 3 the timer count; zeros when the
// request did not go out or no reply came.
Report smbusSettings(std::int64_t hidNumber)
{
    Report reply{};
    getCommand(hidNumber, kCmdSmbus, {}, reply);
    return reply;
}

}  // namespace

extern "C" {

void pelkHID_toggleSCL(const int16_t *HIDnumber)
{
    guardedVoid([&] {
        if (!allPresent(HIDnumber))
            return;
        const std::int16_t board = *HIDnumber;
        if (!validateHidNumber(board))
            return;
        const HeldBoard held = holdBoard(board);
        const std::uint8_t options = i2cOptions(board);
        // The same options back with the toggle byte 1 (after a drain, like every command): the
        // board toggles SCL and answers with one report. A box of the get may have reconnected:
        // the toggle goes to the same board or nowhere.
        const std::optional<std::int64_t> now = heldNumber(held);
        if (!now)
            return;
        const ExchangeLock exchange(*now);
        if (setI2COptions(options, 1, *now) != kSent)
            return;
        Report buffer{};
        awaitReply(buffer);
        if ((buffer[report::kSdaState] & 0x01) != 0)
            showMessage(sdaErrorText(), PELKHID_BUTTONS_OK);
    });
}

uint8_t pelkHID_getI2COptions(const int16_t *HIDnumber)
{
    return guarded<uint8_t>(result::kNoValue, [&]() -> uint8_t {
        if (!allPresent(HIDnumber))
            return result::kNoValue;
        return i2cOptions(*HIDnumber);
    });
}

int16_t pelkHID_setI2COptions(const uint8_t *options, const uint8_t *toggle, const int16_t *HIDnumber)
{
    return guarded<int16_t>(result::kInvalidBoard, [&]() -> int16_t {
        if (!allPresent(options, toggle, HIDnumber))
            return result::kInvalidBoard;
        return setI2COptions(*options, *toggle, *HIDnumber);
    });
}

int16_t pelkHID_getSMBusFrequency(const int16_t *HIDnumber)
{
    return guarded<int16_t>(result::kNoValue, [&]() -> int16_t {
        if (!allPresent(HIDnumber))
            return result::kNoValue;
        const std::int16_t board = *HIDnumber;
        if (!validateHidNumber(board))
            return result::kNoValue;
        return frequencyFromByte(smbusSettings(board)[report::kSmbusFrequency]);
    });
}

int16_t pelkHID_getSMBusTimerCount(const int16_t *HIDnumber)
{
    return guarded<int16_t>(result::kNoValue, [&]() -> int16_t {
        if (!allPresent(HIDnumber))
            return result::kNoValue;
        const std::int16_t board = *HIDnumber;
        if (!validateHidNumber(board))
            return result::kNoValue;
        return smbusSettings(board)[report::kSmbusTimerCount];
    });
}

int16_t pelkHID_setSMBusTimerCount(const uint8_t *timerCount, const int16_t *HIDnumber)
{
    return guarded<int16_t>(result::kFailed, [&]() -> int16_t {
        if (!allPresent(timerCount, HIDnumber))
            return result::kFailed;
        const std::uint8_t count = *timerCount;
        const std::int16_t board = *HIDnumber;
        if (!validateHidNumber(board))
            return result::kFailed;
        Report buffer{};
        sendCommand(board, kCmdSmbus, kSet, {count}, buffer);
        return result::kDone;
    });
}

}  // extern "C"
