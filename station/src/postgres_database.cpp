// The records in a PostgreSQL database, through Debian's libpq.
#include "database.h"

#include <libpq-fe.h>

namespace station {

namespace {

// Seconds a connection may take before the station gives up on the database.
constexpr const char *kConnectTimeoutSeconds = "10";

struct Result {
    PGresult *handle;
    ~Result() { PQclear(handle); }
};

std::string lastError(PGconn *connection)
{
    std::string error = PQerrorMessage(connection);
    while (!error.empty() && (error.back() == '\n' || error.back() == ' '))
        error.pop_back();
    return error;
}

class PostgresDatabase final : public Database {
public:
    explicit PostgresDatabase(PGconn *connection) : connection_(connection) {}
    ~PostgresDatabase() override { PQfinish(connection_); }

    Outcome run(const std::string &sql, const std::vector<Value> &parameters) override
    {
        std::vector<const char *> values;
        for (const Value &value : parameters)
            values.push_back(value ? value->c_str() : nullptr);
        const Result result{PQexecParams(connection_, sql.c_str(), static_cast<int>(values.size()), nullptr,
                                         values.data(), nullptr, nullptr, 0)};
        const ExecStatusType status = PQresultStatus(result.handle);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            return {lastError(connection_), {}};
        Outcome outcome;
        for (int r = 0; r < PQntuples(result.handle); ++r) {
            Row row;
            for (int c = 0; c < PQnfields(result.handle); ++c) {
                if (PQgetisnull(result.handle, r, c))
                    row.emplace_back();
                else
                    row.emplace_back(std::string(PQgetvalue(result.handle, r, c),
                                                 static_cast<std::size_t>(PQgetlength(result.handle, r, c))));
            }
            outcome.rows.push_back(std::move(row));
        }
        return outcome;
    }

    std::string beginWriting() const override { return "BEGIN"; }
    std::string idColumn() const override { return "BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY"; }
    std::string lockSchema() const override { return "LOCK TABLE schema_version IN EXCLUSIVE MODE"; }

private:
    PGconn *connection_;
};

}  // namespace

OpenedDatabase openPostgres(const std::string &url)
{
    // The URL is handed to libpq whole ("dbname" expanded), with a time-out for the connection
    // unless the URL sets its own.
    const char *keys[] = {"connect_timeout", "dbname", nullptr};
    const char *values[] = {kConnectTimeoutSeconds, url.c_str(), nullptr};
    PGconn *connection = PQconnectdbParams(keys, values, 1);
    if (!connection)
        return {nullptr, "out of memory"};
    if (PQstatus(connection) != CONNECTION_OK) {
        std::string error = lastError(connection);
        PQfinish(connection);
        return {nullptr, error};
    }
    auto database = std::make_unique<PostgresDatabase>(connection);
    if (Outcome quiet = database->run("SET client_min_messages = warning", {}); !quiet.error.empty())
        return {nullptr, quiet.error};
    return {std::move(database), {}};
}

}  // namespace station
