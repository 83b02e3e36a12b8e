// Exports: the firmware version box and the board's system clock frequency.
#include "core/board_table.h"
#include "core/exchange.h"
#include "api/export_args.h"
#include "api/result_codes.h"
#include "core/firmware_version.h"
#include "core/frequency.h"
#include "core/messages.h"
#include "pelkhid.h"

using namespace pelkhid;

extern "C" {

void pelkHID_showVersion(const int16_t *HIDnumber)
{
    guardedVoid([&] {
        if (!allPresent(HIDnumber))
            return;
        // Copied before the first box can open, because host code runs while a box is up and could
        // change the value behind the pointer.
        const std::int16_t board = *HIDnumber;
        if (!validateHidNumber(board))
            return;
        // The reply counts only when it came.
        Report reply{};
        const bool replied = readVersionReply(board, reply);
        // The box appears even when no reply came; the replied flag keeps the zeros left in the
        // report from passing for a version.
        showMessage(firmwareVersionText(versionOf(reply, replied)), PELKHID_BUTTONS_OK);
    });
}

int16_t pelkHID_getSystemClockFrequency(const pelkHID_Tagged *HIDnumber)
{
    return guarded<int16_t>(result::kNoValue, [&]() -> int16_t {
        const auto hidNumber = taggedNumber(HIDnumber);
        if (!hidNumber)
            return result::kNoValue;
        if (!validateHidNumber(*hidNumber))
            return result::kNoValue;
        Report reply{};
        // The clock frequency travels in the same reply as the SPI divisor, in another byte. False
        // means the request did not go out; after a time-out the zero byte is still converted
        // below.
        if (!getCommand(*hidNumber, kCmdSpiClock, {}, reply))
            return result::kNoValue;
        return frequencyFromByte(reply[report::kSystemClock]);
    });
}

}  // extern "C"
