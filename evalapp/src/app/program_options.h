// The program's own command-line options, read before Qt starts, so that --help and --version
// work in a terminal without a display:
//   --demo      a simulated bench instead of USB devices (demo_simulated_bench.h)
//   --help      the options, then exit
//   --version   the program's version, then exit
//   --lang L    the language of the program's own texts (platform/program_language.h)
//   --serial S  the board with USB serial number S is the program's board from the start, over
//               the remembered one; not with --demo, whose boards are the program's own
// Every other argument is left for Qt (-platform, -style, ...); an argument with two dashes that
// is neither the program's nor Qt's is an error: the program prints its usage and exits 2.
#pragma once

#include <string>

struct ProgramOptions {
    bool demo = false;
    bool help = false;
    bool version = false;
    std::string language;  // empty: the system's locale
    std::string serial;    // empty: the remembered board, else board 0
    std::string error;     // the first argument that is no option of the program's or Qt's
};

ProgramOptions readProgramOptions(int argc, const char *const *argv);

// The text --help prints.
std::string programHelpText(const std::string &programName);
