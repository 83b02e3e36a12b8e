/*
 * Puts together the tool's help and each command's help from the command table, so a command added
 * there appears here without a change. The general text is a fixed usage block, the commands'
 * overviews, the options and the exit statuses; a single command's help is looked up by name.
 */
#include "help.h"

#include "commands.h"

namespace vcxctl {

std::string toolHelp()
{
    std::string text = "usage: vcxctl [--board N | --serial S] [--bits 8|7] [--json] [--trace FILE] [--sim N]\n"
                       "              [--bench DIR] COMMAND [ARGS]\n"
                       "The VCX5120A calibrator on a bridge board, from the command line.\n"
                       "\n";
    // No separator is added between the overviews, so each must bring its own line breaks, the
    // last one included. The same holds for dividerHelp() below, which the exit statuses follow
    // directly.
    for (const Command &command : commands())
        text += command.overview;
    return text +
           "\n"
           "  --board N     the board (default 0)        --bits 7   7-bit codes (default 8)\n"
           "  --serial S    the board whose USB serial number is S (instead of --board: the\n"
           "                numbers shift when a board is missing or in use; the serial does not)\n"
           "  --json        one JSON object on stdout    --trace F  append each report to F\n"
           "  --sim N       N simulated boards           --version  the versions\n"
           "  --bench DIR   the boards of the simulated bench in DIR (as PELKHID_SIM_BENCH)\n"
           "\n" +
           dividerHelp() +
           "Exit status: 0 done, 1 the board or calibrator failed (a store that did not take, a tune\n"
           "without a measurement in tolerance), 2 usage error, 3 no board found (or none with the number\n"
           "or serial number asked for). With --json a failure is one object on stdout:\n"
           "{\"error\": {\"status\", \"kind\": usage|board|bus|verify|measure, \"message\", \"detail\" (the\n"
           "library's box), \"step\" (the calibrator's failed step), ...}}, inside the command's own object\n"
           "where it had one (a tune's steps).\n"
           "'vcxctl COMMAND --help' describes a command.\n";
}

std::optional<std::string> commandHelp(std::string_view command)
{
    const Command *found = findCommand(command);
    // An unknown name gives nothing rather than an empty text, so that the caller can tell the two
    // apart.
    if (found == nullptr)
        return std::nullopt;
    return found->help;
}

}  // namespace vcxctl
