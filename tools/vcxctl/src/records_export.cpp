/*
 * Renders calibration records as plain lines, JSON or CSV. The column table turns each field into
 * optional text and says whether it is a text field. The CSV uses that text almost as it is, while
 * the JSON turns numbers and flags back into typed values, choosing the type by the column's name.
 * A change to the table therefore has to be matched by the name tests in recordsJson. The plain
 * lines read the record directly.
 */
#include "records_export.h"

#include "json_writer.h"
#include "numbers.h"

#include <functional>
#include <sstream>

namespace vcxctl {

namespace {

using station::CalibrationRecord;

// The columns of the CSV and the keys of the JSON, in order, with each one's value as text (for CSV)
// and as JSON.
struct Column {
    // Both the CSV heading and the JSON key; recordsJson also compares it to choose the type of
    // the value.
    const char *name;
    // Gives nullopt when the record has no such value, which is not the same as empty text: JSON
    // writes null for the first and an empty string for the second, though both look alike in CSV.
    std::function<std::optional<std::string>(const CalibrationRecord &)> text;
    bool isText;  // a text field (guarded in CSV), else a number or a flag
};

// Keeps a missing number missing, so that it does not turn into a zero on its way to the output.
std::optional<std::string> numberText(const std::optional<double> &value)
{
    return value ? std::optional<std::string>(shortestText(*value)) : std::nullopt;
}

// The whole-number twin of numberText: a code of 0 gives "0", and no code gives no text.
std::optional<std::string> integerText(const std::optional<int> &value)
{
    return value ? std::optional<std::string>(std::to_string(*value)) : std::nullopt;
}

// Packs the steps into one text for the CSV cell: codes 12 and 13 with readings 1.5 and 1.25 give
// "12:1.5;13:1.25". No steps give an empty text, not a missing value.
std::string stepsText(const CalibrationRecord &r)
{
    std::string text;
    for (const station::Step &step : r.steps) {
        if (!text.empty())
            text += ';';
        text += std::to_string(step.code);
        text += ':';
        text += shortestText(step.reading);
    }
    return text;
}

// Made once, on the first call, and then shared. The order sets the order of the CSV columns. The
// last member of each entry decides on the apostrophe in CSV and on a quoted string in JSON, so a
// number marked as text would change in both.
const std::vector<Column> &columns()
{
    static const std::vector<Column> all = {
        {"id", [](const CalibrationRecord &r) { return std::to_string(r.id); }, false},
        {"time", [](const CalibrationRecord &r) { return r.time; }, true},
        {"station", [](const CalibrationRecord &r) { return r.station; }, true},
        {"operator", [](const CalibrationRecord &r) { return r.operatorName; }, true},
        {"panel", [](const CalibrationRecord &r) { return r.panel; }, true},
        {"serial", [](const CalibrationRecord &r) { return r.serial; }, true},
        {"firmware", [](const CalibrationRecord &r) { return r.firmware; }, true},
        {"avdd", [](const CalibrationRecord &r) { return numberText(r.avdd); }, false},
        {"rset", [](const CalibrationRecord &r) { return numberText(r.rset); }, false},
        {"r1", [](const CalibrationRecord &r) { return numberText(r.r1); }, false},
        {"r2", [](const CalibrationRecord &r) { return numberText(r.r2); }, false},
        {"bits", [](const CalibrationRecord &r) { return std::to_string(r.bits); }, false},
        {"mode", [](const CalibrationRecord &r) { return std::string(station::modeName(r.mode)); }, true},
        {"target", [](const CalibrationRecord &r) { return numberText(r.target); }, false},
        {"tolerance", [](const CalibrationRecord &r) { return numberText(r.tolerance); }, false},
        {"steps", [](const CalibrationRecord &r) { return stepsText(r); }, false},
        {"code", [](const CalibrationRecord &r) { return integerText(r.finalCode); }, false},
        {"reading", [](const CalibrationRecord &r) { return numberText(r.finalReading); }, false},
        {"stored", [](const CalibrationRecord &r) { return std::string(r.stored ? "true" : "false"); }, false},
        {"verified", [](const CalibrationRecord &r) { return std::string(r.verified ? "true" : "false"); }, false},
        {"read_back", [](const CalibrationRecord &r) { return integerText(r.readBack); }, false},
        {"meter", [](const CalibrationRecord &r) { return r.meter; }, true},
        {"tool_version", [](const CalibrationRecord &r) { return r.toolVersion; }, true},
        {"failure", [](const CalibrationRecord &r) { return r.failure; }, true},
    };
    return all;
}

// A CSV cell: quoted when it holds a separator, a quote or a line break. Text that a spreadsheet
// would take for a formula (=, +, -, @ first) gets a leading apostrophe, so that a panel ID from
// outside cannot run as one.
std::string csvCell(const std::optional<std::string> &value, bool isText)
{
    // A missing value leaves the cell empty, and the row still gets its separators from
    // recordsCsv.
    if (!value)
        return {};
    // A copy, since the apostrophe may be put in front. That happens before the quoting below, so
    // that it lands inside the quotes; a number such as -0.5 is not a text field and keeps its
    // sign as it is.
    std::string text = *value;
    if (isText && !text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@'))
        text.insert(text.begin(), '\'');
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        // Doubles a quote within the cell, so that 5" wide is written as "5"" wide" and reads back
        // as one cell.
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

}  // namespace

// One line per record with the optional parts left out when they are missing; a missing panel or
// serial shows as "-" to hold its place.
std::string recordsText(const std::vector<CalibrationRecord> &records)
{
    std::ostringstream out;
    for (const CalibrationRecord &r : records) {
        out << r.id << "  " << r.time << "  " << r.station << "  panel " << r.panel.value_or("-") << "  "
            << r.serial.value_or("-") << "  " << station::modeName(r.mode);
        if (r.target)
            out << " " << shortestText(*r.target) << " V";
        out << "  " << r.steps.size() << (r.steps.size() == 1 ? " step" : " steps");
        if (r.finalCode)
            out << "  code " << *r.finalCode;
        if (r.finalReading)
            out << " read " << shortestText(*r.finalReading);
        // Three outcomes from two flags: verified matters only when the code was stored.
        out << (r.stored ? (r.verified ? "  stored, verified" : "  stored") : "  not stored");
        if (r.failure)
            out << "  FAILED: " << *r.failure;
        out << '\n';
    }
    return out.str();
}

// Goes through the column table for each record and rebuilds typed values from the columns' text,
// then puts the objects in a list under "records".
std::string recordsJson(const std::vector<CalibrationRecord> &records)
{
    std::vector<JsonObject> objects;
    for (const CalibrationRecord &r : records) {
        JsonObject json;
        for (const Column &column : columns()) {
            // A std::string, so that the comparisons below compare characters and not the
            // addresses of two literals.
            const std::string key = column.name;
            // Steps are taken from the record itself, not from the column's packed text, and
            // become a list of objects with code and reading.
            if (key == "steps") {
                std::vector<JsonObject> steps;
                for (const station::Step &step : r.steps)
                    steps.push_back(JsonObject().integer("code", step.code).number("reading", step.reading));
                json.objects("steps", steps);
                continue;
            }
            // The chain below picks the type: missing, text, flag, whole number, else a real
            // number. A new flag or whole-number column must be added to its names, because the
            // last branch dereferences the result of parseReal without a test. For bits the text
            // "8" goes through stoll and is written as an integer.
            const std::optional<std::string> value = column.text(r);
            if (!value)
                json.null(key);
            else if (column.isText)
                json.text(key, *value);
            else if (key == "stored" || key == "verified")
                json.boolean(key, *value == "true");
            else if (key == "id" || key == "bits" || key == "code" || key == "read_back")
                json.integer(key, std::stoll(*value));
            else
                json.number(key, *parseReal(*value));
        }
        objects.push_back(json);
    }
    return JsonObject().objects("records", objects).str() + "\n";
}

// The heading row comes from the same table as the cells, so names and values stay lined up.
// Without records the heading row is the whole output.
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
        // Tells the first cell apart even when cells are empty; a test for an empty line could
        // drop a separator and shift the rest of the row.
        bool first = true;
        for (const Column &column : columns()) {
            if (!first)
                line += ',';
            // The column's own flag is handed on, so only text fields can get the apostrophe,
            // while quoting applies to every column.
            line += csvCell(column.text(r), column.isText);
            first = false;
        }
        out += line + "\r\n";
    }
    return out;
}

}  // namespace vcxctl
