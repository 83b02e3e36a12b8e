// The station's command line: the recipe with its options in any order, and each mistake named.
#include "core/station_options.h"

#include <gtest/gtest.h>

namespace {

using operatorstation::parseStationOptions;

// The four option words and the recipe are mixed on purpose. The word after --serial is taken as
// its value, so p45.json is left as the one recipe.
TEST(StationOptions, TakesTheRecipeAndItsOptionsInAnyOrder)
{
    const auto parsed = parseStationOptions({"--serial", "BENCH-2", "p45.json", "--fullscreen", "--demo"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.recipe, "p45.json");
    EXPECT_EQ(parsed.options.serial, "BENCH-2");
    EXPECT_TRUE(parsed.options.fullscreen);
    EXPECT_TRUE(parsed.options.demo);
    EXPECT_EQ(parseStationOptions({"r.json", "--serial=S1"}).options.serial, "S1");
    // The serial is an optional: without the option it holds nothing.
    EXPECT_FALSE(parseStationOptions({"r.json"}).options.serial);
}

TEST(StationOptions, RefusesWhatItCannotUse)
{
    // The whole message is compared, so rewording one breaks its case. A value left out (--serial)
    // and an empty one (--serial=) have different messages.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "give the recipe file"},
        {{"--demo"}, "give the recipe file"},
        {{"r.json", "--serial"}, "--serial needs a value"},
        {{"r.json", "--serial="}, "the serial number is empty"},
        {{"r.json", "--board", "1"}, "unknown option --board"},
        {{"a.json", "b.json"}, "one recipe only, not also 'b.json'"},
    };
    for (const auto &[words, error] : cases)
        EXPECT_EQ(parseStationOptions(words).error, error);
}

}  // namespace
