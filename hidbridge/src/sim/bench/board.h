// One board of a simulated bench shared by processes, as its state file holds it: whether it is
// plugged in, its serial number, the bridge's settings, the calibrator's registers and the
// faults armed on it. The file is plain text, one "key value" line per field, so that a person
// can read it and a later version can add fields (a missing field keeps its default), and ends
// with the line "end", so that a file cut short is told from a whole one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sim/bridge_board.h"

namespace pelkhid::sim {

struct SimulatedBenchBoard {
    bool plugged = true;
    int plugCount = 1;  // times plugged in; a handle opened before the latest plug-in is dead
    std::string serial;
    bool silent = false;             // takes requests, never answers
    bool unplugNextRequest = false;  // unplugged on its next request, before it replies
    BridgeSettings bridge;           // also the firmware version and the refused I2C transfers
    CalibratorChip::State calibrator;
};

std::string formatSimulatedBenchBoard(const SimulatedBenchBoard &board);
// Nothing when the file is damaged: its end line is missing or not last, or a line names a known
// field with a value out of its range or not a number.
std::optional<SimulatedBenchBoard> parseSimulatedBenchBoard(std::string_view text);

// Plugs the board in: the bridge starts from its power-up settings (its firmware stays), the
// calibrator loads its EEPROM into the DAC register in DAC-only mode, and armed faults end. The
// count of plug-ins stops at its largest value.
void plugIn(SimulatedBenchBoard &board);

}  // namespace pelkhid::sim
