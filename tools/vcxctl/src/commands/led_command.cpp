// led: one of the chosen board's two LEDs switched on or off, or its state shown.
#include "bridge_access.h"
#include "commands.h"
#include "exit_status.h"
#include "output/json_writer.h"
#include "pelkhid.h"

namespace vcxctl {

int ledCommand(const Arguments &arguments, Console &console)
{
    const std::vector<std::string> &operands = arguments.operands;
    if (operands.empty() || operands.size() > 2)
        return usageError(console, "led needs N (0 or 1) and, to switch it, on or off");
    // The library takes LED 0 and 1 only; any other number would switch both off.
    if (operands[0] != "0" && operands[0] != "1")
        return usageError(console, "the LED is 0 or 1, not '" + operands[0] + "'");
    const std::int16_t led = operands[0] == "1" ? 1 : 0;
    std::optional<bool> on;
    if (operands.size() == 2) {
        if (operands[1] != "on" && operands[1] != "off")
            return usageError(console, "an LED is switched on or off, not '" + operands[1] + "'");
        on = operands[1] == "on";
    }
    ChosenBoard session(console);
    if (const int status = session.open(arguments); status != kDone)
        return status;
    const std::int16_t board = session.board();
    bool state = false;
    if (on) {
        // The library reads the LEDs first and keeps the other one as it is.
        const std::uint8_t value = *on ? PELKHID_LED_ON : PELKHID_LED_OFF;
        const std::int16_t result = pelkHID_setLEDState(&value, &led, &board);
        std::vector<bridgehost::CapturedMessage> boxes = session.capture().take();
        if (result != PELKHID_DONE || !boxes.empty())
            return bridgeFailed(session, console, boxes, "switching LED " + operands[0] + " failed");
        state = *on;
    } else {
        state = pelkHID_getLEDState(&led, &board) == PELKHID_LED_ON;
        std::vector<bridgehost::CapturedMessage> boxes = session.capture().take();
        if (!boxes.empty())
            return bridgeFailed(session, console, boxes, "reading LED " + operands[0] + " failed");
    }
    if (arguments.json)
        console.out
            << JsonObject().integer("board", board).integer("led", led).text("state", state ? "on" : "off").str()
            << '\n';
    else
        console.out << "LED " << led << (state ? " on" : " off") << '\n';
    return kDone;
}

}  // namespace vcxctl
