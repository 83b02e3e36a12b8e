#include "core/backend_selection.h"

#include "sim/sim_backend.h"

namespace pelkhid {

HidBackend &hidBackend()
{
    return simulationActive() ? simBackend() : hidapiBackend();
}

}  // namespace pelkhid
