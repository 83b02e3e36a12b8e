// The program's command line: VCX5120A_station RECIPE [--serial SERIAL] [--demo] [--fullscreen].
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace operatorstation {

struct StationOptions {
    std::string recipe;
    std::optional<std::string> serial;
    bool demo = false;
    bool fullscreen = false;
    bool help = false;
};

struct ParsedStationOptions {
    StationOptions options;
    std::string error;  // empty when the command line was understood
};

// The words after the program's name.
ParsedStationOptions parseStationOptions(const std::vector<std::string> &words);

inline constexpr const char *kStationUsage =
    "usage: VCX5120A_station RECIPE [--serial SERIAL] [--fullscreen] [--demo]\n"
    "Tunes panels by the recipe RECIPE (a JSON file) on the bridge board with serial number SERIAL\n"
    "(default: board 0). --demo runs on a simulated bench with a simulated meter of its own.\n";

}  // namespace operatorstation
