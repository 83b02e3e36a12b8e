// vcxctl records: text from outside that cannot act on what shows it (control characters in the
// listing, formulas in CSV, numbers that are not finite in JSON), the filters and the times they
// take, the summary's three forms, and the report written whole and never through a link; the
// pure parts directly, the rest through the real tool against simulated boards.
#include "arguments.h"
#include "output/records_export.h"
#include "commands/records_query.h"
#include "tool_process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>

namespace {

using station::CalibrationRecord;
using vcxctltest::ToolProcess;
using vcxctltest::ToolRun;

// Checks the records command at two levels. The writers for text, CSV and JSON and the filter
// parser are called directly, the writers with records that start from sampleRecord(), so that odd
// bytes and numbers that are not finite can be set straight into a field. The ToolRecords tests
// run the tool itself: they put records in with store() and then list, summarise or report them.
// All runs of one test share a ToolProcess and its folder, so what a run finds depends on the
// stores before it.
CalibrationRecord sampleRecord()
{
    CalibrationRecord r;
    r.id = 7;
    r.time = "2026-12-18T04:30:12.345Z";
    r.station = "st1";
    r.panel = "P-1";
    r.serial = "SIM1000";
    r.finalCode = 141;
    return r;
}

TEST(RecordsOutput, ControlCharactersAreEscapesInTheListing)
{
    // The right column holds the escape as visible characters, a backslash, an x and two hex
    // digits for each byte. The C1 case is split into two literals because a hex escape takes
    // every hex digit after it, and the 2 of "2J" would otherwise become part of \x9b.
    const struct {
        const char *text;
        const char *shown;
    } cases[] = {
        {"P\x1b[2J-1", "P\\x1b[2J-1"},            // ESC: a terminal would clear the screen
        {"st1\n8  forged", "st1\\x0a8  forged"},  // LF: a second line
        {"P-1\r99", "P-1\\x0d99"},                // CR: the line written over
        {"P\x7f", "P\\x7f"},                      // DEL
        {"P\xc2\x9b"
         "2J",
         "P\\xc2\\x9b2J"},     // C1 CSI, as UTF-8
        {"Zürich", "Zürich"},  // text that is no control stays as it is
    };
    for (const auto &c : cases) {
        // A pointer to member chooses which further field gets the text. In the turn for
        // toolVersion the station stays "st1", while panel, serial and failure carry the text in
        // both turns.
        for (const auto field : {&CalibrationRecord::station, &CalibrationRecord::toolVersion}) {
            CalibrationRecord r = sampleRecord();
            r.*field = c.text;
            r.panel = c.text;
            r.serial = c.text;
            r.failure = c.text;
            const std::string listed = vcxctl::recordsText({r});
            // One record is one line, so a line feed let through from any of these fields would
            // raise the count to 2.
            EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n'), 1) << listed;
            EXPECT_EQ(listed.back(), '\n');
            // Everything but the closing newline is looked at. The cast matters where char is
            // signed: the bytes of "ü" would be negative there and count as below 0x20.
            EXPECT_TRUE(std::none_of(listed.begin(), listed.end() - 1, [](char ch) {
                const auto byte = static_cast<unsigned char>(ch);
                return byte < 0x20 || byte == 0x7f;
            })) << listed;
            // Only in this turn does the station column show the text, so only here can the three
            // neighbouring columns be matched as one piece.
            if (field == &CalibrationRecord::station) {
                EXPECT_NE(listed.find(std::string("  ") + c.shown + "  panel " + c.shown + "  " + c.shown),
                          std::string::npos)
                    << listed;
            }
            EXPECT_NE(listed.find(std::string("FAILED: ") + c.shown + "\n"), std::string::npos) << listed;
        }
    }
}

TEST(RecordsOutput, CsvGuardsFormulasAndTheCharactersBeforeThem)
{
    // The apostrophe goes in first and the CSV quoting is done around it: =HYPERLINK("x") gets its
    // apostrophe, then its inner quotes are doubled and the cell is enclosed. A carriage return
    // needs the enclosing quotes and a tab does not. In "a=b" the sign is not at the start, so the
    // cell stays as it is.
    const struct {
        const char *panel;
        const char *cell;
    } cases[] = {
        {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
        {"+1", "'+1"},
        {"-1+2", "'-1+2"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\t=1+2", "'\t=1+2"},
        {"\r=1+2", "\"'\r=1+2\""},
        {"P-1", "P-1"},
        {"a=b", "a=b"},
        {"", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(vcxctl::csvText(c.panel), c.cell) << c.panel;
        CalibrationRecord r = sampleRecord();
        r.panel = c.panel;
        r.avdd = -8.0;  // numbers are no formulas
        const std::string csv = vcxctl::recordsCsv({r});
        // The commas on both sides make this match the whole cell. The avdd of -8 stands without
        // an apostrophe, although the text "-1+2" gets one.
        EXPECT_NE(csv.find(std::string(",st1,,") + c.cell + ",SIM1000,,-8,"), std::string::npos) << csv;
    }
}

TEST(RecordsOutput, JsonHasNullForNumbersThatAreNotFinite)
{
    CalibrationRecord r = sampleRecord();
    r.finalReading = std::numeric_limits<double>::infinity();
    r.target = std::numeric_limits<double>::quiet_NaN();
    r.avdd = -std::numeric_limits<double>::infinity();
    r.tolerance = 0.005;
    r.steps = {{140, std::numeric_limits<double>::infinity()}, {141, 4.5}};
    // Parsing is itself a check: JSON has no infinity or NaN, so a bare inf or nan in the output
    // would throw here. at() throws as well when a member is missing, so leaving a number out does
    // not pass for null.
    const nlohmann::json json = nlohmann::json::parse(vcxctl::recordsJson({r}));
    const nlohmann::json &record = json.at("records").at(0);
    EXPECT_TRUE(record.at("reading").is_null()) << record;
    EXPECT_TRUE(record.at("target").is_null());
    EXPECT_TRUE(record.at("avdd").is_null());
    EXPECT_EQ(record.at("tolerance"), 0.005);
    // A step with an unusable reading keeps its place in the list, so the good reading of 4.5 is
    // still at index 1.
    EXPECT_TRUE(record.at("steps").at(0).at("reading").is_null());
    EXPECT_EQ(record.at("steps").at(1).at("reading"), 4.5);
    EXPECT_EQ(record.at("code"), 141);
    // The sample sets no operator, and that comes out as null too, not as an empty string.
    EXPECT_TRUE(record.at("operator").is_null());
}

// The filter a command line gives; the error when it gives none.
vcxctl::ParsedFilter filterOf(std::vector<std::string> words)
{
    // The parser needs the command before its options, so callers pass only the options.
    words.insert(words.begin(), "records");
    const vcxctl::ParsedArguments parsed = vcxctl::parseArguments(words);
    // The parser has to accept the words; a bad date or name is reported later, by recordFilterOf.
    // This is an EXPECT because a GoogleTest ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_EQ(parsed.error, "");
    return vcxctl::recordFilterOf(parsed.arguments);
}

TEST(RecordsFilter, TimesAreCheckedAndTakenToUtc)
{
    // The first has the right form but names a day that does not exist, and the last starts with a
    // good date but has more text after it. So neither the form nor a valid beginning is enough.
    for (const char *refused :
         {"2026-02-30", "2026-13-45", "yesterday", "2026-12-18T25:00:00Z", "2026-12-18' OR 1=1"}) {
        const vcxctl::ParsedFilter parsed = filterOf({"--since", refused});
        EXPECT_EQ(parsed.error.rfind(std::string("--since: '") + refused + "' is no date or time", 0), 0u)
            << parsed.error;
    }
    // 2026 is no leap year, so February 29 is refused here, while the same day of 2028 is accepted
    // below.
    EXPECT_NE(filterOf({"--until", "2026-02-29"}).error.find("--until: '2026-02-29'"), std::string::npos);
    // An offset is subtracted to reach UTC: 06:30 at +02:00 is 04:30, 01:00 at -0530 is 06:30, and
    // 23:30 at -01:00 passes midnight to 00:30 of the next day. Offsets work with and without the
    // colon.
    const struct {
        const char *given;
        const char *utc;  // the start of the UTC time it stands for
    } accepted[] = {
        {"2026-12-18T06:30:00+02:00", "2026-12-18T04:30:00"}, {"2026-12-18T01:00-0530", "2026-12-18T06:30"},
        {"2026-12-18T23:30:00-01:00", "2026-12-19T00:30:00"}, {"2026-12-18", "2026-12-18"},
        {"2028-02-29T12:00:00Z", "2028-02-29T12:00:00"},
    };
    for (const auto &c : accepted) {
        const vcxctl::ParsedFilter parsed = filterOf({"--since", c.given, "--until", c.given});
        ASSERT_EQ(parsed.error, "") << c.given;
        EXPECT_EQ(parsed.filter.since.value_or("").rfind(c.utc, 0), 0u) << c.given << " -> " << *parsed.filter.since;
        // The same text gives the same bound for both options, so a bare date after --until is not
        // stretched to the end of that day.
        EXPECT_EQ(parsed.filter.until, parsed.filter.since);
    }
}

TEST(RecordsFilter, EveryOptionFiltersAndNamesAreChecked)
{
    const vcxctl::ParsedFilter all = filterOf({"--station", "st1", "--operator", "K. Lee", "--panel", "P-1", "--serial",
                                               "SIM1000", "--mode", "flicker", "--verdict", "fail"});
    ASSERT_EQ(all.error, "");
    EXPECT_EQ(all.filter.station, "st1");
    EXPECT_EQ(all.filter.operatorName, "K. Lee");
    EXPECT_EQ(all.filter.panel, "P-1");
    EXPECT_EQ(all.filter.serial, "SIM1000");
    EXPECT_EQ(all.filter.mode, station::RunMode::flicker);
    EXPECT_EQ(all.filter.verdict, station::Verdict::fail);
    // An option that was not given leaves its filter unset, which is different from filtering for
    // an empty value.
    EXPECT_FALSE(all.filter.since);
    // Although tune is a command of the tool, it is no mode of a record; the message lists the
    // names that are.
    EXPECT_EQ(filterOf({"--mode", "tune"}).error, "--mode: 'tune' is none of voltage, flicker, store");
    EXPECT_EQ(filterOf({"--verdict", "ok"}).error, "--verdict: 'ok' is none of pass, fail, error, aborted");
}

// The tool against one simulated board, its records in the test's own folder.
class ToolRecords : public ::testing::Test {
protected:
    ToolRun run(std::vector<std::string> args) const
    {
        // Each run made through this helper gets the simulated board in front of its words, so the
        // tests name only the command and its options.
        args.insert(args.begin(), {"--sim", "1"});
        return tool.run(args);
    }
    void store(const std::string &code, const std::string &panel, const std::string &station,
               const std::string &operatorName = "K. Lee") const
    {
        // The -y is needed because this run has no terminal to ask on, and store without either
        // ends with status 2.
        const ToolRun stored =
            run({"store", code, "-y", "--panel", panel, "--station", station, "--operator", operatorName});
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_EQ(stored.status, 0) << stored.err;
    }
    std::size_t recordsListed(const std::vector<std::string> &filters) const
    {
        std::vector<std::string> args = {"--json", "records"};
        args.insert(args.end(), filters.begin(), filters.end());
        const ToolRun listed = run(args);
        EXPECT_EQ(listed.status, 0) << listed.err;
        // A failed run counts as 0 instead of having its output parsed, which could throw and hide
        // the status reported above.
        return listed.status == 0 ? nlohmann::json::parse(listed.out).at("records").size() : 0;
    }

    // GoogleTest builds a new fixture object for each test, so each one starts with its own
    // ToolProcess and sees no records of another.
    ToolProcess tool;
};

TEST_F(ToolRecords, FiltersChooseTheRecords)
{
    store("100", "P-1", "st1");
    store("110", "P-2", "st1", "A. Ng");
    store("120", "P-3", "st2");
    // Several filters must all match: st1 alone finds two records, and K. Lee added to it leaves
    // only P-1. The time 05:00 at +05:00 is midnight UTC. The dates lie far in the past or future,
    // so the counts do not depend on the day of the run.
    const struct {
        std::vector<std::string> filters;
        std::size_t count;
    } cases[] = {
        {{}, 3},
        {{"--station", "st1"}, 2},
        {{"--operator", "A. Ng"}, 1},
        {{"--panel", "P-3"}, 1},
        {{"--serial", "SIM1000"}, 3},
        {{"--serial", "OTHER"}, 0},
        {{"--mode", "store"}, 3},
        {{"--mode", "voltage"}, 0},
        {{"--verdict", "fail"}, 0},
        {{"--since", "2000-01-01T05:00:00+05:00"}, 3},
        {{"--until", "2000-01-01"}, 0},
        {{"--since", "2999-01-01"}, 0},
        {{"--station", "st1", "--operator", "K. Lee"}, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(recordsListed(c.filters), c.count) << ::testing::PrintToString(c.filters);
    const ToolRun badDate = run({"records", "--until", "2026-13-45"});
    EXPECT_EQ(badDate.status, 2);
    EXPECT_EQ(badDate.err, "vcxctl: --until: '2026-13-45' is no date or time (2026-12-18, 2026-12-18T04:30:00Z, "
                           "2026-12-18T06:30:00+02:00)\n");
    // Grouping belongs to the summary, so the plain listing refuses --by, as it does an unknown
    // word after records.
    EXPECT_EQ(run({"records", "--by", "station"}).status, 2);
    EXPECT_EQ(run({"records", "sideways"}).status, 2);
}

TEST_F(ToolRecords, AMissingFileIsNoRecordsAndIsNotMade)
{
    const std::filesystem::path missing = tool.folder() / "none.sqlite";
    const ToolRun listed = run({"records", "--records", missing.string()});
    EXPECT_EQ(listed.status, 1);
    EXPECT_NE(listed.err.find("no records at " + missing.string()), std::string::npos) << listed.err;
    // SQLite makes a missing database when it is opened in the default way, so a mistyped path
    // could leave an empty file behind and look like a place without records.
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(ToolRecords, SummaryAsTableJsonAndCsv)
{
    store("100", "P-1", "st1");
    store("110", "P-2", "st1");
    store("121", "P-3", "line-2\x1b[31m");
    const ToolRun table = run({"records", "summary", "--by", "station"});
    ASSERT_EQ(table.status, 0) << table.err;
    // Groups are in the order of their keys, not of storing: line-2 was stored last and comes
    // first. Its escape byte is shown as text, and the columns still line up. For st1 the codes
    // 100 and 110 have the median 105 and the quartiles 102.5 and 107.5, so the IQR is 5. These
    // stores have no readings or seconds, hence the dashes.
    EXPECT_EQ(table.out, "station         records  pass  fail  error  aborted   yield  code  IQR  readings  seconds\n"
                         "line-2\\x1b[31m        1     1     0      0        0  100.0%   121    0         -        -\n"
                         "st1                   2     2     0      0        0  100.0%   105    5         -        -\n");

    const ToolRun json = run({"--json", "records", "summary", "--by", "operator"});
    ASSERT_EQ(json.status, 0) << json.err;
    // All three records share the default operator. Codes 100, 110 and 121 have the quartiles 105
    // and 115.5, so the IQR is 10.5. The yield is a fraction here, not a percentage, and a missing
    // median is null.
    EXPECT_EQ(json.out,
              "{\"by\":\"operator\",\"groups\":[{\"key\":\"K. Lee\",\"count\":3,\"pass\":3,\"fail\":0,\"error\":0,"
              "\"aborted\":0,\"yield\":1,\"median_code\":110,\"code_iqr\":10.5,\"median_readings\":null,"
              "\"median_seconds\":null}]}\n");

    const ToolRun csv = run({"records", "summary", "--csv", "--station", "st1"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    // Without --by there is one group, headed "all" with an empty key. The station filter leaves
    // two of the three records, missing medians are empty cells, and lines end in CR LF.
    EXPECT_EQ(csv.out, "all,count,pass,fail,error,aborted,yield,median_code,code_iqr,median_readings,median_seconds\r\n"
                       ",2,2,0,0,0,1,105,5,,\r\n");

    // One shift over the whole day but a minute: every record made now is in it, or in none.
    const ToolRun shifts = run({"--json", "records", "summary", "--by", "shift", "--shifts", "D=00:00-23:59"});
    ASSERT_EQ(shifts.status, 0) << shifts.err;
    const nlohmann::json groups = nlohmann::json::parse(shifts.out).at("groups");
    ASSERT_EQ(groups.size(), 1u) << shifts.out;
    EXPECT_TRUE(groups[0].at("key") == "D" || groups[0].at("key") == "-") << shifts.out;

    // Shift A ends at 14:00 and B starts at 13:00, so they share an hour. The last row gives both
    // formats, and the tool refuses instead of choosing one.
    const struct {
        std::vector<std::string> args;
        const char *error;
    } refused[] = {
        {{"records", "summary", "--by", "panel"}, "--by: 'panel' is none of station, operator, shift, day"},
        {{"records", "summary", "--by", "shift", "--shifts", "A=06:00-14:00,B=13:00-22:00"},
         "--shifts: shifts A and B overlap"},
        {{"records", "summary", "--shifts", "A=06:00"}, "--shifts: 'A=06:00' is no NAME=HH:MM-HH:MM"},
        {{"records", "summary", "--html", "x.html"}, "records summary does not take --html"},
        {{"records", "summary", "--csv", "--json"}, "give --json or --csv, not both"},
    };
    for (const auto &c : refused) {
        const ToolRun refusal = run(c.args);
        EXPECT_EQ(refusal.status, 2) << c.error;
        EXPECT_NE(refusal.err.find(c.error), std::string::npos) << refusal.err;
    }
}

TEST_F(ToolRecords, ShiftsFromTheEnvironmentWhenNotGiven)
{
    store("100", "P-1", "st1");
    ::setenv("PELKHID_SHIFTS", "X=00:00-12:00,Y=12:00-00:00", 1);
    const ToolRun fromEnvironment = run({"--json", "records", "summary", "--by", "shift"});
    ::setenv("PELKHID_SHIFTS", "X=00:00", 1);
    const ToolRun refused = run({"records", "summary", "--by", "shift"});
    // The variable still holds the bad list here, so status 0 shows that --shifts takes its place
    // before it can be refused.
    const ToolRun overridden = run({"--json", "records", "summary", "--by", "shift", "--shifts", "Z=00:00-23:59"});
    ::setenv("PELKHID_SHIFTS", "", 1);
    // The checks wait until the variable is emptied again; an ASSERT that left the test earlier
    // would hand the bad shifts to later tests in this process.
    ASSERT_EQ(fromEnvironment.status, 0) << fromEnvironment.err;
    const std::string key = nlohmann::json::parse(fromEnvironment.out).at("groups").at(0).at("key");
    // X and Y together cover the whole day, with Y ending at midnight, so the key is one of them;
    // which one depends on the time of the run.
    EXPECT_TRUE(key == "X" || key == "Y") << fromEnvironment.out;
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("PELKHID_SHIFTS: 'X=00:00' is no NAME=HH:MM-HH:MM"), std::string::npos) << refused.err;
    EXPECT_EQ(overridden.status, 0) << overridden.err;
}

TEST_F(ToolRecords, ReportIsWrittenWholeAndNeverThroughALink)
{
    store("100", "P-1", "st1");
    EXPECT_EQ(run({"records", "report"}).status, 2);  // no --html
    const ToolRun made = run({"records", "report", "--html", "shift.html", "--station", "st1"});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.out, "report shift.html: 1 record\n");
    // The name given was relative, and the page is looked for in the tool's folder, so that is
    // where the tool has to resolve it.
    std::ifstream page(tool.folder() / "shift.html");
    // The extra parentheses around the first iterator keep the line from being read as the
    // declaration of a function.
    const std::string text((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u);
    EXPECT_NE(text.find("station st1"), std::string::npos);
    // The closing tag and its newline are 8 characters; finding them at the very end shows that
    // the page was not cut short.
    EXPECT_EQ(text.substr(text.size() - 8), "</html>\n");

    // A link at FILE is refused, its target left as it was; a folder is no file either.
    const std::filesystem::path kept = tool.folder() / "kept.txt";
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the tool runs.
    std::ofstream(kept) << "kept\n";
    std::filesystem::create_symlink(kept, tool.folder() / "linked.html");
    const ToolRun linked = run({"records", "report", "--html", "linked.html"});
    EXPECT_EQ(linked.status, 2);
    EXPECT_EQ(linked.err, "vcxctl: linked.html is a symbolic link; the report is not written through one\n");
    std::ifstream keptFile(kept);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(keptFile)), std::istreambuf_iterator<char>()), "kept\n");
    std::filesystem::create_directory(tool.folder() / "folder.html");
    EXPECT_EQ(run({"records", "report", "--html", "folder.html"}).status, 2);
    // A folder that cannot take the file: exit 1, nothing left behind.
    const ToolRun nowhere = run({"records", "report", "--html", "no-such/r.html"});
    EXPECT_EQ(nowhere.status, 1);
    // The file that could not be made is a hidden one in the folder of the target, with a name
    // built from the target's. The match stops after its last fixed dot, as the rest is left open.
    EXPECT_NE(nowhere.err.find("cannot make no-such/.r.html."), std::string::npos) << nowhere.err;
    // Replaced whole: no temporary file stays beside it.
    ASSERT_EQ(run({"records", "report", "--html", "shift.html"}).status, 0);
    // The search covers the whole folder, so a temporary file left by one of the refused reports
    // above would be found here too.
    for (const auto &entry : std::filesystem::directory_iterator(tool.folder()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

}  // namespace
