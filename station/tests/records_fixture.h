// The records tests' fixture: each test runs on a fresh SQLite file and on a fresh database of a
// PostgreSQL server the tests start themselves, with a way past the store to the database itself
// (to make an old schema, or to try what the store never does).
#pragma once

#include "postgres_server.h"

#include "database.h"
#include "station/records.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace stationtest {

// Where the records of one test are: a fresh SQLite file or a fresh PostgreSQL database.
class Backend {
public:
    virtual ~Backend() = default;
    virtual std::string freshLocation() = 0;
    virtual std::string unreachable() = 0;
};

// One server for all the PostgreSQL tests.
PostgresServer &sharedPostgresServer();

class Records : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override;

    bool postgres() const;
    std::unique_ptr<station::RecordStore> open(station::Access access = station::Access::write);
    // The database at `location` itself, without the store.
    std::unique_ptr<station::Database> database();

public:
    // A voltage record of `panel` with three steps, every field a tune fills set.
    static station::CalibrationRecord voltageRecord(const std::string &panel, const std::string &time);

protected:
    std::unique_ptr<Backend> backend;
    std::string location;
};

}  // namespace stationtest
