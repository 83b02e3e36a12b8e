/*
 * Picks the demo's boards purely through environment variables, so it has to run before the
 * library reads them. A bench already named wins, then the program's own folder, then a single
 * simulated board.
 */
#include "app/demo_simulated_bench.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cstdio>

#include "platform/program_identity.h"

namespace {

const char *const benchVariable = "PELKHID_SIM_BENCH";
const char *const simulationVariable = "PELKHID_SIM";

}  // namespace

QString demoSimulatedBenchFolder()
{
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return dataFolder.isEmpty() ? QString() : QDir(dataFolder).filePath(QStringLiteral("demo-bench"));
}

void chooseDemoBoards()
{
    // A variable that is set but empty counts as not set.
    if (!qEnvironmentVariableIsEmpty(benchVariable)) {
        qunsetenv(simulationVariable);
        return;
    }
    const QString folder = demoSimulatedBenchFolder();
    // mkpath also succeeds when the folder already exists, so later runs find the same bench.
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        std::fprintf(stderr,
                     "%s: cannot make the demo bench folder %s; the demo runs on one simulated board "
                     "that forgets its EEPROM when the program ends\n",
                     programName,
                     folder.isEmpty() ? "(no local data folder)" : qPrintable(QDir::toNativeSeparators(folder)));
        qputenv(simulationVariable, "1");
        return;
    }
    qunsetenv(simulationVariable);
    qputenv(benchVariable, QFile::encodeName(folder));
}
