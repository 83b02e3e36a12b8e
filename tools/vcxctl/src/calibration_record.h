// The calibration record a tune or a store leaves: begun with what the command line says (time,
// station, operator, panel), filled in as the run goes, and kept at its end in the records the
// command line or PELKHID_RECORDS names (else the user's SQLite file), whether the run succeeded
// or not. The records are opened and proved writable before the board is touched, so that no panel
// is programmed without its record; a record the database cannot take after the run goes to the
// local spool, from which every later store and tune (and `records sync`) sends it on.
#pragma once

#include "arguments.h"
#include "bridge_host/board_session.h"
#include "console.h"
#include "output/json_writer.h"
#include "station/record.h"
#include "station/records.h"
#include "station/spool.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vcxctl {

class ChosenBoard;

// A record of `mode` as the command line starts it.
station::CalibrationRecord beginRecord(const Arguments &arguments, station::RunMode mode);

// The board's serial number and firmware into the record.
void recordBoard(station::CalibrationRecord &record, const bridgehost::BoardSession &boards, std::int16_t board);

// Where the records are: --records, else PELKHID_RECORDS, else empty (the default file).
std::string recordsLocation(const Arguments &arguments);

class RecordKeeper {
public:
    explicit RecordKeeper(const Arguments &arguments);
    ~RecordKeeper();

    // Before the board is touched: opens the records for writing, sends on what the spool holds
    // for them, and proves that a record can be written now. Returns kDone when it can; else says
    // why (kind `records`) and returns kFailed, and the command must send nothing.
    int prepare(Console &console);

    // Once prepare() has proved the records writable: opens the board the arguments choose.
    // Returns kDone, or the open's status; once open, keep() names the board in the record (its
    // serial number and firmware, asked for then, after the command's own bus traffic).
    int open(ChosenBoard &session, const Arguments &arguments);

    // Keeps the record (with the run's failure, the console's, when `status` is not kDone) in the
    // database, else in the spool, saying so on standard error when it is not the database.
    // Returns `status`, or kFailed when the record was kept nowhere; a failed command's result
    // (console.failure.result) then gets the record's place too.
    int keep(station::CalibrationRecord &record, Console &console, int status);

    // Where the record went, for the command's JSON: {"kept": "database"|"spool"|"nowhere", "id",
    // "uuid", "place", and "spool" or "error" where they apply}.
    JsonObject json() const;

private:
    int keepIt(station::CalibrationRecord &record, Console &console, int status);

    const ChosenBoard *board_ = nullptr;
    std::string location_;
    std::string place_;
    std::unique_ptr<station::RecordStore> store_;
    station::KeptRecord kept_;
    std::int64_t id_ = 0;
    std::string uuid_;
    bool tried_ = false;
};

}  // namespace vcxctl
