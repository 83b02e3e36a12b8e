#include "app/program_options.h"

#include <string_view>

ProgramOptions readProgramOptions(int argc, const char *const *argv)
{
    ProgramOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--demo")
            options.demo = true;
        else if (argument == "--help" || argument == "-h")
            options.help = true;
        else if (argument == "--version")
            options.version = true;
    }
    return options;
}

std::string programHelpText(const std::string &programName)
{
    return "usage: " + programName +
           " [--demo]\n"
           "The evaluation program of the VCX5120A VCOM calibrator board: reads, sets and stores the\n"
           "calibrator's DCP code and computes the VCOM divider.\n"
           "\n"
           "  --demo      use one simulated bridge board instead of USB devices (no hardware needed)\n"
           "  --help      show this text and exit\n"
           "  --version   show the program's version and exit\n"
           "\n"
           "Environment: PELKHID_SIM=N (1 to 8) simulated boards; PELKHID_TRACE=FILE logs every report.\n";
}
