// Times the records: one add (a record with 8 steps, in its own transaction) on SQLite and on
// PostgreSQL, and 8 stations x 100 records into one PostgreSQL database, each station with its
// own connection; then checks that every record is there with all its steps.
#include "postgres_server.h"

#include "station/records.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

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
    return ok ? 0 : 1;
}
