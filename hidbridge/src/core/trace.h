// The bus-traffic log: with PELKHID_TRACE=<file> every report is appended as one line,
// "<HIDnumber> > <128 hex digits>" for a request written, "<HIDnumber> ! <128 hex digits>" for
// a request whose write failed, "<HIDnumber> < <128 hex digits>" for a reply read.
//
// The trace never blocks and never raises a signal: only a regular file is written (a FIFO,
// socket or device is refused without waiting for a reader). When the file cannot be opened or
// written, standard error says so once and tracing stops until PELKHID_TRACE names another file.
#pragma once

#include "core/protocol.h"

namespace pelkhid {

enum class TraceKind { requestWritten, requestFailed, replyRead };

void traceReport(int hidNumber, TraceKind kind, const Report &report);

}  // namespace pelkhid
