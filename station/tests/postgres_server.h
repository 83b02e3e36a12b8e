// A PostgreSQL server of the test's own, from Debian's postgresql package: initdb in a temporary
// folder, the server listening only on a Unix socket in that folder (no TCP). The server refuses to
// run as root, so under root it runs as the package's "postgres" user, which owns the folder.
#pragma once

#include <string>
#include <vector>

namespace stationtest {

class PostgresServer {
public:
    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer &) = delete;
    PostgresServer &operator=(const PostgresServer &) = delete;

    // Empty when the server runs; else what went wrong, with the tools' output.
    const std::string &error() const { return error_; }
    // Makes a fresh database and returns its URL; empty after an error (then error() says why).
    std::string newDatabase(const std::string &name);
    // A URL whose socket folder has no server behind it.
    std::string urlWithoutServer() const;
    // The URL of database `name` for the role `user`.
    std::string url(const std::string &name, const std::string &user) const;
    // The folder of the server's Unix socket.
    const std::string &socketFolder() const { return folder_; }
    // Runs SQL in database `name` as the server's superuser; false after an error (then error() says why).
    bool runSql(const std::string &name, const std::string &sql);
    // Stops the server (its clients lose their connections) and starts it again on the same data;
    // false after an error (then error() says why).
    bool stop();
    bool start();

private:
    int runTool(const std::string &tool, const std::vector<std::string> &arguments);

    std::string bin_;
    std::string folder_;
    std::string error_;
    bool started_ = false;
};

}  // namespace stationtest
