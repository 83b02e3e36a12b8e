// What a tune did to one panel, as the window shows it: the verdict, for an error which part
// failed, the reason, the code stored and the record it left.
#pragma once

#include "station/record.h"

#include <cstdint>
#include <optional>
#include <string>

namespace operatorstation {

// Which part of the station an error came from.
enum class ErrorSource { none, meter, board, records, verification };

struct PanelResult {
    std::string panel;
    station::Verdict verdict = station::Verdict::error;
    ErrorSource source = ErrorSource::none;
    std::string reason;  // why it failed, erred or was aborted; empty for a pass
    std::optional<int> code;
    std::optional<double> reading;
    bool stored = false;
    bool ran = false;           // the tune run ran (its reason then says what became of the DAC)
    bool restored = false;      // the DAC was put back to the code it held before the tune
    std::int64_t recordId = 0;  // 0 when the record is not in the database
    std::string recordUuid;
    bool recordSpooled = false;  // the database did not take it; it waits in the spool
    std::string recordNote;      // why the record is not in the database
};

}  // namespace operatorstation
