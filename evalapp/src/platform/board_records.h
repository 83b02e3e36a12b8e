// The calibration records of one board, read through the records module (a shared module beside
// the program, loaded on first use), so that the program itself links neither SQLite nor the
// PostgreSQL client. The records are where vcxctl keeps them: PELKHID_RECORDS, else the default
// SQLite file. Reading blocks (a database server may be slow to answer): call it from a thread of
// its own. It may be called from any thread.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace boardRecords {

struct MeasuredStep {
    int code = 0;
    double reading = 0.0;
};

// One calibration record of the board.
struct RecordedRun {
    QString mode;  // "voltage" (readings in volts), "flicker" or "store"
    int bits = 8;
    bool hasDivider = false;
    double avdd = 0.0, rset = 0.0, r1 = 0.0, r2 = 0.0;
    bool failed = false;
    std::vector<MeasuredStep> steps;
};

enum class Outcome {
    read,      // `runs` holds every record of the serial number (maybe none)
    noBoard,   // no board was chosen, so nothing was read
    noFile,    // no records file at `place`
    failed,    // the records could not be read: `message`
    noModule,  // the records module is missing or unusable: `message`
};

struct BoardRecords {
    QString serial;
    Outcome outcome = Outcome::noBoard;
    QString place;    // the file or the URL without its password
    QString message;  // why nothing was read
    std::vector<RecordedRun> runs;
};

// Reads every record of the board with USB serial number `serial`.
BoardRecords read(const QString &serial);

// Where the records are: PELKHID_RECORDS, else empty (the default file), as
// station/records_location.h decides it for every front end.
QString recordsLocation();

// The two records modules: SQLite files are read by one that brings only SQLite, so that a bench
// without a database server never loads the PostgreSQL client (libpq and its TLS, Kerberos and
// LDAP libraries); a postgresql:// location is read by the other.
enum class ModuleKind { sqlite, postgres };

// Where the module is looked for, in order (QLibrary names): beside the program (the build tree),
// then the program's own folder of the installed layout.
QStringList defaultModuleNames(ModuleKind kind);

// Replaces one module's names (empty: the defaults) and forgets that module if it was loaded.
void configureModule(ModuleKind kind, QStringList moduleNames = {});

}  // namespace boardRecords
