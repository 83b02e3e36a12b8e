/*
 * Builds the report page by appending XHTML to one string. The records are summarized by station,
 * by shift and as a whole; the groups feed both the tables and the yield charts, while the
 * histograms and the drift chart are gathered from the single records. Text that comes from
 * records, shifts or facts passes through xmlText before it enters the markup here, and chart
 * labels are left to the chart functions to escape. Values that are missing stay optional up to
 * the last step, where they show as "-".
 */
#include "output/records_report.h"

#include "numbers.h"
#include "output/records_charts.h"
#include "output/xml_text.h"

#include <chrono>
#include <cstdio>
#include <map>

namespace vcxctl {

namespace {

using station::CalibrationRecord;
using station::SummaryGroup;

// The page's look, inline: a page that fetches nothing has no style sheet of its own.
constexpr const char *kStyle = R"(
body { font-family: "DejaVu Sans", Arial, sans-serif; margin: 24px; color: #222; background: #fff; }
h1 { font-size: 22px; margin: 0 0 6px 0; }
h2 { font-size: 16px; margin: 24px 0 8px 0; }
p.facts { margin: 2px 0; color: #555; font-size: 13px; }
div.charts { display: flex; flex-wrap: wrap; gap: 16px; margin-top: 12px; }
svg.chart { border: 1px solid #ddd; background: #fcfcfc; font-size: 11px; }
svg.chart text.title { font-size: 14px; font-weight: bold; fill: #222; }
svg.chart text { fill: #333; }
svg.chart text.note { fill: #666; font-size: 10px; }
svg.chart text.value { font-size: 10px; }
svg.chart text.none { fill: #999; font-size: 14px; }
svg.chart .grid { stroke: #e3e3e3; stroke-width: 1; }
svg.chart .axis { stroke: #888; stroke-width: 1; }
svg.chart .bar { fill: #4a7fc1; }
svg.chart .bar.good { fill: #3c9a52; }
svg.chart .bar.fair { fill: #e0a030; }
svg.chart .bar.poor { fill: #c8453a; }
svg.chart .window { fill: #3c9a52; fill-opacity: 0.12; }
svg.chart .not-passed { fill: none; stroke: #c8453a; stroke-width: 1.4; }
svg.chart .window-edge { stroke: #3c9a52; stroke-width: 1.5; stroke-dasharray: 4 3; }
table { border-collapse: collapse; font-size: 13px; }
th, td { border: 1px solid #ccc; padding: 3px 9px; }
th { background: #f0f0f0; }
td.number { text-align: right; font-variant-numeric: tabular-nums; }
tr.total td { font-weight: bold; }
)";

// Seconds since the epoch of a record's UTC time (2026-12-18T04:30:12.345Z); nothing for another text.
std::optional<double> secondsOf(const std::string &time)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    double second = 0;
    // Six conversions are required, so a date without a time, which yields three, gives nothing.
    // The seconds are read as a real number to keep the fraction; whatever follows them, such as
    // the Z, is not looked at.
    if (std::sscanf(time.c_str(), "%4d-%2d-%2dT%2d:%2d:%lf", &year, &month, &day, &hour, &minute, &second) != 6)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    // Turns away dates the calendar does not have, such as 30 February, before sys_days counts the
    // days.
    if (!date.ok())
        return std::nullopt;
    const auto days = std::chrono::sys_days{date}.time_since_epoch().count();
    // Days, hours, minutes and seconds added up: 1970-01-02T01:01:01.5Z gives 86400 + 3600 + 60 +
    // 1.5 = 90061.5.
    return static_cast<double>(days) * 86400.0 + hour * 3600.0 + minute * 60.0 + second;
}

// The formatter is called only when there is a value, so it need not deal with a missing one; that
// shows as "-", which keeps it apart from a true zero.
std::string cell(const std::optional<double> &value, const std::function<std::string(double)> &show)
{
    return "<td class=\"number\">" + (value ? show(*value) : std::string("-")) + "</td>";
}

// Takes a share from 0 to 1, so 0.975 shows as 97.5%. The doubled percent sign in the format
// prints a single one.
std::string percent(double share)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", 100.0 * share);
    return text;
}

std::string oneDecimal(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// One row per group in the order given, then the total. The heading names the first column only;
// the other headings are fixed and must stay in step with the cells that the row lambda writes.
std::string summaryTable(const std::string &heading, const std::vector<SummaryGroup> &groups, const SummaryGroup &total)
{
    std::string out = "<table>\n<tr><th>" + xmlText(heading) +
                      "</th><th>records</th><th>pass</th><th>fail</th><th>error</th><th>aborted</th><th>yield</th>"
                      "<th>median code</th><th>code IQR</th><th>median readings</th><th>median seconds</th></tr>\n";
    // Appends to the string above through its reference. `type` is raw attribute text with its own
    // leading space and is not escaped, so pass literals only; an empty one leaves a plain row
    // tag.
    const auto row = [&](const SummaryGroup &g, const std::string &name, const char *type) {
        out += std::string("<tr") + type + "><td>" + xmlText(name) + "</td>";
        // These five counts must keep the order of the headings: records, pass, fail, error,
        // aborted.
        for (const int count : {g.count, g.pass, g.fail, g.error, g.aborted})
            out += "<td class=\"number\">" + std::to_string(count) + "</td>";
        out += cell(g.yield, percent) + cell(g.medianCode, shortestText) + cell(g.codeSpread, shortestText) +
               cell(g.medianReadings, shortestText) + cell(g.medianSeconds, oneDecimal) + "</tr>\n";
    };
    for (const SummaryGroup &g : groups)
        row(g, g.key, "");
    row(total, "all", " class=\"total\"");
    return out + "</table>\n";
}

// Keeps the order of the groups, and a group without a yield stays without one, so the chart can
// tell it from a yield of zero.
std::vector<YieldBar> yieldBars(const std::vector<SummaryGroup> &groups)
{
    std::vector<YieldBar> bars;
    for (const SummaryGroup &g : groups)
        bars.push_back({g.key, g.yield, g.count});
    return bars;
}

// The code window most records were judged by; none when no record names one.
std::optional<std::pair<int, int>> commonWindow(const std::vector<CalibrationRecord> &records)
{
    // Counts how many records name each pair of limits. A record that lacks one of them, or whose
    // low lies above its high, is left out.
    std::map<std::pair<int, int>, int> windows;
    for (const CalibrationRecord &r : records)
        if (r.codeLow && r.codeHigh && *r.codeLow <= *r.codeHigh)
            ++windows[{*r.codeLow, *r.codeHigh}];
    // Must come before the search below, whose result is dereferenced and would be the end
    // iterator for an empty map.
    if (windows.empty())
        return std::nullopt;
    // On a tie the first one found wins, and the map is sorted by low and then high: with 10..20
    // and 12..22 named twice each, the answer is 10..20.
    return std::max_element(windows.begin(), windows.end(),
                            [](const auto &a, const auto &b) { return a.second < b.second; })
        ->first;
}

// Gathers the data of the record charts in one pass, then joins all five charts in one block. The
// yield charts use the groups the caller has already summarized, so they show the same figures as
// the tables.
std::string charts(const std::vector<CalibrationRecord> &records, const std::vector<SummaryGroup> &byStation,
                   const std::vector<SummaryGroup> &byShift)
{
    // A tune of 5 steps with 4 readings averaged at each adds 20 to `readings`; a missing, zero or
    // negative average counts as 1. Runs in store mode add nothing there, but their final code, if
    // any, still goes into `codes`.
    std::vector<int> codes, readings;
    std::map<std::string, DriftSeries> drift;
    for (const CalibrationRecord &r : records) {
        if (r.finalCode) {
            codes.push_back(*r.finalCode);
            // A record whose time cannot be read still counts in the code histogram and is left
            // out of the drift chart alone.
            if (const std::optional<double> seconds = secondsOf(r.time)) {
                // The first record of a station creates its series here; later ones add to it in
                // the order of the records.
                DriftSeries &series = drift[r.station];
                series.name = r.station;
                series.points.emplace_back(*seconds, *r.finalCode);
                // The point goes into both lists: `points` keeps the whole course of the station,
                // and `notPassed` only says which of them to ring.
                if (station::verdictOf(r) != station::Verdict::pass)
                    series.notPassed.emplace_back(*seconds, *r.finalCode);
            }
        }
        // As the summary counts them: a tune's steps times the readings averaged at each.
        if (r.mode != station::RunMode::store)
            readings.push_back(static_cast<int>(r.steps.size()) * (r.average && *r.average > 0 ? *r.average : 1));
    }
    std::vector<DriftSeries> series;
    // The series leave the map sorted by station name, whatever the order of the records. They are
    // moved out, so the map must not be read after this.
    for (auto &[name, one] : drift)
        series.push_back(std::move(one));
    return "<div class=\"charts\">\n" + yieldChart("yield-by-station", "Yield by station", yieldBars(byStation)) +
           yieldChart("yield-by-shift", "Yield by shift", yieldBars(byShift)) +
           histogramChart("code-histogram", "Final codes", "final code", codes, commonWindow(records)) +
           driftChart("code-drift", "Final code over time, by station (ringed: not passed)", series) +
           histogramChart("readings-per-panel", "Readings per panel", "readings of one tune", readings) + "</div>\n";
}

}  // namespace

// Summarizes first, because the tables and the charts share the results, then writes the page from
// top to bottom. The records are taken in the order given, and the page's time span depends on it.
std::string recordsReport(const std::vector<CalibrationRecord> &records, const std::vector<station::Shift> &shifts,
                          const ReportFacts &facts)
{
    const std::vector<SummaryGroup> byStation = station::summarize(records, station::GroupBy::station);
    const std::vector<SummaryGroup> byShift = station::summarize(records, station::GroupBy::shift, shifts);
    // Relies on summarize giving at least one group for GroupBy::all, an empty list of records
    // included; front() on an empty vector is undefined.
    const SummaryGroup total = station::summarize(records, station::GroupBy::all).front();
    std::string shiftText;
    for (const station::Shift &shift : shifts) {
        char span[32];
        // Minutes of the day are split into hours and minutes: a start of 360 and an end of 840
        // give "=06:00-14:00", which follows the shift's name.
        std::snprintf(span, sizeof span, "=%02d:%02d-%02d:%02d", shift.startMinute / 60, shift.startMinute % 60,
                      shift.endMinute / 60, shift.endMinute % 60);
        shiftText += (shiftText.empty() ? "" : ", ") + shift.name + span;
    }

    std::string page = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html>\n"
                       "<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\">\n<head>\n"
                       "<meta charset=\"UTF-8\"/>\n<title>Calibration records</title>\n<style>";
    // Goes in without escaping, so the style sheet must stay free of & and <, which an XML parser
    // would take for markup even inside the style element.
    page += kStyle;
    page += "</style>\n</head>\n<body>\n<h1>Calibration records</h1>\n";
    page += "<p class=\"facts\">" + std::to_string(records.size()) + (records.size() == 1 ? " record" : " records");
    // These are the times of the first and last records in the list, not the earliest and latest
    // found, so the span is right only for records in time order. The test keeps front() and
    // back() off an empty list.
    if (!records.empty())
        page += ", " + xmlText(records.front().time) + " to " + xmlText(records.back().time);
    page += "</p>\n<p class=\"facts\">From " + xmlText(facts.place) +
            (facts.filters.empty() ? "" : "; " + xmlText(facts.filters)) + "</p>\n";
    page += "<p class=\"facts\">Shifts (UTC): " + xmlText(shiftText) + ". Made " + xmlText(facts.made) + ".</p>\n";
    page += "<h2>By station</h2>\n" + summaryTable("station", byStation, total);
    page += charts(records, byStation, byShift);
    page += "<h2>By shift</h2>\n" + summaryTable("shift", byShift, total);
    return page + "</body>\n</html>\n";
}

}  // namespace vcxctl
