#include "arguments.h"

#include "numbers.h"
#include "pelkhid.h"

#include <functional>
#include <limits>
#include <map>

namespace vcxctl {

namespace {

using Setter = std::function<std::string(Arguments &, const std::string &value)>;

Setter realInto(std::optional<double> Arguments::*member)
{
    return [member](Arguments &a, const std::string &value) -> std::string {
        const std::optional<double> number = parseReal(value);
        if (!number)
            return "'" + value + "' is not a number";
        a.*member = number;
        return {};
    };
}

Setter textInto(std::optional<std::string> Arguments::*member)
{
    return [member](Arguments &a, const std::string &value) -> std::string {
        a.*member = value;
        return {};
    };
}

// Options that take a value, by name.
const std::map<std::string, Setter> &valueOptions()
{
    static const std::map<std::string, Setter> options = {
        {"--board",
         [](Arguments &a, const std::string &value) -> std::string {
             const std::optional<int> n = parseInteger(value);
             if (!n || *n < 0 || *n > std::numeric_limits<std::int16_t>::max())
                 return "board number '" + value + "' is not a number from 0";
             a.board = static_cast<std::int16_t>(*n);
             return {};
         }},
        {"--serial",
         [](Arguments &a, const std::string &value) -> std::string {
             if (value.empty())
                 return "the serial number is empty";
             a.serial = value;
             return {};
         }},
        {"--bits",
         [](Arguments &a, const std::string &value) -> std::string {
             const std::optional<vcx5120a::BitMode> mode =
                 value.size() == 1 ? vcx5120a::bitModeOf(value[0] - '0') : std::nullopt;
             if (!mode)
                 return "bits must be 8 or 7, not '" + value + "'";
             a.bits = *mode;
             return {};
         }},
        {"--sim",
         [](Arguments &a, const std::string &value) -> std::string {
             const std::optional<int> n = parseInteger(value);
             // No board at all is no simulation: --sim never falls back to the USB devices.
             if (!n || *n < 1 || *n > PELKHID_SIM_BOARDS_MAX)
                 return "simulated boards must be 1.." + std::to_string(PELKHID_SIM_BOARDS_MAX) + ", not '" + value +
                        "'";
             a.simulatedBoards = *n;
             return {};
         }},
        {"--bench",
         [](Arguments &a, const std::string &value) -> std::string {
             if (value.empty())
                 return "the bench needs a folder";
             a.benchFolder = value;
             return {};
         }},
        {"--trace", textInto(&Arguments::traceFile)},
        {"--vcom", realInto(&Arguments::vcom)},
        {"--avdd", realInto(&Arguments::avdd)},
        {"--rset", realInto(&Arguments::rset)},
        {"--r1", realInto(&Arguments::r1)},
        {"--r2", realInto(&Arguments::r2)},
        {"--vmax", realInto(&Arguments::vmax)},
        {"--vmin", realInto(&Arguments::vmin)},
        {"--target", realInto(&Arguments::target)},
        {"--tolerance", realInto(&Arguments::tolerance)},
        {"--measure-timeout", realInto(&Arguments::measureTimeout)},
        {"--code", textInto(&Arguments::code)},
        {"--series", textInto(&Arguments::series)},
        {"--measure", textInto(&Arguments::measure)},
    };
    return options;
}

// The tool's own options; the others belong to commands.
bool isToolOption(const std::string &name)
{
    return name == "--board" || name == "--serial" || name == "--bits" || name == "--json" || name == "--trace" ||
           name == "--sim" || name == "--bench" || name == "--help" || name == "-h" || name == "--version";
}

}  // namespace

ParsedArguments parseArguments(std::span<const std::string> args)
{
    ParsedArguments parsed;
    Arguments &a = parsed.arguments;
    bool boardGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        if (name.starts_with("--")) {
            if (const std::size_t equals = name.find('='); equals != std::string::npos) {
                inlineValue = name.substr(equals + 1);
                name.resize(equals);
            }
        }
        if (name == "--yes")
            name = "-y";
        const bool isOption = name.size() > 1 && name[0] == '-' && !parseReal(name);
        if (!isOption) {
            if (a.command.empty())
                a.command = name;
            else
                a.operands.push_back(name);
            continue;
        }
        if (!isToolOption(name))
            a.given.insert(name);
        if (name == "--board")
            boardGiven = true;
        if (const auto option = valueOptions().find(name); option != valueOptions().end()) {
            if (!inlineValue && i + 1 >= args.size()) {
                parsed.error = name + " needs a value";
                return parsed;
            }
            const std::string value = inlineValue ? *inlineValue : args[++i];
            if (std::string error = option->second(a, value); !error.empty()) {
                parsed.error = name + ": " + error;
                return parsed;
            }
            continue;
        }
        if (inlineValue) {
            parsed.error = name + " takes no value";
            return parsed;
        }
        if (name == "--json")
            a.json = true;
        else if (name == "--help" || name == "-h")
            a.help = true;
        else if (name == "--version")
            a.version = true;
        else if (name == "--store")
            a.store = true;
        else if (name == "-y")
            a.yes = true;
        else if (name == "--clamp")
            a.clamp = true;
        else if (name == "--no-verify")
            a.noVerify = true;
        else {
            parsed.error = "unknown option " + name;
            return parsed;
        }
    }
    // The library takes the boards of a bench only without PELKHID_SIM; both at once is a mistake.
    if (a.simulatedBoards && a.benchFolder)
        parsed.error = "--sim and --bench name different simulated boards; give one of them";
    // A number and a serial number might name two boards; the tool does not guess which one.
    else if (boardGiven && a.serial)
        parsed.error = "--board and --serial both choose the board; give one of them";
    return parsed;
}

std::string refuseOtherOptions(const Arguments &arguments, const std::set<std::string> &allowed)
{
    for (const std::string &name : arguments.given)
        if (!allowed.contains(name))
            return arguments.command + " does not take " + name;
    return {};
}

}  // namespace vcxctl
