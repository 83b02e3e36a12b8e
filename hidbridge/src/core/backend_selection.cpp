#include "core/backend_selection.h"

#include "platform/seams.h"
#include "sim/sim_backend.h"

namespace pelkhid {

HidBackend &hidBackend()
{
    if (simulationActive())
        return simBackend();
    return benchFolderFromEnvironment() ? benchBackend() : systemBackend();
}

}  // namespace pelkhid
