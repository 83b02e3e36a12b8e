// Recipes: valid files of both modes give the tune's settings; each kind of fault (not JSON, a
// field missing, of the wrong type, unknown, out of range, a pattern that is no regular
// expression, a window past the bit mode's codes) is refused naming the file, the field's JSON
// pointer and what is wrong; the panel pattern matches whole IDs only.
#include "station/recipe.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

using nlohmann::json;

// The valid recipe that the tests below start from. It is returned by value, so each test alters a
// copy of its own. Some of them rely on its numbers: the window's upper code 200 fits 8 bits but
// not 7, and the panel pattern asks for exactly six digits.
json voltageRecipe()
{
    return json::parse(R"({
        "name": "P156-A",
        "divider": {"avdd": 8, "rset": 10000, "r1": 83000, "r2": 133000},
        "bits": 8,
        "mode": {"voltage": {"target": 3.9, "tolerance": 0.005}},
        "code_window": [40, 200],
        "meter": {"url": "scpi-tcp://127.0.0.1:5025", "query": "MEAS:VOLT:DC?", "settle_ms": 50,
                  "average": 2, "timeout_s": 1.5},
        "records": {"location": "/tmp/records.sqlite", "station": "line-3"},
        "panel_pattern": "P156-[0-9]{6}"
    })");
}

TEST(Recipe, VoltageRecipeGivesItsSettings)
{
    // The document is turned back into text so that it takes the parser's whole path. The second
    // argument only names the source, for recipe.file and for errors; no p156.json has to exist.
    const station::LoadedRecipe loaded = station::parseRecipe(voltageRecipe().dump(), "p156.json");
    ASSERT_TRUE(loaded.recipe) << loaded.error;
    const station::Recipe &recipe = *loaded.recipe;
    EXPECT_EQ(recipe.name, "P156-A");
    EXPECT_EQ(recipe.file, "p156.json");
    EXPECT_EQ(recipe.meter.url, "scpi-tcp://127.0.0.1:5025");
    EXPECT_EQ(recipe.meter.timeoutS, 1.5);
    EXPECT_EQ(recipe.recordsLocation, "/tmp/records.sqlite");
    EXPECT_EQ(recipe.station, "line-3");
    // settings() turns the recipe into what a tune run takes: settle_ms 50, for example, arrives
    // as a duration of 50 milliseconds.
    const station::TuneRunSettings settings = recipe.settings();
    EXPECT_EQ(settings.mode, station::RunMode::voltage);
    EXPECT_EQ(settings.target, 3.9);
    EXPECT_EQ(settings.tolerance, 0.005);
    EXPECT_EQ(settings.codeLow, 40);
    EXPECT_EQ(settings.codeHigh, 200);
    EXPECT_EQ(settings.settle, std::chrono::milliseconds(50));
    EXPECT_EQ(settings.average, 2);
    EXPECT_EQ(settings.r1, 83000.0);
    // The recipe names a place for records, yet store stays unset in the settings; the place is
    // found in recipe.recordsLocation.
    EXPECT_FALSE(settings.store);
    // An empty result from check means it has no objection, so these settings pass as they come
    // from the recipe.
    EXPECT_TRUE(station::TuneRun::check(settings).empty());
}

TEST(Recipe, FlickerRecipeWithTheFewestFields)
{
    // There is no code_window, meter, records or panel_pattern here, so a recipe is accepted
    // without them.
    const station::LoadedRecipe loaded = station::parseRecipe(R"({
        "name": "F7", "bits": 7,
        "divider": {"avdd": 8, "rset": 10000, "r1": 83000, "r2": 133000},
        "mode": {"flicker": {"max_reading": 0.02, "search": "golden"}}})",
                                                              "f7.json");
    ASSERT_TRUE(loaded.recipe) << loaded.error;
    const station::TuneRunSettings settings = loaded.recipe->settings();
    EXPECT_EQ(settings.mode, station::RunMode::flicker);
    EXPECT_EQ(settings.bits, vcx5120a::BitMode::sevenBit);
    EXPECT_EQ(settings.maxReading, 0.02);
    EXPECT_EQ(settings.search, station::MinimumSearch::golden);
    // The voltage mode's target stays empty in a flicker recipe, not zero.
    EXPECT_FALSE(settings.target);
    // Without a pattern, panelMatches lets an ID through whatever it is.
    EXPECT_FALSE(loaded.recipe->panelPattern);
    EXPECT_TRUE(loaded.recipe->panelMatches("anything"));
}

// One change to the otherwise valid recipe. Since null stands for removal, a row cannot put a JSON
// null into the document.
struct Fault {
    const char *pointer;   // where the fault is put (a JSON pointer into the valid recipe)
    json value;            // what is put there; null removes the field
    const char *expected;  // what the error must say, after "bad.json: "
};

TEST(Recipe, EachFaultIsRefusedNamingTheFieldAndWhy)
{
    // The first "/mode/flicker" row adds a second mode beside voltage, while the first "/mode" row
    // leaves none; both break the rule of exactly one. The sweep row has no known mode either, but
    // there the unknown field is what gets reported.
    const std::vector<Fault> faults = {
        {"/name", nullptr, "/name: is missing"},
        {"/name", "", "/name: must not be empty"},
        {"/name", 5, "/name: must be a string, not an integer"},
        {"/colour", "red", "/colour: is no field of a recipe here"},
        {"/divider", nullptr, "/divider: is missing"},
        {"/divider/r2", nullptr, "/divider/r2: is missing"},
        {"/divider/avdd", "8", "/divider/avdd: must be a number, not a string"},
        {"/divider/rset", 0, "/divider/rset: must be a finite number above 0, not 0"},
        {"/divider/r3", 1, "/divider/r3: is no field of a recipe here"},
        {"/bits", 9, "/bits: must be 7 or 8, not 9"},
        {"/mode", json::object(), "/mode: must hold exactly one of \"voltage\" and \"flicker\""},
        {"/mode/flicker", json::object(), "/mode: must hold exactly one of \"voltage\" and \"flicker\""},
        {"/mode", json::parse(R"({"sweep": {}})"), "/mode/sweep: is no field of a recipe here"},
        {"/mode/voltage/target", nullptr, "/mode/voltage/target: is missing"},
        {"/mode/voltage/tolerance", -0.1, "/mode/voltage/tolerance: must be a finite number of volts, not negative"},
        {"/mode", json::parse(R"({"flicker": {"search": "secant"}})"),
         "/mode/flicker/search: must be \"golden\" or \"model\", not \"secant\""},
        {"/code_window", json::parse("[1]"), "/code_window: must be an array of two codes [low, high], not 1 elements"},
        {"/code_window", json::parse("[200, 40]"), "/code_window: must have the low code first, not [200,40]"},
        {"/code_window/1", 256, "/code_window/1: must be 0..255, not 256"},
        {"/code_window/0", 1.5, "/code_window/0: must be an integer, not a number"},
        {"/meter/settle_ms", "50", "/meter/settle_ms: must be an integer, not a string"},
        {"/meter/settle_ms", -1, "/meter/settle_ms: must be 0..600000, not -1"},
        {"/meter/average", 0, "/meter/average: must be 1..1000, not 0"},
        {"/meter/timeout_s", 0, "/meter/timeout_s: must be a number of seconds above 0, at most a day, not 0"},
        {"/meter/query", "A?\nB?", "/meter/query: must be one line"},
        {"/meter/baud", 9600, "/meter/baud: is no field of a recipe here"},
        {"/records/station", true, "/records/station: must be a string, not a boolean"},
        {"/panel_pattern", "P156-[", "/panel_pattern: is no regular expression"},
    };
    for (const Fault &fault : faults) {
        // A fresh copy for each row, so that faults do not pile up and the error can only come
        // from this row's change.
        json document = voltageRecipe();
        const json::json_pointer pointer(fault.pointer);
        // Removal goes through the parent: for "/divider/r2" the key r2 is erased from the object
        // at "/divider", and for "/name" the parent is the document itself. Erasing by key needs
        // an object as parent, so an array element cannot be removed this way. The assignment in
        // the other branch creates a member that is not there yet, which is how "/colour" and
        // "/divider/r3" get in.
        if (fault.value.is_null())
            document.at(pointer.parent_pointer()).erase(pointer.back());
        else
            document[pointer] = fault.value;
        const station::LoadedRecipe loaded = station::parseRecipe(document.dump(), "bad.json");
        EXPECT_FALSE(loaded.recipe) << fault.pointer;
        // Only the start is compared: file name, pointer and reason must come first and in that
        // order, and more text may follow.
        EXPECT_TRUE(loaded.error.starts_with(std::string("bad.json: ") + fault.expected))
            << fault.pointer << ": " << loaded.error;
    }
}

TEST(Recipe, ValuesCheckedAgainstEachOtherAndTheFile)
{
    // The window [40, 200] is right for 8 bits, but 7 bits end at code 127. The error points at
    // the upper code, not at bits, and 40 passes.
    json sevenBits = voltageRecipe();
    sevenBits["bits"] = 7;
    EXPECT_EQ(station::parseRecipe(sevenBits.dump(), "r.json").error,
              "r.json: /code_window/1: must be 0..127 for 7 bits, not 200");

    // 100.0 is a proper number taken alone and is refused only against the divider's range. The
    // limits that follow in the message are not compared.
    json outOfRange = voltageRecipe();
    outOfRange["mode"]["voltage"]["target"] = 100.0;
    EXPECT_TRUE(station::parseRecipe(outOfRange.dump(), "r.json")
                    .error.starts_with("r.json: /mode/voltage/target: must lie within the divider's range "));

    json badUrl = voltageRecipe();
    badUrl["meter"]["url"] = "ftp://meter";
    EXPECT_TRUE(station::parseRecipe(badUrl.dump(), "r.json").error.starts_with("r.json: /meter/url: "));

    // Text cut short is not JSON at all, whereas an array is sound JSON of the wrong type and is
    // reported at the root, written "/". A file that cannot be read has no pointer in its error.
    EXPECT_TRUE(station::parseRecipe("{\"name\": ", "r.json").error.starts_with("r.json: not JSON: "));
    EXPECT_EQ(station::parseRecipe("[1, 2]", "r.json").error, "r.json: /: must be an object, not an array");
    EXPECT_EQ(station::loadRecipe("/nonexistent/r.json").error, "/nonexistent/r.json: cannot be read");
}

TEST(Recipe, LoadsFromAFile)
{
    // TempDir() already ends in a path separator, so the name is appended directly.
    const std::string path = ::testing::TempDir() + "recipe_load.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before loadRecipe reads it.
    std::ofstream(path) << voltageRecipe().dump(2);
    const station::LoadedRecipe loaded = station::loadRecipe(path);
    // Removed before the ASSERT, which returns from the test when it fails and would leave the
    // file behind.
    std::remove(path.c_str());
    ASSERT_TRUE(loaded.recipe) << loaded.error;
    EXPECT_EQ(loaded.recipe->file, path);
}

TEST(Recipe, PanelPatternMatchesTheWholeId)
{
    const station::Recipe recipe = *station::parseRecipe(voltageRecipe().dump(), "r.json").recipe;
    // The pattern asks for six digits after "P156-". The seven-digit ID and the one with a leading
    // X both contain a matching stretch, so a search in place of a whole match would accept them.
    // With a pattern set, an empty ID is refused as well.
    EXPECT_TRUE(recipe.panelMatches("P156-000123"));
    EXPECT_FALSE(recipe.panelMatches("P156-0001234"));
    EXPECT_FALSE(recipe.panelMatches("XP156-000123"));
    EXPECT_FALSE(recipe.panelMatches(""));
}

TEST(Recipe, TheExampleRecipesAreSound)
{
    int read = 0;
    // Each entry directly in the folder is loaded as a recipe, so any other kind of file put there
    // fails the test.
    for (const auto &entry : std::filesystem::directory_iterator(EXAMPLE_RECIPES)) {
        const station::LoadedRecipe loaded = station::loadRecipe(entry.path().string());
        EXPECT_TRUE(loaded.recipe) << loaded.error;
        ++read;
    }
    // An empty folder would pass the loop without checking anything, hence the least count.
    EXPECT_GE(read, 2);
}

}  // namespace
