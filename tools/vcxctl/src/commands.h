// The commands. Each takes the parsed command line, writes its result and its messages to the
// console and returns the exit status. One table (commands.cpp) names them, with their run
// function, the options each takes and their help: the command line, the tool's help and each
// command's help all read it.
#pragma once

#include "arguments.h"
#include "command_options.h"
#include "console.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vcxctl {

int listBoards(const Arguments &arguments, Console &console);
int scanBus(const Arguments &arguments, Console &console);
int getCode(const Arguments &arguments, Console &console);
int setCode(const Arguments &arguments, Console &console);
int storeCode(const Arguments &arguments, Console &console);
int recallCode(const Arguments &arguments, Console &console);
int calculate(const Arguments &arguments, Console &console);
int tune(const Arguments &arguments, Console &console);
int listRecords(const Arguments &arguments, Console &console);
// records sync: the spooled records sent on to their database.
int syncRecords(const Arguments &arguments, Console &console);
// records summary and records report, which listRecords hands on to.
int summarizeRecords(const Arguments &arguments, Console &console);
int reportRecords(const Arguments &arguments, Console &console);
// The bridge's own: I2C registers, an SPI transaction, the GPIO pins, the LEDs.
int i2cCommand(const Arguments &arguments, Console &console);
// i2c dump, which i2cCommand hands on to.
int i2cDump(const Arguments &arguments, Console &console);
int spiCommand(const Arguments &arguments, Console &console);
int gpioCommand(const Arguments &arguments, Console &console);
int ledCommand(const Arguments &arguments, Console &console);
int decodeTrace(const Arguments &arguments, Console &console);
int simulatedBench(const Arguments &arguments, Console &console);

// Before a board command on the simulated bench that PELKHID_SIM_BENCH names (PELKHID_SIM unset):
// a board whose state file is damaged is named with its file and gives kFailed, since the
// library leaves such a board out and the command would otherwise find no board, or another.
// kDone when there is no bench, or nothing is damaged.
int checkBenchBoards(Console &console);

// An action of a command (its first operand) that takes options of its own: "records summary".
struct CommandAction {
    std::string_view name;
    CommandOptions options;
};

struct Command {
    std::string_view name;
    int (*run)(const Arguments &arguments, Console &console);
    CommandOptions options;              // what it takes, but for the actions below
    std::vector<CommandAction> actions;  // those that take other options than the command's
    std::string_view overview;           // its lines in the tool's help
    std::string help;                    // 'vcxctl NAME --help'
};

// Every command, in the order the tool's help lists them.
std::span<const Command> commands();
// The command of that name; null for a name that is no command.
const Command *findCommand(std::string_view name);
// The options a line of the command takes with these operands: those of the action that the first
// operand names, else the command's own (the tool's own options come beside either).
const CommandOptions &optionsTaken(const Command &command, const std::vector<std::string> &operands);

// The divider options that set, calc and tune take, with the defaults of the calculator.
std::string dividerHelp();

}  // namespace vcxctl
