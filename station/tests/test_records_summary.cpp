// The summary of records a supervisor reads: shifts from their text (over midnight too, and the
// texts refused), the shift of a time, and the counts, yield, code median and spread, readings and
// time per panel of a small set whose numbers are worked out by hand.
#include "station/records_summary.h"

#include <gtest/gtest.h>

namespace {

using station::CalibrationRecord;
using station::GroupBy;
using station::SummaryGroup;
using station::Verdict;

const char *const kThreeShifts = "A=06:00-14:00,B=14:00-22:00,C=22:00-06:00";

TEST(RecordsSummary, ShiftsParseAndEachTimeFallsInOne)
{
    const station::ParsedShifts parsed = station::parseShifts(kThreeShifts);
    ASSERT_TRUE(parsed.shifts) << parsed.error;
    ASSERT_EQ(parsed.shifts->size(), 3u);
    EXPECT_EQ((*parsed.shifts)[2].name, "C");
    EXPECT_EQ((*parsed.shifts)[2].startMinute, 22 * 60);
    EXPECT_EQ((*parsed.shifts)[2].endMinute, 6 * 60);
    const struct {
        const char *time;
        const char *shift;
    } cases[] = {
        {"2026-12-18T06:00:00.000Z", "A"}, {"2026-12-18T13:59:59.999Z", "A"},
        {"2026-12-18T14:00:00.000Z", "B"}, {"2026-12-18T22:00:00.000Z", "C"},
        {"2026-12-18T23:59:00.000Z", "C"}, {"2026-12-19T00:00:00.000Z", "C"},
        {"2026-12-19T05:59:59.999Z", "C"}, {"2026-12-18", "-"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(station::shiftOf(c.time, *parsed.shifts), c.shift) << c.time;
    // A day the shifts do not cover.
    const station::ParsedShifts day = station::parseShifts("day = 07:30-16:00");
    ASSERT_TRUE(day.shifts) << day.error;
    EXPECT_EQ(station::shiftOf("2026-12-18T07:29:00Z", *day.shifts), "-");
    EXPECT_EQ(station::shiftOf("2026-12-18T07:30:00Z", *day.shifts), "day");
}

TEST(RecordsSummary, ShiftTextsRefused)
{
    const struct {
        const char *text;
        const char *reason;
    } cases[] = {
        {"", "no shift"},
        {"A=06:00", "no NAME=HH:MM-HH:MM"},
        {"=06:00-14:00", "no name"},
        {"A=24:00-06:00", "does not exist"},
        {"A=06:60-07:00", "does not exist"},
        {"A=6:00-14:00", "does not exist"},
        {"A=06:00-06:00", "starts as it ends"},
        {"A=06:00-14:00,A=14:00-22:00", "named twice"},
        {"A=06:00-14:00,B=13:00-22:00", "A and B overlap"},
        {"N=22:00-06:00,E=05:00-08:00", "N and E overlap"},
    };
    for (const auto &c : cases) {
        const station::ParsedShifts parsed = station::parseShifts(c.text);
        EXPECT_FALSE(parsed.shifts) << c.text;
        EXPECT_NE(parsed.error.find(c.reason), std::string::npos) << c.text << ": " << parsed.error;
    }
}

CalibrationRecord record(const char *station, const char *time, std::optional<Verdict> verdict, std::optional<int> code,
                         int steps, std::optional<int> durationMs)
{
    CalibrationRecord r;
    r.station = station;
    r.time = time;
    r.verdict = verdict;
    r.finalCode = code;
    r.durationMs = durationMs;
    for (int i = 0; i < steps; ++i)
        r.steps.push_back({100 + i, 4.5});
    return r;
}

TEST(RecordsSummary, CountsYieldMediansAndSpreadOfASmallSet)
{
    std::vector<CalibrationRecord> records = {
        record("st1", "2026-12-18T06:10:00.000Z", Verdict::pass, 140, 4, 2000),
        record("st1", "2026-12-18T07:00:00.000Z", Verdict::pass, 142, 6, 3000),
        record("st1", "2026-12-18T15:00:00.000Z", Verdict::fail, 170, 10, 9000),
        record("st1", "2026-12-18T23:30:00.000Z", Verdict::aborted, std::nullopt, 1, std::nullopt),
        record("st2", "2026-12-19T01:00:00.000Z", Verdict::error, std::nullopt, 0, 500),
        record("st2", "2026-12-19T02:00:00.000Z", Verdict::pass, 141, 5, 2500),
    };
    records[1].average = 3;  // 6 steps of 3 readings each
    // Kept before verdicts were: no failure passes, a failure is an error.
    CalibrationRecord older = record("st2", "2026-12-19T03:00:00.000Z", std::nullopt, 150, 2, std::nullopt);
    records.push_back(older);
    older.failure = "cannot connect to the meter";
    older.finalCode.reset();
    records.push_back(older);
    // A store takes no readings and is left out of the readings per panel.
    CalibrationRecord store = record("st2", "2026-12-19T04:00:00.000Z", std::nullopt, 77, 0, 300);
    store.mode = station::RunMode::store;
    records.push_back(store);

    const std::vector<SummaryGroup> byStation = station::summarize(records, GroupBy::station);
    ASSERT_EQ(byStation.size(), 2u);
    const SummaryGroup &st1 = byStation[0];
    EXPECT_EQ(st1.key, "st1");
    EXPECT_EQ(st1.count, 4);
    EXPECT_EQ(std::tie(st1.pass, st1.fail, st1.error, st1.aborted), std::make_tuple(2, 1, 0, 1));
    ASSERT_TRUE(st1.yield);
    EXPECT_DOUBLE_EQ(*st1.yield, 2.0 / 3.0);  // the aborted run is not judged
    // Codes 140, 142, 170: median 142, quartiles 141 and 156.
    EXPECT_EQ(st1.medianCode, 142.0);
    EXPECT_EQ(st1.codeSpread, 15.0);
    // Readings 4, 18, 10, 1: median 7.
    EXPECT_EQ(st1.medianReadings, 7.0);
    EXPECT_EQ(st1.medianSeconds, 3.0);

    const SummaryGroup &st2 = byStation[1];
    EXPECT_EQ(st2.count, 5);
    EXPECT_EQ(std::tie(st2.pass, st2.fail, st2.error, st2.aborted), std::make_tuple(3, 0, 2, 0));
    EXPECT_DOUBLE_EQ(*st2.yield, 0.6);
    // Codes 141, 150, 77: median 141, quartiles 109 and 145.5.
    EXPECT_EQ(st2.medianCode, 141.0);
    EXPECT_EQ(st2.codeSpread, 36.5);
    // Readings 0, 5, 2, 2 (the store left out): median 2.
    EXPECT_EQ(st2.medianReadings, 2.0);
    // 0.5, 2.5 and 0.3 s: median 0.5.
    EXPECT_EQ(st2.medianSeconds, 0.5);

    const std::vector<SummaryGroup> all = station::summarize(records, GroupBy::all);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].key, "");
    EXPECT_EQ(all[0].count, 9);
    EXPECT_DOUBLE_EQ(*all[0].yield, 5.0 / 8.0);

    const std::vector<SummaryGroup> byShift =
        station::summarize(records, GroupBy::shift, *station::parseShifts("B=14:00-22:00,C=22:00-06:00").shifts);
    ASSERT_EQ(byShift.size(), 3u);
    EXPECT_EQ(byShift[0].key, "B");  // in the order the shifts were given, records in none last
    EXPECT_EQ(byShift[0].count, 1);
    EXPECT_EQ(byShift[1].key, "C");
    EXPECT_EQ(byShift[1].count, 6);  // 23:30 on the 18th and the night into the 19th
    EXPECT_EQ(byShift[2].key, "-");
    EXPECT_EQ(byShift[2].count, 2);

    const std::vector<SummaryGroup> byDay = station::summarize(records, GroupBy::day);
    ASSERT_EQ(byDay.size(), 2u);
    EXPECT_EQ(byDay[0].key, "2026-12-18");
    EXPECT_EQ(byDay[1].count, 5);
}

TEST(RecordsSummary, NothingToMeasureIsNone)
{
    const std::vector<SummaryGroup> empty = station::summarize({}, GroupBy::all);
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].count, 0);
    EXPECT_FALSE(empty[0].yield);
    EXPECT_FALSE(empty[0].medianCode);
    EXPECT_FALSE(empty[0].medianSeconds);
    EXPECT_TRUE(station::summarize({}, GroupBy::station).empty());
    CalibrationRecord aborted = record("st1", "2026-12-18T06:10:00.000Z", Verdict::aborted, std::nullopt, 0, 10);
    aborted.operatorName.reset();
    const std::vector<SummaryGroup> byOperator = station::summarize({aborted}, GroupBy::operatorName);
    ASSERT_EQ(byOperator.size(), 1u);
    EXPECT_EQ(byOperator[0].key, "-");
    EXPECT_FALSE(byOperator[0].yield);  // nothing judged
    EXPECT_EQ(station::groupByNamed("operator"), GroupBy::operatorName);
    EXPECT_FALSE(station::groupByNamed("panel"));
}

}  // namespace
