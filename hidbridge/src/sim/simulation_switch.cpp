#include "sim/sim_backend.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "core/diagnostics.h"
#include "sim/sim_devices.h"

namespace pelkhid {
namespace {

std::atomic<bool> simulationOn{false};

// Names a refused value once; the value is named again only after it changed.
void reportRefusedSimValue(const char *value)
{
    reportSetting("PELKHID_SIM", value,
                  " refused: it must be a number of simulated boards from 1 to " +
                      std::to_string(sim::kMaxBridgeBoards) + "; no simulated boards, and no USB devices either");
}

}  // namespace

std::optional<int> parseSimBoardCount(std::string_view value)
{
    if (value.size() != 1 || value[0] < '1' || value[0] > '0' + sim::kMaxBridgeBoards)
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
    return std::string(value);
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
