// Times the records: one add (a record with 8 steps, in its own transaction) on SQLite and on
// PostgreSQL, and 8 stations x 100 records into one PostgreSQL database, each station with its
// own connection; then checks that every record is there with all its steps. Last, a line: 8
// stations each running 100 whole `vcxctl tune --store` commands (the vcxctl beside this program,
// on a simulated board of its own, measuring through a shell command) into one PostgreSQL
// database, and the records they left counted.
#include "postgres_server.h"

#include "station/records.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSteps = 8;
constexpr int kAdds = 500;
constexpr int kStations = 8;
constexpr int kRecordsEach = 100;

station::CalibrationRecord benchRecord(const std::string &panel)
{
    station::CalibrationRecord r;
    r.time = station::utcNow();
    r.station = "bench";
    r.operatorName = "bench";
    r.panel = panel;
    r.serial = "BENCH-1";
    r.avdd = 8.0, r.rset = 10000.0, r.r1 = 83000.0, r.r2 = 133000.0;
    r.target = 4.5, r.tolerance = 0.002;
    for (int s = 0; s < kSteps; ++s)
        r.steps.push_back({200 + s, 4.4 + 0.01 * s});
    r.finalCode = 207, r.finalReading = 4.47;
    r.stored = r.verified = true;
    r.verdict = station::Verdict::pass;
    r.toolVersion = "bench";
    return r;
}

double microseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

// Adds kAdds records one after the other and prints the median and mean time of one add.
bool timeAdds(const char *name, const std::string &location)
{
    station::OpenedStore opened = station::RecordStore::open(location);
    if (!opened.store) {
        std::fprintf(stderr, "%s: %s\n", name, opened.error.c_str());
        return false;
    }
    std::vector<double> times;
    for (int i = 0; i < kAdds; ++i) {
        station::CalibrationRecord r = benchRecord("P-" + std::to_string(i % 50));
        const Clock::time_point start = Clock::now();
        const std::string error = opened.store->add(r);
        times.push_back(microseconds(Clock::now() - start));
        if (!error.empty()) {
            std::fprintf(stderr, "%s: %s\n", name, error.c_str());
            return false;
        }
    }
    double total = 0;
    for (double t : times)
        total += t;
    std::sort(times.begin(), times.end());
    std::printf("%-34s median %8.1f us  mean %8.1f us  p95 %8.1f us  (%d adds, %d steps each)\n", name,
                times[times.size() / 2], total / times.size(), times[times.size() * 95 / 100], kAdds, kSteps);
    return true;
}

// kStations threads, each with its own connection, add kRecordsEach records each.
bool timeStations(const char *name, const std::string &location)
{
    std::vector<std::unique_ptr<station::RecordStore>> stores;
    for (int s = 0; s < kStations; ++s) {
        station::OpenedStore opened = station::RecordStore::open(location);
        if (!opened.store) {
            std::fprintf(stderr, "%s: %s\n", name, opened.error.c_str());
            return false;
        }
        stores.push_back(std::move(opened.store));
    }
    std::vector<std::string> errors(kStations);
    std::vector<std::thread> threads;
    const Clock::time_point start = Clock::now();
    for (int s = 0; s < kStations; ++s)
        threads.emplace_back([&, s] {
            for (int i = 0; i < kRecordsEach && errors[s].empty(); ++i) {
                std::string panel = "S";
                panel.append(std::to_string(s)).append(1, '-').append(std::to_string(i));
                station::CalibrationRecord r = benchRecord(panel);
                r.station = std::string("station-").append(std::to_string(s));
                errors[s] = stores[s]->add(r);
            }
        });
    for (std::thread &t : threads)
        t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (const std::string &error : errors)
        if (!error.empty()) {
            std::fprintf(stderr, "%s: %s\n", name, error.c_str());
            return false;
        }
    // None lost: every station's records, each with all its steps.
    const station::QueriedRecords all = stores[0]->query({.operatorName = "bench"});
    std::size_t whole = 0;
    for (const station::CalibrationRecord &r : all.records)
        if (r.station.starts_with("station-") && r.steps.size() == kSteps)
            ++whole;
    const std::size_t expected = static_cast<std::size_t>(kStations * kRecordsEach);
    std::printf("%-34s %8.0f records/s  (%d stations x %d records in %.3f s; %zu of %zu whole records found)\n", name,
                expected / seconds, kStations, kRecordsEach, seconds, whole, expected);
    return all.error.empty() && whole == expected;
}

// The folder of this program, where the build puts vcxctl too.
std::filesystem::path ownFolder()
{
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
}

// Runs one command line; its exit status, or -1 when it could not run.
int runCommand(const std::vector<std::string> &words)
{
    std::vector<char *> argv;
    std::vector<std::string> copy = words;
    for (std::string &word : copy)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {}
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// kStations stations, each running kRecordsEach tunes one after the other, all into `location`.
bool timeTuneLine(const std::string &location, const std::string &folder)
{
    const std::string vcxctl = (ownFolder() / "vcxctl").string();
    if (!std::filesystem::exists(vcxctl)) {
        std::fprintf(stderr, "line of tunes: no %s\n", vcxctl.c_str());
        return false;
    }
    // A board whose output is the divider model 60 mV low, so that each tune takes a few steps.
    const std::string meter =
        "awk -v c=\"$VCX_CODE\" 'BEGIN { printf \"%.4f V\\n\", (1 - (255 - c) * 83000 / (10000 * 5120)) * 133000 / "
        "216000 * 8 - 0.06 }'";
    ::setenv("XDG_STATE_HOME", folder.c_str(), 1);
    ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    std::vector<int> failures(kStations, 0);
    std::vector<std::thread> threads;
    const Clock::time_point start = Clock::now();
    for (int s = 0; s < kStations; ++s)
        threads.emplace_back([&, s] {
            for (int i = 0; i < kRecordsEach; ++i) {
                // Appended piece by piece: GCC 12 warns wrongly (-Wrestrict) on "literal" + std::string.
                std::string station = "line-";
                station.append(std::to_string(s));
                std::string panel = "T";
                panel.append(std::to_string(s)).append(1, '-').append(std::to_string(i));
                if (runCommand({vcxctl, "--sim", "1", "tune", "--target", "4.5", "--measure", meter, "--store", "-y",
                                "--station", station, "--operator", "tunes", "--panel", panel, "--records",
                                location}) != 0)
                    ++failures[s];
            }
        });
    for (std::thread &t : threads)
        t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    int failed = 0;
    for (const int f : failures)
        failed += f;
    station::OpenedStore opened = station::RecordStore::open(location, station::Access::read);
    if (!opened.store) {
        std::fprintf(stderr, "line of tunes: %s\n", opened.error.c_str());
        return false;
    }
    const station::QueriedRecords all = opened.store->query({.operatorName = "tunes"});
    std::size_t kept = 0, steps = 0;
    for (const station::CalibrationRecord &r : all.records)
        if (r.stored && r.verdict == station::Verdict::pass && !r.steps.empty())
            ++kept, steps += r.steps.size();
    const std::size_t expected = static_cast<std::size_t>(kStations * kRecordsEach);
    std::printf("%-34s %8.1f tunes/s  (%d stations x %d tunes in %.1f s, %d failed; %zu of %zu stored and "
                "recorded, %.1f steps each)\n",
                "8 stations tuning, one PostgreSQL", expected / seconds, kStations, kRecordsEach, seconds, failed, kept,
                expected, kept ? static_cast<double>(steps) / kept : 0.0);
    return all.error.empty() && failed == 0 && kept == expected;
}

}  // namespace

int main()
{
    char folder[] = "/tmp/bench-records-XXXXXX";
    if (!::mkdtemp(folder)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string file = std::string(folder) + "/records.sqlite";
    bool ok = timeAdds("one add, SQLite file in /tmp", file);
    ok = timeStations("8 stations, one SQLite file", std::string(folder) + "/stations.sqlite") && ok;
    std::filesystem::remove_all(folder);

    stationtest::PostgresServer server;
    if (!server.error().empty()) {
        std::fprintf(stderr, "PostgreSQL: %s\n", server.error().c_str());
        return 1;
    }
    const std::string adds = server.newDatabase("bench_adds");
    const std::string line = server.newDatabase("bench_line");
    if (adds.empty() || line.empty()) {
        std::fprintf(stderr, "PostgreSQL: %s\n", server.error().c_str());
        return 1;
    }
    ok = timeAdds("one add, PostgreSQL (Unix socket)", adds) && ok;
    ok = timeStations("8 stations, one PostgreSQL", line) && ok;
    const std::string tunes = server.newDatabase("bench_tunes");
    char tuneFolder[] = "/tmp/bench-tunes-XXXXXX";
    if (tunes.empty() || !::mkdtemp(tuneFolder)) {
        std::fprintf(stderr, "PostgreSQL: %s\n", server.error().c_str());
        return 1;
    }
    ok = timeTuneLine(tunes, tuneFolder) && ok;
    std::filesystem::remove_all(tuneFolder);
    return ok ? 0 : 1;
}
