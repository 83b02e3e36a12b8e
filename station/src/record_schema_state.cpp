/*
 * Finds out which tables a database holds and which schema version it has noted, and words the
 * reason when that state cannot be read. A lookup that fails or stops early leaves the remaining
 * flags and the version at their defaults, so callers have to test the error before they rely on
 * them.
 */
#include "record_schema_state.h"

#include "record_columns.h"

#include "station/records.h"

namespace station {

Schema schemaOf(Database &database)
{
    Schema schema;
    const Outcome tables = database.tables();
    if (!tables.error.empty()) {
        schema.error = tables.error;
        return schema;
    }
    for (const Row &row : tables.rows) {
        const std::string name = row.empty() ? std::string() : row[0].value_or("");
        if (name == "schema_version")
            schema.versionTable = true;
        else if (name == "records")
            schema.recordsTable = true;
        else if (name != "steps" && !name.starts_with("sqlite_"))
            schema.otherTables = true;
    }
    // Querying a missing table would fail; the version stays 0.
    if (!schema.versionTable)
        return schema;
    const Outcome version = database.run("SELECT MAX(version) FROM schema_version");
    // MAX over an empty table still gives one row, holding null. A value that yields no integer
    // counts as version 0.
    if (!version.error.empty())
        schema.error = version.error;
    else if (!version.rows.empty() && !version.rows[0].empty())
        schema.version = static_cast<int>(integerValueOf(version.rows[0][0]).value_or(0));
    return schema;
}

std::string newerSchema(const std::string &place, int version)
{
    return "the records at " + place + " are at schema version " + std::to_string(version) +
           ", written by a newer tool; this one knows up to " + std::to_string(kSchemaVersion);
}

std::string unreadable(const Schema &schema, const std::string &place)
{
    if (!schema.error.empty())
        return schema.error;
    if (!schema.versionTable || !schema.recordsTable || schema.version < 1)
        return place + " holds no calibration records";
    if (schema.version > kSchemaVersion)
        return newerSchema(place, schema.version);
    return {};
}

}  // namespace station
