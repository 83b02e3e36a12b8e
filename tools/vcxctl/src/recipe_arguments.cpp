// --recipe: a panel model's recipe read into the arguments, where the command line leaves a field.
#include "arguments.h"

#include "station/minimize.h"
#include "station/recipe.h"

#include <string>

namespace vcxctl {

// Fills in the arguments from the recipe and returns an empty string when all is well or no recipe
// was asked for, otherwise a message for the user. On the panel errors at the end the arguments
// have already been changed, so a caller must not go on with them after a message.
std::string withRecipe(Arguments &arguments)
{
    if (!arguments.recipe)
        return {};
    const station::LoadedRecipe loaded = station::loadRecipe(*arguments.recipe);
    if (!loaded.recipe)
        return "--recipe: " + loaded.error;
    const station::Recipe &recipe = *loaded.recipe;
    Arguments &a = arguments;
    // True when the command line did not give the option. Each field is guarded by it, so that
    // what the user typed wins over the recipe.
    const auto unless = [&](const char *option) { return !a.given.contains(option); };
    arguments.recipeName = recipe.name;
    // The bit count has a flag of its own in place of an entry looked up in `given`.
    if (!a.bitsGiven)
        a.bits = recipe.bits;
    if (unless("--avdd"))
        a.avdd = recipe.avdd;
    if (unless("--rset"))
        a.rset = recipe.rset;
    if (unless("--r1"))
        a.r1 = recipe.r1;
    if (unless("--r2"))
        a.r2 = recipe.r2;
    // The mode is the recipe's unless the command line chooses one (--target or --minimize); its
    // limits are taken only with it.
    if (a.command == "tune" && unless("--target") && unless("--minimize")) {
        if (recipe.mode == station::RunMode::flicker) {
            a.minimize = true;
            if (unless("--max-reading"))
                a.maxReading = recipe.maxReading;
            if (unless("--search") && recipe.search)
                a.search = std::string(station::searchName(*recipe.search));
        } else {
            // Giving --target or --minimize skips this whole block, so a recipe's tolerance is
            // never paired with a target typed by the user.
            a.target = recipe.target;
            if (unless("--tolerance"))
                a.tolerance = recipe.tolerance;
        }
    }
    if (a.command == "tune") {
        // Limits of 12 and 20 become the text "12..20". The high limit is read without a test, so
        // a recipe that has the low one must have both.
        if (unless("--code-window") && recipe.codeLow)
            a.codeWindow = std::to_string(*recipe.codeLow) + ".." + std::to_string(*recipe.codeHigh);
        // With --measure given, neither the recipe's meter nor its query is taken, since the
        // reading then has another source.
        if (unless("--meter") && unless("--measure") && recipe.meter.url)
            a.meter = recipe.meter.url;
        if (unless("--query") && unless("--measure") && recipe.meter.query)
            a.query = recipe.meter.query;
        if (unless("--settle") && recipe.meter.settleMs)
            a.settle = std::to_string(*recipe.meter.settleMs);
        if (unless("--average") && recipe.meter.average)
            a.average = std::to_string(*recipe.meter.average);
        if (unless("--measure-timeout") && recipe.meter.timeoutS)
            a.measureTimeout = recipe.meter.timeoutS;
    }
    // From here on the recipe applies to whatever command is run, not just to tune.
    if (unless("--records") && recipe.recordsLocation)
        a.records = recipe.recordsLocation;
    if (unless("--station") && recipe.station)
        a.station = recipe.station;
    // A recipe with a pattern makes the panel ID compulsory; a missing ID and one that does not
    // match get messages of their own.
    if (recipe.panelPattern) {
        if (!a.panel)
            return "the recipe " + recipe.name + " (" + recipe.file + ") takes panel IDs matching " +
                   *recipe.panelPattern + ": give --panel ID";
        if (!recipe.panelMatches(*a.panel))
            return "the panel ID '" + *a.panel + "' does not match the recipe " + recipe.name + "'s pattern " +
                   *recipe.panelPattern;
    }
    return {};
}

}  // namespace vcxctl
