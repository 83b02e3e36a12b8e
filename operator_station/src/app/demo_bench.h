// --demo: a simulated bench of one board in a temporary folder, with the simulated meter of
// `vcxctl sim meter` on 127.0.0.1 (started here, stopped at the end), the records and the spool in
// the same folder; and a run of a few panels scanned by themselves, one of which fails: before it
// the board's divider is given an offset that moves its code outside the recipe's window.
#pragma once

#include "core/station_worker.h"

#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class StationWindow;

class DemoBench {
public:
    DemoBench();
    ~DemoBench();  // stops the meter

    // Makes the bench and starts the meter; empty on success, else why not. Sets the library's
    // PELKHID_SIM_BENCH, so it must run before any board is looked for.
    QString start();
    // The setup with the demo's meter, records and bench board.
    void adapt(operatorstation::StationSetup &setup) const;
    // Runs `vcxctl ARGS` on the bench; empty on success, else what it said.
    QString vcxctl(const QStringList &args) const;

private:
    QTemporaryDir folder_;
    QString vcxctlPath_;
    QProcess meter_;
    QString meterUrl_;
};

// Types the demo's operator and panels into the window, one panel after the other, with the
// failing one among them.
class DemoRun : public QObject {
public:
    DemoRun(StationWindow &window, const DemoBench &bench, QObject *parent = nullptr);
    void start();

private:
    void next();
    void report() const;

    StationWindow &window_;
    const DemoBench &bench_;
    int panel_ = 0;
};
