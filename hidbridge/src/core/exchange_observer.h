// The host's exchange observer (pelkHID_setExchangeObserver): every report written or read is
// shown to it with its board and direction. Unset, a report costs one atomic load.
#pragma once

#include "core/protocol.h"
#include "core/trace.h"
#include "pelkhid.h"

namespace pelkhid {

// Installs the host's observer (nullptr removes it); the export pelkHID_setExchangeObserver.
void installExchangeObserver(pelkHID_ExchangeObserver observer, void *context);

void observeReport(int hidNumber, TraceKind kind, const Report &report);

}  // namespace pelkhid
