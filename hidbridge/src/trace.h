// The bus-traffic log: with PELKHID_TRACE=<file> every report written or read is appended as
// "<HIDnumber> > <128 hex digits>" (request) or "<HIDnumber> < <128 hex digits>" (reply).
#pragma once

#include "protocol.h"

namespace pelkhid {

void traceReport(int hidNumber, bool request, const Report& report);

}  // namespace pelkhid
