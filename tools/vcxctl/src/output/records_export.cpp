/*
 * Renders calibration records in three formats: plain lines, JSON and CSV. One table of columns
 * pairs each name with a function that takes the value from a record as a Cell, and both the JSON
 * and the CSV walk that table, so they agree on fields and order. The Cell keeps the value's type
 * until a visitor writes it, which is how text gets escaped while numbers and flags stay as they
 * are. The steps column has no function, and each format writes it in its own way. The plain lines
 * do not use the table and pick their fields by hand.
 */
#include "output/records_export.h"

#include "output/json_writer.h"
#include "numbers.h"
#include "output/printable.h"

#include <functional>
#include <sstream>
#include <type_traits>
#include <variant>

namespace vcxctl {

namespace {

using station::CalibrationRecord;

// A field's value: none, text, a number, a whole number or a flag.
using Cell = std::variant<std::monostate, std::string, double, long long, bool>;

// An optional without a value becomes the monostate cell, which ends as an empty CSV cell or a
// JSON null. An int is widened to long long by hand, so that it lands in the whole-number
// alternative and not in double or bool.
template <typename T>
Cell cellOf(const std::optional<T> &value)
{
    if (!value)
        return std::monostate{};
    if constexpr (std::is_same_v<T, int>)
        return static_cast<long long>(*value);
    else
        return *value;
}

// All steps of a run in one CSV cell, in the order they are held: code 12 reading 1.5, then code
// 13 reading 1.25, give "12:1.5;13:1.25". A run without steps gives an empty cell.
std::string stepsText(const CalibrationRecord &r)
{
    std::string text;
    for (const station::Step &step : r.steps) {
        // Testing the text for emptiness is enough to place the separator, since each step adds at
        // least its colon.
        if (!text.empty())
            text += ';';
        text += std::to_string(step.code);
        text += ':';
        text += shortestText(step.reading);
    }
    return text;
}

// The columns of the CSV and the keys of the JSON, in order.
struct Column {
    // Serves as the CSV heading and as the JSON key, so a rename changes both outputs.
    const char *name;
    // Empty for a column that each format writes itself. Test it before calling: an empty
    // std::function throws std::bad_function_call.
    std::function<Cell(const CalibrationRecord &)> value;
};

// Built on the first call and shared by later ones, read only. The order here is the order of the
// CSV columns, so an entry put in the middle shifts those after it for whoever reads the sheet by
// position.
const std::vector<Column> &columns()
{
    static const std::vector<Column> all = {
        {"id", [](const CalibrationRecord &r) -> Cell { return static_cast<long long>(r.id); }},
        {"time", [](const CalibrationRecord &r) -> Cell { return r.time; }},
        {"station", [](const CalibrationRecord &r) -> Cell { return r.station; }},
        {"operator", [](const CalibrationRecord &r) { return cellOf(r.operatorName); }},
        {"panel", [](const CalibrationRecord &r) { return cellOf(r.panel); }},
        {"serial", [](const CalibrationRecord &r) { return cellOf(r.serial); }},
        {"firmware", [](const CalibrationRecord &r) { return cellOf(r.firmware); }},
        {"avdd", [](const CalibrationRecord &r) { return cellOf(r.avdd); }},
        {"rset", [](const CalibrationRecord &r) { return cellOf(r.rset); }},
        {"r1", [](const CalibrationRecord &r) { return cellOf(r.r1); }},
        {"r2", [](const CalibrationRecord &r) { return cellOf(r.r2); }},
        {"bits", [](const CalibrationRecord &r) -> Cell { return static_cast<long long>(r.bits); }},
        {"mode", [](const CalibrationRecord &r) -> Cell { return std::string(station::modeName(r.mode)); }},
        {"target", [](const CalibrationRecord &r) { return cellOf(r.target); }},
        {"tolerance", [](const CalibrationRecord &r) { return cellOf(r.tolerance); }},
        {"steps", nullptr},  // a list in JSON, one cell in CSV
        {"code", [](const CalibrationRecord &r) { return cellOf(r.finalCode); }},
        {"reading", [](const CalibrationRecord &r) { return cellOf(r.finalReading); }},
        {"stored", [](const CalibrationRecord &r) -> Cell { return r.stored; }},
        {"verified", [](const CalibrationRecord &r) -> Cell { return r.verified; }},
        {"read_back", [](const CalibrationRecord &r) { return cellOf(r.readBack); }},
        {"meter", [](const CalibrationRecord &r) { return cellOf(r.meter); }},
        {"tool_version", [](const CalibrationRecord &r) -> Cell { return r.toolVersion; }},
        {"failure", [](const CalibrationRecord &r) { return cellOf(r.failure); }},
        // Since schema version 2: the record's UUID, the verdict and its limits, the conditions of
        // the measurement, and the record it supersedes (after the older columns, so that a sheet
        // made of them keeps its columns).
        {"uuid", [](const CalibrationRecord &r) -> Cell { return r.uuid; }},
        {"verdict",
         [](const CalibrationRecord &r) -> Cell {
             // A record that was never judged has to stay apart from one with a verdict, so it
             // gives no value. The two returns differ in type, which the lambda's declared Cell
             // return type allows.
             if (!r.verdict)
                 return std::monostate{};
             return std::string(station::verdictName(*r.verdict));
         }},
        {"verdict_reason", [](const CalibrationRecord &r) { return cellOf(r.verdictReason); }},
        {"code_low", [](const CalibrationRecord &r) { return cellOf(r.codeLow); }},
        {"code_high", [](const CalibrationRecord &r) { return cellOf(r.codeHigh); }},
        {"max_reading", [](const CalibrationRecord &r) { return cellOf(r.maxReading); }},
        {"settle_ms", [](const CalibrationRecord &r) { return cellOf(r.settleMs); }},
        {"average", [](const CalibrationRecord &r) { return cellOf(r.average); }},
        {"query", [](const CalibrationRecord &r) { return cellOf(r.query); }},
        {"unit", [](const CalibrationRecord &r) { return cellOf(r.unit); }},
        {"search", [](const CalibrationRecord &r) { return cellOf(r.search); }},
        {"duration_ms", [](const CalibrationRecord &r) { return cellOf(r.durationMs); }},
        {"supersedes", [](const CalibrationRecord &r) { return cellOf(r.supersedes); }},
        {"recipe", [](const CalibrationRecord &r) { return cellOf(r.recipe); }},
    };
    return all;
}

// A CSV cell that is no text: numbers and flags as the tool prints them, so none is guarded.
std::string csvValue(const Cell &cell)
{
    // One overload for each alternative of Cell, chosen by the type held. Only the text overload
    // goes through csvText, so a reading of -0.5 keeps its minus sign without an apostrophe, while
    // a panel ID that starts with a minus gets one.
    struct {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(const std::string &text) const { return csvText(text); }
        std::string operator()(double number) const { return shortestText(number); }
        std::string operator()(long long number) const { return std::to_string(number); }
        std::string operator()(bool flag) const { return flag ? "true" : "false"; }
    } const visitor;
    return std::visit(visitor, cell);
}

// The JSON counterpart of csvValue: the type held by the cell decides which writer method is
// called, so the text "true" stays a string and the flag true becomes a boolean.
void putJson(JsonObject &json, const std::string &key, const Cell &cell)
{
    // Holds references to the caller's object and key, so it must not outlive this call. The
    // visitor is const, yet it can still write to the object, because constness does not reach
    // through a reference member.
    struct {
        JsonObject &json;
        const std::string &key;
        void operator()(std::monostate) const { json.null(key); }
        void operator()(const std::string &text) const { json.text(key, text); }
        void operator()(double number) const { json.number(key, number); }  // null when not finite
        void operator()(long long number) const { json.integer(key, number); }
        void operator()(bool flag) const { json.boolean(key, flag); }
    } const visitor{json, key};
    std::visit(visitor, cell);
}

}  // namespace

// Works in two stages, and their order matters: the apostrophe goes in first, so that it ends up
// inside the quotes. The text =1,2 becomes '=1,2 and then "'=1,2" with its quotes.
std::string csvText(std::string_view value)
{
    std::string text(value);
    // The emptiness test must come first, since front() on an empty string is undefined.
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
        text.insert(text.begin(), '\'');
    // Most of the output's shape rests on this test: without a comma, quote, CR or LF the text
    // goes out bare, with at most the apostrophe before it.
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        // A quote inside a quoted cell is doubled, so a"b is written as "a""b" and the cell does
        // not end early.
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

// Builds one line per record, adding the optional parts only when the record has them, so lines
// differ in length and are not meant to be split by position.
std::string recordsText(const std::vector<CalibrationRecord> &records)
{
    // Every text from outside is shown with its control characters as escapes: a line feed in a
    // station name cannot start a line of its own, an ESC in a panel ID never reaches the terminal.
    std::ostringstream out;
    for (const CalibrationRecord &r : records) {
        // A missing panel or serial shows as "-", which keeps the leading fields of the line in
        // their places.
        out << r.id << "  " << printable(r.time) << "  " << printable(r.station) << "  panel "
            << printable(r.panel.value_or("-")) << "  " << printable(r.serial.value_or("-")) << "  "
            << station::modeName(r.mode);
        if (r.target)
            out << " " << shortestText(*r.target) << " V";
        // A count of one takes the singular, so the line reads "1 step" but "0 steps" and "2
        // steps".
        out << "  " << r.steps.size() << (r.steps.size() == 1 ? " step" : " steps");
        if (r.finalCode)
            out << "  code " << *r.finalCode;
        if (r.finalReading)
            out << " read " << shortestText(*r.finalReading);
        // The verified flag is looked at only for a stored code; a record that is not stored says
        // just that, whatever its verified flag holds.
        out << (r.stored ? (r.verified ? "  stored, verified" : "  stored") : "  not stored");
        // The verdict's reason, unless it only says again what the failure says.
        if (r.verdict && *r.verdict != station::Verdict::pass)
            out << "  " << station::verdictName(*r.verdict)
                << (r.verdictReason && r.verdictReason != r.failure ? ": " + printable(*r.verdictReason) : "");
        if (r.failure)
            out << "  FAILED: " << printable(*r.failure);
        out << '\n';
    }
    return out.str();
}

// One object per record, keyed by the column table, gathered in a list under "records". With no
// records the outer object is still written, followed by a line feed.
std::string recordsJson(const std::vector<CalibrationRecord> &records)
{
    std::vector<JsonObject> objects;
    for (const CalibrationRecord &r : records) {
        JsonObject json;
        for (const Column &column : columns()) {
            // No value function means the steps column: it becomes a list of objects with code and
            // reading, where the CSV has the packed text of stepsText.
            if (!column.value) {
                std::vector<JsonObject> steps;
                for (const station::Step &step : r.steps)
                    steps.push_back(JsonObject().integer("code", step.code).number("reading", step.reading));
                json.objects(column.name, steps);
            } else {
                putJson(json, column.name, column.value(r));
            }
        }
        objects.push_back(json);
    }
    return JsonObject().objects("records", objects).str() + "\n";
}

// A row of column names, then one row per record in the order given. Rows end with CR LF, the
// heading included, so an empty list still gives the heading row.
std::string recordsCsv(const std::vector<CalibrationRecord> &records)
{
    std::string out;
    for (const Column &column : columns()) {
        if (!out.empty())
            out += ',';
        out += column.name;
    }
    out += "\r\n";
    for (const CalibrationRecord &r : records) {
        std::string line;
        // A flag, and not a test for an empty line, decides on the comma: a cell may be empty
        // itself, and its separator must still be written or the later cells would move one column
        // left.
        bool first = true;
        for (const Column &column : columns()) {
            if (!first)
                line += ',';
            // The steps cell is the only one that does not come from the table's function; calling
            // the empty function here would throw.
            line += column.value ? csvValue(column.value(r)) : stepsText(r);
            first = false;
        }
        out += line + "\r\n";
    }
    return out;
}

}  // namespace vcxctl
