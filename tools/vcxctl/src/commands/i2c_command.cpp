// i2c get, set and dump: a device's registers on the chosen board's I2C bus, with i2c-tools'
// habits (i2cget, i2cset, i2cdump): one byte read, one byte written, or every register shown.
#include "bridge_access.h"
#include "commands.h"
#include "exit_status.h"
#include "output/json_writer.h"
#include "vcx5120a/calibrator.h"
#include "vcx5120a/registers.h"

#include <thread>

namespace vcxctl {

namespace {

// The members every i2c get and set result begins with. A null register means that none was named,
// which differs from register 0.
JsonObject registerObject(const ChosenBoard &session, std::uint8_t address, std::optional<std::uint8_t> reg)
{
    JsonObject json;
    json.integer("board", session.board()).integer("address", address);
    if (reg)
        json.integer("register", *reg);
    else
        json.null("register");
    return json;
}

// Words for the error messages, matching the null register of registerObject: a read without REG
// takes whatever register the device points at.
std::string registerText(std::uint8_t address, std::optional<std::uint8_t> reg)
{
    return (reg ? "register " + hexByte(*reg) : std::string("the current register")) + " at " + hexByte(address);
}

// All operands are parsed before the session is opened, so a wrong one sends nothing on the bus.
int i2cGet(const Arguments &arguments, Console &console)
{
    if (arguments.operands.size() < 2 || arguments.operands.size() > 3)
        return usageError(console, "i2c get needs ADDR and, optionally, REG");
    const ByteOperand address = parseI2cAddress(arguments.operands[1]);
    if (!address.value)
        return usageError(console, address.error);
    // Left empty when only ADDR is given, and handed on that way, so that readI2cRegister can tell
    // "no register" from register 0.
    std::optional<std::uint8_t> reg;
    if (arguments.operands.size() == 3) {
        const ByteOperand parsed = parseByteOperand(arguments.operands[2], "register");
        if (!parsed.value)
            return usageError(console, parsed.error);
        reg = parsed.value;
    }
    ChosenBoard session(console);
    if (const int status = session.open(arguments); status != kDone)
        return status;
    const std::optional<std::uint8_t> value = readI2cRegister(session.board(), *address.value, reg);
    // The last argument is the wording for a device that did not acknowledge; the session goes
    // along so that bridgeFailed can report on the board too.
    if (!value)
        return bridgeFailed(session, console, "reading " + registerText(*address.value, reg) + " failed",
                            ": not acknowledged");
    if (arguments.json)
        console.out << registerObject(session, *address.value, reg).integer("value", *value).str() << '\n';
    else
        console.out << hexByte(*value) << '\n';
    return kDone;
}

// The question a write asks on a terminal. The calibrator's is plain about what a write to it
// can do: its control register selects the access mode, and in the EEPROM mode a write to its
// data register programs the EEPROM.
std::string writeQuestion(const ChosenBoard &session, std::uint8_t address, std::uint8_t reg, std::uint8_t value)
{
    // The start of the sentence is the same for every device. Only the part after it depends on
    // whether the address is the calibrator's.
    const std::string write = "Write " + hexByte(value) + " to register " + hexByte(reg);
    if (address == vcx5120a::kI2cAddress)
        return write + " of the calibrator at " + hexByte(address) + " on " + session.name() +
               "? It can change the calibrator's access mode, its DAC register and its EEPROM. [y/N] ";
    return write + " of the device at " + hexByte(address) + " on " + session.name() + "? [y/N] ";
}

// Writes one byte, and reads it back only when asked to. The steps are in order of consequence:
// the operands, the means to confirm, the board, the question, and only then the write.
int i2cSet(const Arguments &arguments, Console &console)
{
    if (arguments.operands.size() != 4)
        return usageError(console, "i2c set needs ADDR REG VALUE");
    const ByteOperand address = parseI2cAddress(arguments.operands[1]);
    if (!address.value)
        return usageError(console, address.error);
    const ByteOperand reg = parseByteOperand(arguments.operands[2], "register");
    if (!reg.value)
        return usageError(console, reg.error);
    const ByteOperand value = parseByteOperand(arguments.operands[3], "value");
    if (!value.value)
        return usageError(console, value.error);
    // Without a terminal nobody can confirm: a script has to say -y, and nothing is sent without it.
    if (!arguments.yes && !console.ask)
        return usageError(console, "i2c set writes to the device; without a terminal to confirm on, give -y");

    ChosenBoard session(console);
    if (const int status = session.open(arguments); status != kDone)
        return status;
    // The order of the test matters: with -y the question is never called, as it may not exist
    // without a terminal. The check above makes sure that it does exist when it is needed. It
    // comes after the board is opened because the question names the board.
    if (!arguments.yes && !console.ask(writeQuestion(session, *address.value, *reg.value, *value.value))) {
        console.err << "vcxctl: nothing written\n";
        return kUsage;
    }
    // The register goes first and the value second, in one write: the device takes the first byte
    // as the register to write to.
    if (!writeI2c(session.board(), *address.value, {*reg.value, *value.value}))
        return bridgeFailed(session, console, "writing " + registerText(*address.value, reg.value) + " failed",
                            ": not acknowledged");
    // Built once and used for every outcome from here on; the read_back member is added according
    // to how far the command gets.
    JsonObject json = registerObject(session, *address.value, reg.value);
    json.integer("value", *value.value);
    // Without a read-back, success means only that the write was acknowledged. The null tells a
    // JSON reader that the value was not checked.
    if (!arguments.readBack) {
        json.null("read_back");
        if (arguments.json)
            console.out << json.str() << '\n';
        else
            console.out << hexByte(*value.value) << " written\n";
        return kDone;
    }
    // A write to the calibrator's data register in its EEPROM mode programs the EEPROM, which
    // acknowledges nothing until its programming time is over.
    if (*address.value == vcx5120a::kI2cAddress)
        std::this_thread::sleep_for(vcx5120a::kEepromProgrammingTime);
    // The register is named again, so the read does not depend on where the write left the
    // device's pointer.
    const std::optional<std::uint8_t> readBack = readI2cRegister(session.board(), *address.value, reg.value);
    // The value has already been written at this point, so the message says that it was the
    // reading back that failed.
    if (!readBack)
        return bridgeFailed(session, console,
                            "reading back " + registerText(*address.value, reg.value) + " after the write failed",
                            ": not acknowledged");
    json.integer("read_back", *readBack);
    // Any difference fails the command, even where a register does not return what is written to
    // it, such as one with read-only bits. Writing 0x41 and reading 0x40, for example, ends with
    // kFailed, though the write itself was acknowledged.
    if (*readBack != *value.value) {
        Failure &failure = console.failure;
        failure.kind = "verify";
        failure.message = session.name() + ": " + registerText(*address.value, reg.value) + " reads back " +
                          hexByte(*readBack) + " after " + hexByte(*value.value) + " was written";
        // The two values go in as separate facts, so a program need not pick them out of the
        // message; the full result goes along as well.
        failure.facts.integer("value", *value.value).integer("read_back", *readBack);
        failure.result = json;
        console.err << "vcxctl: " << failure.message << '\n';
        return kFailed;
    }
    if (arguments.json)
        console.out << json.str() << '\n';
    else
        console.out << hexByte(*value.value) << " written, read back " << hexByte(*readBack) << '\n';
    return kDone;
}

}  // namespace

// The action stays in operands[0], which is why the functions it calls count from there: "i2c set"
// with its three operands has a size of 4.
int i2cCommand(const Arguments &arguments, Console &console)
{
    const std::string action = arguments.operands.empty() ? std::string() : arguments.operands.front();
    if (action == "get")
        return i2cGet(arguments, console);
    if (action == "set")
        return i2cSet(arguments, console);
    if (action == "dump")
        return i2cDump(arguments, console);
    // An empty action and an unknown one both end here, but only the unknown one is quoted back.
    return usageError(console, action.empty() ? "i2c needs an action: get, set or dump"
                                              : "i2c has no action '" + action + "' (get, set or dump)");
}

}  // namespace vcxctl
