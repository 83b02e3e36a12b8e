// The options a command takes, as the command table declares them: each option's names, the kind
// of its value and where the value goes in the arguments. The parser is built from these lists, so
// an option given to a command that does not take it is refused while the line is read.
#pragma once

#include "arguments.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace vcxctl {

struct CommandOption {
    // As the parser takes them: "--vcom", or "-y,--yes" for an option with a short name too.
    std::string names;
    // What the value is, for the help and the parser ("VOLTS"); empty for a flag, which takes none.
    std::string valueName;
    // A value option's: reads the value into the arguments; says why when the value is refused.
    std::function<std::string(Arguments &, const std::string &value)> set;
    // A flag's: set when the flag is there.
    bool Arguments::*flag = nullptr;

    bool isFlag() const { return flag != nullptr; }
    // The name `Arguments::given` holds for it: its first ("-y" of "-y,--yes").
    std::string givenName() const;
    // Its long name ("--yes" of "-y,--yes").
    std::string longName() const;
    // Whether `name` ("--yes", "-y") is one of its names.
    bool named(std::string_view name) const;
};

using CommandOptions = std::vector<CommandOption>;

// The kinds of value.
CommandOption flag(std::string names, bool Arguments::*member);
// A number, as parseReal reads it.
CommandOption real(std::string names, std::string valueName, std::optional<double> Arguments::*member);
// Text as given, read by the command.
CommandOption text(std::string names, std::string valueName, std::optional<std::string> Arguments::*member);
// A value that `set` checks and takes.
CommandOption checked(std::string names, std::string valueName,
                      std::function<std::string(Arguments &, const std::string &value)> set);

// Several lists as one, in their order.
CommandOptions joined(std::initializer_list<CommandOptions> lists);

// The lists that several commands take.
// The divider: --avdd, --rset, --r1, --r2.
const CommandOptions &dividerOptions();
// What names a calibration record and where it goes: --records, --station, --operator, --panel.
const CommandOptions &recordOptions();
// What chooses records: the records' place, their names, their times, mode and verdict (--serial,
// the board's, is the tool's own option and filters too).
const CommandOptions &recordFilterOptions();

}  // namespace vcxctl
