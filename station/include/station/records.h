// The calibration records of one station or of a line of them: an SQLite file (by default
// $XDG_DATA_HOME/vcx5120a/records.sqlite, ~/.local/share when XDG_DATA_HOME is unset) or a
// PostgreSQL database ("postgresql://..." or "postgres://..."). Both hold the same schema, made and
// brought up to date by the same numbered migrations recorded in a version table, and only when
// opened for writing: a reader never changes what it reads. Every statement takes its values as
// parameters, each record is written in one transaction with its steps, records are only ever
// inserted, and a record whose UUID is there already is not added again. One store may be used
// from several threads: each add and query runs alone on its connection.
#pragma once

#include "station/record.h"
#include "station/records_location.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace station {

class Database;

// The schema version this code writes and reads.
inline constexpr int kSchemaVersion = 2;

struct RecordFilter {
    // Every member has an initializer, so that a filter written as {panel, station, since} or
    // with designated members ({.verdict = Verdict::fail}) leaves the others out.
    std::optional<std::string> panel = std::nullopt;
    std::optional<std::string> station = std::nullopt;
    // UTC times as utcTimeOf takes them: records at or after `since`, before `until`.
    std::optional<std::string> since = std::nullopt;
    // The bridge board's USB serial number.
    std::optional<std::string> serial = std::nullopt;
    std::optional<std::string> until = std::nullopt;
    std::optional<std::string> operatorName = std::nullopt;
    std::optional<RunMode> mode = std::nullopt;
    std::optional<Verdict> verdict = std::nullopt;
};

class RecordStore;

struct OpenedStore {
    std::unique_ptr<RecordStore> store;  // null when it could not be opened
    std::string error;
};

struct QueriedRecords {
    std::vector<CalibrationRecord> records;
    std::string error;  // empty when the query ran
};

// How a store is opened: to read (a missing file, a database without our schema, or one of a newer
// schema is refused, and nothing is made or migrated), or to write (made and migrated when needed;
// a newer schema is refused too).
enum class Access { read, write };

class RecordStore {
public:
    // `location`: empty for the default file, a PostgreSQL URL, or a file path.
    static OpenedStore open(const std::string &location, Access access = Access::write);
    ~RecordStore();

    // The place as it can be shown: the file, or the URL without its password.
    const std::string &place() const { return place_; }

    // Proves that a record can be written now: the schema is current and a writing transaction
    // can begin (it is rolled back). Empty when it can, else why not.
    std::string proveWritable();

    // Adds the record with its steps in one transaction (a UUID is given when it has none); a
    // record whose UUID is there already is left as it is and its id given back. Empty on success,
    // else why not.
    std::string add(CalibrationRecord &record);
    QueriedRecords query(const RecordFilter &filter);

    // The schema version the database is at.
    int schemaVersion();

private:
    RecordStore(std::unique_ptr<Database> database, std::string place);
    std::string migrate();

    std::mutex mutex_;
    std::unique_ptr<Database> database_;
    std::string place_;
    Access access_ = Access::write;
};

// `text` with every password it may hold replaced by "***": a URL's user information, a
// password=... parameter (in a URL or a libpq keyword list), whatever characters it holds. Every
// message, JSON field and caption that names a database goes through it, libpq's own texts too.
std::string withoutPassword(const std::string &text);

// A time as --since and --until take it, in UTC as the records keep it: a date (2026-12-18, its
// midnight UTC), or a date and time with seconds and milliseconds optional, ending in Z or a UTC
// offset (+01:00, -0530), or without either (UTC). Nothing for anything else or for a date that
// does not exist (2026-02-30, 2026-13-45).
std::optional<std::string> utcTimeOf(std::string_view text);

// Whether `text` is a time that utcTimeOf takes.
bool isIsoTime(const std::string &text);

}  // namespace station
