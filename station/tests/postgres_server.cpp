/*
 * Sets up a throwaway PostgreSQL server by running its command-line programs: the constructor
 * finds them, makes a folder, runs initdb and starts the server, and the destructor stops it and
 * removes the folder. The programs go through runTool, which leaves a failure's text in error_.
 * Nothing clears that text, so after one failure newDatabase and runSql refuse to run.
 */
#include "postgres_server.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace stationtest {

namespace {

// The newest installed version's programs.
std::string postgresBin()
{
    std::vector<std::filesystem::path> found;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator("/usr/lib/postgresql", error))
        if (std::filesystem::exists(entry.path() / "bin" / "initdb"))
            found.push_back(entry.path() / "bin");
    if (found.empty())
        return {};
    // Versions compare as numbers, since as text 9 would come after 16. A folder name that does
    // not start with a number makes std::stoi throw.
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) {
        return std::stoi(a.parent_path().filename().string()) < std::stoi(b.parent_path().filename().string());
    });
    return found.back().string();
}

std::string fileText(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

PostgresServer::PostgresServer()
{
    bin_ = postgresBin();
    if (bin_.empty()) {
        error_ = "no PostgreSQL under /usr/lib/postgresql (scripts/install-deps installs it)";
        return;
    }
    char folder[] = "/tmp/station-pg-XXXXXX";
    if (!::mkdtemp(folder)) {
        error_ = "cannot make a temporary folder";
        return;
    }
    // Set before the steps below that can fail, so the destructor removes the folder after those
    // failures too.
    folder_ = folder;
    if (::geteuid() == 0) {
        const passwd *postgres = ::getpwnam("postgres");
        // mkdtemp opens the folder to its creator alone, so the server's user must own it to get
        // in.
        if (!postgres || ::chown(folder, postgres->pw_uid, postgres->pw_gid) != 0) {
            error_ = "running as root, and there is no 'postgres' user to run the server as";
            return;
        }
    }
    const std::string data = folder_ + "/data";
    if (runTool("initdb", {"-D", data, "-U", "postgres", "--auth=trust", "-E", "UTF8", "--no-sync"}) != 0)
        return;
    start();
}

bool PostgresServer::start()
{
    // Skipping fsync saves time; this data need not outlive a crash.
    const std::string options = "-c listen_addresses='' -k " + folder_ + " -c fsync=off";
    if (runTool("pg_ctl", {"-D", folder_ + "/data", "-l", folder_ + "/server.log", "-w", "-t", "60", "-o", options,
                           "start"}) != 0) {
        error_ += fileText(folder_ + "/server.log");
        return false;
    }
    started_ = true;
    return true;
}

bool PostgresServer::stop()
{
    if (runTool("pg_ctl", {"-D", folder_ + "/data", "-m", "fast", "-w", "stop"}) != 0)
        return false;
    // Cleared after a success alone, so the destructor tries again when this stop failed.
    started_ = false;
    return true;
}

PostgresServer::~PostgresServer()
{
    // An immediate stop skips the clean shutdown, which data about to be deleted does not need.
    // The server has to stop before its folder goes.
    if (started_)
        runTool("pg_ctl", {"-D", folder_ + "/data", "-m", "immediate", "-w", "stop"});
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

std::string PostgresServer::newDatabase(const std::string &name)
{
    if (!error_.empty())
        return {};
    if (runTool("createdb", {"-h", folder_, "-U", "postgres", name}) != 0)
        return {};
    return url(name, "postgres");
}

std::string PostgresServer::url(const std::string &name, const std::string &user) const
{
    // A host that starts with a slash is a socket folder to libpq. The names go in unescaped, so
    // they must hold no characters special to a URL.
    return "postgresql:///" + name + "?host=" + folder_ + "&user=" + user;
}

bool PostgresServer::runSql(const std::string &name, const std::string &sql)
{
    if (!error_.empty())
        return false;
    return runTool("psql", {"-h", folder_, "-U", "postgres", "-d", name, "-v", "ON_ERROR_STOP=1", "-c", sql}) == 0;
}

std::string PostgresServer::urlWithoutServer() const
{
    return "postgresql:///postgres?host=" + folder_ + "/nothing&user=postgres&connect_timeout=2";
}

int PostgresServer::runTool(const std::string &tool, const std::vector<std::string> &arguments)
{
    std::vector<std::string> words;
    if (::geteuid() == 0)
        words = {"/usr/sbin/runuser", "-u", "postgres", "--"};
    words.push_back(bin_ + "/" + tool);
    words.insert(words.end(), arguments.begin(), arguments.end());
    // The pointers refer into the strings of `words`, which must not grow from here on.
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    const std::string log = folder_ + "/" + tool + ".out";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Each run of a tool overwrites its file, so an error quotes the last run alone.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The server user may not enter the folder the tests run in.
    posix_spawn_file_actions_addchdir_np(&actions, "/");
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        error_ = "cannot run " + words.front();
        return -1;
    }
    int status = 0;
    // A signal can interrupt the wait, so it is repeated until the child is reaped.
    while (::waitpid(child, &status, 0) < 0) {}
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error_ = tool + " failed: " + fileText(log);
        return -1;
    }
    return 0;
}

}  // namespace stationtest
