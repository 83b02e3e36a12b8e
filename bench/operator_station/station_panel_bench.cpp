// Time per panel: the station window (a panel ID scanned to its result shown) against a whole
// `vcxctl tune --recipe FILE --panel ID --store -y` process, both by the same recipe on the same
// simulated bench board, whose meter (`vcxctl sim meter --integration 100`) takes 100 ms per
// reading; the recipe settles 50 ms after each code. The vcxctl runs go first: the window's
// station holds the board while it lives.
#include "core/station_worker.h"
#include "station/records.h"
#include "window/station_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <numeric>
#include <vector>

namespace {

// `ms` gets one entry for each timed panel and `passed` counts the good ones among them, so `row`
// can print a pass rate such as "9 of 10".
struct Times {
    std::vector<double> ms;
    int passed = 0;
};

// The text goes in at the cursor in one piece, so the field has to be empty beforehand.
// `sendEvent` delivers Return synchronously: the field's handlers have run by the time this
// returns.
void scan(QLineEdit *field, const QString &text)
{
    field->insert(text);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(field, &enter);
}

// Waits for `signal` of `window`, at most a minute.
template <typename Signal>
bool waitFor(StationWindow &window, Signal signal)
{
    // The connection starts here, after the caller's `scan`, so only a signal that arrives once
    // the event loop runs is seen; one emitted inside `scan` itself would end in the timeout.
    QEventLoop loop;
    bool came = false;
    const auto connection = QObject::connect(&window, signal, &loop, [&] {
        came = true;
        loop.quit();
    });
    // With `loop` as its receiver, the timer dies with the loop, so an early signal leaves no late
    // quit behind. On a timeout `came` is still false.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
    return came;
}

void row(const char *name, const Times &times)
{
    // An empty series would divide by zero below and dereference end iterators.
    if (times.ms.empty()) {
        std::printf("| %s | - | - | - | 0 |\n", name);
        return;
    }
    // The 0.0 makes the sum a double; an int start value would cut off the fraction at each
    // addition.
    const double mean = std::accumulate(times.ms.begin(), times.ms.end(), 0.0) / times.ms.size();
    const auto [low, high] = std::minmax_element(times.ms.begin(), times.ms.end());
    std::printf("| %s | %.0f | %.0f | %.0f | %d of %zu |\n", name, mean, *low, *high, times.passed, times.ms.size());
}

}  // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // QApplication has already taken its own options out of `argv`. Without an argument 10 panels
    // run; "0" or a word gives 0 from `atoi` and is raised to 1.
    const int panels = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    QTemporaryDir folder;
    const QString bench = folder.filePath(QStringLiteral("bench"));
    // Set before any child process starts, so that the vcxctl processes inherit the same
    // environment as the window in this process.
    qputenv("PELKHID_SIM_BENCH", QFile::encodeName(bench));
    qunsetenv("PELKHID_SIM");
    qputenv("PELKHID_SPOOL", QFile::encodeName(folder.filePath(QStringLiteral("spool.sqlite"))));
    const QString vcxctl = QStringLiteral(VCXCTL_PATH);
    QProcess create;
    create.start(vcxctl, {QStringLiteral("--bench"), bench, QStringLiteral("sim"), QStringLiteral("create"),
                          QStringLiteral("1")});
    create.waitForFinished();
    QProcess meter;
    meter.start(vcxctl, {QStringLiteral("--bench"), bench, QStringLiteral("sim"), QStringLiteral("meter"),
                         QStringLiteral("1"), QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                         QStringLiteral("--integration"), QStringLiteral("100")});
    QString url;
    // Port 0 lets the system choose a free port, so the address is known only from the meter's
    // output. `canReadLine` holds back a line that has arrived in part.
    while (url.isEmpty() && meter.waitForReadyRead(5000))
        if (meter.canReadLine())
            url = QString::fromUtf8(meter.readLine()).trimmed();
    const std::string records = folder.filePath(QStringLiteral("records.sqlite")).toStdString();
    const std::string recipePath = folder.filePath(QStringLiteral("recipe.json")).toStdString();
    // The temporary stream is closed at the end of this statement, so the recipe is completely on
    // disk before the first tune reads it.
    std::ofstream(recipePath) << R"({"name": "BENCH-45", "divider": {"avdd": 8, "rset": 10000, "r1": 83000,
        "r2": 133000}, "mode": {"voltage": {"target": 4.5, "tolerance": 0.01}}, "code_window": [150, 250],
        "meter": {"url": ")" << url.toStdString()
                              << R"(", "settle_ms": 50}, "records": {"location": ")" << records
                              << R"("}, "panel_pattern": "B-[0-9]{4}"})";

    Times tool;
    for (int i = 0; i < panels; ++i) {
        QProcess run;
        QElapsedTimer timer;
        // Started before the process, so its launch and exit count towards the panel's time.
        timer.start();
        run.start(vcxctl, {QStringLiteral("--bench"), bench, QStringLiteral("tune"), QStringLiteral("--recipe"),
                           QString::fromStdString(recipePath), QStringLiteral("--panel"),
                           QStringLiteral("B-%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("--store"),
                           QStringLiteral("-y")});
        run.waitForFinished(60000);
        tool.ms.push_back(timer.nsecsElapsed() / 1e6);
        // A failed run still leaves its time in `ms`; only exit code 0 adds to `passed`.
        tool.passed += run.exitCode() == 0;
    }

    Times window;
    {
        operatorstation::StationSetup setup;
        setup.recipe = *station::loadRecipe(recipePath).recipe;
        setup.recordsLocation = records;
        setup.stationName = "bench";
        setup.toolVersion = "bench";
        StationWindow station(setup);
        station.show();
        scan(station.findChild<QLineEdit *>(QStringLiteral("txtOperator")), QStringLiteral("BENCH"));
        // The signal says only that the check has ended; the state tells whether panels can be
        // scanned.
        if (!waitFor(station, &StationWindow::shiftChecked) || station.state() != StationWindow::State::ready) {
            std::fprintf(stderr, "bench_station_panel: the shift did not start\n");
            return 1;
        }
        auto *field = station.findChild<QLineEdit *>(QStringLiteral("txtPanel"));
        for (int i = 0; i < panels; ++i) {
            QElapsedTimer timer;
            timer.start();
            // Counting from 5000 keeps these IDs apart from the tool's in the shared records: i =
            // 3 gives B-5003 here and B-0003 there.
            scan(field, QStringLiteral("B-%1").arg(5000 + i, 4, 10, QLatin1Char('0')));
            // A panel without a result within the minute ends the series and adds no time, so the
            // row then shows fewer panels than asked for.
            if (!waitFor(station, &StationWindow::panelFinished))
                break;
            window.ms.push_back(timer.nsecsElapsed() / 1e6);
            window.passed += station.lastResult()->verdict == station::Verdict::pass;
        }
    }
    // The meter runs until this point because both series take their readings from it; the window
    // is already destroyed by the end of its block.
    meter.terminate();
    meter.waitForFinished();

    std::printf("Time per panel, %d panels each (settle 50 ms, meter integration 100 ms)\n\n", panels);
    std::printf("| front end | mean ms | min ms | max ms | passed |\n|---|---|---|---|---|\n");
    row("station window (scan to result)", window);
    row("vcxctl tune --recipe (process)", tool);
    return 0;
}
