// Exports: the board's I2C option bits, the SCL toggle and the SMBus settings.
#include "core/board_table.h"
#include "core/exchange.h"
#include "api/export_args.h"
#include "core/frequency.h"
#include "core/messages.h"
#include "pelkhid.h"

using namespace pelkhid;

namespace {

// I2C options 0..7: bits 0-1 travel in one byte, bit 2 in the next.
std::uint8_t i2cOptions(std::int64_t hidNumber) {
    if (!validateHidNumber(hidNumber)) return 0;
    Report reply{};
    if (!getCommand(hidNumber, kCmdI2COptions, {}, reply)) return 0;
    return static_cast<std::uint8_t>((reply[kRepData] & 0x03) + 4 * (reply[kRepData + 1] & 0x01));
}

std::int16_t setI2COptions(std::uint8_t options, std::uint8_t toggle, std::int64_t hidNumber) {
    if (!validateHidNumber(hidNumber)) return 1;
    Report buffer{};
    return sendCommand(hidNumber, kCmdI2COptions, kSet,
                       {static_cast<std::uint8_t>(options & 0x03), static_cast<std::uint8_t>((options >> 2) & 0x01),
                        toggle},
                       buffer);
}

// The SMBus get: reply byte 2 the frequency in kHz, byte 3 the timer count; zeros when the
// request did not go out or no reply came.
Report smbusSettings(std::int64_t hidNumber) {
    Report reply{};
    getCommand(hidNumber, kCmdSmbus, {}, reply);
    return reply;
}

}  // namespace

extern "C" {

void pelkHID_toggleSCL(const int16_t* HIDnumber) {
    guardedVoid([&] {
        if (!allPresent(HIDnumber)) return;
        const std::int16_t board = *HIDnumber;
        if (!validateHidNumber(board)) return;
        const HeldBoard held = holdBoard(board);
        const std::uint8_t options = i2cOptions(board);
        // The same options back with the toggle byte 1 (after a drain, like every command): the
        // board toggles SCL and answers with one report. A box of the get may have reconnected:
        // the toggle goes to the same board or nowhere.
        const std::optional<std::int64_t> now = heldNumber(held);
        if (!now) return;
        if (setI2COptions(options, 1, *now) != kSent) return;
        Report buffer{};
        awaitReply(buffer);
        if ((buffer[kRepData] & 0x01) != 0) showMessage("SDA error", PELKHID_BUTTONS_OK);
    });
}

uint8_t pelkHID_getI2COptions(const int16_t* HIDnumber) {
    return guarded<uint8_t>(0, [&]() -> uint8_t {
        if (!allPresent(HIDnumber)) return 0;
        return i2cOptions(*HIDnumber);
    });
}

int16_t pelkHID_setI2COptions(const uint8_t* options, const uint8_t* toggle, const int16_t* HIDnumber) {
    return guarded<int16_t>(1, [&]() -> int16_t {
        if (!allPresent(options, toggle, HIDnumber)) return 1;
        return setI2COptions(*options, *toggle, *HIDnumber);
    });
}

int16_t pelkHID_getSMBusFrequency(const int16_t* HIDnumber) {
    return guarded<int16_t>(0, [&]() -> int16_t {
        if (!allPresent(HIDnumber)) return 0;
        const std::int16_t board = *HIDnumber;
        if (!validateHidNumber(board)) return 0;
        return frequencyFromByte(smbusSettings(board)[kRepData]);
    });
}

int16_t pelkHID_getSMBusTimerCount(const int16_t* HIDnumber) {
    return guarded<int16_t>(0, [&]() -> int16_t {
        if (!allPresent(HIDnumber)) return 0;
        const std::int16_t board = *HIDnumber;
        if (!validateHidNumber(board)) return 0;
        return smbusSettings(board)[kRepData + 1];
    });
}

int16_t pelkHID_setSMBusTimerCount(const uint8_t* timerCount, const int16_t* HIDnumber) {
    return guarded<int16_t>(1, [&]() -> int16_t {
        if (!allPresent(timerCount, HIDnumber)) return 1;
        const std::uint8_t count = *timerCount;
        const std::int16_t board = *HIDnumber;
        if (!validateHidNumber(board)) return 1;
        Report buffer{};
        sendCommand(board, kCmdSmbus, kSet, {count}, buffer);
        return 0;
    });
}

}  // extern "C"
