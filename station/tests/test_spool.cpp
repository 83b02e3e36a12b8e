// The spool: a record comes back from its JSON as it went in; a record the database cannot take
// goes to the spool once, without the place's password; a sync sends each spooled record once, to
// its own place only, and keeps what the database did not take; and a spool file or folder that
// is a link, or that other users could read or write, is refused with nothing written through it.
#include "postgres_server.h"
#include "record_json.h"
#include "station/records.h"
#include "station/spool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using station::CalibrationRecord;
using station::KeptIn;
using station::RecordStore;

CalibrationRecord fullRecord()
{
    CalibrationRecord r;
    r.id = 41;
    r.uuid = "0b5e1c3a-5d2f-4c1e-9a7b-3f2e1d0c9b8a";
    r.time = "2026-12-18T04:30:12.345Z";
    r.station = "line1-st3";
    r.operatorName = "K. Lee";
    r.panel = "P-0001";
    r.serial = std::string("BENCH-\xff\xfe", 8);  // a serial number that is no UTF-8
    r.firmware = "1.3 2026-03-15";
    r.avdd = 8.0, r.rset = 10000.0, r.r1 = 83000.0, r.r2 = 133000.0;
    r.bits = 7;
    r.mode = station::RunMode::flicker;
    r.target = 0.1 + 0.2, r.tolerance = 5e-324;
    r.settleMs = 20;
    r.average = 4;
    r.query = "MEAS:FLIC?";
    r.unit = "V";
    r.search = "golden";
    r.steps = {{97, 0.25},
               {98, 4.4781234567890123},
               {99, std::numeric_limits<double>::infinity()},
               {100, -1.7976931348623157e308}};
    r.finalCode = 98, r.finalReading = 1.0 / 3.0;
    r.stored = true, r.verified = true, r.readBack = 98;
    r.meter = "SIM,VCX-METER,BENCH-1,1.0";
    r.toolVersion = "1.3.0";
    r.failure = "the meter said \"no\"\n\tand stopped";
    r.verdict = station::Verdict::aborted;
    r.verdictReason = "stopped by the operator";
    r.codeLow = 90, r.codeHigh = 110;
    r.maxReading = std::numeric_limits<double>::quiet_NaN();
    r.supersedes = "9f8e7d6c-5b4a-4392-8170-6f5e4d3c2b1a";
    return r;
}

CalibrationRecord minimalRecord()
{
    CalibrationRecord r;
    r.time = "2026-12-18T05:00:00Z";
    r.station = "line1-st4";
    r.toolVersion = "1.3.0";
    return r;
}

// The same double, bit for bit where it is a number (NaN equals NaN).
void expectSameNumber(const std::optional<double> &a, const std::optional<double> &b, const char *field)
{
    ASSERT_EQ(a.has_value(), b.has_value()) << field;
    if (a && std::isnan(*a)) {
        EXPECT_TRUE(std::isnan(*b)) << field;
    } else if (a) {
        EXPECT_EQ(*a, *b) << field;
    }
}

void expectSameRecord(const CalibrationRecord &a, const CalibrationRecord &b)
{
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.uuid, b.uuid);
    EXPECT_EQ(a.time, b.time);
    EXPECT_EQ(a.station, b.station);
    EXPECT_EQ(a.operatorName, b.operatorName);
    EXPECT_EQ(a.panel, b.panel);
    EXPECT_EQ(a.serial, b.serial);
    EXPECT_EQ(a.firmware, b.firmware);
    expectSameNumber(a.avdd, b.avdd, "avdd");
    expectSameNumber(a.rset, b.rset, "rset");
    expectSameNumber(a.r1, b.r1, "r1");
    expectSameNumber(a.r2, b.r2, "r2");
    EXPECT_EQ(a.bits, b.bits);
    EXPECT_EQ(a.mode, b.mode);
    expectSameNumber(a.target, b.target, "target");
    expectSameNumber(a.tolerance, b.tolerance, "tolerance");
    EXPECT_EQ(a.settleMs, b.settleMs);
    EXPECT_EQ(a.average, b.average);
    EXPECT_EQ(a.query, b.query);
    EXPECT_EQ(a.unit, b.unit);
    EXPECT_EQ(a.search, b.search);
    ASSERT_EQ(a.steps.size(), b.steps.size());
    for (std::size_t i = 0; i < a.steps.size(); ++i) {
        EXPECT_EQ(a.steps[i].code, b.steps[i].code) << i;
        expectSameNumber(a.steps[i].reading, b.steps[i].reading, "steps");
    }
    EXPECT_EQ(a.finalCode, b.finalCode);
    expectSameNumber(a.finalReading, b.finalReading, "final_reading");
    EXPECT_EQ(a.stored, b.stored);
    EXPECT_EQ(a.verified, b.verified);
    EXPECT_EQ(a.readBack, b.readBack);
    EXPECT_EQ(a.meter, b.meter);
    EXPECT_EQ(a.toolVersion, b.toolVersion);
    EXPECT_EQ(a.failure, b.failure);
    EXPECT_EQ(a.verdict, b.verdict);
    EXPECT_EQ(a.verdictReason, b.verdictReason);
    EXPECT_EQ(a.codeLow, b.codeLow);
    EXPECT_EQ(a.codeHigh, b.codeHigh);
    expectSameNumber(a.maxReading, b.maxReading, "max_reading");
    EXPECT_EQ(a.supersedes, b.supersedes);
}

TEST(RecordJson, RecordsComeBackAsTheyWentIn)
{
    for (const CalibrationRecord &record : {fullRecord(), minimalRecord()}) {
        const std::string text = station::recordJsonText(record);
        std::string why;
        const std::optional<CalibrationRecord> back = station::recordFromJsonText(text, why);
        ASSERT_TRUE(back) << why << '\n' << text;
        expectSameRecord(*back, record);
    }
    // The enums go by their names, and what a record lacks is null.
    const std::string full = station::recordJsonText(fullRecord());
    EXPECT_NE(full.find("\"mode\":\"flicker\""), std::string::npos) << full;
    EXPECT_NE(full.find("\"verdict\":\"aborted\""), std::string::npos) << full;
    const std::string minimal = station::recordJsonText(minimalRecord());
    EXPECT_NE(minimal.find("\"mode\":\"voltage\""), std::string::npos) << minimal;
    EXPECT_NE(minimal.find("\"verdict\":null"), std::string::npos) << minimal;
    EXPECT_NE(minimal.find("\"panel\":null"), std::string::npos) << minimal;
}

TEST(RecordJson, TextThatIsNoRecordIsRefused)
{
    const std::string good = station::recordJsonText(minimalRecord());
    const auto replaced = [&](const std::string &from, const std::string &to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    for (const std::string &text :
         {std::string("not json"), std::string("[]"), replaced("\"voltage\"", "\"volts\""),
          replaced("\"bits\":8", "\"bits\":8.5"), replaced("\"steps\":[]", "\"steps\":7"),
          replaced("\"verdict\":null", "\"verdict\":\"maybe\""), replaced("\"station\":\"line1-st4\",", "")}) {
        std::string why;
        EXPECT_FALSE(station::recordFromJsonText(text, why)) << text;
        EXPECT_FALSE(why.empty()) << text;
    }
}

// The rows of a spool file: uuid, place, record.
std::vector<std::vector<std::string>> spooledRows(const fs::path &spool)
{
    std::vector<std::vector<std::string>> rows;
    sqlite3 *handle = nullptr;
    if (sqlite3_open_v2(spool.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(handle, "SELECT uuid, place, record FROM spooled ORDER BY rowid", -1, &statement, nullptr);
        while (statement && sqlite3_step(statement) == SQLITE_ROW)
            rows.push_back({reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)),
                            reinterpret_cast<const char *>(sqlite3_column_text(statement, 1)),
                            reinterpret_cast<const char *>(sqlite3_column_text(statement, 2))});
        sqlite3_finalize(statement);
    }
    sqlite3_close_v2(handle);
    return rows;
}

std::string fileText(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every entry under `folder`, links not followed, with the size of each regular file.
std::map<fs::path, std::uintmax_t> filesIn(const fs::path &folder)
{
    std::map<fs::path, std::uintmax_t> files;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(folder))
        files[entry.path()] = fs::is_regular_file(entry.symlink_status()) ? fs::file_size(entry.path()) : 0;
    return files;
}

mode_t modeOf(const fs::path &path)
{
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// A fresh folder of the test's own with a records file and a spool path in it.
class Spool : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/station-spool-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        folder = name;
        spool = folder / "state" / "vcx5120a" / "spool.sqlite";
        records = (folder / "records.sqlite").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    std::unique_ptr<RecordStore> openRecords(const std::string &location)
    {
        station::OpenedStore opened = RecordStore::open(location, station::Access::write);
        EXPECT_TRUE(opened.store) << opened.error;
        return std::move(opened.store);
    }

    // The records at `location` for `panel`.
    std::size_t recordsFor(const std::string &location, const std::string &panel)
    {
        const station::QueriedRecords found = openRecords(location)->query({panel, std::nullopt, std::nullopt});
        EXPECT_EQ(found.error, "");
        return found.records.size();
    }

    static CalibrationRecord panelRecord(const std::string &panel, const std::string &time)
    {
        CalibrationRecord r = minimalRecord();
        r.panel = panel;
        r.time = time;
        return r;
    }

    // Spools a record for `place` as a run would that found no database there.
    static station::KeptRecord spoolFor(const std::string &place, CalibrationRecord record, const fs::path &spool)
    {
        return station::keepRecord(nullptr, place, record, spool.string());
    }

    // Drops every table of the records file, so that the store's next add fails.
    void breakRecords()
    {
        sqlite3 *handle = nullptr;
        ASSERT_EQ(sqlite3_open(records.c_str(), &handle), SQLITE_OK);
        std::vector<std::string> tables;
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(handle, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW)
            tables.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        ASSERT_FALSE(tables.empty());
        for (const std::string &table : tables)
            EXPECT_EQ(sqlite3_exec(handle, ("DROP TABLE \"" + table + "\"").c_str(), nullptr, nullptr, nullptr),
                      SQLITE_OK)
                << sqlite3_errmsg(handle);
        sqlite3_close(handle);
    }

    fs::path folder;
    fs::path spool;
    std::string records;
};

TEST_F(Spool, ARecordWithoutItsDatabaseIsSpooledOnceAndPrivately)
{
    CalibrationRecord record = panelRecord("P-1", "2026-12-18T05:00:00Z");
    const std::string place = "postgresql://line:s3cret@127.0.0.1:1/records?password=s3cret";
    const station::KeptRecord kept = station::keepRecord(nullptr, place, record, spool.string());
    ASSERT_EQ(kept.where, KeptIn::spool) << kept.spoolError;
    EXPECT_EQ(station::keptName(kept.where), "spool");
    EXPECT_NE(kept.databaseError, "");
    EXPECT_EQ(kept.spoolPath, spool.string());
    EXPECT_EQ(record.uuid.size(), 36u);  // given when it had none
    // Kept again (a run that retries): still one row.
    EXPECT_EQ(station::keepRecord(nullptr, place, record, spool.string()).where, KeptIn::spool);

    const auto rows = spooledRows(spool);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], record.uuid);
    EXPECT_EQ(rows[0][1], "postgresql://line:***@127.0.0.1:1/records?password=***");
    std::string why;
    const std::optional<CalibrationRecord> back = station::recordFromJsonText(rows[0][2], why);
    ASSERT_TRUE(back) << why;
    expectSameRecord(*back, record);
    EXPECT_EQ(fileText(spool).find("s3cret"), std::string::npos);
    // The folders it made and the file are the user's alone.
    EXPECT_EQ(modeOf(spool), 0600u);
    EXPECT_EQ(modeOf(spool.parent_path()), 0700u);
    EXPECT_EQ(modeOf(spool.parent_path().parent_path()), 0700u);
}

TEST_F(Spool, ARecordTheDatabaseTakesIsNotSpooled)
{
    auto store = openRecords(records);
    CalibrationRecord record = panelRecord("P-1", "2026-12-18T05:00:00Z");
    const station::KeptRecord kept = station::keepRecord(store.get(), store->place(), record, spool.string());
    EXPECT_EQ(kept.where, KeptIn::database);
    EXPECT_FALSE(fs::exists(spool));
    EXPECT_EQ(recordsFor(records, "P-1"), 1u);
}

TEST_F(Spool, ARecordTheDatabaseRefusesIsSpooled)
{
    auto store = openRecords(records);
    breakRecords();
    CalibrationRecord record = panelRecord("P-1", "2026-12-18T05:00:00Z");
    const station::KeptRecord kept = station::keepRecord(store.get(), store->place(), record, spool.string());
    ASSERT_EQ(kept.where, KeptIn::spool) << kept.spoolError;
    EXPECT_NE(kept.databaseError.find("cannot write to the records at " + records), std::string::npos)
        << kept.databaseError;
    ASSERT_EQ(spooledRows(spool).size(), 1u);
    EXPECT_EQ(spooledRows(spool)[0][1], records);
}

TEST_F(Spool, ASyncSendsEachRecordOnceToItsOwnPlace)
{
    const std::string other = (folder / "other.sqlite").string();
    ASSERT_EQ(spoolFor(records, panelRecord("P-1", "2026-12-18T05:00:01Z"), spool).where, KeptIn::spool);
    ASSERT_EQ(spoolFor(other, panelRecord("P-2", "2026-12-18T05:00:02Z"), spool).where, KeptIn::spool);
    // Spooled from the records' folder under a relative name: the same place.
    const fs::path was = fs::current_path();
    fs::current_path(folder);
    const station::KeptRecord relative = spoolFor("records.sqlite", panelRecord("P-3", "2026-12-18T05:00:03Z"), spool);
    fs::current_path(was);
    ASSERT_EQ(relative.where, KeptIn::spool) << relative.spoolError;

    auto store = openRecords(records);
    const station::SyncOutcome first = station::syncSpool(*store, spool.string());
    EXPECT_EQ(first.error, "");
    EXPECT_EQ(first.sent, 2);
    EXPECT_EQ(first.left, 0);
    EXPECT_EQ(first.otherPlaces, 1);
    const station::SyncOutcome second = station::syncSpool(*store, spool.string());
    EXPECT_EQ(second.error, "");
    EXPECT_EQ(second.sent, 0);
    EXPECT_EQ(second.otherPlaces, 1);

    const station::QueriedRecords held = store->query({});
    ASSERT_EQ(held.records.size(), 2u);
    EXPECT_EQ(held.records[0].panel, "P-1");
    EXPECT_EQ(held.records[1].panel, "P-3");
    const auto rows = spooledRows(spool);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1], other);
}

TEST_F(Spool, ASyncFindsTheRecordsOfADatabaseByItsUrlWithoutThePassword)
{
    stationtest::PostgresServer server;
    ASSERT_EQ(server.error(), "");
    const std::string url = server.newDatabase("spooled");
    ASSERT_FALSE(url.empty()) << server.error();
    // The server trusts its socket; the password only has to stay out of the spool.
    const std::string withPassword = url + "&password=s3cret";
    ASSERT_EQ(spoolFor(withPassword, panelRecord("P-1", "2026-12-18T05:00:00Z"), spool).where, KeptIn::spool);
    EXPECT_EQ(fileText(spool).find("s3cret"), std::string::npos);
    auto store = openRecords(withPassword);
    const station::SyncOutcome outcome = station::syncSpool(*store, spool.string());
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.sent, 1);
    EXPECT_EQ(recordsFor(withPassword, "P-1"), 1u);
}

TEST_F(Spool, NoLocationIsTheDefaultRecordsFile)
{
    const char *saved = std::getenv("XDG_DATA_HOME");
    const std::string was = saved ? saved : "";
    ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    // A run that could not open the default file spools for no location; the default store takes it.
    ASSERT_EQ(spoolFor("", panelRecord("P-1", "2026-12-18T05:00:00Z"), spool).where, KeptIn::spool);
    auto store = openRecords("");
    const station::SyncOutcome outcome = station::syncSpool(*store, spool.string());
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.sent, 1);
    if (saved)
        ::setenv("XDG_DATA_HOME", was.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

TEST_F(Spool, ARecordTheDatabaseHoldsAlreadyIsNotAddedAgain)
{
    // A sync that stopped after the add and before the record left the spool: the next one sends
    // it again, and the database, which holds its UUID, does not add it twice.
    auto store = openRecords(records);
    CalibrationRecord record = panelRecord("P-1", "2026-12-18T05:00:00Z");
    record.uuid = station::newUuid();
    ASSERT_EQ(store->add(record), "");
    ASSERT_EQ(spoolFor(records, record, spool).where, KeptIn::spool);
    const station::SyncOutcome outcome = station::syncSpool(*store, spool.string());
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.left, 0);
    EXPECT_TRUE(spooledRows(spool).empty());
    EXPECT_EQ(recordsFor(records, "P-1"), 1u);
}

TEST_F(Spool, ARecordStaysSpooledWhenTheDatabaseRefusesIt)
{
    ASSERT_EQ(spoolFor(records, panelRecord("P-1", "2026-12-18T05:00:01Z"), spool).where, KeptIn::spool);
    ASSERT_EQ(spoolFor(records, panelRecord("P-2", "2026-12-18T05:00:02Z"), spool).where, KeptIn::spool);
    auto store = openRecords(records);
    breakRecords();
    const station::SyncOutcome outcome = station::syncSpool(*store, spool.string());
    EXPECT_NE(outcome.error.find("cannot write to the records at " + records), std::string::npos) << outcome.error;
    EXPECT_EQ(outcome.sent, 0);
    EXPECT_EQ(outcome.left, 2);
    EXPECT_EQ(spooledRows(spool).size(), 2u);
}

TEST_F(Spool, AMissingSpoolIsAnEmptyOneAndIsNotMade)
{
    auto store = openRecords(records);
    for (const fs::path &path : {spool, folder / "spool.sqlite"}) {
        const station::SyncOutcome outcome = station::syncSpool(*store, path.string());
        EXPECT_EQ(outcome.error, "");
        EXPECT_EQ(outcome.sent + outcome.left + outcome.otherPlaces, 0);
        EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
    }
    EXPECT_FALSE(fs::exists(spool.parent_path()));
}

TEST_F(Spool, AnUnsafeSpoolIsRefusedAndNothingWrittenThroughIt)
{
    // Each case makes a spool path that must not be used and names the words of its refusal.
    struct Case {
        const char *name;
        std::function<fs::path(const fs::path &)> make;
        const char *refusal;
    };
    const std::vector<Case> cases = {
        {"file link",
         [](const fs::path &in) {
             std::ofstream(in / "target.sqlite").flush();
             fs::create_symlink(in / "target.sqlite", in / "spool.sqlite");
             return in / "spool.sqlite";
         },
         "is a link"},
        {"dangling link",
         [](const fs::path &in) {
             fs::create_symlink(in / "nowhere.sqlite", in / "spool.sqlite");
             return in / "spool.sqlite";
         },
         "is a link"},
        {"file of mode 0644",
         [](const fs::path &in) {
             std::ofstream(in / "spool.sqlite").flush();
             ::chmod((in / "spool.sqlite").c_str(), 0644);
             return in / "spool.sqlite";
         },
         "can be read or written by other users (mode 0644, not 0600)"},
        {"folder writable by others",
         [](const fs::path &in) {
             fs::create_directory(in / "shared");
             ::chmod((in / "shared").c_str(), 0777);
             return in / "shared" / "spool.sqlite";
         },
         "can be written by other users (mode 0777)"},
        {"folder link",
         [](const fs::path &in) {
             fs::create_directory(in / "real");
             ::chmod((in / "real").c_str(), 0700);
             fs::create_directory_symlink(in / "real", in / "linked");
             return in / "linked" / "spool.sqlite";
         },
         "is a link"},
        {"not a file",
         [](const fs::path &in) {
             fs::create_directory(in / "spool.sqlite");
             return in / "spool.sqlite";
         },
         "is not a regular file"},
    };
    auto store = openRecords(records);
    for (const Case &c : cases) {
        const fs::path in = folder / c.name;
        fs::create_directory(in);
        ::chmod(in.c_str(), 0700);
        const fs::path path = c.make(in);
        const std::map<fs::path, std::uintmax_t> before = filesIn(in);
        const station::KeptRecord kept = spoolFor(records, panelRecord("P-1", "2026-12-18T05:00:00Z"), path);
        EXPECT_EQ(kept.where, KeptIn::nowhere) << c.name;
        EXPECT_NE(kept.spoolError.find(c.refusal), std::string::npos) << c.name << ": " << kept.spoolError;
        const station::SyncOutcome outcome = station::syncSpool(*store, path.string());
        EXPECT_NE(outcome.error.find(c.refusal), std::string::npos) << c.name << ": " << outcome.error;
        // Nothing was made or written in the case's folder, through a link or otherwise.
        EXPECT_EQ(filesIn(in), before) << c.name;
    }
}

TEST_F(Spool, AFileThatIsNoSpoolIsRefused)
{
    auto store = openRecords(records);
    ::chmod(records.c_str(), 0600);
    const station::KeptRecord kept = spoolFor(records, panelRecord("P-1", "2026-12-18T05:00:00Z"), records);
    EXPECT_EQ(kept.where, KeptIn::nowhere);
    EXPECT_NE(kept.spoolError.find("it is no spool"), std::string::npos) << kept.spoolError;
    EXPECT_NE(station::syncSpool(*store, records).error.find("it is no spool"), std::string::npos);
}

TEST(SpoolPath, StateHomeOrHomeOrTheEnvironment)
{
    const auto setOrUnset = [](const char *name, const char *value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    };
    struct Case {
        const char *stateHome, *home, *spool, *expected, *fromEnvironment;
    };
    const Case cases[] = {
        {"/srv/state", "/home/k", nullptr, "/srv/state/vcx5120a/spool.sqlite", "/srv/state/vcx5120a/spool.sqlite"},
        {"relative", "/home/k", "", "/home/k/.local/state/vcx5120a/spool.sqlite",
         "/home/k/.local/state/vcx5120a/spool.sqlite"},
        {nullptr, nullptr, nullptr, "", ""},
        {nullptr, "/home/k", "/tmp/s.sqlite", "/home/k/.local/state/vcx5120a/spool.sqlite", "/tmp/s.sqlite"},
    };
    const char *savedState = std::getenv("XDG_STATE_HOME");
    const std::string state = savedState ? savedState : "", home = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char *savedSpool = std::getenv("PELKHID_SPOOL");
    const std::string spool = savedSpool ? savedSpool : "";
    const bool hadState = savedState, hadHome = std::getenv("HOME"), hadSpool = savedSpool;
    for (const Case &c : cases) {
        setOrUnset("XDG_STATE_HOME", c.stateHome);
        setOrUnset("HOME", c.home);
        setOrUnset("PELKHID_SPOOL", c.spool);
        EXPECT_EQ(station::defaultSpoolPath(), c.expected);
        EXPECT_EQ(station::spoolPathFromEnvironment(), c.fromEnvironment);
    }
    setOrUnset("XDG_STATE_HOME", hadState ? state.c_str() : nullptr);
    setOrUnset("HOME", hadHome ? home.c_str() : nullptr);
    setOrUnset("PELKHID_SPOOL", hadSpool ? spool.c_str() : nullptr);
}

}  // namespace
