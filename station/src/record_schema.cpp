#include "record_schema.h"

#include "record_columns.h"

namespace station {

namespace {

std::string idColumn(Dialect dialect)
{
    return dialect == Dialect::postgres ? "BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY" : "INTEGER PRIMARY KEY";
}

// Version 1: times as text without milliseconds, flags as integers, no UUID, conditions or
// verdict. Kept as it was written, so that a fresh database goes the way an old one went.
std::vector<std::string> version1(Dialect dialect)
{
    return {
        "CREATE TABLE records ("
        " id " +
            idColumn(dialect) +
            ","
            " time TEXT NOT NULL,"
            " station TEXT NOT NULL,"
            " operator TEXT,"
            " panel TEXT,"
            " serial TEXT,"
            " firmware TEXT,"
            " avdd DOUBLE PRECISION, rset DOUBLE PRECISION, r1 DOUBLE PRECISION, r2 DOUBLE PRECISION,"
            " bits INTEGER NOT NULL,"
            " mode TEXT NOT NULL,"
            " target DOUBLE PRECISION, tolerance DOUBLE PRECISION,"
            " final_code INTEGER, final_reading DOUBLE PRECISION,"
            " stored INTEGER NOT NULL, verified INTEGER NOT NULL, read_back INTEGER,"
            " meter TEXT,"
            " tool_version TEXT NOT NULL,"
            " failure TEXT)",
        "CREATE TABLE steps ("
        " record_id BIGINT NOT NULL REFERENCES records(id),"
        " position INTEGER NOT NULL,"
        " code INTEGER NOT NULL,"
        " reading DOUBLE PRECISION NOT NULL,"
        " PRIMARY KEY (record_id, position))",
        "CREATE INDEX records_panel ON records(panel)",
        "CREATE INDEX records_time ON records(time)",
    };
}

// The tables refuse every UPDATE and DELETE: the tool only ever inserts.
std::vector<std::string> insertOnly(Dialect dialect)
{
    const std::string refusal = "calibration records are only ever inserted";
    if (dialect == Dialect::sqlite) {
        std::vector<std::string> triggers;
        for (const char *table : {"records", "steps"})
            for (const char *change : {"UPDATE", "DELETE"})
                triggers.push_back(std::string("CREATE TRIGGER ") + table + "_no_" + change + " BEFORE " + change +
                                   " ON " + table + " BEGIN SELECT RAISE(ABORT, '" + refusal + "'); END");
        return triggers;
    }
    std::vector<std::string> statements = {
        "CREATE OR REPLACE FUNCTION records_insert_only() RETURNS trigger LANGUAGE plpgsql AS"
        " $$BEGIN RAISE EXCEPTION '" +
        refusal + " (% on %)', TG_OP, TG_TABLE_NAME; END$$"};
    for (const char *table : {"records", "steps"}) {
        statements.push_back(std::string("CREATE TRIGGER ") + table + "_insert_only BEFORE UPDATE OR DELETE ON " +
                             table + " FOR EACH ROW EXECUTE FUNCTION records_insert_only()");
        statements.push_back(std::string("CREATE TRIGGER ") + table + "_no_truncate BEFORE TRUNCATE ON " + table +
                             " FOR EACH STATEMENT EXECUTE FUNCTION records_insert_only()");
    }
    return statements;
}

// Version 2: times as timestamptz (PostgreSQL) or text with milliseconds (SQLite), flags as
// booleans, a UUID per record, the conditions, the verdict with its limits, and the record a
// record supersedes. The tables are made anew from the column table and the version-1 rows
// copied over, converted: each record gets a UUID, and a verdict from its failure (none: pass,
// any: error). The steps table is made anew too, to reference the new records table.
std::vector<std::string> version2(Dialect dialect)
{
    std::string definitions;
    std::string names;
    std::string values;
    for (const Column &column : recordColumns()) {
        definitions += ", " + columnDefinition(column, dialect);
        names += std::string(", ") + column.name;
        values += ", " + columnValue(column, dialect, 1, true);
    }
    const bool postgres = dialect == Dialect::postgres;
    std::vector<std::string> statements = {
        "CREATE TABLE records_v2 (id " + idColumn(dialect) + definitions + ")",
        "INSERT INTO records_v2 (id" + names + ")" + (postgres ? " OVERRIDING SYSTEM VALUE" : "") + " SELECT id" +
            values + " FROM records",
        "CREATE TABLE steps_v2 ("
        " record_id BIGINT NOT NULL REFERENCES records_v2(id),"
        " position INTEGER NOT NULL,"
        " code INTEGER NOT NULL,"
        " reading DOUBLE PRECISION NOT NULL,"
        " PRIMARY KEY (record_id, position))",
        "INSERT INTO steps_v2 (record_id, position, code, reading) SELECT record_id, position, code, reading FROM "
        "steps",
        "DROP TABLE steps",
        "DROP TABLE records",
        "ALTER TABLE records_v2 RENAME TO records",
        "ALTER TABLE steps_v2 RENAME TO steps",
        "CREATE INDEX records_panel ON records(panel, time)",
        "CREATE INDEX records_time ON records(time)",
        "CREATE INDEX records_serial ON records(serial)",
    };
    if (postgres)
        // The copied ids were given, not drawn: the next one drawn follows the highest.
        statements.push_back("SELECT setval(pg_get_serial_sequence('records', 'id'),"
                             " coalesce((SELECT max(id) FROM records), 0) + 1, false)");
    for (std::string &trigger : insertOnly(dialect))
        statements.push_back(std::move(trigger));
    return statements;
}

}  // namespace

std::vector<std::string> migrationTo(int version, Dialect dialect)
{
    switch (version) {
    case 1: return version1(dialect);
    case 2: return version2(dialect);
    default: return {};
    }
}

}  // namespace station
