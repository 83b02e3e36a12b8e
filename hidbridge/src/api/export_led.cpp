// Exports: the board's two LEDs and the indication of the selected board.
#include "core/board_table.h"
#include "core/exchange.h"
#include "api/export_args.h"
#include "api/result_codes.h"
#include "core/messages.h"
#include "pelkhid.h"

using namespace pelkhid;

namespace {

// The LED get exchange: the state of LED ledNumber (bit 0 of the LED byte is LED 0, bit 1 LED 1).
// 0 when the request did not go out; an all-zero reply (time-out) reads as both off.
std::int16_t ledState(std::int16_t ledNumber, std::int64_t hidNumber)
{
    Report reply{};
    if (!getCommand(hidNumber, kCmdLed, {}, reply))
        return result::kNoValue;
    const std::uint8_t leds = reply[report::kLedState];
    if (ledNumber == 0)
        return leds & 0x01;
    if (ledNumber == 1)
        return (leds >> 1) & 0x01;
    showMessage(ledNumberText(), PELKHID_BUTTONS_OK);
    return result::kNoValue;
}

// Sets one LED and keeps the other as the board reports it. An unknown ledNumber sends LED
// byte 0, which turns both off.
std::int16_t setLed(std::uint8_t value, std::int16_t ledNumber, std::int64_t hidNumber)
{
    if (!validateHidNumber(hidNumber))
        return result::kFailed;
    const HeldBoard board = holdBoard(hidNumber);
    const int on = value & 0x01;
    int ledByte = 0;
    if (ledNumber == 0) {
        ledByte = 2 * ledState(1, hidNumber) + on;
    } else if (ledNumber == 1) {
        ledByte = ledState(0, hidNumber) + 2 * on;
    } else {
        showMessage(ledNumberText(), PELKHID_BUTTONS_OK);
    }
    // A box above may have reconnected: the set goes to the same board or nowhere.
    const std::optional<std::int64_t> now = heldNumber(board);
    if (!now)
        return result::kDone;
    Report buffer{};
    sendCommand(*now, kCmdLed, kSet, {static_cast<std::uint8_t>(ledByte)}, buffer);
    return result::kDone;
}

}  // namespace

extern "C" {

int16_t pelkHID_getLEDState(const int16_t *ledNumber, const int16_t *HIDnumber)
{
    return guarded<int16_t>(result::kNoValue, [&]() -> int16_t {
        if (!allPresent(ledNumber, HIDnumber))
            return result::kNoValue;
        const std::int16_t led = *ledNumber;
        const std::int16_t board = *HIDnumber;
        if (!validateHidNumber(board))
            return result::kNoValue;
        return ledState(led, board);
    });
}

int16_t pelkHID_setLEDState(const uint8_t *value, const int16_t *ledNumber, const int16_t *HIDnumber)
{
    return guarded<int16_t>(result::kFailed, [&]() -> int16_t {
        if (!allPresent(value, ledNumber, HIDnumber))
            return result::kFailed;
        return setLed(*value, *ledNumber, *HIDnumber);
    });
}

int16_t pelkHID_indicateSelectedModule(const int16_t *HIDnumber)
{
    return guarded<int16_t>(result::kFailed, [&]() -> int16_t {
        if (!allPresent(HIDnumber))
            return result::kFailed;
        const std::int16_t number = *HIDnumber;
        if (!validateHidNumber(number))
            return result::kFailed;
        const HeldBoard selected = holdBoard(number);
        // Both LEDs off on every board this process has open (a reconnect on the way may change
        // how many there are; boards it never used stay free for other processes), then LED 0 on
        // at the selected one, wherever a reconnect has put it.
        for (int n = 0; n < boardCount(); ++n) {
            if (!boardOpenHere(n) && n != number)
                continue;
            setLed(0, 0, n);
            setLed(0, 1, n);
        }
        if (const std::optional<std::int64_t> now = heldNumber(selected))
            setLed(1, 0, *now);
        return result::kDone;
    });
}

}  // extern "C"
