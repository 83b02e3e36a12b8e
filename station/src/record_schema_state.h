// What a database holds of the records' schema, and whether this code can read it.
#pragma once

#include "database.h"

#include <string>

namespace station {

struct Schema {
    std::string error;
    bool versionTable = false;
    bool recordsTable = false;
    bool otherTables = false;  // tables that are not the records'
    int version = 0;
};

Schema schemaOf(Database &database);

// Why a schema newer than this code knows is refused, naming the version.
std::string newerSchema(const std::string &place, int version);

// Why the schema at `place` cannot be read; empty when it can: our tables, at a version this code
// knows.
std::string unreadable(const Schema &schema, const std::string &place);

}  // namespace station
