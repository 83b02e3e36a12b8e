// The calibration record a tune or a store leaves: begun with what the command line says (time,
// station, operator, panel), filled in as the run goes, and kept at its end in the records the
// command line or PELKHID_RECORDS names (else the user's SQLite file), whether the run succeeded
// or not.
#pragma once

#include "arguments.h"
#include "bridge_host/board_session.h"
#include "console.h"
#include "station/record.h"

#include <cstdint>
#include <set>
#include <string>

namespace vcxctl {

// The options that name the record and where it goes.
inline const std::set<std::string> kRecordOptions = {"--records", "--station", "--operator", "--panel"};

// A record of `mode` as the command line starts it.
station::CalibrationRecord beginRecord(const Arguments &arguments, station::RunMode mode);

// The board's serial number and firmware into the record.
void recordBoard(station::CalibrationRecord &record, const bridgehost::BoardSession &boards, std::int16_t board);

// Keeps the record, the run's failure (the console's) with it. Returns `status`, or kFailed when
// the record could not be kept, after saying so: the run's result stands (a store is not undone).
int keepRecord(station::CalibrationRecord &record, const Arguments &arguments, Console &console, int status);

// Where the records are: --records, else PELKHID_RECORDS, else empty (the default file).
std::string recordsLocation(const Arguments &arguments);

}  // namespace vcxctl
