// The local spool: where a record goes when the records database cannot take it after the panel
// was programmed, so that no record is ever lost. An SQLite file of the user's
// ($XDG_STATE_HOME/vcx5120a/spool.sqlite, ~/.local/state when XDG_STATE_HOME is unset), made and
// opened under the same file-safety rules as the simulated bench's files (no links followed, the
// user's own file and folder, mode 0600 and 0700). Each spooled record keeps the place it was meant
// for (without its password) and is sent on by syncSpool, once: records carry UUIDs, and the
// database does not add a UUID it holds already.
#pragma once

#include "station/record.h"

#include <string>

namespace station {

class RecordStore;

// The default spool file; empty when neither XDG_STATE_HOME nor HOME is set.
std::string defaultSpoolPath();

// The spool file of this process: PELKHID_SPOOL when it is set and not empty (for tests and
// scripts), else the default. keepRecord and syncSpool use it when given no path.
std::string spoolPathFromEnvironment();

// Where a record was kept.
enum class KeptIn { database, spool, nowhere };

std::string_view keptName(KeptIn where);  // "database", "spool", "nowhere"

struct KeptRecord {
    KeptIn where = KeptIn::nowhere;
    std::string databaseError;  // why the database did not take it (spool, nowhere)
    std::string spoolError;     // why the spool did not take it either (nowhere)
    std::string spoolPath;      // the spool file, when it went there
};

// Adds `record` to `store` (which may be null: the database could not be opened), and when that
// fails, to the spool at `spoolPath` (empty: the default) for `place` (the store's place without
// its password, the location as shown otherwise).
KeptRecord keepRecord(RecordStore *store, const std::string &place, CalibrationRecord &record,
                      const std::string &spoolPath = {});

struct SyncOutcome {
    int sent = 0;         // records the database took from the spool
    int left = 0;         // records still in the spool for this place
    int otherPlaces = 0;  // records in the spool for other places
    std::string error;    // why the sync stopped early; empty when it ran through
};

// Sends the spooled records meant for `store`'s place to it, oldest first, and takes each out of
// the spool once the database holds it. A missing spool file is an empty spool.
SyncOutcome syncSpool(RecordStore &store, const std::string &spoolPath = {});

}  // namespace station
