// The records in SQLite and in PostgreSQL, through the same tests: a record with its steps comes
// back as it went in, the filters, text from outside that stays data, the schema made once even by
// stations that open the database at the same moment, and a database that cannot be reached.
#include "records_fixture.h"
#include "station/records_location.h"

#include <cctype>
#include <thread>

namespace {

using station::CalibrationRecord;
using station::RecordStore;
using stationtest::Records;

TEST_P(Records, ARecordComesBackWithItsSteps)
{
    auto store = open();
    CalibrationRecord written = voltageRecord("P-0001", "2026-12-18T05:30:12.345+01:00");
    written.settleMs = 150, written.average = 4, written.query = "MEAS:VOLT:DC?", written.unit = "V";
    written.search = "secant", written.durationMs = 2350;
    written.verdict = station::Verdict::fail, written.verdictReason = "4.5011 V is outside 4.5 V +- 0.002 V";
    written.codeLow = 200, written.codeHigh = 230;
    ASSERT_EQ(store->add(written), "");
    EXPECT_GT(written.id, 0);
    EXPECT_EQ(written.time, "2026-12-18T04:30:12.345Z");
    EXPECT_EQ(written.uuid.size(), 36u);
    CalibrationRecord failed;
    failed.time = "2026-12-18T05:00:00Z";
    failed.station = "line1-st4";
    failed.mode = station::RunMode::flicker;
    failed.toolVersion = "1.3.0";
    failed.steps = {{97, 0.25}};
    failed.failure = "the meter at scpi-tcp://127.0.0.1:5025 gave no reading: 'MEAS:FLIC?': no answer within 5 s";
    failed.verdict = station::Verdict::error;
    failed.maxReading = 0.5;
    ASSERT_EQ(store->add(failed), "");

    const station::QueriedRecords all = store->query({});
    ASSERT_EQ(all.error, "");
    ASSERT_EQ(all.records.size(), 2u);
    const CalibrationRecord &r = all.records[0];
    EXPECT_EQ(r.id, written.id);
    EXPECT_EQ(r.uuid, written.uuid);
    EXPECT_EQ(r.time, "2026-12-18T04:30:12.345Z");
    EXPECT_EQ(r.station, "line1-st3");
    EXPECT_EQ(r.operatorName, "K. Lee");
    EXPECT_EQ(r.panel, "P-0001");
    EXPECT_EQ(r.serial, "BENCH-1");
    EXPECT_EQ(r.firmware, "1.3 2026-03-15");
    EXPECT_EQ(r.r1, 83000.0);
    EXPECT_EQ(r.mode, station::RunMode::voltage);
    EXPECT_EQ(r.target, 4.5);
    EXPECT_EQ(r.tolerance, 0.002);
    ASSERT_EQ(r.steps.size(), 3u);
    EXPECT_EQ(r.steps[0].code, 211);
    EXPECT_EQ(r.steps[0].reading, 4.4781234567);  // every digit kept
    EXPECT_EQ(r.steps[1].reading, 0.1 + 0.2);     // 17 significant digits
    EXPECT_EQ(r.finalCode, 215);
    EXPECT_EQ(r.finalReading, 4.5011);
    EXPECT_TRUE(r.stored);
    EXPECT_TRUE(r.verified);
    EXPECT_EQ(r.readBack, 215);
    EXPECT_EQ(r.meter, "SIM,VCX-METER,BENCH-1,1.0");
    EXPECT_EQ(r.failure, std::nullopt);
    EXPECT_EQ(r.settleMs, 150);
    EXPECT_EQ(r.average, 4);
    EXPECT_EQ(r.query, "MEAS:VOLT:DC?");
    EXPECT_EQ(r.unit, "V");
    EXPECT_EQ(r.search, "secant");
    EXPECT_EQ(r.durationMs, 2350);
    EXPECT_EQ(r.verdict, station::Verdict::fail);
    EXPECT_EQ(r.verdictReason, written.verdictReason);
    EXPECT_EQ(r.codeLow, 200);
    EXPECT_EQ(r.codeHigh, 230);
    EXPECT_EQ(r.maxReading, std::nullopt);
    EXPECT_EQ(r.supersedes, std::nullopt);
    const CalibrationRecord &f = all.records[1];
    EXPECT_EQ(f.failure, failed.failure);
    EXPECT_EQ(f.panel, std::nullopt);
    EXPECT_EQ(f.target, std::nullopt);
    EXPECT_FALSE(f.stored);
    EXPECT_EQ(f.steps.size(), 1u);
    EXPECT_EQ(f.maxReading, 0.5);
    EXPECT_EQ(f.verdict, station::Verdict::error);
}

TEST_P(Records, FiltersAndTextThatStaysData)
{
    auto store = open();
    const std::string hostile = "P'); DROP TABLE records; --";
    for (const auto &[panel, time] : std::vector<std::pair<std::string, std::string>>{
             {"P-1", "2026-12-17T23:59:59Z"}, {"P-2", "2026-12-18T00:00:00Z"}, {hostile, "2026-12-18T08:00:00Z"}}) {
        CalibrationRecord r = voltageRecord(panel, time);
        ASSERT_EQ(store->add(r), "");
    }
    EXPECT_EQ(store->query({"P-2", {}, {}}).records.size(), 1u);
    EXPECT_EQ(store->query({hostile, {}, {}}).records.at(0).panel, hostile);
    EXPECT_EQ(store->query({{}, "line1-st3", "2026-12-18"}).records.size(), 2u);
    EXPECT_EQ(store->query({{}, {}, "2026-12-18T00:00:01Z"}).records.size(), 1u);
    EXPECT_EQ(store->query({{}, "line9", {}}).records.size(), 0u);
    EXPECT_EQ(store->query({}).records.size(), 3u);
    EXPECT_EQ(store->query({{}, {}, {}, "BENCH-1"}).records.size(), 3u);
    EXPECT_EQ(store->query({{}, {}, {}, "BENCH-1' OR '1'='1"}).records.size(), 0u);
    EXPECT_EQ(store->query({"P-1", {}, {}, "BENCH-2"}).records.size(), 0u);

    CalibrationRecord flicker = voltageRecord("P-3", "2026-12-18T09:00:00.500Z");
    flicker.mode = station::RunMode::flicker;
    flicker.operatorName = "A. Ng";
    flicker.verdict = station::Verdict::aborted;
    ASSERT_EQ(store->add(flicker), "");
    const auto count = [&](const station::RecordFilter &filter) {
        const station::QueriedRecords found = store->query(filter);
        EXPECT_EQ(found.error, "");
        return found.records.size();
    };
    station::RecordFilter filter;
    filter.until = "2026-12-18T09:00:00.500Z";  // before, not at
    EXPECT_EQ(count(filter), 3u);
    filter.until = "2026-12-18T10:00:00.501+01:00";
    EXPECT_EQ(count(filter), 4u);
    filter.since = "2026-12-18T03:30:00-0530";  // 09:00 UTC
    EXPECT_EQ(count(filter), 1u);
    EXPECT_EQ(count({.operatorName = "A. Ng"}), 1u);
    EXPECT_EQ(count({.operatorName = "K. Lee"}), 3u);
    EXPECT_EQ(count({.mode = station::RunMode::flicker}), 1u);
    EXPECT_EQ(count({.mode = station::RunMode::store}), 0u);
    EXPECT_EQ(count({.verdict = station::Verdict::aborted}), 1u);
    EXPECT_EQ(count({.verdict = station::Verdict::pass}), 0u);
    EXPECT_NE(store->query({{}, {}, "2026-02-30"}).error, "");
}

TEST_P(Records, StationsOpeningAtOnceMakeTheSchemaOnce)
{
    std::vector<std::thread> stations;
    std::vector<std::string> errors(4);
    for (std::size_t i = 0; i < errors.size(); ++i)
        stations.emplace_back([&, i] {
            station::OpenedStore opened = RecordStore::open(location);
            if (!opened.store) {
                errors[i] = opened.error;
                return;
            }
            CalibrationRecord r = voltageRecord("P-" + std::to_string(i), station::utcNow());
            errors[i] = opened.store->add(r);
        });
    for (std::thread &t : stations)
        t.join();
    for (const std::string &error : errors)
        EXPECT_EQ(error, "");
    auto store = open();
    EXPECT_EQ(store->schemaVersion(), station::kSchemaVersion);
    EXPECT_EQ(store->query({}).records.size(), 4u);
}

TEST_P(Records, ARecordIsKeptOnceAndSupersedesThePanelsPrevious)
{
    auto store = open();
    CalibrationRecord first = voltageRecord("P-9", "2026-12-18T04:00:00Z");
    ASSERT_EQ(store->add(first), "");
    EXPECT_EQ(first.supersedes, std::nullopt);

    // The same record again (a spool sent on twice): success, its id, nothing added.
    CalibrationRecord again = voltageRecord("P-9", "2026-12-18T04:00:00Z");
    again.uuid = first.uuid;
    for (char &c : again.uuid)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ASSERT_EQ(store->add(again), "");
    EXPECT_EQ(again.id, first.id);
    EXPECT_EQ(store->query({}).records.size(), 1u);

    CalibrationRecord second = voltageRecord("P-9", "2026-12-18T05:00:00Z");
    ASSERT_EQ(store->add(second), "");
    EXPECT_EQ(second.supersedes, first.uuid);
    CalibrationRecord third = voltageRecord("P-9", "2026-12-18T06:00:00Z");
    ASSERT_EQ(store->add(third), "");
    EXPECT_EQ(third.supersedes, second.uuid);  // the latest earlier one
    // A record spooled from before the others supersedes what came before it only.
    CalibrationRecord late = voltageRecord("P-9", "2026-12-18T04:30:00Z");
    ASSERT_EQ(store->add(late), "");
    EXPECT_EQ(late.supersedes, first.uuid);
    CalibrationRecord given = voltageRecord("P-9", "2026-12-18T07:00:00Z");
    given.supersedes = first.uuid;
    ASSERT_EQ(store->add(given), "");
    EXPECT_EQ(given.supersedes, first.uuid);  // the caller's choice stands
    CalibrationRecord otherPanel = voltageRecord("P-10", "2026-12-18T08:00:00Z");
    ASSERT_EQ(store->add(otherPanel), "");
    EXPECT_EQ(otherPanel.supersedes, std::nullopt);
    CalibrationRecord noPanel = voltageRecord("P-9", "2026-12-18T09:00:00Z");
    noPanel.panel.reset();
    ASSERT_EQ(store->add(noPanel), "");
    EXPECT_EQ(noPanel.supersedes, std::nullopt);

    const station::QueriedRecords panel = store->query({"P-9", {}, {}});
    ASSERT_EQ(panel.records.size(), 5u);
    EXPECT_EQ(panel.records[2].uuid, second.uuid);
    EXPECT_EQ(panel.records[2].supersedes, first.uuid);

    CalibrationRecord bad = voltageRecord("P-9", "2026-12-18T10:00:00Z");
    bad.uuid = "not-a-uuid";
    EXPECT_NE(store->add(bad), "");
    bad.uuid.clear();
    bad.time = "2026-02-30T10:00:00Z";
    EXPECT_NE(store->add(bad), "");
    EXPECT_EQ(store->query({}).records.size(), 7u);
}

TEST_P(Records, ADatabaseThatCannotBeReached)
{
    const station::OpenedStore opened = RecordStore::open(backend->unreachable());
    EXPECT_FALSE(opened.store);
    EXPECT_NE(opened.error.find("cannot open the records at "), std::string::npos) << opened.error;
}

INSTANTIATE_TEST_SUITE_P(Both, Records, ::testing::Values("sqlite", "postgresql"));

TEST(RecordPlaces, TheDefaultFile)
{
    ::setenv("XDG_DATA_HOME", "/data/x", 1);
    EXPECT_EQ(station::defaultRecordsPath(), "/data/x/vcx5120a/records.sqlite");
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", "/home/op", 1);
    EXPECT_EQ(station::defaultRecordsPath(), "/home/op/.local/share/vcx5120a/records.sqlite");
}

// The place given wins over PELKHID_RECORDS, an empty one too (the default file); without either
// the location is empty, which is the default file.
TEST(RecordPlaces, TheGivenPlaceThenTheVariable)
{
    ::setenv(station::kRecordsVariable, "/from/variable.sqlite", 1);
    EXPECT_EQ(station::recordsLocation(), "/from/variable.sqlite");
    EXPECT_EQ(station::recordsLocation("postgresql://line/records"), "postgresql://line/records");
    EXPECT_EQ(station::recordsLocation(""), "");
    ::unsetenv(station::kRecordsVariable);
    EXPECT_EQ(station::recordsLocation(), "");
}

TEST(RecordPlaces, PostgresUrlsByTheirScheme)
{
    const struct {
        const char *location;
        bool postgres;
    } cases[] = {
        {"postgresql://line/records", true}, {"postgres://u@host/db", true}, {"postgresql:/line", false},
        {"records/postgresql://x", false},   {"POSTGRESQL://line", false},   {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(station::isPostgresUrl(c.location), c.postgres) << c.location;
}

}  // namespace
