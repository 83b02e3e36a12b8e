// A recipe: everything a station needs to tune one panel model, in one JSON file, so that the
// line runs every panel of a model the same way whichever front end runs it (`vcxctl tune
// --recipe`, the operator station). The file is read strictly: a field of the wrong type, a field
// it does not know, or a value out of range is refused, naming the file, the field as a JSON
// pointer (/meter/settle_ms) and what is wrong.
//
//   {
//     "name": "P156-A",                                   the panel model; required
//     "divider": {"avdd": 8, "rset": 10000, "r1": 83000, "r2": 133000},   required, all four
//     "bits": 8,                                          7 or 8; default 8
//     "mode": {"voltage": {"target": 3.9, "tolerance": 0.005}}   one of the two; required
//          or {"flicker": {"max_reading": 0.02, "search": "model"}}
//                      (tolerance, max_reading and search may be left out)
//     "code_window": [40, 200],                           the codes a passing panel may have
//     "meter": {"url": "scpi-tcp://10.0.0.7", "query": "MEAS:VOLT:DC?", "settle_ms": 50,
//               "average": 1, "timeout_s": 5},            every field optional
//     "records": {"location": "postgresql://line/records", "station": "line-3"},
//     "panel_pattern": "P156-[0-9]{6}"                    the whole panel ID must match
//   }
#pragma once

#include "station/minimize.h"
#include "station/record.h"
#include "station/tune_run.h"

#include <optional>
#include <string>

namespace station {

inline constexpr int kRecipeAverageMax = 1000;
inline constexpr int kRecipeSettleMaxMs = 600000;
inline constexpr double kRecipeTimeoutMaxS = 86400.0;

struct RecipeMeter {
    std::optional<std::string> url;  // a meter URL as Meter::open takes it
    std::optional<std::string> query;
    std::optional<int> settleMs;
    std::optional<int> average;
    std::optional<double> timeoutS;
};

struct Recipe {
    std::string file;  // where it was read from, for messages
    std::string name;
    double avdd = 0.0, rset = 0.0, r1 = 0.0, r2 = 0.0;
    vcx5120a::BitMode bits = vcx5120a::BitMode::eightBit;
    RunMode mode = RunMode::voltage;   // voltage or flicker
    std::optional<double> target;      // voltage
    std::optional<double> tolerance;   // voltage
    std::optional<double> maxReading;  // flicker
    std::optional<MinimumSearch> search;
    std::optional<int> codeLow, codeHigh;
    RecipeMeter meter;
    std::optional<std::string> recordsLocation;
    std::optional<std::string> station;
    std::optional<std::string> panelPattern;

    // Whether the whole of `panel` matches the pattern; true when the recipe has none.
    bool panelMatches(const std::string &panel) const;
    // The tune's settings the recipe gives (no store: the front end decides that).
    TuneRunSettings settings() const;
};

struct LoadedRecipe {
    std::optional<Recipe> recipe;  // none when the file was refused
    std::string error;             // "FILE: /POINTER: what is wrong"
};

// Reads the recipe at `path`.
LoadedRecipe loadRecipe(const std::string &path);

// Reads a recipe from `text`, naming `file` in its errors.
LoadedRecipe parseRecipe(const std::string &text, const std::string &file);

}  // namespace station
