// The HID backend the library works with, chosen on each use.
#pragma once

#include "backend/hid_backend.h"

namespace pelkhid {

// The simulated boards when the simulation is active (PELKHID_SIM holds a board count, or the
// simulation was reset from the host), else the boards of the simulated bench that
// PELKHID_SIM_BENCH names, otherwise the operating system's HID devices.
HidBackend &hidBackend();

}  // namespace pelkhid
