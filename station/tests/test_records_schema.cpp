// The records' schema: readers that never write (a missing file stays missing, another program's
// database and an old schema stay as they are, a role that may only SELECT lists), a newer schema
// refused, the migration from version 1, and tables that refuse UPDATE and DELETE.
#include "records_fixture.h"

#include "record_schema.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

using station::Access;
using station::CalibrationRecord;
using station::RecordStore;
using stationtest::Records;

std::string fileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> tablesOf(station::Database &database)
{
    std::vector<std::string> names;
    for (const station::Row &row : database.tables().rows)
        names.push_back(row.at(0).value_or(""));
    std::sort(names.begin(), names.end());
    return names;
}

// A database at version 1 as that version made it (its own statements) and wrote it: times
// without milliseconds, flags as integers; a record that passed and one that failed.
void makeVersion1(station::Database &database)
{
    ASSERT_EQ(database.run("CREATE TABLE schema_version (version INTEGER NOT NULL)").error, "");
    for (const std::string &statement : station::migrationTo(1, database.dialect()))
        ASSERT_EQ(database.run(statement).error, "") << statement;
    ASSERT_EQ(database.run("INSERT INTO schema_version (version) VALUES (1)").error, "");
    const std::string insert =
        "INSERT INTO records (time, station, operator, panel, serial, firmware, avdd, rset, r1, r2, bits, mode,"
        " target, tolerance, final_code, final_reading, stored, verified, read_back, meter, tool_version, failure)"
        " VALUES ($1, 'line1-st3', 'K. Lee', $2, 'BENCH-1', '1.3 2026-03-15', 8, 10000, 83000, 133000, 8,"
        " 'voltage', 4.5, 0.002, 215, 4.5011, $3, $3, 215, 'SIM,VCX-METER', '1.3.0', $4) RETURNING id";
    const station::Outcome passed = database.run(insert, {"2026-12-18T04:30:12Z", "P-1", "1", std::nullopt});
    ASSERT_EQ(passed.error, "");
    const station::Outcome failed = database.run(insert, {"2026-12-18T05:00:00Z", "P-2", "0", "no reading"});
    ASSERT_EQ(failed.error, "");
    const std::string step = "INSERT INTO steps (record_id, position, code, reading) VALUES ($1, $2, $3, $4)";
    const station::Value first = passed.rows.at(0).at(0);
    const station::Value second = failed.rows.at(0).at(0);
    ASSERT_EQ(database.run(step, {first, "0", "211", "4.4781234567"}).error, "");
    ASSERT_EQ(database.run(step, {first, "1", "215", "4.5011"}).error, "");
    ASSERT_EQ(database.run(step, {second, "0", "97", "0.25"}).error, "");
}

// What version 1 held, as version 2 gives it back.
void expectVersion1Records(const std::vector<CalibrationRecord> &records)
{
    ASSERT_EQ(records.size(), 2u);
    const CalibrationRecord &passed = records[0];
    EXPECT_EQ(passed.time, "2026-12-18T04:30:12.000Z");
    EXPECT_EQ(passed.station, "line1-st3");
    EXPECT_EQ(passed.panel, "P-1");
    EXPECT_EQ(passed.r2, 133000.0);
    EXPECT_EQ(passed.mode, station::RunMode::voltage);
    EXPECT_TRUE(passed.stored);
    EXPECT_TRUE(passed.verified);
    EXPECT_EQ(passed.finalReading, 4.5011);
    ASSERT_EQ(passed.steps.size(), 2u);
    EXPECT_EQ(passed.steps[0].code, 211);
    EXPECT_EQ(passed.steps[0].reading, 4.4781234567);
    EXPECT_EQ(passed.verdict, station::Verdict::pass);  // no failure
    EXPECT_EQ(passed.failure, std::nullopt);
    for (const CalibrationRecord &r : records) {
        EXPECT_EQ(r.settleMs, std::nullopt);
        EXPECT_EQ(r.durationMs, std::nullopt);
        EXPECT_EQ(r.query, std::nullopt);
        EXPECT_EQ(r.verdictReason, std::nullopt);
        EXPECT_EQ(r.codeLow, std::nullopt);
        EXPECT_EQ(r.maxReading, std::nullopt);
        EXPECT_EQ(r.supersedes, std::nullopt);
    }
    const CalibrationRecord &failed = records[1];
    EXPECT_EQ(failed.time, "2026-12-18T05:00:00.000Z");
    EXPECT_FALSE(failed.stored);
    EXPECT_EQ(failed.failure, "no reading");
    EXPECT_EQ(failed.verdict, station::Verdict::error);  // a failure
    ASSERT_EQ(failed.steps.size(), 1u);
    EXPECT_EQ(failed.steps[0].reading, 0.25);
}

TEST_P(Records, AVersion1DatabaseIsReadAsItIsAndMigratedWhenWritten)
{
    {
        auto database = this->database();
        ASSERT_TRUE(database);
        makeVersion1(*database);
    }
    const std::string before = postgres() ? "" : fileBytes(location);
    {
        auto reader = open(Access::read);
        ASSERT_TRUE(reader);
        EXPECT_EQ(reader->schemaVersion(), 1);
        const station::QueriedRecords read = reader->query({});
        ASSERT_EQ(read.error, "");
        expectVersion1Records(read.records);
        for (const CalibrationRecord &r : read.records)
            EXPECT_EQ(r.uuid, "");  // given by the migration, not by a reader
        // Times without milliseconds compare as times.
        EXPECT_EQ(reader->query({{}, {}, "2026-12-18T04:30:12.001Z"}).records.size(), 1u);
        EXPECT_EQ(reader->query({.verdict = station::Verdict::error}).records.size(), 1u);
        EXPECT_NE(reader->proveWritable(), "");
        CalibrationRecord refused = voltageRecord("P-3", "2026-12-18T06:00:00Z");
        EXPECT_NE(reader->add(refused), "");
    }
    if (!postgres()) {
        EXPECT_EQ(fileBytes(location), before);
    }
    {
        auto reader = open(Access::read);
        ASSERT_TRUE(reader);
        EXPECT_EQ(reader->schemaVersion(), 1);
    }

    auto writer = open(Access::write);
    ASSERT_TRUE(writer);
    EXPECT_EQ(writer->schemaVersion(), station::kSchemaVersion);
    EXPECT_EQ(writer->proveWritable(), "");
    const station::QueriedRecords migrated = writer->query({});
    ASSERT_EQ(migrated.error, "");
    expectVersion1Records(migrated.records);
    ASSERT_EQ(migrated.records.size(), 2u);
    EXPECT_EQ(migrated.records[0].uuid.size(), 36u);
    EXPECT_NE(migrated.records[0].uuid, migrated.records[1].uuid);
    EXPECT_EQ(writer->query({{}, {}, "2026-12-18T04:30:12.001Z"}).records.size(), 1u);

    // A record kept after the migration: a new id after the copied ones, and it supersedes the
    // panel's migrated record.
    CalibrationRecord next = voltageRecord("P-1", "2026-12-18T06:00:00Z");
    ASSERT_EQ(writer->add(next), "");
    EXPECT_GT(next.id, migrated.records[1].id);
    EXPECT_EQ(next.supersedes, migrated.records[0].uuid);
}

TEST_P(Records, ANewerSchemaIsRefusedByReadersAndWriters)
{
    {
        auto store = open();
        ASSERT_TRUE(store);
    }
    auto database = this->database();
    ASSERT_TRUE(database);
    ASSERT_EQ(database->run("INSERT INTO schema_version (version) VALUES (3)").error, "");
    for (const Access access : {Access::read, Access::write}) {
        const station::OpenedStore opened = RecordStore::open(location, access);
        EXPECT_FALSE(opened.store);
        EXPECT_NE(opened.error.find("the records at " + location +
                                    " are at schema version 3, written by a newer tool; this one knows up to 2"),
                  std::string::npos)
            << opened.error;
    }
}

TEST_P(Records, AnotherProgramsDatabaseIsLeftAsItIs)
{
    auto database = this->database();
    ASSERT_TRUE(database);
    // An empty database: a reader finds no records and makes none.
    const station::OpenedStore empty = RecordStore::open(location, Access::read);
    EXPECT_FALSE(empty.store);
    EXPECT_NE(empty.error.find(location + " holds no calibration records"), std::string::npos) << empty.error;
    EXPECT_EQ(tablesOf(*database), std::vector<std::string>{});

    ASSERT_EQ(database->run("CREATE TABLE invoices (number INTEGER, records TEXT)").error, "");
    ASSERT_EQ(database->run("CREATE TABLE records (id INTEGER, what TEXT)").error, "");
    const std::string before = postgres() ? "" : fileBytes(location);
    const struct {
        Access access;
        const char *says;
    } cases[] = {{Access::read, " holds no calibration records"}, {Access::write, " holds tables of another program"}};
    for (const auto &c : cases) {
        const station::OpenedStore opened = RecordStore::open(location, c.access);
        EXPECT_FALSE(opened.store);
        EXPECT_NE(opened.error.find(location + c.says), std::string::npos) << opened.error;
        EXPECT_EQ(tablesOf(*database), (std::vector<std::string>{"invoices", "records"}));
        if (!postgres()) {
            EXPECT_EQ(fileBytes(location), before);
        }
    }
}

TEST_P(Records, TheTablesRefuseUpdatesAndDeletes)
{
    auto store = open();
    CalibrationRecord kept = voltageRecord("P-1", "2026-12-18T04:30:12Z");
    ASSERT_EQ(store->add(kept), "");
    auto database = this->database();
    ASSERT_TRUE(database);
    std::vector<std::string> changes = {"UPDATE records SET station = 'elsewhere'", "DELETE FROM records",
                                        "UPDATE steps SET code = 0", "DELETE FROM steps WHERE position = 1"};
    if (postgres())
        changes.push_back("TRUNCATE steps");
    for (const std::string &change : changes)
        EXPECT_NE(database->run(change).error.find("calibration records are only ever inserted"), std::string::npos)
            << change;
    const station::QueriedRecords after = store->query({});
    ASSERT_EQ(after.records.size(), 1u);
    EXPECT_EQ(after.records[0].station, "line1-st3");
    EXPECT_EQ(after.records[0].steps.size(), 3u);
}

TEST(SqliteRecords, AReaderMakesNoFile)
{
    char folder[] = "/tmp/station-reader-XXXXXX";
    ASSERT_TRUE(::mkdtemp(folder));
    const std::string missing = std::string(folder) + "/records.sqlite";
    const station::OpenedStore opened = RecordStore::open(missing, Access::read);
    EXPECT_FALSE(opened.store);
    EXPECT_EQ(opened.error, "no records at " + missing);
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    std::filesystem::remove_all(folder);
}

// The roles of a line as the README gives them: stations may insert and select, readers select.
TEST(PostgresRecords, ASelectOnlyRoleListsAndAStationRoleWrites)
{
    stationtest::PostgresServer &server = stationtest::sharedPostgresServer();
    ASSERT_EQ(server.error(), "");
    const std::string owner = server.newDatabase("line");
    ASSERT_FALSE(owner.empty()) << server.error();
    {
        station::OpenedStore made = RecordStore::open(owner);
        ASSERT_TRUE(made.store) << made.error;
        CalibrationRecord first = Records::voltageRecord("P-1", "2026-12-18T04:30:12Z");
        ASSERT_EQ(made.store->add(first), "");
    }
    ASSERT_TRUE(server.runSql("line", "CREATE ROLE line_station LOGIN; CREATE ROLE line_reader LOGIN;"
                                      "GRANT CONNECT ON DATABASE line TO line_station, line_reader;"
                                      "GRANT USAGE ON SCHEMA public TO line_station, line_reader;"
                                      "GRANT SELECT, INSERT ON records, steps TO line_station;"
                                      "GRANT SELECT ON schema_version TO line_station;"
                                      "GRANT SELECT ON records, steps, schema_version TO line_reader;"))
        << server.error();

    for (const Access access : {Access::read, Access::write}) {
        station::OpenedStore reader = RecordStore::open(server.url("line", "line_reader"), access);
        ASSERT_TRUE(reader.store) << reader.error;
        const station::QueriedRecords listed = reader.store->query({});
        EXPECT_EQ(listed.error, "");
        EXPECT_EQ(listed.records.size(), 1u);
        EXPECT_NE(reader.store->proveWritable(), "");
        CalibrationRecord refused = Records::voltageRecord("P-2", "2026-12-18T05:00:00Z");
        EXPECT_NE(reader.store->add(refused), "");
    }
    station::OpenedStore writer = RecordStore::open(server.url("line", "line_station"));
    ASSERT_TRUE(writer.store) << writer.error;
    EXPECT_EQ(writer.store->proveWritable(), "");
    CalibrationRecord second = Records::voltageRecord("P-1", "2026-12-18T05:00:00Z");
    ASSERT_EQ(writer.store->add(second), "");
    EXPECT_EQ(second.supersedes, writer.store->query({}).records.at(0).uuid);
    EXPECT_EQ(writer.store->query({}).records.size(), 2u);
}

}  // namespace
