#include "app/program_options.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Qt's own options, which it also takes with two dashes; their values follow as the next word.
constexpr std::array<std::string_view, 16> qtOptionsWithValue{
    "platform", "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry", "qwindowicon", "qwindowtitle",
    "style",    "stylesheet",         "session",       "display", "geometry",        "title",       "name",
    "font",     "qmljsdebugger"};
constexpr std::array<std::string_view, 4> qtFlags{"reverse", "widgetcount", "nograb", "dograb"};

bool isQtOption(std::string_view name)
{
    // "--style=fusion" names the option before the equals sign.
    name = name.substr(0, name.find('='));
    return std::find(qtOptionsWithValue.begin(), qtOptionsWithValue.end(), name) != qtOptionsWithValue.end() ||
           std::find(qtFlags.begin(), qtFlags.end(), name) != qtFlags.end();
}

// An option with a value, as "--name VALUE" or "--name=VALUE": true when `argument` is the option;
// `value` gets the value (empty when none is given).
bool optionValue(std::string_view name, int argc, const char *const *argv, int &i, std::string &value)
{
    const std::string_view argument = argv[i];
    if (argument == name) {
        value = i + 1 < argc ? argv[++i] : "";
        return true;
    }
    if (argument.starts_with(name) && argument.size() > name.size() && argument[name.size()] == '=') {
        value = std::string(argument.substr(name.size() + 1));
        return true;
    }
    return false;
}

}  // namespace

ProgramOptions readProgramOptions(int argc, const char *const *argv)
{
    ProgramOptions options;
    const auto fail = [&](std::string error) {
        if (options.error.empty())
            options.error = std::move(error);
    };
    bool serialGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--demo")
            options.demo = true;
        else if (argument == "--help" || argument == "-h")
            options.help = true;
        else if (argument == "--version")
            options.version = true;
        else if (optionValue("--lang", argc, argv, i, options.language)) {
            if (options.language.empty())
                fail("--lang needs a language, such as zh_CN");
        } else if (optionValue("--serial", argc, argv, i, options.serial)) {
            serialGiven = true;
            if (options.serial.empty())
                fail("--serial needs the USB serial number of a bridge board");
        } else if (argument.starts_with("--") && !isQtOption(argument.substr(2)))
            // A mistyped option (--dmeo) must not start the program on the USB hardware.
            fail("unknown option " + std::string(argument));
    }
    // The demo's boards are the program's own simulated ones: a board named for the hardware
    // would be a mistake in the command line, not a choice among them.
    if (options.demo && serialGiven)
        fail("--demo uses simulated boards and takes no --serial");
    return options;
}

std::string programHelpText(const std::string &programName)
{
    return "usage: " + programName +
           " [--demo | --serial SERIAL] [--lang LANGUAGE]\n"
           "The evaluation program of the VCX5120A VCOM calibrator board: reads, sets and stores the\n"
           "calibrator's DCP code and computes the VCOM divider.\n"
           "\n"
           "  --demo      use a simulated bench instead of USB devices (no hardware needed): the bench\n"
           "              that PELKHID_SIM_BENCH names, else the program's own, \"demo-bench\" in its\n"
           "              local data folder (~/.local/share/VCX5120A_1_3/), whose calibrator keeps its\n"
           "              EEPROM between runs; one simulated board in the program when that folder\n"
           "              cannot be made\n"
           "  --serial SERIAL\n"
           "              connect to the bridge board with this USB serial number and make it the\n"
           "              program's board, over the one remembered from the last run; while it is not\n"
           "              plugged in, the program uses no board and takes it when it comes (CONNECT\n"
           "              uses whatever board is there instead)\n"
           "  --lang LANGUAGE\n"
           "              the language of the program's own texts (menus, bench view, status bar):\n"
           "              zh_CN (Simplified Chinese) or en; the system's locale by default. The\n"
           "              window's captions and boxes stay in English\n"
           "  --help      show this text and exit\n"
           "  --version   show the program's version and exit\n"
           "\n"
           "Environment: PELKHID_SIM=N (1 to 8) simulated boards in the program; PELKHID_SIM_BENCH=FOLDER\n"
           "the boards of a simulated bench shared with other programs (vcxctl); PELKHID_TRACE=FILE logs\n"
           "every report.\n";
}
