// Fuzzes vcxctl's command-line parsing: the input is the argument list, its words separated by
// NUL bytes. Findings: a crash or sanitizer report, a command line that is understood while a
// command's option in it is not one that the command table gives the command (or its action), a
// board number below 0, and a bench board number or firmware outside its range that the sim
// action's parsers accept.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "arguments.h"
#include "commands.h"
#include "sim/sim_arguments.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char *>(data), size);
    std::vector<std::string> args;
    while (!text.empty() && args.size() < 64) {
        const std::size_t end = std::min(text.find('\0'), text.size());
        args.emplace_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    const vcxctl::ParsedArguments parsed = vcxctl::parseArguments(args);
    if (parsed.error.empty()) {
        if (parsed.arguments.board < 0)
            std::abort();
        if (const vcxctl::Command *command = vcxctl::findCommand(parsed.arguments.command)) {
            const vcxctl::CommandOptions &taken = vcxctl::optionsTaken(*command, parsed.arguments.operands);
            for (const std::string &name : parsed.arguments.given)
                if (std::none_of(taken.begin(), taken.end(),
                                 [&](const vcxctl::CommandOption &option) { return option.named(name); }))
                    std::abort();
        } else if (!parsed.arguments.given.empty()) {
            // Without a command no option is any command's.
            std::abort();
        }
    }
    for (const std::string &word : args) {
        if (const std::optional<int> board = vcxctl::parseBenchBoard(word); board && (*board < 1 || *board > 8))
            std::abort();
        if (const std::optional<int> count = vcxctl::parsePositiveCount(word); count && *count < 1)
            std::abort();
        (void)vcxctl::shellWord(word);
    }
    if (args.size() >= 2)
        if (const auto version = vcxctl::parseFirmware(args[0], args[1]);
            version && (version->major > 255 || version->minor > 255 || version->month < 1 || version->month > 12 ||
                        version->day < 1 || version->day > 31))
            std::abort();
    return 0;
}
