// The simulated boards as a HID backend, and the switch that turns the simulation on: a board
// count in PELKHID_SIM, or a reset of the simulation from the host.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "backend/hid_backend.h"

namespace pelkhid {

HidBackend &simBackend();
// The boards of the simulated bench that PELKHID_SIM_BENCH names (pelkhid_sim.h).
HidBackend &simulatedBenchBackend();

// The number of simulated boards a PELKHID_SIM value asks for: exactly one decimal digit 1..8
// (no sign, spaces, leading zeros or trailing characters); nothing for any other value.
std::optional<int> parseSimBoardCount(std::string_view value);
// The board count from PELKHID_SIM, or nothing when it is unset, empty or refused. A value that
// is refused is named once on standard error; it selects no simulated board, and the operating
// system's devices are not used either (simulationActive is true).
std::optional<int> simBoardsFromEnvironment();

// The folder PELKHID_SIM_BENCH names, or nothing when it is unset or empty.
std::optional<std::string> simulatedBenchFolderFromEnvironment();

// True once the simulation is active (PELKHID_SIM set to any value, or pelkSim_reset).
bool simulationActive();
void activateSimulation();

}  // namespace pelkhid
