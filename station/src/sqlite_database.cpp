// The records in an SQLite file, through Debian's libsqlite3.
#include "database.h"

#include <cctype>
#include <charconv>
#include <chrono>
#include <sqlite3.h>

namespace station {

namespace {

constexpr int kBusyTimeoutMs = 10000;

// Finalizes the statement on every way out of run; finalizing a null handle, as after a failed
// prepare, does nothing.
struct Statement {
    sqlite3_stmt *handle = nullptr;
    ~Statement() { sqlite3_finalize(handle); }
};

// "$1" as SQLite's numbered parameter "?1", outside quoted text.
std::string numberedParameters(const std::string &sql)
{
    std::string out;
    bool quoted = false;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        // A doubled quote inside a text flips the state twice and so leaves it unchanged. "a = $1
        // AND b = '$2'" becomes "a = ?1 AND b = '$2'".
        if (c == '\'')
            quoted = !quoted;
        if (!quoted && c == '$' && i + 1 < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i + 1])))
            out += '?';
        else
            out += c;
    }
    return out;
}

// Owns the connection handed to it and closes it when destroyed.
class SqliteDatabase final : public Database {
public:
    SqliteDatabase(sqlite3 *handle, bool readOnly) : handle_(handle), readOnly_(readOnly) {}
    ~SqliteDatabase() override { sqlite3_close_v2(handle_); }

    // Runs a single statement, as SQLite prepares only the first one in the text. Values go in and
    // come out as text, with an empty optional for NULL. On failure the rows read so far are
    // dropped and only the error is returned.
    Outcome run(const std::string &sql, const std::vector<Value> &parameters) override
    {
        Outcome outcome;
        Statement statement;
        const std::string text = numberedParameters(sql);
        // In this and the later error returns the message is copied before Statement's destructor
        // finalizes the handle.
        if (sqlite3_prepare_v2(handle_, text.c_str(), static_cast<int>(text.size()), &statement.handle, nullptr) !=
            SQLITE_OK)
            return {sqlite3_errmsg(handle_), {}};
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            // SQLite counts parameters from 1, so parameters[0] fills ?1.
            const int index = static_cast<int>(i) + 1;
            const int bound = parameters[i]
                                  ? sqlite3_bind_text(statement.handle, index, parameters[i]->c_str(),
                                                      static_cast<int>(parameters[i]->size()), SQLITE_TRANSIENT)
                                  : sqlite3_bind_null(statement.handle, index);
            if (bound != SQLITE_OK)
                return {sqlite3_errmsg(handle_), {}};
        }
        for (;;) {
            const int step = sqlite3_step(statement.handle);
            if (step == SQLITE_DONE)
                return outcome;
            if (step != SQLITE_ROW)
                return {sqlite3_errmsg(handle_), {}};
            Row row;
            for (int column = 0; column < sqlite3_column_count(statement.handle); ++column) {
                // The type is asked before the value is read, because sqlite3_column_text may
                // convert the value and leave its type undefined.
                if (sqlite3_column_type(statement.handle, column) == SQLITE_NULL) {
                    row.emplace_back();
                    continue;
                }
                if (sqlite3_column_type(statement.handle, column) == SQLITE_FLOAT) {
                    // Every digit of the double: SQLite's own text for it keeps only 15.
                    char text[32];
                    // to_chars writes the shortest text that reads back as the same double, at
                    // most 24 characters, so the buffer suffices.
                    const auto [end, error] =
                        std::to_chars(text, text + sizeof text, sqlite3_column_double(statement.handle, column));
                    row.emplace_back(std::string(text, end));
                    continue;
                }
                // The text is fetched before its byte count, so that the count is that of the
                // converted text; using it also keeps embedded zero bytes.
                const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(statement.handle, column));
                row.emplace_back(
                    std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement.handle, column))));
            }
            outcome.rows.push_back(std::move(row));
        }
    }

    Dialect dialect() const override { return Dialect::sqlite; }
    // Takes the write lock at the start, so the wait for another writer comes here and not midway
    // through the transaction.
    std::string beginWriting() const override { return "BEGIN IMMEDIATE"; }
    std::string lockSchema() const override { return {}; }
    Outcome tables() override { return run("SELECT name FROM sqlite_master WHERE type = 'table'", {}); }
    std::string insertRefused() override
    {
        // BEGIN IMMEDIATE took the write lock already; a read-only file or connection is left.
        if (readOnly_ || sqlite3_db_readonly(handle_, "main") == 1)
            return "the file is open for reading only";
        return {};
    }

private:
    sqlite3 *handle_;
    bool readOnly_;
};

}  // namespace

OpenedDatabase openSqlite(const std::string &path, bool readOnly)
{
    sqlite3 *handle = nullptr;
    // Only a writing connection may create the file; reading a path that does not exist fails.
    const int flags =
        (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_FULLMUTEX;
    const int opened = sqlite3_open_v2(path.c_str(), &handle, flags, nullptr);
    if (opened != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails. The message is copied first,
        // as closing the handle ends its life.
        std::string error = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(opened);
        sqlite3_close_v2(handle);
        return {nullptr, error};
    }
    // Stations and readers on one file wait for each other's transactions rather than fail.
    sqlite3_busy_timeout(handle, kBusyTimeoutMs);
    // From here the object owns the handle, so the early return below closes it too.
    auto database = std::make_unique<SqliteDatabase>(handle, readOnly);
    // SQLite leaves foreign keys unenforced by default, and the setting belongs to the connection,
    // so each opening must repeat it.
    if (Outcome keys = database->run("PRAGMA foreign_keys = ON", {}); !keys.error.empty())
        return {nullptr, keys.error};
    return {std::move(database), {}};
}

}  // namespace station
