#include "station/records.h"

#include "database.h"

#include <charconv>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <regex>
#include <thread>

namespace station {

namespace {

// The schema, one migration per version; "{id}" is the database's own numbered id column. A
// database at version N gets the migrations after N, each in its own transaction.
const std::vector<std::vector<std::string>> &migrations()
{
    static const std::vector<std::vector<std::string>> all = {
        {
            "CREATE TABLE records ("
            " id {id},"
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
        },
    };
    return all;
}

std::string withId(std::string sql, const std::string &idColumn)
{
    if (const std::size_t at = sql.find("{id}"); at != std::string::npos)
        sql.replace(at, 4, idColumn);
    return sql;
}

Value text(const std::optional<std::string> &value)
{
    return value;
}

Value number(std::optional<double> value)
{
    if (!value)
        return std::nullopt;
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, *value);
    return std::string(buffer, end);
}

Value integer(std::optional<long long> value)
{
    if (!value)
        return std::nullopt;
    return std::to_string(*value);
}

std::optional<double> numberOf(const Value &value)
{
    if (!value)
        return std::nullopt;
    double number = 0.0;
    std::from_chars(value->data(), value->data() + value->size(), number);
    return number;
}

std::optional<int> integerOf(const Value &value)
{
    if (!value)
        return std::nullopt;
    long long number = 0;
    std::from_chars(value->data(), value->data() + value->size(), number);
    return static_cast<int>(number);
}

// Runs statements in one transaction: all of them or none.
class Transaction {
public:
    Transaction(Database &database, const std::string &begin) : database_(database)
    {
        error_ = database_.run(begin).error;
    }
    ~Transaction()
    {
        if (open_)
            database_.run("ROLLBACK");
    }
    const std::string &error() const { return error_; }
    bool started() { return open_ = error_.empty(); }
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

}  // namespace

std::string utcNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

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

std::string withoutPassword(const std::string &url)
{
    // scheme://user:password@host... and a password=... parameter.
    static const std::regex inUserPart(R"(^([a-z]+://[^:/@?]*):[^@/?]*@)");
    static const std::regex asParameter(R"(([?&]password=)[^&]*)");
    return std::regex_replace(std::regex_replace(url, inUserPart, "$1:***@"), asParameter, "$1***");
}

bool isIsoTime(const std::string &text)
{
    static const std::regex iso(R"(\d{4}-\d{2}-\d{2}(T\d{2}:\d{2}(:\d{2})?Z?)?)");
    return std::regex_match(text, iso);
}

OpenedStore RecordStore::open(const std::string &location, Access)
{
    OpenedDatabase opened;
    std::string place;
    if (isPostgresUrl(location)) {
        place = withoutPassword(location);
        opened = openPostgres(location);
    } else {
        place = location.empty() ? defaultRecordsPath() : location;
        if (place.empty())
            return {nullptr, "no place for the records: set XDG_DATA_HOME or HOME, or give --records FILE"};
        if (location.empty()) {
            std::error_code ignored;
            std::filesystem::create_directories(std::filesystem::path(place).parent_path(), ignored);
        }
        opened = openSqlite(place);
    }
    if (!opened.database)
        return {nullptr, "cannot open the records at " + place + ": " + opened.error};
    std::unique_ptr<RecordStore> store(new RecordStore(std::move(opened.database), place));
    if (std::string error = store->migrate(); !error.empty())
        return {nullptr, "cannot bring the records at " + place + " up to date: " + error};
    return {std::move(store), {}};
}

RecordStore::RecordStore(std::unique_ptr<Database> database, std::string place)
    : database_(std::move(database)), place_(std::move(place))
{}

RecordStore::~RecordStore() = default;

int RecordStore::schemaVersion()
{
    const Outcome version = database_->run("SELECT MAX(version) FROM schema_version");
    if (!version.error.empty() || version.rows.empty())
        return 0;
    return integerOf(version.rows[0][0]).value_or(0);
}

std::string RecordStore::migrate()
{
    // Two stations making the table at the same moment: PostgreSQL may refuse the second one, which
    // then finds the table made.
    const std::string makeVersionTable = "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)";
    if (Outcome made = database_->run(makeVersionTable); !made.error.empty()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (Outcome again = database_->run(makeVersionTable); !again.error.empty())
            return again.error;
    }
    const int target = static_cast<int>(migrations().size());
    if (schemaVersion() >= target)
        return {};
    Transaction transaction(*database_, database_->beginWriting());
    if (!transaction.started())
        return transaction.error();
    if (const std::string lock = database_->lockSchema(); !lock.empty())
        if (Outcome locked = database_->run(lock); !locked.error.empty())
            return locked.error;
    // Another station may have migrated while this one waited for the lock.
    for (int version = schemaVersion(); version < target; ++version) {
        for (const std::string &statement : migrations()[static_cast<std::size_t>(version)])
            if (Outcome done = database_->run(withId(statement, database_->idColumn())); !done.error.empty())
                return done.error;
        if (Outcome noted = database_->run("INSERT INTO schema_version (version) VALUES ($1)", {integer(version + 1)});
            !noted.error.empty())
            return noted.error;
    }
    return transaction.commit();
}

std::string RecordStore::add(CalibrationRecord &record)
{
    Transaction transaction(*database_, database_->beginWriting());
    if (!transaction.started())
        return transaction.error();
    const Outcome inserted = database_->run(
        "INSERT INTO records (time, station, operator, panel, serial, firmware, avdd, rset, r1, r2, bits, mode,"
        " target, tolerance, final_code, final_reading, stored, verified, read_back, meter, tool_version, failure)"
        " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17, $18, $19, $20, $21, $22)"
        " RETURNING id",
        {record.time,
         record.station,
         text(record.operatorName),
         text(record.panel),
         text(record.serial),
         text(record.firmware),
         number(record.avdd),
         number(record.rset),
         number(record.r1),
         number(record.r2),
         integer(record.bits),
         std::string(modeName(record.mode)),
         number(record.target),
         number(record.tolerance),
         integer(record.finalCode),
         number(record.finalReading),
         integer(record.stored ? 1 : 0),
         integer(record.verified ? 1 : 0),
         integer(record.readBack),
         text(record.meter),
         record.toolVersion,
         text(record.failure)});
    if (!inserted.error.empty())
        return inserted.error;
    if (inserted.rows.empty() || inserted.rows[0].empty() || !inserted.rows[0][0])
        return "the database gave the record no id";
    const Value id = inserted.rows[0][0];
    for (std::size_t i = 0; i < record.steps.size(); ++i) {
        const Outcome step = database_->run(
            "INSERT INTO steps (record_id, position, code, reading) VALUES ($1, $2, $3, $4)",
            {id, integer(static_cast<long long>(i)), integer(record.steps[i].code), number(record.steps[i].reading)});
        if (!step.error.empty())
            return step.error;
    }
    if (std::string error = transaction.commit(); !error.empty())
        return error;
    std::from_chars(id->data(), id->data() + id->size(), record.id);
    return {};
}

QueriedRecords RecordStore::query(const RecordFilter &filter)
{
    // Fixed conditions; only their values come from outside, as parameters.
    std::string where;
    std::vector<Value> parameters;
    const auto condition = [&](const char *column, const char *comparison, const std::optional<std::string> &value) {
        if (!value)
            return;
        parameters.push_back(*value);
        where += (where.empty() ? " WHERE " : " AND ") + std::string(column) + comparison + "$" +
                 std::to_string(parameters.size());
    };
    condition("panel", " = ", filter.panel);
    condition("station", " = ", filter.station);
    condition("serial", " = ", filter.serial);
    // Times compare as text: the ISO form sorts as time does.
    std::optional<std::string> since = filter.since;
    if (since && since->ends_with('Z'))
        since->pop_back();
    condition("time", " >= ", since);

    const Outcome found = database_->run(
        "SELECT id, time, station, operator, panel, serial, firmware, avdd, rset, r1, r2, bits, mode, target,"
        " tolerance, final_code, final_reading, stored, verified, read_back, meter, tool_version, failure"
        " FROM records" +
            where + " ORDER BY time, id",
        parameters);
    QueriedRecords queried;
    if (!found.error.empty()) {
        queried.error = found.error;
        return queried;
    }
    for (const Row &row : found.rows) {
        CalibrationRecord r;
        r.id = integerOf(row[0]).value_or(0);
        r.time = row[1].value_or("");
        r.station = row[2].value_or("");
        r.operatorName = row[3];
        r.panel = row[4];
        r.serial = row[5];
        r.firmware = row[6];
        r.avdd = numberOf(row[7]);
        r.rset = numberOf(row[8]);
        r.r1 = numberOf(row[9]);
        r.r2 = numberOf(row[10]);
        r.bits = integerOf(row[11]).value_or(8);
        r.mode = modeNamed(row[12].value_or("")).value_or(RunMode::store);
        r.target = numberOf(row[13]);
        r.tolerance = numberOf(row[14]);
        r.finalCode = integerOf(row[15]);
        r.finalReading = numberOf(row[16]);
        r.stored = integerOf(row[17]).value_or(0) != 0;
        r.verified = integerOf(row[18]).value_or(0) != 0;
        r.readBack = integerOf(row[19]);
        r.meter = row[20];
        r.toolVersion = row[21].value_or("");
        r.failure = row[22];
        const Outcome steps =
            database_->run("SELECT code, reading FROM steps WHERE record_id = $1 ORDER BY position", {row[0]});
        if (!steps.error.empty()) {
            queried.error = steps.error;
            return queried;
        }
        for (const Row &step : steps.rows)
            r.steps.push_back({integerOf(step[0]).value_or(0), numberOf(step[1]).value_or(0.0)});
        queried.records.push_back(std::move(r));
    }
    return queried;
}

}  // namespace station
