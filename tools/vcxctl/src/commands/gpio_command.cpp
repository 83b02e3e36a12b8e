// gpio get, set and config: the bridge's GPIO pins. The library gives them as bytes: two value
// bytes, and two configuration bytes with a flag after them. Pin N is bit N % 8 of byte N / 8,
// so pins 0..15; a configuration bit 1 makes its pin an output. set and config read the bytes
// first and write them back with the one bit changed (and the configuration's flag as it was).
#include "bridge_access.h"
#include "commands.h"
#include "exit_status.h"
#include "output/json_writer.h"
#include "numbers.h"
#include "pelkhid.h"

#include <array>

namespace vcxctl {

namespace {

// Two bytes of eight pins each. The index pin / 8 used below stays within the two-byte array only
// for pins under this limit.
constexpr int kPins = 16;

// One reply of the bridge, held so that it can be changed by one bit and sent back whole.
struct GpioBytes {
    std::array<std::uint8_t, 2> bytes{};
    bool flag = false;  // the configuration's flag; unused for the values
};

// Asks the board for both value bytes at once. Anything but PELKHID_REPLIED gives an empty result,
// so callers cannot mistake a failed read for pins that are all 0.
std::optional<GpioBytes> readValues(std::int16_t board)
{
    pelkHID_ByteArray value{};
    const std::int16_t flag = PELKHID_FALSE;
    if (pelkHID_getGPIOValue(&value, &flag, &board) != PELKHID_REPLIED)
        return std::nullopt;
    return GpioBytes{{value.data[0], value.data[1]}, false};
}

// Like readValues, but the reply has a third byte: the flag, where any non-zero value counts as
// true.
std::optional<GpioBytes> readConfiguration(std::int16_t board)
{
    pelkHID_ByteArray configuration{};
    if (pelkHID_getGPIOConfiguration(&configuration, &board) != PELKHID_REPLIED)
        return std::nullopt;
    return GpioBytes{{configuration.data[0], configuration.data[1]}, configuration.data[2] != 0};
}

// Widens the bytes to int, the element type JsonObject::integers is given, so the JSON shows them
// as plain numbers.
std::vector<int> bytesOf(const GpioBytes &gpio)
{
    return {gpio.bytes[0], gpio.bytes[1]};
}

// Pin 11, for example, is bit 3 of the second byte: 11 / 8 is 1 and 11 % 8 is 3. The pin must
// already have passed parsePin, as no range is checked here.
bool bitOf(const GpioBytes &gpio, int pin)
{
    return ((gpio.bytes[static_cast<std::size_t>(pin / 8)] >> (pin % 8)) & 1) != 0;
}

// Changes only the copy in memory; the caller has to send it. For pin 10 the mask is 0x04 in the
// second byte: on turns 0x01 into 0x05, and off turns 0x05 back into 0x01.
void setBit(GpioBytes &gpio, int pin, bool on)
{
    std::uint8_t &byte = gpio.bytes[static_cast<std::size_t>(pin / 8)];
    // The casts here and below bring the result back to a byte, since C++ does shifts and bit
    // operations on the wider integer type.
    const auto mask = static_cast<std::uint8_t>(1U << (pin % 8));
    byte = static_cast<std::uint8_t>(on ? byte | mask : byte & ~mask);
}

// Reports a wrong pin itself, so callers only return kUsage. The text must be an integer, and 16
// is already refused.
std::optional<int> parsePin(const std::string &text, Console &console)
{
    const std::optional<int> pin = parseInteger(text);
    if (!pin || *pin >= kPins) {
        console.err << "vcxctl: pin '" << text << "' is no GPIO pin 0.." << kPins - 1 << '\n';
        return std::nullopt;
    }
    return pin;
}

// With a PIN it prints that pin's value alone; without one, the raw value and configuration bytes
// of all pins. The operands count from the action: operands[0] is "get" and the pin is
// operands[1].
int gpioGet(const Arguments &arguments, Console &console)
{
    const std::vector<std::string> &operands = arguments.operands;
    if (operands.size() > 2)
        return usageError(console, "gpio get takes at most one PIN");
    std::optional<int> pin;
    // The assignment inside the condition is intended: pin is filled from the operand, and an
    // empty result means that parsePin has already reported the error.
    if (operands.size() == 2 && !(pin = parsePin(operands[1], console)))
        return kUsage;
    ChosenBoard session(console);
    if (const int status = session.open(arguments); status != kDone)
        return status;
    const std::optional<GpioBytes> values = readValues(session.board());
    if (!values)
        return bridgeFailed(session, console, "reading the GPIO values failed");
    // A single pin needs only the value bytes, so the command ends here and the configuration is
    // never asked for.
    if (pin) {
        const int value = bitOf(*values, *pin) ? 1 : 0;
        if (arguments.json)
            console.out
                << JsonObject().integer("board", session.board()).integer("pin", *pin).integer("value", value).str()
                << '\n';
        else
            console.out << value << '\n';
        return kDone;
    }
    // Both reads must succeed before anything is printed, so a failure here leaves no half result
    // on the output.
    const std::optional<GpioBytes> configuration = readConfiguration(session.board());
    if (!configuration)
        return bridgeFailed(session, console, "reading the GPIO configuration failed");
    if (arguments.json)
        console.out << JsonObject()
                           .integer("board", session.board())
                           .integers("values", bytesOf(*values))
                           .integers("configuration", bytesOf(*configuration))
                           .boolean("flag", configuration->flag)
                           .str()
                    << '\n';
    else
        console.out << "values         " << hexByte(values->bytes[0]) << ' ' << hexByte(values->bytes[1]) << '\n'
                    << "configuration  " << hexByte(configuration->bytes[0]) << ' ' << hexByte(configuration->bytes[1])
                    << ", flag " << (configuration->flag ? 1 : 0) << '\n';
    return kDone;
}

// Checks the pin and the value before the board is opened, then reads, changes one bit and writes.
int gpioSet(const Arguments &arguments, Console &console)
{
    const std::vector<std::string> &operands = arguments.operands;
    if (operands.size() != 3)
        return usageError(console, "gpio set needs PIN and 0 or 1");
    const std::optional<int> pin = parsePin(operands[1], console);
    if (!pin)
        return kUsage;
    // The text itself is compared, so "01" or "true" is refused.
    if (operands[2] != "0" && operands[2] != "1")
        return usageError(console, "a GPIO value is 0 or 1, not '" + operands[2] + "'");
    const bool on = operands[2] == "1";
    ChosenBoard session(console);
    if (const int status = session.open(arguments); status != kDone)
        return status;
    // The library call below sets both bytes together. Without this read, the other 15 pins would
    // be sent as something other than what the board reported.
    std::optional<GpioBytes> values = readValues(session.board());
    if (!values)
        return bridgeFailed(session, console, "reading the GPIO values failed");
    setBit(*values, *pin, on);
    // The library takes its arguments by address, so the number needs a variable of its own.
    const std::int16_t board = session.board();
    if (pelkHID_setGPIOValue(&values->bytes[0], &values->bytes[1], &board) != PELKHID_SENT)
        return bridgeFailed(session, console, "setting the GPIO values failed");
    // The bytes shown are those just sent; the board is not read again, so they do not prove the
    // state of the pins.
    if (arguments.json)
        console.out << JsonObject()
                           .integer("board", board)
                           .integer("pin", *pin)
                           .integer("value", on ? 1 : 0)
                           .integers("values", bytesOf(*values))
                           .str()
                    << '\n';
    else
        console.out << "pin " << *pin << ": " << (on ? 1 : 0) << '\n';
    return kDone;
}

// Follows the steps of gpioSet on the configuration bytes. It sets the direction only and leaves
// the value bytes alone.
int gpioConfig(const Arguments &arguments, Console &console)
{
    const std::vector<std::string> &operands = arguments.operands;
    if (operands.size() != 3)
        return usageError(console, "gpio config needs PIN and in or out");
    const std::optional<int> pin = parsePin(operands[1], console);
    if (!pin)
        return kUsage;
    if (operands[2] != "in" && operands[2] != "out")
        return usageError(console, "a GPIO pin is configured in or out, not '" + operands[2] + "'");
    const bool output = operands[2] == "out";
    ChosenBoard session(console);
    if (const int status = session.open(arguments); status != kDone)
        return status;
    std::optional<GpioBytes> configuration = readConfiguration(session.board());
    if (!configuration)
        return bridgeFailed(session, console, "reading the GPIO configuration failed");
    // With configuration bytes 0x0f 0x00, "config 10 out" gives 0x0f 0x04: pins 0 to 3 stay
    // outputs and pin 10 joins them.
    setBit(*configuration, *pin, output);
    const std::int16_t board = session.board();
    // The flag is sent with every configuration, so the one just read goes back, turned from bool
    // into the library's own constants.
    const std::int16_t flag = configuration->flag ? PELKHID_TRUE : PELKHID_FALSE;
    if (pelkHID_setGPIOConfiguration(&configuration->bytes[0], &configuration->bytes[1], &flag, &board) != PELKHID_SENT)
        return bridgeFailed(session, console, "setting the GPIO configuration failed");
    if (arguments.json)
        console.out << JsonObject()
                           .integer("board", board)
                           .integer("pin", *pin)
                           .text("direction", operands[2])
                           .integers("configuration", bytesOf(*configuration))
                           .str()
                    << '\n';
    else
        console.out << "pin " << *pin << ": " << operands[2] << '\n';
    return kDone;
}

}  // namespace

// Only picks the action; each function checks the count of its own operands. With no operand the
// action is empty, matches none of the names and gets its own message.
int gpioCommand(const Arguments &arguments, Console &console)
{
    const std::string action = arguments.operands.empty() ? std::string() : arguments.operands.front();
    if (action == "get")
        return gpioGet(arguments, console);
    if (action == "set")
        return gpioSet(arguments, console);
    if (action == "config")
        return gpioConfig(arguments, console);
    return usageError(console, action.empty() ? "gpio needs an action: get, set or config"
                                              : "gpio has no action '" + action + "' (get, set or config)");
}

}  // namespace vcxctl
