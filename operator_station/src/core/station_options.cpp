/*
 * Reads the command line in one pass over the words, filling the options as it goes and returning
 * at the first word it cannot take, with the error set. The missing recipe is checked after the
 * loop, since the recipe may stand before, between or after the options.
 */
#include "core/station_options.h"

namespace operatorstation {

ParsedStationOptions parseStationOptions(const std::vector<std::string> &words)
{
    ParsedStationOptions parsed;
    StationOptions &o = parsed.options;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string &word = words[i];
        if (word == "--demo") {
            o.demo = true;
        } else if (word == "--fullscreen") {
            o.fullscreen = true;
        } else if (word == "-h" || word == "--help") {
            o.help = true;
        } else if (word == "--serial" || word.starts_with("--serial=")) {
            std::string value;
            if (word == "--serial") {
                if (i + 1 == words.size()) {
                    parsed.error = "--serial needs a value";
                    return parsed;
                }
                value = words[++i];
            } else {
                // 9 is the length of `--serial=`, so `--serial=A1` gives A1.
                value = word.substr(9);
            }
            if (value.empty()) {
                parsed.error = "the serial number is empty";
                return parsed;
            }
            o.serial = value;
        } else if (word.starts_with("-") && word != "-") {
            // A lone `-` does not come here; it is taken as the recipe.
            parsed.error = "unknown option " + word;
            return parsed;
        } else if (o.recipe.empty()) {
            o.recipe = word;
        } else {
            parsed.error = "one recipe only, not also '" + word + "'";
            return parsed;
        }
    }
    if (o.recipe.empty() && !o.help)
        parsed.error = "give the recipe file";
    return parsed;
}

}  // namespace operatorstation
