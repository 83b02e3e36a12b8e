#include "run.h"

#include "arguments.h"
#include "commands.h"
#include "exit_status.h"
#include "help.h"
#include "pelkhid.h"

#include <cstdlib>

#ifndef VCXCTL_VERSION
#define VCXCTL_VERSION "unknown"
#endif

namespace vcxctl {

int run(std::span<const std::string> args, Console &console)
{
    const ParsedArguments parsed = parseArguments(args);
    if (!parsed.error.empty()) {
        console.err << "vcxctl: " << parsed.error << "\n(vcxctl --help lists the commands and options)\n";
        return kUsage;
    }
    const Arguments &arguments = parsed.arguments;
    if (arguments.version) {
        console.out << "vcxctl " VCXCTL_VERSION " (libpelkhid " << pelkHID_getLibraryVersion() << ")\n";
        return kDone;
    }
    if (arguments.command.empty()) {
        if (arguments.help) {
            console.out << toolHelp();
            return kDone;
        }
        console.err << toolHelp();
        return kUsage;
    }
    const Command *command = findCommand(arguments.command);
    if (command == nullptr) {
        console.err << "vcxctl: unknown command '" << arguments.command << "'\n(vcxctl --help lists the commands)\n";
        return kUsage;
    }
    if (arguments.help) {
        console.out << command->help;
        return kDone;
    }
    // The library reads these from the environment; the options are the same settings by name.
    // A bench's boards are used only without PELKHID_SIM, so --bench sets that one aside.
    if (arguments.simulatedBoards)
        ::setenv("PELKHID_SIM", std::to_string(*arguments.simulatedBoards).c_str(), 1);
    if (arguments.benchFolder) {
        ::setenv("PELKHID_SIM_BENCH", arguments.benchFolder->c_str(), 1);
        ::unsetenv("PELKHID_SIM");
    }
    if (arguments.traceFile)
        ::setenv("PELKHID_TRACE", arguments.traceFile->c_str(), 1);
    return command->run(arguments, console);
}

}  // namespace vcxctl
