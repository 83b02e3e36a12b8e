/*
 * Picks the HID backend afresh at each call: simulated boards once activateSimulation has run or
 * while PELKHID_SIM is non-empty, hidapi otherwise; nothing here clears the flag.
 */
#include "hid_backend.h"

#include <atomic>
#include <cstdlib>
#include <string>

namespace pelkhid {
namespace {

std::atomic<bool> simulationOn{false};

bool simRequestedByEnvironment() {
    const char* value = std::getenv("PELKHID_SIM");
    return value != nullptr && *value != '\0';
}

}  // namespace

bool simulationActive() { return simulationOn.load() || simRequestedByEnvironment(); }

void activateSimulation() { simulationOn.store(true); }

HidBackend& hidBackend() { return simulationActive() ? simBackend() : hidapiBackend(); }

}  // namespace pelkhid
