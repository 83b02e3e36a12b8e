// The boards of --demo: a simulated bench in a folder, so that the demo calibrator keeps its
// EEPROM between runs and other programs (vcxctl, a script) can share its boards.
#pragma once

#include <QString>

// The folder of the program's own bench, "demo-bench" in its local data folder (not made here);
// empty when there is no local data folder. Needs the application's name set.
QString demoSimulatedBenchFolder();

// Sets the library's environment for --demo before it first looks for boards: a bench that
// PELKHID_SIM_BENCH names already is kept, else PELKHID_SIM_BENCH names the program's own bench,
// made when missing. When that folder cannot be made the demo runs on one simulated board in the
// program (PELKHID_SIM=1), which one line on standard error says. For a bench PELKHID_SIM is
// cleared, since the library would use it before the bench.
void chooseDemoBoards();
