#include "station/records.h"

#include "database.h"
#include "password_mask.h"
#include "record_columns.h"
#include "record_schema.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <unordered_map>

namespace station {

namespace {

// Steps inserted by one statement: well under either database's limit of parameters.
constexpr std::size_t kStepsPerInsert = 200;

std::string integerText(long long value)
{
    return std::to_string(value);
}

std::optional<long long> integerOf(const Value &value)
{
    long long number = 0;
    if (!value || std::from_chars(value->data(), value->data() + value->size(), number).ec != std::errc())
        return std::nullopt;
    return number;
}

// A UUID as both databases give it back: 8-4-4-4-12 lower-case hex digits; nothing for anything
// else.
std::optional<std::string> canonicalUuid(const std::string &text)
{
    if (text.size() != 36)
        return std::nullopt;
    std::string out = text;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? out[i] != '-' : !std::isxdigit(static_cast<unsigned char>(out[i])))
            return std::nullopt;
        out[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[i])));
    }
    return out;
}

// Runs statements in one transaction: all of them or none. Rolled back unless committed.
class Transaction {
public:
    Transaction(Database &database, const std::string &begin) : database_(database)
    {
        error_ = database_.run(begin).error;
        open_ = error_.empty();
    }
    ~Transaction()
    {
        if (open_)
            database_.run("ROLLBACK");
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    const std::string &error() const { return error_; }
    bool started() const { return open_; }
    std::string commit()
    {
        open_ = false;
        std::string error = database_.run("COMMIT").error;
        if (!error.empty())
            database_.run("ROLLBACK");
        return error;
    }

private:
    Database &database_;
    std::string error_;
    bool open_ = false;
};

// What a database holds of the records' schema.
struct Schema {
    std::string error;
    bool versionTable = false;
    bool recordsTable = false;
    bool otherTables = false;
    int version = 0;
};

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
    if (!schema.versionTable)
        return schema;
    const Outcome version = database.run("SELECT MAX(version) FROM schema_version");
    if (!version.error.empty())
        schema.error = version.error;
    else if (!version.rows.empty() && !version.rows[0].empty())
        schema.version = static_cast<int>(integerOf(version.rows[0][0]).value_or(0));
    return schema;
}

std::string newerSchema(const std::string &place, int version)
{
    return "the records at " + place + " are at schema version " + std::to_string(version) +
           ", written by a newer tool; this one knows up to " + std::to_string(kSchemaVersion);
}

// Whether the schema can be read: our tables, at a version this code knows.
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

}  // namespace

std::string defaultRecordsPath()
{
    std::filesystem::path base;
    if (const char *data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        base = data;
    else if (const char *home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".local" / "share";
    else
        return {};
    return (base / "vcx5120a" / "records.sqlite").string();
}

bool isPostgresUrl(const std::string &location)
{
    return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

OpenedStore RecordStore::open(const std::string &location, Access access)
{
    const bool postgres = isPostgresUrl(location);
    // Messages name the location without its passwords, libpq's too.
    const auto failed = [&](const std::string &message) {
        return OpenedStore{nullptr, postgres ? withoutPasswordsOf(message, location) : message};
    };
    OpenedDatabase opened;
    std::string place;
    if (postgres) {
        place = withoutPasswordsOf(location, location);
        opened = openPostgres(location);
    } else {
        place = location.empty() ? defaultRecordsPath() : location;
        if (place.empty())
            return failed("no place for the records: set XDG_DATA_HOME or HOME, or give --records FILE");
        if (access == Access::read) {
            std::error_code error;
            if (!std::filesystem::exists(place, error))
                return failed(error ? place + ": " + error.message() : "no records at " + place);
        } else if (location.empty()) {
            std::error_code ignored;
            std::filesystem::create_directories(std::filesystem::path(place).parent_path(), ignored);
        }
        opened = openSqlite(place, access == Access::read);
    }
    if (!opened.database)
        return failed("cannot open the records at " + place + ": " + opened.error);
    std::unique_ptr<RecordStore> store(new RecordStore(std::move(opened.database), place));
    store->access_ = access;
    if (access == Access::read) {
        if (std::string error = unreadable(schemaOf(*store->database_), place); !error.empty())
            return failed("cannot read the records at " + place + ": " + error);
    } else if (std::string error = store->migrate(); !error.empty()) {
        return failed("cannot bring the records at " + place + " up to date: " + error);
    }
    return {std::move(store), {}};
}

RecordStore::RecordStore(std::unique_ptr<Database> database, std::string place)
    : database_(std::move(database)), place_(std::move(place))
{}

RecordStore::~RecordStore() = default;

int RecordStore::schemaVersion()
{
    const std::lock_guard lock(mutex_);
    return schemaOf(*database_).version;
}

std::string RecordStore::migrate()
{
    // A current schema needs no writing transaction (nor the right to take one).
    Schema schema = schemaOf(*database_);
    if (!schema.error.empty())
        return schema.error;
    if (schema.version == kSchemaVersion && schema.recordsTable)
        return {};
    Transaction transaction(*database_, database_->beginWriting());
    if (!transaction.started())
        return transaction.error();
    if (const std::string lock = database_->lockSchema(); !lock.empty())
        if (Outcome locked = database_->run(lock); !locked.error.empty())
            return locked.error;
    // Another station may have migrated while this one waited for the lock.
    schema = schemaOf(*database_);
    if (!schema.error.empty())
        return schema.error;
    if (schema.version > kSchemaVersion)
        return newerSchema(place_, schema.version);
    if (!schema.versionTable) {
        if (schema.otherTables || schema.recordsTable)
            return place_ + " holds tables of another program";
        if (Outcome made = database_->run("CREATE TABLE schema_version (version INTEGER NOT NULL)");
            !made.error.empty())
            return made.error;
    }
    for (int version = schema.version + 1; version <= kSchemaVersion; ++version) {
        for (const std::string &statement : migrationTo(version, database_->dialect()))
            if (Outcome done = database_->run(statement); !done.error.empty())
                return "migrating to schema version " + std::to_string(version) + ": " + done.error;
        if (Outcome noted = database_->run("INSERT INTO schema_version (version) VALUES ($1)", {integerText(version)});
            !noted.error.empty())
            return noted.error;
    }
    return transaction.commit();
}

std::string RecordStore::proveWritable()
{
    const std::lock_guard lock(mutex_);
    if (access_ == Access::read)
        return "the records at " + place_ + " were opened for reading";
    const Schema schema = schemaOf(*database_);
    if (!schema.error.empty())
        return schema.error;
    if (schema.version != kSchemaVersion)
        return "the records at " + place_ + " are at schema version " + std::to_string(schema.version) +
               "; this tool writes version " + std::to_string(kSchemaVersion);
    Transaction transaction(*database_, database_->beginWriting());
    if (!transaction.started())
        return transaction.error();
    return database_->insertRefused();  // the transaction is rolled back
}

std::string RecordStore::add(CalibrationRecord &record)
{
    const std::lock_guard lock(mutex_);
    if (access_ == Access::read)
        return "the records at " + place_ + " were opened for reading";
    // Times are kept in one form, which sorts as time does.
    if (record.time.empty())
        record.time = utcNow();
    const std::optional<std::string> time = utcTimeOf(record.time);
    if (!time)
        return "the record's time '" + record.time + "' is no ISO 8601 time";
    record.time = *time;
    if (record.uuid.empty())
        record.uuid = newUuid();
    const std::optional<std::string> uuid = canonicalUuid(record.uuid);
    if (!uuid)
        return "the record's UUID '" + record.uuid + "' is no UUID";
    record.uuid = *uuid;
    if (record.supersedes) {
        const std::optional<std::string> superseded = canonicalUuid(*record.supersedes);
        if (!superseded)
            return "the UUID of the record superseded, '" + *record.supersedes + "', is no UUID";
        record.supersedes = *superseded;
    }

    Transaction transaction(*database_, database_->beginWriting());
    if (!transaction.started())
        return transaction.error();
    const auto idOfUuid = [&]() -> std::optional<long long> {
        const Outcome there = database_->run("SELECT id FROM records WHERE uuid = $1", {record.uuid});
        return there.rows.empty() ? std::nullopt : integerOf(there.rows[0][0]);
    };
    // A record kept once already (a spool sent on again) is not kept twice.
    if (const std::optional<long long> id = idOfUuid()) {
        record.id = *id;
        return {};
    }
    CalibrationRecord kept = record;
    if (kept.panel && !kept.supersedes) {
        const Outcome previous = database_->run(
            "SELECT uuid FROM records WHERE panel = $1 AND time <= $2 ORDER BY time DESC, id DESC LIMIT 1",
            {kept.panel, kept.time});
        if (!previous.error.empty())
            return previous.error;
        if (!previous.rows.empty())
            kept.supersedes = previous.rows[0][0];
    }
    std::string names;
    std::string placeholders;
    std::vector<Value> values;
    for (const Column &column : recordColumns()) {
        values.push_back(column.get(kept));
        names += (names.empty() ? "" : ", ") + std::string(column.name);
        placeholders += (placeholders.empty() ? "$" : ", $") + std::to_string(values.size());
    }
    // Another station may keep the same UUID at the same moment: then its record stands.
    const Outcome inserted = database_->run("INSERT INTO records (" + names + ") VALUES (" + placeholders +
                                                ") ON CONFLICT (uuid) DO NOTHING RETURNING id",
                                            values);
    if (!inserted.error.empty())
        return inserted.error;
    if (inserted.rows.empty()) {
        const std::optional<long long> id = idOfUuid();
        if (!id)
            return "the database neither kept the record nor holds its UUID";
        record.id = *id;
        return {};
    }
    const std::optional<long long> id = integerOf(inserted.rows[0].empty() ? Value() : inserted.rows[0][0]);
    if (!id)
        return "the database gave the record no id";
    for (std::size_t first = 0; first < kept.steps.size(); first += kStepsPerInsert) {
        std::string sql = "INSERT INTO steps (record_id, position, code, reading) VALUES ";
        std::vector<Value> parameters = {integerText(*id)};
        const std::size_t last = std::min(kept.steps.size(), first + kStepsPerInsert);
        for (std::size_t i = first; i < last; ++i) {
            parameters.push_back(integerText(static_cast<long long>(i)));
            parameters.push_back(integerText(kept.steps[i].code));
            parameters.push_back(numberValue(kept.steps[i].reading));
            const std::size_t n = parameters.size();
            sql += (i == first ? "($1, $" : ", ($1, $") + std::to_string(n - 2) + ", $" + std::to_string(n - 1) +
                   ", $" + std::to_string(n) + ")";
        }
        if (const Outcome steps = database_->run(sql, parameters); !steps.error.empty())
            return steps.error;
    }
    if (std::string error = transaction.commit(); !error.empty())
        return error;
    record = std::move(kept);
    record.id = *id;
    return {};
}

QueriedRecords RecordStore::query(const RecordFilter &filter)
{
    const std::lock_guard lock(mutex_);
    QueriedRecords queried;
    // A reader may hold a version-1 database, and another program may migrate it meanwhile.
    const Schema schema = schemaOf(*database_);
    if (std::string error = unreadable(schema, place_); !error.empty()) {
        queried.error = error;
        return queried;
    }
    const Dialect dialect = database_->dialect();
    const auto value = [&](const char *name) { return columnValue(recordColumn(name), dialect, schema.version); };

    // Fixed conditions; only their values come from outside, as parameters.
    std::string where;
    std::vector<Value> parameters;
    const auto condition = [&](const char *column, const char *comparison, const std::optional<std::string> &given) {
        if (!given)
            return;
        parameters.push_back(*given);
        where += (where.empty() ? " WHERE " : " AND ") + value(column) + comparison + "$" +
                 std::to_string(parameters.size());
    };
    condition("panel", " = ", filter.panel);
    condition("station", " = ", filter.station);
    condition("serial", " = ", filter.serial);
    condition("operator", " = ", filter.operatorName);
    if (filter.mode)
        condition("mode", " = ", std::string(modeName(*filter.mode)));
    if (filter.verdict)
        condition("verdict", " = ", std::string(verdictName(*filter.verdict)));
    // Times compare as times: timestamptz in PostgreSQL, the fixed form in SQLite.
    for (const auto &[given, comparison] : {std::pair{&filter.since, " >= "}, std::pair{&filter.until, " < "}}) {
        if (!*given)
            continue;
        const std::optional<std::string> time = utcTimeOf(**given);
        if (!time) {
            queried.error = "'" + **given + "' is no ISO 8601 time";
            return queried;
        }
        condition("time", comparison, time);
    }

    std::string selected = "id";
    for (const Column &column : recordColumns())
        selected += ", " + columnSelected(column, dialect, schema.version);
    const Outcome found = database_->run(
        "SELECT " + selected + " FROM records" + where + " ORDER BY " + value("time") + ", id", parameters);
    if (!found.error.empty()) {
        queried.error = found.error;
        return queried;
    }
    std::unordered_map<long long, std::size_t> indexOf;
    for (const Row &row : found.rows) {
        CalibrationRecord record;
        record.id = integerOf(row[0]).value_or(0);
        for (std::size_t i = 0; i < recordColumns().size(); ++i)
            recordColumns()[i].set(record, row[i + 1]);
        indexOf.emplace(record.id, queried.records.size());
        queried.records.push_back(std::move(record));
    }
    if (queried.records.empty())
        return queried;
    // The steps of all the records listed, in one query.
    const Outcome steps = database_->run("SELECT record_id, code, reading FROM steps WHERE record_id IN"
                                         " (SELECT id FROM records" +
                                             where + ") ORDER BY record_id, position",
                                         parameters);
    if (!steps.error.empty()) {
        queried.error = steps.error;
        queried.records.clear();
        return queried;
    }
    for (const Row &step : steps.rows) {
        const auto listed = indexOf.find(integerOf(step[0]).value_or(0));
        if (listed == indexOf.end())
            continue;  // a record kept between the two queries
        queried.records[listed->second].steps.push_back(
            {static_cast<int>(integerOf(step[1]).value_or(0)), numberOf(step[2]).value_or(0.0)});
    }
    return queried;
}

}  // namespace station
