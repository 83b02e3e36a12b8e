/*
 * Tests for an active simulation first, so it wins even when a bench folder is set.
 */
#include "core/backend_selection.h"

#include "platform/seams.h"
#include "sim/sim_backend.h"

namespace pelkhid {

HidBackend &hidBackend()
{
    if (simulationActive())
        return simBackend();
    return simulatedBenchFolderFromEnvironment() ? simulatedBenchBackend() : systemBackend();
}

}  // namespace pelkhid
