// The spool: an SQLite file of its own, one table of records waiting for their database, each as
// JSON with the place it is meant for. A record is written in one transaction and never twice
// (its UUID is the key); it leaves the spool only after its database took it, so a crash between
// the two sends it again, and the database, which does not add a UUID it holds, keeps it once.
#include "station/spool.h"

#include "private_file.h"
#include "record_json.h"
#include "station/records.h"
#include "user_file.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sqlite3.h>
#include <vector>

namespace station {

namespace {

namespace fs = std::filesystem;

constexpr int kBusyTimeoutMs = 10000;

using Row = std::vector<std::string>;

// The place a record is spooled for, and compared by: the location without its password, a file
// as its absolute path, so that a sync from another folder finds it, and no location as the
// default file it stands for.
std::string spoolPlace(const std::string &place)
{
    const std::string shown = place.empty() ? defaultRecordsPath() : withoutPassword(place);
    if (shown.empty() || isPostgresUrl(shown))
        return shown;
    std::error_code error;
    const fs::path absolute = fs::absolute(shown, error);
    return error ? shown : absolute.lexically_normal().string();
}

// An open spool file. Statements take their values as text parameters (?1, ?2, ...) and give rows
// of text.
class SpoolFile {
public:
    SpoolFile() = default;
    ~SpoolFile() { sqlite3_close_v2(handle_); }
    SpoolFile(const SpoolFile &) = delete;
    SpoolFile &operator=(const SpoolFile &) = delete;

    // Opens the spool at `path` under the private file rules; with `make`, its folder and the file
    // are made when missing. Empty on success, else why not; `missing` tells that there is no
    // spool (only without `make`).
    std::string open(const fs::path &path, bool make, bool &missing)
    {
        missing = false;
        const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
        bool folderMissing = false;
        std::string problem = make ? makePrivateFolder(folder) : privateFolderProblem(folder, folderMissing);
        if (folderMissing) {
            missing = true;
            return {};
        }
        if (!problem.empty())
            return "the spool's folder " + folder.string() + " " + problem;
        const PrivateFile checked = checkPrivateFile(path, make);
        if (checked.missing && !make) {
            missing = true;
            return {};
        }
        if (!checked.problem.empty())
            return "the spool " + path.string() + " " + checked.problem;
        // The file is there now: SQLite opens it, makes none, and follows no link.
        // SQLite takes the name in UTF-8 on every system.
        const std::u8string name = path.u8string();
        const int opened = sqlite3_open_v2(reinterpret_cast<const char *>(name.c_str()), &handle_,
                                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
        if (opened != SQLITE_OK)
            return "cannot open the spool " + path.string() + ": " +
                   (handle_ ? sqlite3_errmsg(handle_) : sqlite3_errstr(opened));
        if (!sameFile(path, checked))
            return "the spool " + path.string() + " was replaced while it was opened";
        sqlite3_busy_timeout(handle_, kBusyTimeoutMs);
        const std::optional<std::vector<Row>> others =
            run("SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND name <> 'spooled'");
        if (!others)
            return "cannot read the spool " + path.string() + ": " + error_;
        if (!others->empty())
            return "the spool " + path.string() + " holds other tables (" + others->front()[0] + "): it is no spool";
        return {};
    }

    // The statement's rows; nothing when it failed (the reason in error()).
    std::optional<std::vector<Row>> run(const std::string &sql, const std::vector<std::string> &parameters = {})
    {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(handle_, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK)
            return failed(statement);
        for (std::size_t i = 0; i < parameters.size(); ++i)
            if (sqlite3_bind_text(statement, static_cast<int>(i) + 1, parameters[i].c_str(),
                                  static_cast<int>(parameters[i].size()), SQLITE_TRANSIENT) != SQLITE_OK)
                return failed(statement);
        std::vector<Row> rows;
        for (;;) {
            const int step = sqlite3_step(statement);
            if (step == SQLITE_DONE)
                break;
            if (step != SQLITE_ROW)
                return failed(statement);
            Row row;
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
                row.emplace_back(
                    text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                         : std::string());
            }
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(statement);
        return rows;
    }

    // Whether the spool has its table yet (a file made by a process that stopped before it
    // wrote has none).
    std::optional<bool> hasTable()
    {
        const std::optional<std::vector<Row>> found =
            run("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'spooled'");
        if (!found)
            return std::nullopt;
        return !found->empty();
    }

    const std::string &error() const { return error_; }

private:
    std::nullopt_t failed(sqlite3_stmt *statement)
    {
        error_ = sqlite3_errmsg(handle_);
        sqlite3_finalize(statement);
        // A failed statement inside a transaction leaves nothing behind.
        if (!sqlite3_get_autocommit(handle_))
            sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr);
        return std::nullopt;
    }

    sqlite3 *handle_ = nullptr;
    std::string error_;
};

constexpr const char *kSpoolTable = "CREATE TABLE IF NOT EXISTS spooled ("
                                    " uuid TEXT PRIMARY KEY,"
                                    " place TEXT NOT NULL,"
                                    " spooled_at TEXT NOT NULL,"
                                    " record TEXT NOT NULL)";

// Writes the record into the spool at `path` for `place`, in one transaction; a record whose UUID
// is spooled already is left as it is. Empty on success, else why not.
std::string spoolRecord(const fs::path &path, const std::string &place, const CalibrationRecord &record)
{
    SpoolFile spool;
    bool missing = false;
    if (std::string error = spool.open(path, true, missing); !error.empty())
        return error;
    const auto failed = [&] { return "cannot write to the spool " + path.string() + ": " + spool.error(); };
    if (!spool.run("BEGIN IMMEDIATE") || !spool.run(kSpoolTable) ||
        !spool.run("INSERT INTO spooled (uuid, place, spooled_at, record) VALUES (?1, ?2, ?3, ?4)"
                   " ON CONFLICT (uuid) DO NOTHING",
                   {record.uuid, place, utcNow(), recordJsonText(record)}) ||
        !spool.run("COMMIT"))
        return failed();
    return {};
}

}  // namespace

#ifdef _WIN32
constexpr const char *kNoSpoolPlace = "no place for the spool: set LOCALAPPDATA or PELKHID_SPOOL";
#else
constexpr const char *kNoSpoolPlace = "no place for the spool: set XDG_STATE_HOME or HOME, or PELKHID_SPOOL";
#endif

std::string defaultSpoolPath()
{
    // Beside the records on Windows; the state folder elsewhere.
    return userFilePath("XDG_STATE_HOME", ".local/state", "spool.sqlite");
}

std::string spoolPathFromEnvironment()
{
    if (const char *spool = std::getenv("PELKHID_SPOOL"); spool && *spool)
        return spool;
    return defaultSpoolPath();
}

std::string_view keptName(KeptIn where)
{
    switch (where) {
    case KeptIn::database: return "database";
    case KeptIn::spool: return "spool";
    case KeptIn::nowhere: return "nowhere";
    }
    return "nowhere";
}

KeptRecord keepRecord(RecordStore *store, const std::string &place, CalibrationRecord &record,
                      const std::string &spoolPath)
{
    KeptRecord kept;
    if (record.uuid.empty())
        record.uuid = newUuid();
    if (store) {
        const std::string error = store->add(record);
        if (error.empty()) {
            kept.where = KeptIn::database;
            return kept;
        }
        kept.databaseError = "cannot write to the records at " + store->place() + ": " + error;
    } else {
        kept.databaseError = "the records at " + withoutPassword(place) + " could not be opened";
    }
    const std::string path = spoolPath.empty() ? spoolPathFromEnvironment() : spoolPath;
    if (path.empty()) {
        kept.spoolError = kNoSpoolPlace;
        return kept;
    }
    kept.spoolError = spoolRecord(path, spoolPlace(place), record);
    if (kept.spoolError.empty()) {
        kept.where = KeptIn::spool;
        kept.spoolPath = path;
    }
    return kept;
}

SyncOutcome syncSpool(RecordStore &store, const std::string &spoolPath)
{
    SyncOutcome outcome;
    const std::string path = spoolPath.empty() ? spoolPathFromEnvironment() : spoolPath;
    if (path.empty()) {
        outcome.error = kNoSpoolPlace;
        return outcome;
    }
    SpoolFile spool;
    bool missing = false;
    if (std::string error = spool.open(path, false, missing); !error.empty() || missing) {
        outcome.error = error;
        return outcome;
    }
    const std::optional<bool> hasTable = spool.hasTable();
    if (!hasTable || !*hasTable) {
        if (!hasTable)
            outcome.error = "cannot read the spool " + path + ": " + spool.error();
        return outcome;
    }
    const std::string place = spoolPlace(store.place());
    const std::optional<std::vector<Row>> spooled =
        spool.run("SELECT uuid, record FROM spooled WHERE place = ?1 ORDER BY rowid", {place});
    if (!spooled) {
        outcome.error = "cannot read the spool " + path + ": " + spool.error();
        return outcome;
    }
    for (const Row &row : *spooled) {
        std::string why;
        std::optional<CalibrationRecord> record = recordFromJsonText(row[1], why);
        if (!record) {
            outcome.error = "the spooled record " + row[0] + " in " + path + " cannot be read: " + why;
            break;
        }
        record->id = 0;
        record->uuid = row[0];
        if (std::string error = store.add(*record); !error.empty()) {
            outcome.error = "cannot write to the records at " + store.place() + ": " + error;
            break;
        }
        ++outcome.sent;
        // One statement, its own transaction: the record leaves the spool only now that the
        // database holds it.
        if (!spool.run("DELETE FROM spooled WHERE uuid = ?1", {row[0]})) {
            outcome.error = "the record " + row[0] + " was sent but stays in the spool " + path + ": " + spool.error();
            break;
        }
    }
    const std::optional<std::vector<Row>> counted =
        spool.run("SELECT place = ?1, COUNT(*) FROM spooled GROUP BY place = ?1", {place});
    if (!counted) {
        if (outcome.error.empty())
            outcome.error = "cannot read the spool " + path + ": " + spool.error();
        return outcome;
    }
    for (const Row &row : *counted)
        (row[0] == "1" ? outcome.left : outcome.otherPlaces) = std::stoi(row[1]);
    return outcome;
}

}  // namespace station
