// The records in a PostgreSQL database, through Debian's libpq.
#include "database.h"
#include "password_mask.h"

#include "station/records.h"

#include <libpq-fe.h>

namespace station {

namespace {

// Seconds a connection may take before the station gives up on the database.
constexpr const char *kConnectTimeoutSeconds = "10";

// Frees the libpq result on every way out of run. It must not be copied, or both copies would
// clear the same result; PQclear accepts null.
struct Result {
    PGresult *handle;
    ~Result() { PQclear(handle); }
};

// The text is copied because libpq's buffer belongs to the connection and changes with later calls
// on it. libpq ends its messages with a line feed, which is trimmed.
std::string lastError(PGconn *connection)
{
    std::string error = PQerrorMessage(connection);
    while (!error.empty() && (error.back() == '\n' || error.back() == ' '))
        error.pop_back();
    return error;
}

// Owns the one connection that its statements run on, from construction until PQfinish in the
// destructor.
class PostgresDatabase final : public Database {
public:
    PostgresDatabase(PGconn *connection, std::string url) : connection_(connection), url_(std::move(url)) {}
    ~PostgresDatabase() override { PQfinish(connection_); }

    Outcome run(const std::string &sql, const std::vector<Value> &parameters) override
    {
        // Pointers into the caller's parameters, which stay alive for the whole call. A value that
        // is not set becomes a null pointer, which libpq sends as SQL NULL, unlike an empty
        // string.
        std::vector<const char *> values;
        for (const Value &value : parameters)
            values.push_back(value ? value->c_str() : nullptr);
        // Parameters travel apart from the SQL text, so their content needs no quoting. The final
        // 0 asks for results as text, which insertRefused relies on when it compares with "t" and
        // "on".
        const Result result{PQexecParams(connection_, sql.c_str(), static_cast<int>(values.size()), nullptr,
                                         values.data(), nullptr, nullptr, 0)};
        const ExecStatusType status = PQresultStatus(result.handle);
        // A statement without rows, such as an INSERT, ends in PGRES_COMMAND_OK; a SELECT ends in
        // PGRES_TUPLES_OK even when it finds none. A null result has the status PGRES_FATAL_ERROR,
        // so it is reported here too.
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            return {withoutPasswordsOf(lastError(connection_), url_), {}};
        Outcome outcome;
        for (int r = 0; r < PQntuples(result.handle); ++r) {
            Row row;
            for (int c = 0; c < PQnfields(result.handle); ++c) {
                // PQgetvalue returns an empty string for NULL as well, so only PQgetisnull can
                // tell the two apart.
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

    Dialect dialect() const override { return Dialect::postgres; }
    // This has to run before lockSchema: the advisory lock lasts until its transaction ends, and
    // outside a transaction block that is the end of the SELECT itself.
    std::string beginWriting() const override { return "BEGIN"; }
    // A lock of the transaction's that exists before any table does; its number is the records'
    // own ("VCX5" in ASCII).
    std::string lockSchema() const override { return "SELECT pg_advisory_xact_lock(1447319605)"; }
    // Looks only in the current schema, the one where a table created without a schema name goes.
    Outcome tables() override
    {
        return run("SELECT tablename FROM pg_catalog.pg_tables WHERE schemaname = current_schema()", {});
    }
    // Finds out without inserting anything. A missing table makes has_table_privilege fail, and
    // that error is returned as the reason.
    std::string insertRefused() override
    {
        const Outcome may = run("SELECT has_table_privilege(current_user, 'records', 'INSERT')"
                                " AND has_table_privilege(current_user, 'steps', 'INSERT'),"
                                " current_setting('transaction_read_only')",
                                {});
        if (!may.error.empty())
            return may.error;
        if (may.rows.empty() || may.rows[0].size() < 2)
            return "the database did not say whether records may be inserted";
        // This comes before the privilege, since a role with every right still cannot write in a
        // read-only transaction.
        if (may.rows[0][1] == "on")
            return "the database takes no writes (a read-only server or transaction)";
        if (may.rows[0][0] != "t")
            return "the role may not insert into the records";
        return {};
    }

private:
    PGconn *connection_;
    std::string url_;
};

}  // namespace

OpenedDatabase openPostgres(const std::string &url)
{
    // The URL is handed to libpq whole ("dbname" expanded), with a time-out for the connection
    // unless the URL sets its own.
    const char *keys[] = {"connect_timeout", "dbname", nullptr};
    // The order matters: libpq lets a later setting win, so the URL must come after the default
    // time-out to override it.
    const char *values[] = {kConnectTimeoutSeconds, url.c_str(), nullptr};
    PGconn *connection = PQconnectdbParams(keys, values, 1);
    if (!connection)
        return {nullptr, "out of memory"};
    // A failed connection is still an object to be freed, and its message must be read before
    // PQfinish releases it.
    if (PQstatus(connection) != CONNECTION_OK) {
        std::string error = withoutPasswordsOf(lastError(connection), url);
        PQfinish(connection);
        return {nullptr, error};
    }
    // From here the database object owns the connection, so the error return below closes it too.
    auto database = std::make_unique<PostgresDatabase>(connection, url);
    // Keeps the server from sending notices, such as that a table already exists and is skipped,
    // which libpq would print to stderr by default.
    if (Outcome quiet = database->run("SET client_min_messages = warning", {}); !quiet.error.empty())
        return {nullptr, quiet.error};
    return {std::move(database), {}};
}

}  // namespace station
