#include "sim/simulation.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "core/diagnostics.h"
#include "pelkhid.h"

namespace pelkhid {
namespace {

std::atomic<bool> simulationOn{false};

// Names a refused value once; the value is named again only after it changed.
void reportRefusedSimValue(const char *value)
{
    reportSetting("PELKHID_SIM", value,
                  " refused: it must be a number of simulated boards from 1 to " +
                      std::to_string(PELKHID_SIM_BOARDS_MAX) + "; no simulated boards, and no USB devices either");
}

}  // namespace

std::optional<int> parseSimBoardCount(std::string_view value)
{
    if (value.size() != 1 || value[0] < '1' || value[0] > '0' + PELKHID_SIM_BOARDS_MAX)
        return std::nullopt;
    return value[0] - '0';
}

std::optional<int> simBoardsFromEnvironment()
{
    const char *value = std::getenv("PELKHID_SIM");
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    std::optional<int> boards = parseSimBoardCount(value);
    if (!boards)
        reportRefusedSimValue(value);
    return boards;
}

std::optional<std::string> simulatedBenchFolderFromEnvironment()
{
    const char *value = std::getenv("PELKHID_SIM_BENCH");
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    // A relative folder is taken from the working folder of the moment it is first read, once:
    // a later change of working folder must not move the bench under the process.
    static std::mutex mutex;
    static std::map<std::string, std::string, std::less<>> absoluteOf;
    std::lock_guard lock(mutex);
    const auto known = absoluteOf.find(std::string_view(value));
    if (known != absoluteOf.end())
        return known->second;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(value, error);
    return absoluteOf.emplace(value, error ? std::string(value) : absolute.lexically_normal().string()).first->second;
}

bool simulationActive()
{
    // A refused value still asks for the simulation: it selects no board at all rather than the
    // USB devices, which a simulation must never reach.
    const char *value = std::getenv("PELKHID_SIM");
    if (value != nullptr && *value != '\0') {
        simBoardsFromEnvironment();  // names a refused value
        return true;
    }
    return simulationOn.load();
}

void activateSimulation()
{
    simulationOn.store(true);
}

}  // namespace pelkhid
