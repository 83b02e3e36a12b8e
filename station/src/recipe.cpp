/*
 * Turns the JSON text of a recipe into a Recipe, or into one message naming the file, the place in
 * it and what is wrong. loadRecipe reads the file and hands its text to parseRecipe, which parses
 * it and has readRecipe fill the Recipe through readObject and tables of per-field readers. A
 * reader throws a Refusal for a bad value and parseRecipe catches it, so reading ends at the first
 * refusal and no half-filled Recipe gets out. Checks that need several fields at once wait until
 * the whole document is read. settings() later hands on the part that a tune run takes.
 */
#include "station/recipe.h"

#include "station/meter_url.h"
#include "vcx5120a/divider.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <functional>
#include <map>
#include <regex>
#include <sstream>

namespace station {

namespace {

using nlohmann::json;

// A refusal of the file: where in it (a JSON pointer) and what is wrong.
struct Refusal {
    std::string pointer;
    std::string what;
};

std::string typeName(const json &value)
{
    if (value.is_number_integer() || value.is_number_unsigned())
        return "an integer";
    if (value.is_number_float())
        return "a number";
    if (value.is_string())
        return "a string";
    if (value.is_boolean())
        return "a boolean";
    if (value.is_array())
        return "an array";
    if (value.is_object())
        return "an object";
    return "null";
}

// Reads one object: each field it holds must be one of `fields`, each of which reads its value
// (and throws a Refusal for a bad one); the `required` fields must be there.
using FieldReader = std::function<void(const json &value, const std::string &pointer)>;

// Readers run in the order the object yields its keys, not in the order of `fields`, so a reader
// must not count on another field having been read. A rule that ties two fields together belongs
// after the call.
void readObject(const json &object, const std::string &pointer, const std::map<std::string, FieldReader> &fields,
                std::initializer_list<const char *> required = {})
{
    // The document itself has an empty pointer, which is shown as "/" so that the message still
    // names a place.
    if (!object.is_object())
        throw Refusal{pointer.empty() ? "/" : pointer, "must be an object, not " + typeName(object)};
    for (const auto &[key, value] : object.items()) {
        const auto field = fields.find(key);
        if (field == fields.end())
            throw Refusal{pointer + "/" + key, "is no field of a recipe here"};
        field->second(value, pointer + "/" + key);
    }
    // Looked for after the fields that are present, so a misspelt "r_set" is reported as no field
    // of a recipe rather than "rset" as missing.
    for (const char *key : required)
        if (!object.contains(key))
            throw Refusal{pointer + "/" + key, "is missing"};
}

// JSON integers count as numbers here, so 5 reads as 5.0. `range` is the wording of the rule that
// `inRange` tests, and the two must be changed together.
double numberIn(const json &value, const std::string &pointer, const std::function<bool(double)> &inRange,
                const std::string &range)
{
    if (!value.is_number())
        throw Refusal{pointer, "must be a number, not " + typeName(value)};
    const double number = value.get<double>();
    // The finite check comes first, so `inRange` sees finite values only; a caller whose `inRange`
    // accepts everything still gets a finite number.
    if (!std::isfinite(number) || !inRange(number))
        throw Refusal{pointer, "must be " + range + ", not " + value.dump()};
    return number;
}

// Takes JSON integers only: 5.0 is refused although its value is whole. Both bounds are inclusive,
// and since they are ints the cast at the end loses nothing.
int integerIn(const json &value, const std::string &pointer, int low, int high)
{
    if (!value.is_number_integer() && !value.is_number_unsigned())
        throw Refusal{pointer, "must be an integer, not " + typeName(value)};
    // A number past the range of long long is out of range whatever its sign.
    const bool huge =
        value.is_number_unsigned() &&
        value.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<long long>::max());
    // `huge` has to be tested before the conversions, which would wrap: 18446744073709551615 would
    // turn into -1 and be compared as that.
    if (huge || value.get<long long>() < low || value.get<long long>() > high)
        throw Refusal{pointer,
                      "must be " + std::to_string(low) + ".." + std::to_string(high) + ", not " + value.dump()};
    return static_cast<int>(value.get<long long>());
}

std::string textOf(const json &value, const std::string &pointer)
{
    if (!value.is_string())
        throw Refusal{pointer, "must be a string, not " + typeName(value)};
    std::string text = value.get<std::string>();
    // Leaving an optional field out is the way to give no value; an empty string is an error.
    if (text.empty())
        throw Refusal{pointer, "must not be empty"};
    if (text.find_first_of("\r\n") != std::string::npos)
        throw Refusal{pointer, "must be one line"};
    return text;
}

const auto positive = [](double x) { return x > 0.0; };

void readDivider(Recipe &recipe, const json &value, const std::string &pointer)
{
    // Makes a reader that writes to one member. The returned lambda refers to the recipe's own
    // double, not to something local to `into`, so it stays valid while readObject runs.
    const auto into = [](double &member) {
        return [&member](const json &v, const std::string &p) {
            member = numberIn(v, p, positive, "a finite number above 0");
        };
    };
    readObject(
        value, pointer,
        {{"avdd", into(recipe.avdd)}, {"rset", into(recipe.rset)}, {"r1", into(recipe.r1)}, {"r2", into(recipe.r2)}},
        {"avdd", "rset", "r1", "r2"});
}

void readMode(Recipe &recipe, const json &value, const std::string &pointer)
{
    if (!value.is_object())
        throw Refusal{pointer, "must be an object, not " + typeName(value)};
    // Each branch below sets the recipe's mode, so with both present the one read last would win.
    // An empty object is refused here too, and a single unknown key is left for readObject to
    // refuse.
    if (value.size() != 1)
        throw Refusal{pointer, "must hold exactly one of \"voltage\" and \"flicker\""};
    // Zero is allowed here, unlike for the divider's values. Only the voltage branch lists this
    // reader, so a tolerance under "flicker" is refused as an unknown field.
    const auto tolerance = [&](const json &v, const std::string &p) {
        recipe.tolerance = numberIn(
            v, p, [](double x) { return x >= 0.0; }, "a finite number of volts, not negative");
    };
    readObject(value, pointer,
               {{"voltage",
                 [&](const json &v, const std::string &p) {
                     // The key that is present chooses the mode. A voltage run must name its
                     // target, while "flicker": {} is complete, since both of its fields are
                     // optional.
                     recipe.mode = RunMode::voltage;
                     readObject(v, p,
                                {{"target",
                                  [&](const json &t, const std::string &tp) {
                                      // Any finite target passes at this point; readRecipe holds
                                      // it against the divider's range once the divider and the
                                      // bit mode are known.
                                      recipe.target = numberIn(
                                          t, tp, [](double) { return true; }, "a finite number");
                                  }},
                                 {"tolerance", tolerance}},
                                {"target"});
                 }},
                {"flicker", [&](const json &v, const std::string &p) {
                     recipe.mode = RunMode::flicker;
                     readObject(v, p,
                                {{"max_reading",
                                  [&](const json &m, const std::string &mp) {
                                      recipe.maxReading = numberIn(
                                          m, mp, [](double) { return true; }, "a finite number");
                                  }},
                                 {"search", [&](const json &s, const std::string &sp) {
                                      recipe.search = searchNamed(textOf(s, sp));
                                      if (!recipe.search)
                                          throw Refusal{sp, "must be \"golden\" or \"model\", not " + s.dump()};
                                  }}});
                 }}});
}

void readCodeWindow(Recipe &recipe, const json &value, const std::string &pointer)
{
    if (!value.is_array() || value.size() != 2)
        throw Refusal{pointer, "must be an array of two codes [low, high], not " +
                                   (value.is_array() ? std::to_string(value.size()) + " elements" : typeName(value))};
    // The bit mode may come after the window in the file; the codes are checked against it later.
    recipe.codeLow = integerIn(value[0], pointer + "/0", 0, 255);
    recipe.codeHigh = integerIn(value[1], pointer + "/1", 0, 255);
    // Equal codes pass, so [128, 128] is a window of a single code, while [130, 128] is refused.
    if (*recipe.codeLow > *recipe.codeHigh)
        throw Refusal{pointer, "must have the low code first, not " + value.dump()};
}

void readMeter(Recipe &recipe, const json &value, const std::string &pointer)
{
    // No field of the meter is required. What the file leaves out stays unset here, and settings()
    // supplies the fallback for the settling time and the averaging.
    RecipeMeter &meter = recipe.meter;
    readObject(value, pointer,
               {{"url",
                 [&](const json &v, const std::string &p) {
                     meter.url = textOf(v, p);
                     // Parsed only to refuse a bad URL while its place in the file is known; the
                     // recipe keeps the text as written, not the parsed form.
                     if (const ParsedMeterUrl url = parseMeterUrl(*meter.url); !url.url)
                         throw Refusal{p, url.error};
                 }},
                {"query", [&](const json &v, const std::string &p) { meter.query = textOf(v, p); }},
                {"settle_ms",
                 [&](const json &v, const std::string &p) { meter.settleMs = integerIn(v, p, 0, kRecipeSettleMaxMs); }},
                {"average",
                 [&](const json &v, const std::string &p) { meter.average = integerIn(v, p, 1, kRecipeAverageMax); }},
                {"timeout_s", [&](const json &v, const std::string &p) {
                     meter.timeoutS = numberIn(
                         v, p, [](double x) { return x > 0.0 && x <= kRecipeTimeoutMaxS; },
                         "a number of seconds above 0, at most a day");
                 }}});
}

void readRecords(Recipe &recipe, const json &value, const std::string &pointer)
{
    readObject(value, pointer,
               {{"location", [&](const json &v, const std::string &p) { recipe.recordsLocation = textOf(v, p); }},
                {"station", [&](const json &v, const std::string &p) { recipe.station = textOf(v, p); }}});
}

void readPattern(Recipe &recipe, const json &value, const std::string &pointer)
{
    std::string pattern = textOf(value, pointer);
    try {
        // Compiled and thrown away, to find a bad pattern at load time. panelMatches compiles the
        // kept text again with the same syntax flag, so the two must stay alike or a pattern
        // accepted here could throw there.
        std::regex(pattern, std::regex::ECMAScript);
    } catch (const std::regex_error &error) {
        throw Refusal{pointer, "is no regular expression: " + std::string(error.what())};
    }
    recipe.panelPattern = std::move(pattern);
}

Recipe readRecipe(const json &document)
{
    Recipe recipe;
    readObject(document, "",
               {{"name", [&](const json &v, const std::string &p) { recipe.name = textOf(v, p); }},
                {"divider", [&](const json &v, const std::string &p) { readDivider(recipe, v, p); }},
                {"bits",
                 [&](const json &v, const std::string &p) {
                     // The type test has to come first: get on a string would throw the JSON
                     // library's own exception, which is no Refusal and which parseRecipe does not
                     // turn into a message.
                     if (!v.is_number_integer() || (v.get<long long>() != 7 && v.get<long long>() != 8))
                         throw Refusal{p, "must be 7 or 8, not " + v.dump()};
                     recipe.bits = v.get<int>() == 7 ? vcx5120a::BitMode::sevenBit : vcx5120a::BitMode::eightBit;
                 }},
                {"mode", [&](const json &v, const std::string &p) { readMode(recipe, v, p); }},
                {"code_window", [&](const json &v, const std::string &p) { readCodeWindow(recipe, v, p); }},
                {"meter", [&](const json &v, const std::string &p) { readMeter(recipe, v, p); }},
                {"records", [&](const json &v, const std::string &p) { readRecords(recipe, v, p); }},
                {"panel_pattern", [&](const json &v, const std::string &p) { readPattern(recipe, v, p); }}},
               {"name", "divider", "mode"});
    // From here on the checks span several fields. A window of [100, 200] gets through
    // readCodeWindow, which allows 0..255, but is refused here when the bit mode's top code is
    // below 200.
    const int top = vcx5120a::topCode(recipe.bits);
    if (recipe.codeHigh && *recipe.codeHigh > top)
        throw Refusal{"/code_window/1", "must be 0.." + std::to_string(top) + " for " +
                                            std::to_string(top == 255 ? 8 : 7) + " bits, not " +
                                            std::to_string(*recipe.codeHigh)};
    // Checks the very settings a run would be given, fallbacks included, so a recipe that loads
    // has already passed TuneRun::check.
    const TuneRunSettings settings = recipe.settings();
    if (std::string error = TuneRun::check(settings); !error.empty())
        throw Refusal{"/divider", error};
    if (recipe.target) {
        const vcx5120a::RangeResult range =
            vcx5120a::rangeFromResistors(recipe.avdd, recipe.rset, recipe.r1, recipe.r2, top, recipe.bits);
        // The two ends are sorted, so the test holds whichever of them is the larger. A target
        // exactly at either end is accepted.
        const double low = std::min(range.voutMin, range.voutMax), high = std::max(range.voutMin, range.voutMax);
        if (*recipe.target < low || *recipe.target > high)
            throw Refusal{"/mode/voltage/target", "must lie within the divider's range " + std::to_string(low) + ".." +
                                                      std::to_string(high) + " V, not " +
                                                      std::to_string(*recipe.target)};
    }
    return recipe;
}

}  // namespace

// Without a pattern every panel matches. With one, the whole name must match: "A[0-9]+" takes
// "A12" but not "XA12" or "A12b". The pattern is compiled on each call.
bool Recipe::panelMatches(const std::string &panel) const
{
    return !panelPattern || std::regex_match(panel, std::regex(*panelPattern, std::regex::ECMAScript));
}

// Copies what a tune run needs; the meter's URL, query and timeout are not part of it. A recipe
// that is silent on them gets no settling time and one reading per average.
TuneRunSettings Recipe::settings() const
{
    TuneRunSettings settings;
    settings.bits = bits;
    settings.avdd = avdd, settings.rset = rset, settings.r1 = r1, settings.r2 = r2;
    settings.mode = mode;
    settings.target = target;
    settings.tolerance = tolerance;
    settings.maxReading = maxReading;
    // With no search named, the default that TuneRunSettings itself carries stays in force.
    if (search)
        settings.search = *search;
    settings.codeLow = codeLow, settings.codeHigh = codeHigh;
    settings.settle = std::chrono::milliseconds(meter.settleMs.value_or(0));
    settings.average = meter.average.value_or(1);
    return settings;
}

// Gives either a recipe or an error. `file` only labels the messages and the result, and nothing
// is opened here: an rset of -5 in "a.json" gives "a.json: /divider/rset: must be a finite number
// above 0, not -5".
LoadedRecipe parseRecipe(const std::string &text, const std::string &file)
{
    json document;
    try {
        document = json::parse(text);
    } catch (const json::parse_error &error) {
        return {std::nullopt, file + ": not JSON: " + error.what()};
    }
    try {
        Recipe recipe = readRecipe(document);
        recipe.file = file;
        return {std::move(recipe), {}};
    } catch (const Refusal &refusal) {
        return {std::nullopt, file + ": " + refusal.pointer + ": " + refusal.what};
    }
}

LoadedRecipe loadRecipe(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {std::nullopt, path + ": cannot be read"};
    // An empty file leaves this text empty, and parseRecipe then refuses it as not JSON.
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return {std::nullopt, path + ": cannot be read"};
    return parseRecipe(text.str(), path);
}

}  // namespace station
