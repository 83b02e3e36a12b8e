// records summary: per station, operator, shift or day (or over all the records chosen), the
// counts by verdict, the yield, the median and interquartile range of the final code, and the
// median readings and time per panel; as an aligned table, JSON or CSV.
#include "commands.h"
#include "exit_status.h"
#include "output/json_writer.h"
#include "numbers.h"
#include "output/printable.h"
#include "output/records_export.h"
#include "commands/records_query.h"

#include <cstdio>
#include <functional>
#include <sstream>

namespace vcxctl {

namespace {

using station::SummaryGroup;

// Relies on `by` having been parsed from arguments.groupBy: only then may the option be
// dereferenced. The word given, such as "station", heads the first column of the table and the CSV
// and is "by" in the JSON.
std::string byName(std::optional<station::GroupBy> by, const Arguments &arguments)
{
    return by ? *arguments.groupBy : "all";
}

// For example, fixed(12.34, 1) gives "12.3". Text that would not fit in the buffer is cut at 63
// characters.
std::string fixed(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// `show` runs only when there is a value, so a missing median or yield becomes "-" and is not
// mistaken for 0.
std::string orDash(const std::optional<double> &value, const std::function<std::string(double)> &show)
{
    return value ? show(*value) : "-";
}

// The characters a terminal shows for UTF-8 text (no wide characters in a station's name is assumed).
std::size_t shownWidth(const std::string &text)
{
    std::size_t width = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted. "Zürich" is 7 bytes,
    // but its ü takes two of them, so the width is 6.
    for (const char c : text)
        width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return width;
}

std::string summaryText(const std::vector<SummaryGroup> &groups, const std::string &by)
{
    // The headings are the first row, so they set the number of columns and count towards the
    // widths. A new column needs its cell added at the same position in the loop below, or values
    // land under the wrong heading.
    std::vector<std::vector<std::string>> rows = {
        {by, "records", "pass", "fail", "error", "aborted", "yield", "code", "IQR", "readings", "seconds"}};
    // An empty key is shown as "all" only when there is no grouping; in a real grouping it stays
    // blank. The yield is a fraction, so 0.975 is shown as "97.5%", while the JSON and CSV keep
    // 0.975.
    for (const SummaryGroup &g : groups)
        rows.push_back({g.key.empty() && by == "all" ? "all" : printable(g.key), std::to_string(g.count),
                        std::to_string(g.pass), std::to_string(g.fail), std::to_string(g.error),
                        std::to_string(g.aborted), orDash(g.yield, [](double y) { return fixed(100.0 * y, 1) + "%"; }),
                        orDash(g.medianCode, shortestText), orDash(g.codeSpread, shortestText),
                        orDash(g.medianReadings, shortestText),
                        orDash(g.medianSeconds, [](double s) { return fixed(s, 1); })});
    std::vector<std::size_t> widths(rows.front().size(), 0);
    for (const auto &row : rows)
        for (std::size_t i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], shownWidth(row[i]));
    std::ostringstream out;
    // The padding is worked out by hand because stream widths count bytes and would misalign names
    // with accents. The subtraction cannot wrap below zero, since each width is the maximum over
    // these same rows.
    for (const auto &row : rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            const std::string padding(widths[i] - shownWidth(row[i]), ' ');
            // The group left-aligned, the numbers right-aligned under their heading.
            line += i == 0 ? row[i] + padding : "  " + padding + row[i];
        }
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out << line << '\n';
    }
    return out.str();
}

// A missing value is written as null, not left out, so every group has the same keys.
void putNumber(JsonObject &json, const char *key, const std::optional<double> &value)
{
    if (value)
        json.number(key, *value);
    else
        json.null(key);
}

std::string summaryJson(const std::vector<SummaryGroup> &groups, const std::string &by)
{
    std::vector<JsonObject> objects;
    for (const SummaryGroup &g : groups) {
        JsonObject json;
        // The key goes out as it is, without the table's printable() or its "all" for an empty
        // key.
        json.text("key", g.key)
            .integer("count", g.count)
            .integer("pass", g.pass)
            .integer("fail", g.fail)
            .integer("error", g.error)
            .integer("aborted", g.aborted);
        putNumber(json, "yield", g.yield);
        putNumber(json, "median_code", g.medianCode);
        putNumber(json, "code_iqr", g.codeSpread);
        putNumber(json, "median_readings", g.medianReadings);
        putNumber(json, "median_seconds", g.medianSeconds);
        objects.push_back(json);
    }
    return JsonObject().text("by", by).objects("groups", objects).str() + "\n";
}

std::string summaryCsv(const std::vector<SummaryGroup> &groups, const std::string &by)
{
    // A missing value becomes an empty field here, not the table's "-", so a numeric column holds
    // no stray text.
    const auto number = [](const std::optional<double> &value) { return value ? shortestText(*value) : ""; };
    std::string out =
        by + ",count,pass,fail,error,aborted,yield,median_code,code_iqr,median_readings,median_seconds\r\n";
    // The fields must follow the order of the heading above. Only the key is free text and goes
    // through csvText.
    for (const SummaryGroup &g : groups)
        out += csvText(g.key) + "," + std::to_string(g.count) + "," + std::to_string(g.pass) + "," +
               std::to_string(g.fail) + "," + std::to_string(g.error) + "," + std::to_string(g.aborted) + "," +
               number(g.yield) + "," + number(g.medianCode) + "," + number(g.codeSpread) + "," +
               number(g.medianReadings) + "," + number(g.medianSeconds) + "\r\n";
    return out;
}

}  // namespace

// Checks all the options before opening the records, so a usage error is reported without touching
// the store. After that it reads, groups and prints in one of three formats.
int summarizeRecords(const Arguments &arguments, Console &console)
{
    const auto usage = [&](const std::string &message) {
        console.err << "vcxctl: " << message << '\n';
        return kUsage;
    };
    // The word "summary" is itself the first operand, so one operand is expected and a second is
    // the mistake.
    if (arguments.operands.size() > 1)
        return usage("records summary takes no operand");
    if (arguments.csv && arguments.json)
        return usage("give --json or --csv, not both");
    // Stays empty without --by, which later means one grouping over all the records. An unknown
    // name also leaves it empty, but returns the usage error first.
    std::optional<station::GroupBy> by;
    if (arguments.groupBy && !(by = station::groupByNamed(*arguments.groupBy)))
        return usage("--by: '" + *arguments.groupBy + "' is none of station, operator, shift, day");
    // The shifts are read only where they are used: a summary by station needs none.
    std::vector<station::Shift> shifts;
    // A --shifts that was given is parsed even when grouping by something else, so a mistake in it
    // is still reported. PELKHID_SHIFTS is consulted only when grouping by shift without that
    // option.
    if (by == station::GroupBy::shift || arguments.shifts) {
        station::ParsedShifts parsed = shiftsOf(arguments);
        if (!parsed.shifts)
            return usage(parsed.error);
        shifts = std::move(*parsed.shifts);
    }
    const ParsedFilter parsed = recordFilterOf(arguments);
    if (!parsed.error.empty())
        return usage(parsed.error);

    // readRecords has already printed the message and filled in the failure, so only the status is
    // left to return.
    const std::optional<ChosenRecords> chosen = readRecords(arguments, parsed.filter, console);
    if (!chosen)
        return kFailed;
    const std::vector<station::CalibrationRecord> &records = chosen->records;
    // `shifts` is empty here unless it was read above, which grouping by shift guarantees.
    const std::vector<SummaryGroup> groups = station::summarize(records, by.value_or(station::GroupBy::all), shifts);
    const std::string name = byName(by, arguments);
    if (arguments.json)
        console.out << summaryJson(groups, name);
    else if (arguments.csv)
        console.out << summaryCsv(groups, name);
    else
        console.out << summaryText(groups, name);
    // A filter that matches no records is still a success.
    return kDone;
}

}  // namespace vcxctl
