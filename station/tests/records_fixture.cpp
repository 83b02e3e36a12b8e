/*
 * Gives each records test a storage place of its own, on the backend its parameter names. SetUp
 * makes the backend and a fresh location, and open() and database() both work on that location, so
 * a test can reach the same data through the store or around it.
 */
#include "records_fixture.h"

#include <filesystem>
#include <unistd.h>

namespace stationtest {

namespace {

class SqliteBackend final : public Backend {
public:
    SqliteBackend()
    {
        char folder[] = "/tmp/station-sqlite-XXXXXX";
        folder_ = ::mkdtemp(folder);
    }
    ~SqliteBackend() override { std::filesystem::remove_all(folder_); }
    std::string freshLocation() override { return folder_ + "/records-" + std::to_string(++count_) + ".sqlite"; }
    // SQLite creates a missing file but not a missing folder, so opening this fails.
    std::string unreachable() override { return folder_ + "/no-such-folder/records.sqlite"; }

private:
    std::string folder_;
    int count_ = 0;
};

class PostgresBackend final : public Backend {
public:
    std::string freshLocation() override
    {
        const std::string url = sharedPostgresServer().newDatabase("records" + std::to_string(++count_));
        EXPECT_EQ(sharedPostgresServer().error(), "");
        return url;
    }
    std::string unreachable() override { return sharedPostgresServer().urlWithoutServer(); }

private:
    // Static because each test makes a new backend on the one server; counting per object would
    // ask for records1 twice.
    static inline int count_ = 0;
};

}  // namespace

PostgresServer &sharedPostgresServer()
{
    // Started on first use, so a run of SQLite tests alone needs no PostgreSQL; destroyed at
    // program exit.
    static PostgresServer running;
    return running;
}

void Records::SetUp()
{
    if (postgres()) {
        backend = std::make_unique<PostgresBackend>();
        ASSERT_EQ(sharedPostgresServer().error(), "");
    } else {
        backend = std::make_unique<SqliteBackend>();
    }
    location = backend->freshLocation();
    ASSERT_FALSE(location.empty());
}

bool Records::postgres() const
{
    // Compared as strings, since == on two char pointers would compare addresses.
    return std::string(GetParam()) == "postgresql";
}

std::unique_ptr<station::RecordStore> Records::open(station::Access access)
{
    station::OpenedStore opened = station::RecordStore::open(location, access);
    // ASSERT_TRUE cannot stand in a function that returns a value, so the caller gets null after
    // this failure.
    EXPECT_TRUE(opened.store) << opened.error;
    return std::move(opened.store);
}

std::unique_ptr<station::Database> Records::database()
{
    station::OpenedDatabase opened =
        postgres() ? station::openPostgres(location) : station::openSqlite(location, false);
    EXPECT_TRUE(opened.database) << opened.error;
    return std::move(opened.database);
}

station::CalibrationRecord Records::voltageRecord(const std::string &panel, const std::string &time)
{
    station::CalibrationRecord r;
    r.time = time;
    r.station = "line1-st3";
    r.operatorName = "K. Lee";
    r.panel = panel;
    r.serial = "BENCH-1";
    r.firmware = "1.3 2026-03-15";
    r.avdd = 8.0, r.rset = 10000.0, r.r1 = 83000.0, r.r2 = 133000.0;
    r.mode = station::RunMode::voltage;
    r.target = 4.5, r.tolerance = 0.002;
    // 0.1 + 0.2 is 0.30000000000000004, which shows whether a store keeps all 17 digits.
    r.steps = {{211, 4.4781234567}, {214, 0.1 + 0.2}, {215, 4.5011}};
    r.finalCode = 215, r.finalReading = 4.5011;
    r.stored = true, r.verified = true, r.readBack = 215;
    r.meter = "SIM,VCX-METER,BENCH-1,1.0";
    r.toolVersion = "1.3.0";
    return r;
}

}  // namespace stationtest
