// i2c dump: every register 0x00..0xff of one I2C device, as i2cdump shows them: 16 rows of 16
// bytes with their characters beside them, XX (and X) for a register that did not answer.
#include "bridge_access.h"
#include "commands.h"
#include "exit_status.h"
#include "output/json_writer.h"

#include <cstdio>

namespace vcxctl {

namespace {

constexpr int kRegisters = 0x100;
constexpr int kRowLength = 0x10;

// A byte's character in the table's right-hand column, as i2cdump writes it.
char shownCharacter(std::optional<int> value)
{
    if (!value)
        return 'X';
    if (*value == 0x00 || *value == 0xFF)
        return '.';
    if (*value < 0x20 || *value >= 0x7F)
        return '?';
    return static_cast<char>(*value);
}

void printTable(const std::vector<std::optional<int>> &values, Console &console)
{
    console.out << "     0  1  2  3  4  5  6  7  8  9  a  b  c  d  e  f    0123456789abcdef\n";
    for (int row = 0; row < kRegisters; row += kRowLength) {
        char cell[8];
        std::snprintf(cell, sizeof cell, "%02x: ", row);
        std::string line = cell;
        std::string characters;
        for (int reg = row; reg < row + kRowLength; ++reg) {
            const std::optional<int> value = values[static_cast<std::size_t>(reg)];
            if (value)
                std::snprintf(cell, sizeof cell, "%02x ", *value);
            else
                std::snprintf(cell, sizeof cell, "XX ");
            line += cell;
            characters += shownCharacter(value);
        }
        console.out << line << "   " << characters << '\n';
    }
}

}  // namespace

int i2cDump(const Arguments &arguments, Console &console)
{
    if (arguments.operands.size() != 2)
        return usageError(console, "i2c dump needs one ADDR");
    const ByteOperand address = parseI2cAddress(arguments.operands[1]);
    if (!address.value)
        return usageError(console, address.error);
    ChosenBoard session(console);
    if (const int status = session.open(arguments); status != kDone)
        return status;
    std::vector<std::optional<int>> values;
    values.reserve(kRegisters);
    for (int reg = 0; reg < kRegisters; ++reg) {
        const std::optional<std::uint8_t> value =
            readI2cRegister(session.board(), *address.value, static_cast<std::uint8_t>(reg));
        // The reads are silent: a register that does not answer is XX. A box means the board
        // itself failed (USB), and the dump stops there.
        if (std::vector<bridgehost::CapturedMessage> boxes = session.capture().take(); !boxes.empty())
            return bridgeFailed(session, console, boxes, "the dump stopped at register " + hexByte(reg));
        values.push_back(value ? std::optional<int>(*value) : std::nullopt);
    }
    if (arguments.json)
        console.out << JsonObject()
                           .integer("board", session.board())
                           .integer("address", *address.value)
                           .optionalIntegers("registers", values)
                           .str()
                    << '\n';
    else
        printTable(values, console);
    return kDone;
}

}  // namespace vcxctl
