/*
 * Describes the records table as one list of columns and derives the SQL for each column from it.
 * Every column carries a getter and a setter that move a value between a CalibrationRecord and the
 * database's text form, in which an empty Value stands for NULL. The small factories build those
 * pairs from pointers to members, and recordColumns() puts them in table order. columnDefinition,
 * columnValue and columnSelected then turn a column into the text for creating, converting and
 * selecting it, allowing for the dialect and for version-1 tables.
 */
#include "record_columns.h"

#include "station/records.h"

#include <charconv>
#include <stdexcept>

namespace station {

Value numberValue(std::optional<double> value)
{
    if (!value)
        return std::nullopt;
    char buffer[32];
    // to_chars writes the shortest text that reads back as the same double, so 0.1 is kept as
    // "0.1", and it ignores the locale. The longest such text, like -2.2250738585072014e-308, fits
    // the buffer easily.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, *value);
    return std::string(buffer, end);
}

std::optional<double> numberOf(const Value &value)
{
    if (!value)
        return std::nullopt;
    double number = 0.0;
    std::from_chars(value->data(), value->data() + value->size(), number);
    return number;
}

Value integerValue(std::optional<long long> value)
{
    if (!value)
        return std::nullopt;
    return std::to_string(*value);
}

std::optional<long long> integerValueOf(const Value &value)
{
    long long number = 0;
    // NULL, text that starts with no number and a number too large for long long all give nothing,
    // so a caller can tell a missing id from an id of 0.
    if (!value || std::from_chars(value->data(), value->data() + value->size(), number).ec != std::errc())
        return std::nullopt;
    return number;
}

namespace {

Value boolean(bool value)
{
    return std::string(value ? "1" : "0");  // both databases take 1 and 0 for a boolean
}

std::optional<int> integerOf(const Value &value)
{
    if (!value)
        return std::nullopt;
    long long number = 0;
    std::from_chars(value->data(), value->data() + value->size(), number);
    return static_cast<int>(number);
}

// Takes the forms a boolean may come back in: 1 from SQLite, t or true from PostgreSQL. NULL and
// anything else read as false.
bool booleanOf(const Value &value)
{
    return value && (*value == "1" || *value == "t" || *value == "true");
}

using Text = std::optional<std::string> CalibrationRecord::*;
using Real = std::optional<double> CalibrationRecord::*;
using Integer = std::optional<int> CalibrationRecord::*;
using Flag = bool CalibrationRecord::*;

// Columns that map to one member of the record.
Column textColumn(const char *name, Text member, ColumnKind kind = ColumnKind::text)
{
    // The two flags are, in order, notNull and inVersion1. The member pointer is captured by
    // value, so the functions outlive this call.
    return {name,
            kind,
            false,
            true,
            [member](const CalibrationRecord &r) -> Value { return r.*member; },
            [member](CalibrationRecord &r, const Value &v) { r.*member = v; }};
}

Column requiredColumn(const char *name, ColumnKind kind, std::string CalibrationRecord::*member)
{
    // NULL reads as an empty string. That matters for a version-1 row, whose uuid columnValue
    // selects as NULL although the column is NOT NULL in the current table.
    return {name,
            kind,
            true,
            true,
            [member](const CalibrationRecord &r) -> Value { return r.*member; },
            [member](CalibrationRecord &r, const Value &v) { r.*member = v.value_or(""); }};
}

Column realColumn(const char *name, Real member)
{
    return {name,
            ColumnKind::real,
            false,
            true,
            [member](const CalibrationRecord &r) -> Value { return numberValue(r.*member); },
            [member](CalibrationRecord &r, const Value &v) { r.*member = numberOf(v); }};
}

Column integerColumn(const char *name, Integer member)
{
    return {
        name,
        ColumnKind::integer,
        false,
        true,
        [member](const CalibrationRecord &r) -> Value { return r.*member ? integerValue(*(r.*member)) : std::nullopt; },
        [member](CalibrationRecord &r, const Value &v) { r.*member = integerOf(v); }};
}

Column flagColumn(const char *name, Flag member)
{
    return {name,
            ColumnKind::boolean,
            true,
            true,
            [member](const CalibrationRecord &r) -> Value { return boolean(r.*member); },
            [member](CalibrationRecord &r, const Value &v) { r.*member = booleanOf(v); }};
}

// A column that version 1 did not have.
Column added(Column column)
{
    // Works on its own copy, so it can be wrapped round any factory above, all of which mark their
    // column as present in version 1.
    column.inVersion1 = false;
    return column;
}

const char *typeOf(ColumnKind kind, Dialect dialect)
{
    // SQLite has no types of its own for booleans, times or UUIDs, so they are held as INTEGER or
    // TEXT there.
    const bool postgres = dialect == Dialect::postgres;
    switch (kind) {
    case ColumnKind::text: return "TEXT";
    case ColumnKind::integer: return "INTEGER";
    case ColumnKind::real: return "DOUBLE PRECISION";
    case ColumnKind::boolean: return postgres ? "BOOLEAN" : "INTEGER";
    case ColumnKind::time: return postgres ? "TIMESTAMPTZ" : "TEXT";
    case ColumnKind::uuid: return postgres ? "UUID" : "TEXT";
    case ColumnKind::verdict: return "TEXT";
    }
    return "TEXT";
}

// A random version 4 UUID made by SQLite itself, for the records a migration gives one.
constexpr const char *kSqliteUuid =
    "lower(hex(randomblob(4)) || '-' || hex(randomblob(2)) || '-4' || substr(hex(randomblob(2)), 2) || '-' ||"
    " substr('89ab', 1 + (abs(random()) % 4), 1) || substr(hex(randomblob(2)), 2) || '-' || hex(randomblob(6)))";

}  // namespace

const std::vector<Column> &recordColumns()
{
    using R = CalibrationRecord;
    // Built once, on the first call, and never changed after, so references to its columns stay
    // valid. The hand-written entries are those whose member is no plain text, number or flag:
    // missing bits read as 8, an unknown mode as store, and an unknown verdict as none.
    static const std::vector<Column> columns = {
        added(requiredColumn("uuid", ColumnKind::uuid, &R::uuid)),
        requiredColumn("time", ColumnKind::time, &R::time),
        requiredColumn("station", ColumnKind::text, &R::station),
        textColumn("operator", &R::operatorName),
        textColumn("panel", &R::panel),
        textColumn("serial", &R::serial),
        textColumn("firmware", &R::firmware),
        realColumn("avdd", &R::avdd),
        realColumn("rset", &R::rset),
        realColumn("r1", &R::r1),
        realColumn("r2", &R::r2),
        {"bits", ColumnKind::integer, true, true, [](const R &r) -> Value { return integerValue(r.bits); },
         [](R &r, const Value &v) { r.bits = integerOf(v).value_or(8); }},
        {"mode", ColumnKind::text, true, true, [](const R &r) -> Value { return std::string(modeName(r.mode)); },
         [](R &r, const Value &v) { r.mode = modeNamed(v.value_or("")).value_or(RunMode::store); }},
        realColumn("target", &R::target),
        realColumn("tolerance", &R::tolerance),
        added(integerColumn("settle_ms", &R::settleMs)),
        added(integerColumn("average", &R::average)),
        added(textColumn("query", &R::query)),
        added(textColumn("unit", &R::unit)),
        added(textColumn("search", &R::search)),
        added(integerColumn("duration_ms", &R::durationMs)),
        integerColumn("final_code", &R::finalCode),
        realColumn("final_reading", &R::finalReading),
        flagColumn("stored", &R::stored),
        flagColumn("verified", &R::verified),
        integerColumn("read_back", &R::readBack),
        textColumn("meter", &R::meter),
        requiredColumn("tool_version", ColumnKind::text, &R::toolVersion),
        textColumn("failure", &R::failure),
        {"verdict", ColumnKind::verdict, false, false,
         [](const R &r) -> Value { return r.verdict ? Value(std::string(verdictName(*r.verdict))) : std::nullopt; },
         [](R &r, const Value &v) { r.verdict = v ? verdictNamed(*v) : std::nullopt; }},
        added(textColumn("verdict_reason", &R::verdictReason)),
        added(integerColumn("code_low", &R::codeLow)),
        added(integerColumn("code_high", &R::codeHigh)),
        added(realColumn("max_reading", &R::maxReading)),
        added(textColumn("supersedes", &R::supersedes, ColumnKind::uuid)),
        added(textColumn("recipe", &R::recipe)),
    };
    return columns;
}

std::string columnDefinition(const Column &column, Dialect dialect)
{
    // For "stored" this gives "stored INTEGER NOT NULL CHECK (stored IN (0, 1))" on SQLite and
    // "stored BOOLEAN NOT NULL" on PostgreSQL.
    std::string definition = std::string(column.name) + " " + typeOf(column.kind, dialect);
    if (column.notNull)
        definition += " NOT NULL";
    const std::string name = column.name;
    if (column.kind == ColumnKind::boolean && dialect == Dialect::sqlite)
        definition += " CHECK (" + name + " IN (0, 1))";
    // A CHECK lets NULL through, so a record without a verdict is still accepted. The words must
    // stay those of verdictName.
    if (column.kind == ColumnKind::verdict)
        definition += " CHECK (" + name + " IN ('pass', 'fail', 'error', 'aborted'))";
    // RecordStore::add relies on this: its ON CONFLICT (uuid) needs a unique constraint on the
    // column.
    if (name == "uuid")
        definition += " UNIQUE";
    return definition;
}

std::string columnValue(const Column &column, Dialect dialect, int version, bool forMigration)
{
    const std::string name = column.name;
    // From version 2 on the table already holds the converted values, so the bare name is enough.
    if (version >= 2)
        return name;
    const bool postgres = dialect == Dialect::postgres;
    // Comes before the test of inVersion1, which would otherwise give NULL for the migration too.
    // Plain reading gets NULL because a random UUID would differ with each SELECT.
    if (name == "uuid")
        return forMigration ? (postgres ? "gen_random_uuid()" : kSqliteUuid) : "NULL";
    // A version-1 record has no verdict: one that ended without a failure passed, any other
    // could not be judged.
    if (name == "verdict")
        return "(CASE WHEN failure IS NULL THEN 'pass' ELSE 'error' END)";
    if (!column.inVersion1)
        return "NULL";
    // On SQLite, strftime turns a time ending in 10:00:05Z into one ending in 10:00:05.000Z; it
    // gives NULL for text it cannot read, and coalesce then keeps the old text. Flags were numbers
    // in version 1, and the comparison makes them booleans.
    switch (column.kind) {
    case ColumnKind::time:
        // Version 1 kept seconds without milliseconds, as text.
        return postgres ? "(" + name + "::timestamptz)"
                        : "coalesce(strftime('%Y-%m-%dT%H:%M:%fZ', " + name + "), " + name + ")";
    case ColumnKind::boolean: return "(" + name + " <> 0)";
    default: return name;
    }
}

std::string columnSelected(const Column &column, Dialect dialect, int version)
{
    const std::string value = columnValue(column, dialect, version);
    // The conversion to UTC comes before the formatting, so the text does not depend on the
    // session's time zone. Its form matches what SQLite holds as text.
    if (column.kind == ColumnKind::time && dialect == Dialect::postgres)
        return "to_char(" + value + " AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"')";
    // The comparison gives exactly 0 or 1, which booleanOf understands; NULL stays NULL. Applied
    // to a version-1 flag that is already compared, it changes nothing.
    if (column.kind == ColumnKind::boolean && dialect == Dialect::sqlite)
        return "(" + value + " <> 0)";
    return value;
}

// An unknown name counts as a programming error and throws, so the caller never has to test the
// result. The reference points into the list that recordColumns() keeps for the life of the
// program.
const Column &recordColumn(const std::string &name)
{
    for (const Column &column : recordColumns())
        if (column.name == name)
            return column;
    throw std::logic_error("no records column " + name);
}

}  // namespace station
