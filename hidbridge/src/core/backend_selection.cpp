/*
 * Picks one of three HID backends afresh per call, keeping no choice.
 */
#include "core/backend_selection.h"

#include "platform/seams.h"
#include "sim/simulation.h"

namespace pelkhid {

HidBackend &hidBackend()
{
    // Tested first, so an active simulation wins even with a bench folder set.
    if (simulationActive())
        return simBackend();
    return simulatedBenchFolderFromEnvironment() ? simulatedBenchBackend() : systemBackend();
}

}  // namespace pelkhid
