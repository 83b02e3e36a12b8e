// What the records need of a database: statements with their values as parameters ($1, $2, ...)
// that give rows of text, and the few things in which the two kinds of database differ.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace station {

using Value = std::optional<std::string>;  // a value as text; nothing is NULL
using Row = std::vector<Value>;

struct Outcome {
    std::string error;  // empty on success
    std::vector<Row> rows;
};

enum class Dialect { sqlite, postgres };

class Database {
public:
    virtual ~Database() = default;
    virtual Outcome run(const std::string &sql, const std::vector<Value> &parameters = {}) = 0;
    virtual Dialect dialect() const = 0;
    // The statement that starts a transaction which writes.
    virtual std::string beginWriting() const = 0;
    // A statement that makes concurrent migrations wait for each other within a transaction, even
    // before any table exists; empty when beginning a writing transaction does that already.
    virtual std::string lockSchema() const = 0;
    // The names of the tables in the database (in PostgreSQL: in the current schema).
    virtual Outcome tables() = 0;
    // Within a writing transaction: why a record could not be inserted now, empty when it can.
    virtual std::string insertRefused() = 0;
};

struct OpenedDatabase {
    std::unique_ptr<Database> database;
    std::string error;
};

// Opened to read, an SQLite file is opened read-only and never made.
OpenedDatabase openSqlite(const std::string &path, bool readOnly);
// Every error it gives, the connection's too, has the URL's passwords masked.
OpenedDatabase openPostgres(const std::string &url);

}  // namespace station
