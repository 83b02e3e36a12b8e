// What the station's window tests share: one simulated bench of two boards for the test process
// (the library reads PELKHID_SIM_BENCH once), vcxctl run on it, the simulated meter of a bench
// board as a child process, recipes, and a window driven by key events as an operator and a
// scanner drive it.
#pragma once

#include "core/station_worker.h"
#include "station/records.h"
#include "window/station_window.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace stationtest {

// Makes the process's bench (two boards) in a temporary folder and names it in PELKHID_SIM_BENCH;
// the spool goes there too. Called once, before any board is looked for.
void makeProcessBench();
QString benchFolder();

// Runs `vcxctl --bench BENCH ARGS`; its standard output, and a test failure when it does not exit 0.
QString vcxctl(const QStringList &args);
// A number of bench board `board` (1..2) as `sim show --json` gives it ("dac_code", "eeprom_writes").
int boardValue(int board, const char *key);
inline int dacCode(int board)
{
    return boardValue(board, "dac_code");
}

// `vcxctl sim meter BOARD --listen 127.0.0.1:0`, killed at the end.
class SimMeter {
public:
    explicit SimMeter(int board, const QStringList &options = {});
    ~SimMeter();
    std::string url() const { return url_; }
    void kill();

private:
    QProcess process_;
    std::string url_;
};

class StationFixture : public ::testing::Test {
protected:
    void SetUp() override;

    // A voltage recipe for the bench's divider; `extra` adds fields to the JSON object.
    station::Recipe recipe(const std::string &meterUrl, const std::string &extra = {}) const;
    operatorstation::StationSetup setup(const station::Recipe &recipe, int board) const;
    std::unique_ptr<StationWindow> window(const station::Recipe &recipe, int board = 1) const;

    // Types the operator's ID and Enter, and waits for the shift check's answer.
    static bool startShift(StationWindow &window, const QString &operatorId = QStringLiteral("OP-7"));
    // Scans a panel ID (its keys and Enter) into the panel field.
    static void scan(StationWindow &window, const QString &panel);
    // Scans and waits for the panel's result.
    static bool tunePanel(StationWindow &window, const QString &panel);

    std::vector<station::CalibrationRecord> records() const;
    std::string recordsPath() const { return (folder.path() + QStringLiteral("/records.sqlite")).toStdString(); }

    QTemporaryDir folder;
};

}  // namespace stationtest
