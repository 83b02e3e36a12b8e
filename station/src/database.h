// What the records need of a database: statements with their values as parameters ($1, $2, ...)
// that give rows of text, and the few words in which the two kinds of database differ.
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

class Database {
public:
    virtual ~Database() = default;
    virtual Outcome run(const std::string &sql, const std::vector<Value> &parameters = {}) = 0;
    // The statement that starts a transaction which writes.
    virtual std::string beginWriting() const = 0;
    // The column type of an id the database numbers itself.
    virtual std::string idColumn() const = 0;
    // A statement that makes concurrent migrations wait for each other within a transaction;
    // empty when beginning a writing transaction does that already.
    virtual std::string lockSchema() const = 0;
};

struct OpenedDatabase {
    std::unique_ptr<Database> database;
    std::string error;
};

OpenedDatabase openSqlite(const std::string &path);
OpenedDatabase openPostgres(const std::string &url);

}  // namespace station
