/*
 * Turns a calibration record into a JSON object and back, field by field, through the to_json and
 * from_json functions that the JSON library finds by argument type. The helpers come in pairs that
 * undo each other: textJson and textOf, numberJson and numberOf, optionalJson and readOptional. A
 * change to one side, or to a key in one record function, needs the same change on the other. The
 * readers throw on bad input, and recordFromJsonText turns those exceptions into an empty result
 * with a reason.
 */
#include "record_json.h"

#include <cmath>
#include <limits>

namespace station {

namespace {

using nlohmann::json;

// Building a json string checks nothing; it is dump() that throws type_error on invalid UTF-8.
// Asking dump() itself means that the text let through here is what the later dump of the record
// accepts.
bool isUtf8(const std::string &text)
{
    try {
        (void)json(text).dump();
        return true;
    } catch (const json::type_error &) {
        return false;
    }
}

json textJson(const std::string &text)
{
    if (isUtf8(text))
        return text;
    // Two digits per byte, high half first: the single byte 0xFF becomes {"hex": "ff"}.
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const char c : text) {
        // Where char is signed, a byte above 0x7F would be negative and index outside the digit
        // table.
        const auto byte = static_cast<unsigned char>(c);
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0F];
    }
    return json{{"hex", hex}};
}

// Undoes textJson. A value that is neither a string nor an object with a "hex" string makes at()
// or get() throw.
std::string textOf(const json &value)
{
    if (value.is_string())
        return value.get<std::string>();
    const std::string hex = value.at("hex").get<std::string>();
    // Without this check a last lone digit would pass as a whole byte: "abc" would read as the
    // bytes 0xAB and 0x0C.
    if (hex.size() % 2 != 0)
        throw std::invalid_argument("odd number of hex digits");
    std::string text;
    for (std::size_t i = 0; i < hex.size(); i += 2)
        text += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return text;
}

json numberJson(double value)
{
    // JSON has no literal for infinity or NaN. The library would dump them as null, which the
    // readers here take for a missing value.
    if (std::isfinite(value))
        return value;
    // NaN has to be tested first: it compares false with 0 and would otherwise come out as "-inf".
    return std::isnan(value) ? "nan" : value > 0 ? "inf" : "-inf";
}

// Undoes numberJson. Any JSON number will do, so 5 reads as 5.0; a value that is neither number
// nor string throws in get().
double numberOf(const json &value)
{
    if (value.is_number())
        return value.get<double>();
    const std::string text = value.get<std::string>();
    if (text == "inf")
        return std::numeric_limits<double>::infinity();
    if (text == "-inf")
        return -std::numeric_limits<double>::infinity();
    if (text == "nan")
        return std::numeric_limits<double>::quiet_NaN();
    throw std::invalid_argument("'" + text + "' is no number");
}

// Refuses 3.7, and 3.0 as well, because get<int>() alone would convert a floating-point number by
// cutting off its fraction.
int integerOf(const json &value)
{
    if (!value.is_number_integer())
        throw std::invalid_argument(value.dump() + " is no whole number");
    return value.get<int>();
}

// None becomes null, while an empty string stays "", so the two remain distinct when read back.
json optionalJson(const std::optional<std::string> &value)
{
    return value ? textJson(*value) : json(nullptr);
}

json optionalJson(const std::optional<double> &value)
{
    return value ? numberJson(*value) : json(nullptr);
}

json optionalJson(const std::optional<int> &value)
{
    return value ? json(*value) : json(nullptr);
}

// An optional field: absent or null is none.
const json *present(const json &object, const char *key)
{
    // The pointer leads into `object` itself and holds only while that object lives unchanged.
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

// Assigns in both cases, so an absent or null key also clears what `into` held before. A key that
// is present with the wrong type throws instead of counting as none.
void readOptional(const json &object, const char *key, std::optional<std::string> &into)
{
    const json *value = present(object, key);
    into = value ? std::optional<std::string>(textOf(*value)) : std::nullopt;
}

void readOptional(const json &object, const char *key, std::optional<double> &into)
{
    const json *value = present(object, key);
    into = value ? std::optional<double>(numberOf(*value)) : std::nullopt;
}

void readOptional(const json &object, const char *key, std::optional<int> &into)
{
    const json *value = present(object, key);
    into = value ? std::optional<int>(integerOf(*value)) : std::nullopt;
}

}  // namespace

// Also called for each element when a record's vector of steps is assigned to "steps".
void to_json(json &out, const Step &step)
{
    out = json{{"code", step.code}, {"reading", numberJson(step.reading)}};
}

// Both keys are required: at() throws when one is missing.
void from_json(const json &in, Step &step)
{
    step.code = integerOf(in.at("code"));
    step.reading = numberOf(in.at("reading"));
}

void to_json(json &out, const CalibrationRecord &record)
{
    // The library keeps an object's keys sorted, so the order of these assignments does not show
    // in the text.
    out = json::object();
    out["id"] = record.id;
    out["uuid"] = textJson(record.uuid);
    out["time"] = textJson(record.time);
    out["station"] = textJson(record.station);
    out["operator"] = optionalJson(record.operatorName);
    out["panel"] = optionalJson(record.panel);
    out["serial"] = optionalJson(record.serial);
    out["firmware"] = optionalJson(record.firmware);
    out["avdd"] = optionalJson(record.avdd);
    out["rset"] = optionalJson(record.rset);
    out["r1"] = optionalJson(record.r1);
    out["r2"] = optionalJson(record.r2);
    out["bits"] = record.bits;
    out["mode"] = std::string(modeName(record.mode));
    out["target"] = optionalJson(record.target);
    out["tolerance"] = optionalJson(record.tolerance);
    out["settle_ms"] = optionalJson(record.settleMs);
    out["average"] = optionalJson(record.average);
    out["query"] = optionalJson(record.query);
    out["unit"] = optionalJson(record.unit);
    out["search"] = optionalJson(record.search);
    // No steps gives an empty array, not null; the reader requires the key.
    out["steps"] = record.steps;
    out["final_code"] = optionalJson(record.finalCode);
    out["final_reading"] = optionalJson(record.finalReading);
    out["stored"] = record.stored;
    out["verified"] = record.verified;
    out["read_back"] = optionalJson(record.readBack);
    out["meter"] = optionalJson(record.meter);
    out["tool_version"] = textJson(record.toolVersion);
    out["failure"] = optionalJson(record.failure);
    // Both branches are made json so that the conditional has one type.
    out["verdict"] = record.verdict ? json(std::string(verdictName(*record.verdict))) : json(nullptr);
    out["verdict_reason"] = optionalJson(record.verdictReason);
    out["code_low"] = optionalJson(record.codeLow);
    out["code_high"] = optionalJson(record.codeHigh);
    out["max_reading"] = optionalJson(record.maxReading);
    out["supersedes"] = optionalJson(record.supersedes);
    out["recipe"] = optionalJson(record.recipe);
}

// Fields read with at() are required and throw when missing; those read with readOptional may be
// absent or null. A throw can leave `record` half filled.
void from_json(const json &in, CalibrationRecord &record)
{
    // The verdict below is assigned only when it is present, so without this reset a reused record
    // would keep its old one.
    record = {};
    record.id = in.at("id").get<std::int64_t>();
    record.uuid = textOf(in.at("uuid"));
    record.time = textOf(in.at("time"));
    record.station = textOf(in.at("station"));
    readOptional(in, "operator", record.operatorName);
    readOptional(in, "panel", record.panel);
    readOptional(in, "serial", record.serial);
    readOptional(in, "firmware", record.firmware);
    readOptional(in, "avdd", record.avdd);
    readOptional(in, "rset", record.rset);
    readOptional(in, "r1", record.r1);
    readOptional(in, "r2", record.r2);
    record.bits = integerOf(in.at("bits"));
    const std::string mode = in.at("mode").get<std::string>();
    // An unknown name is an error, with no default mode to fall back on.
    const std::optional<RunMode> named = modeNamed(mode);
    if (!named)
        throw std::invalid_argument("'" + mode + "' is no mode");
    record.mode = *named;
    readOptional(in, "target", record.target);
    readOptional(in, "tolerance", record.tolerance);
    readOptional(in, "settle_ms", record.settleMs);
    readOptional(in, "average", record.average);
    readOptional(in, "query", record.query);
    readOptional(in, "unit", record.unit);
    readOptional(in, "search", record.search);
    record.steps = in.at("steps").get<std::vector<Step>>();
    readOptional(in, "final_code", record.finalCode);
    readOptional(in, "final_reading", record.finalReading);
    record.stored = in.at("stored").get<bool>();
    record.verified = in.at("verified").get<bool>();
    readOptional(in, "read_back", record.readBack);
    readOptional(in, "meter", record.meter);
    record.toolVersion = textOf(in.at("tool_version"));
    readOptional(in, "failure", record.failure);
    // Absent or null means no verdict yet; an unknown name throws, so it cannot pass for a missing
    // verdict.
    if (const json *verdict = present(in, "verdict")) {
        const std::string name = verdict->get<std::string>();
        record.verdict = verdictNamed(name);
        if (!record.verdict)
            throw std::invalid_argument("'" + name + "' is no verdict");
    }
    readOptional(in, "verdict_reason", record.verdictReason);
    readOptional(in, "code_low", record.codeLow);
    readOptional(in, "code_high", record.codeHigh);
    readOptional(in, "max_reading", record.maxReading);
    readOptional(in, "supersedes", record.supersedes);
    readOptional(in, "recipe", record.recipe);
}

std::string recordJsonText(const CalibrationRecord &record)
{
    // dump() without an indent adds no line breaks, and those inside strings are escaped as \n,
    // which keeps the record on one line.
    return json(record).dump();
}

std::optional<CalibrationRecord> recordFromJsonText(const std::string &text, std::string &why)
{
    try {
        // The catch covers the library's parse and type errors as well as the invalid_argument
        // thrown by the readers above. On success `why` is left as it was.
        return json::parse(text).get<CalibrationRecord>();
    } catch (const std::exception &error) {
        why = error.what();
        return std::nullopt;
    }
}

}  // namespace station
