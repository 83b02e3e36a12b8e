// The command line: the tool's own options, the command, and the command's options and operands.
// Options may stand anywhere after the program name, as "--name VALUE" or "--name=VALUE". A command
// takes the options its row of the command table (commands.cpp) gives it, and the tool's own.
#pragma once

#include "vcx5120a/dcp_code.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace vcxctl {

struct Arguments {
    // The tool's options.
    std::int16_t board = 0;
    // The board's USB serial number (--serial), which names it whatever numbers the others take;
    // chosen instead of `board` when given.
    std::optional<std::string> serial;
    vcx5120a::BitMode bits = vcx5120a::BitMode::eightBit;
    bool json = false;
    std::optional<std::string> traceFile;
    std::optional<int> simulatedBoards;
    std::optional<std::string> benchFolder;
    bool help = false;
    bool version = false;

    std::string command;
    std::vector<std::string> operands;

    // The commands' options (the command table says which command takes which); `given` names
    // each one that appeared ("--vcom", "-y", ...), so that a recipe gives way to them.
    std::optional<double> vcom, avdd, rset, r1, r2, vmax, vmin, target, tolerance, measureTimeout;
    std::optional<std::string> code, series, measure;
    bool store = false;
    bool yes = false;
    bool clamp = false;     // set --vcom: a voltage outside the divider's range takes the nearest end
    bool noVerify = false;  // store, tune --store: no read-back of the stored code
    bool readBack = false;  // i2c set -r: the register read back after the write and compared
    // The calibration station's: meters, the flicker search, records, the simulated meter.
    std::optional<double> gain, offset, noise;
    std::optional<std::string> meter, query, settle, average, records, station, operatorName, panel, since, listen,
        flickerOptimum;
    // tune --minimize: the minimum search, "golden" or "model" (the parser takes no other).
    std::optional<std::string> search;
    // sim meter: how long each reading takes (--integration MS, milliseconds as given) and the
    // flicker at the optimum (--noise-floor X).
    std::optional<std::string> integration;
    std::optional<double> noiseFloor;
    // The records' filters, summary and report.
    std::optional<std::string> until, mode, verdict, groupBy, shifts, html;
    bool minimize = false;
    bool csv = false;
    // The limits of a tune's verdict: the codes allowed ("LO..HI"), a flicker tune's highest
    // minimum, and whether a panel that failed them is stored all the same.
    std::optional<std::string> codeWindow;
    std::optional<double> maxReading;
    bool storeOnFail = false;
    // tune, store: the recipe file (--recipe FILE), and once withRecipe read it, its name.
    std::optional<std::string> recipe, recipeName;
    bool bitsGiven = false;  // --bits was on the command line (a recipe's bits give way to it)
    std::set<std::string> given;
};

struct ParsedArguments {
    Arguments arguments;
    std::string error;  // empty when the command line was understood
};

// The line read; an option that the command (or its action) does not take is an error there:
// "get does not take --vcom".
ParsedArguments parseArguments(std::span<const std::string> args);

// The options and words the calling thread's parser keeps from its parses (for tests: only the
// last parse's are kept, however many command lines the parser has read).
std::size_t parserOptionsRemembered();

// With --recipe: reads the recipe and takes each of its fields that the command line does not give
// (an option beside --recipe overrides the field), and checks --panel against the recipe's panel
// pattern: a recipe with one needs --panel. Empty when the recipe was taken (or none was given),
// else why not (a usage error: nothing has been sent).
std::string withRecipe(Arguments &arguments);

}  // namespace vcxctl
