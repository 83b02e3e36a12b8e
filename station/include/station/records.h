// The calibration records of one station or of a line of them: an SQLite file (by default
// $XDG_DATA_HOME/vcx5120a/records.sqlite, ~/.local/share when XDG_DATA_HOME is unset) or a
// PostgreSQL database ("postgresql://..." or "postgres://..."). Both hold the same schema, made and
// brought up to date by the same numbered migrations recorded in a version table. Every statement
// takes its values as parameters, and each record is written in one transaction.
#pragma once

#include "station/record.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace station {

class Database;

struct RecordFilter {
    std::optional<std::string> panel;
    std::optional<std::string> station;
    std::optional<std::string> since;  // an ISO 8601 date or UTC time; records at or after it
    // The bridge board's USB serial number. Its initializer lets a filter written as {panel,
    // station, since} leave it out.
    std::optional<std::string> serial = std::nullopt;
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

class RecordStore {
public:
    // `location`: empty for the default file, a PostgreSQL URL, or a file path.
    static OpenedStore open(const std::string &location);
    ~RecordStore();

    // The place as it can be shown: the file, or the URL without its password.
    const std::string &place() const { return place_; }

    // Adds the record with its steps in one transaction; empty on success, else why not.
    std::string add(CalibrationRecord &record);
    QueriedRecords query(const RecordFilter &filter);

    // The schema version the database is at.
    int schemaVersion();

private:
    RecordStore(std::unique_ptr<Database> database, std::string place);
    std::string migrate();

    std::unique_ptr<Database> database_;
    std::string place_;
};

// The default SQLite file; empty when neither XDG_DATA_HOME nor HOME is set.
std::string defaultRecordsPath();

// Whether `location` names a PostgreSQL database.
bool isPostgresUrl(const std::string &location);

// The URL with any password replaced by "***", for messages.
std::string withoutPassword(const std::string &url);

// Whether `text` is an ISO 8601 date or UTC date and time that --since takes.
bool isIsoTime(const std::string &text);

}  // namespace station
