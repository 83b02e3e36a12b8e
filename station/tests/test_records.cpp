// The records in SQLite and in PostgreSQL, through the same tests: a record with its steps comes
// back as it went in, the filters, text from outside that stays data, the schema made once even by
// stations that open the database at the same moment, and a database that cannot be reached.
#include "postgres_server.h"
#include "station/records.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <unistd.h>

namespace {

using station::CalibrationRecord;
using station::RecordStore;

// Where the records of one test are: a fresh SQLite file or a fresh PostgreSQL database.
class Backend {
public:
    virtual ~Backend() = default;
    virtual std::string freshLocation() = 0;
    virtual std::string unreachable() = 0;
};

class SqliteBackend final : public Backend {
public:
    SqliteBackend()
    {
        char folder[] = "/tmp/station-sqlite-XXXXXX";
        folder_ = ::mkdtemp(folder);
    }
    ~SqliteBackend() override { std::filesystem::remove_all(folder_); }
    std::string freshLocation() override { return folder_ + "/records-" + std::to_string(++count_) + ".sqlite"; }
    std::string unreachable() override { return folder_ + "/no-such-folder/records.sqlite"; }

private:
    std::string folder_;
    int count_ = 0;
};

class PostgresBackend final : public Backend {
public:
    std::string freshLocation() override
    {
        const std::string url = server().newDatabase("records" + std::to_string(++count_));
        EXPECT_EQ(server().error(), "");
        return url;
    }
    std::string unreachable() override { return server().urlWithoutServer(); }

    // One server for all the PostgreSQL tests.
    static stationtest::PostgresServer &server()
    {
        static stationtest::PostgresServer running;
        return running;
    }

private:
    static inline int count_ = 0;
};

class Records : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        if (std::string(GetParam()) == "postgresql") {
            backend = std::make_unique<PostgresBackend>();
            ASSERT_EQ(PostgresBackend::server().error(), "");
        } else {
            backend = std::make_unique<SqliteBackend>();
        }
        location = backend->freshLocation();
        ASSERT_FALSE(location.empty());
    }

    std::unique_ptr<RecordStore> open()
    {
        station::OpenedStore opened = RecordStore::open(location);
        EXPECT_TRUE(opened.store) << opened.error;
        return std::move(opened.store);
    }

    static CalibrationRecord voltageRecord(const std::string &panel, const std::string &time)
    {
        CalibrationRecord r;
        r.time = time;
        r.station = "line1-st3";
        r.operatorName = "K. Lee";
        r.panel = panel;
        r.serial = "BENCH-1";
        r.firmware = "1.3 2026-03-15";
        r.avdd = 8.0, r.rset = 10000.0, r.r1 = 83000.0, r.r2 = 133000.0;
        r.mode = station::RunMode::voltage;
        r.target = 4.5, r.tolerance = 0.002;
        r.steps = {{211, 4.4781234567}, {214, 0.1 + 0.2}, {215, 4.5011}};
        r.finalCode = 215, r.finalReading = 4.5011;
        r.stored = true, r.verified = true, r.readBack = 215;
        r.meter = "SIM,VCX-METER,BENCH-1,1.0";
        r.toolVersion = "1.3.0";
        return r;
    }

    std::unique_ptr<Backend> backend;
    std::string location;
};

TEST_P(Records, ARecordComesBackWithItsSteps)
{
    auto store = open();
    CalibrationRecord written = voltageRecord("P-0001", "2026-12-18T04:30:12Z");
    ASSERT_EQ(store->add(written), "");
    EXPECT_GT(written.id, 0);
    CalibrationRecord failed;
    failed.time = "2026-12-18T05:00:00Z";
    failed.station = "line1-st4";
    failed.mode = station::RunMode::flicker;
    failed.toolVersion = "1.3.0";
    failed.steps = {{97, 0.25}};
    failed.failure = "the meter at scpi-tcp://127.0.0.1:5025 gave no reading: 'MEAS:FLIC?': no answer within 5 s";
    ASSERT_EQ(store->add(failed), "");

    const station::QueriedRecords all = store->query({});
    ASSERT_EQ(all.error, "");
    ASSERT_EQ(all.records.size(), 2u);
    const CalibrationRecord &r = all.records[0];
    EXPECT_EQ(r.id, written.id);
    EXPECT_EQ(r.time, written.time);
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
    const CalibrationRecord &f = all.records[1];
    EXPECT_EQ(f.failure, failed.failure);
    EXPECT_EQ(f.panel, std::nullopt);
    EXPECT_EQ(f.target, std::nullopt);
    EXPECT_FALSE(f.stored);
    EXPECT_EQ(f.steps.size(), 1u);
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

TEST_P(Records, ADatabaseThatCannotBeReached)
{
    const station::OpenedStore opened = RecordStore::open(backend->unreachable());
    EXPECT_FALSE(opened.store);
    EXPECT_NE(opened.error.find("cannot open the records at "), std::string::npos) << opened.error;
}

INSTANTIATE_TEST_SUITE_P(Both, Records, ::testing::Values("sqlite", "postgresql"));

TEST(RecordPlaces, PasswordsStayOutOfMessagesAndTheDefaultFile)
{
    EXPECT_EQ(station::withoutPassword("postgresql://line:s3cret@db.lab:5432/cal"),
              "postgresql://line:***@db.lab:5432/cal");
    EXPECT_EQ(station::withoutPassword("postgresql:///cal?host=/run/pg&password=s3cret&user=a"),
              "postgresql:///cal?host=/run/pg&password=***&user=a");
    EXPECT_EQ(station::withoutPassword("postgresql://db.lab/cal"), "postgresql://db.lab/cal");
    ::setenv("XDG_DATA_HOME", "/data/x", 1);
    EXPECT_EQ(station::defaultRecordsPath(), "/data/x/vcx5120a/records.sqlite");
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", "/home/op", 1);
    EXPECT_EQ(station::defaultRecordsPath(), "/home/op/.local/share/vcx5120a/records.sqlite");
    EXPECT_TRUE(station::isIsoTime("2026-12-18"));
    EXPECT_TRUE(station::isIsoTime("2026-12-18T04:30:12Z"));
    EXPECT_FALSE(station::isIsoTime("yesterday"));
    EXPECT_FALSE(station::isIsoTime("2026-12-18' OR 1=1"));
}

}  // namespace
