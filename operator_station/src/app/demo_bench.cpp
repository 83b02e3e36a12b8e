/*
 * Runs the station without hardware by preparing a simulated bench through the vcxctl program and
 * then playing the operator. DemoBench creates the board, points the environment at it, keeps the
 * meter process running and puts the meter's URL into the setup, so start must succeed before
 * adapt is called. DemoRun is driven by the window's signals: the operator scan leads to
 * shiftChecked, which schedules the first panel, and each panelFinished prints a result and
 * schedules the next. Both classes work on the same bench folder, and DemoRun keeps references to
 * the bench and the window, which must outlive it.
 */
#include "app/demo_bench.h"

#include "window/station_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QKeyEvent>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kDemoPanels = 4;
// Compared with the count before it is raised, so the panel that fails is the third, scanned as
// DEMO-0003.
constexpr int kFailingPanel = 2;  // counted from 0
// The offset that puts the failing panel's code outside the window, in volts.
const char *const kFailingOffset = "-0.2";

// Types `text` into the field and presses Enter, as a scanner does.
void scanInto(QLineEdit *field, const QString &text)
{
    field->insert(text);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // sendEvent delivers the key before it returns, so the event can live on the stack and the
    // window's handler for Enter has already run when scanInto ends.
    QCoreApplication::sendEvent(field, &enter);
}

}  // namespace

DemoBench::DemoBench() : vcxctlPath_(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vcxctl"))) {}

DemoBench::~DemoBench()
{
    // This body runs before the members are destroyed, so the meter is stopped before the
    // temporary folder it works in is removed. It gets 3 seconds to end by itself before it is
    // killed.
    if (meter_.state() != QProcess::NotRunning) {
        meter_.terminate();
        if (!meter_.waitForFinished(3000))
            meter_.kill(), meter_.waitForFinished(1000);
    }
}

QString DemoBench::vcxctl(const QStringList &args) const
{
    QProcess process;
    process.start(vcxctlPath_,
                  QStringList{QStringLiteral("--bench"), folder_.filePath(QStringLiteral("bench"))} + args);
    // A program that cannot be started, runs longer than 10 seconds, crashes or exits with a code
    // other than 0 is reported here.
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return vcxctlPath_ + QLatin1Char(' ') + args.join(QLatin1Char(' ')) + QStringLiteral(": ") +
               QString::fromLocal8Bit(process.readAllStandardError()).trimmed() + process.errorString();
    return {};
}

QString DemoBench::start()
{
    if (!folder_.isValid())
        return QStringLiteral("no temporary folder: ") + folder_.errorString();
    if (QString error = vcxctl({QStringLiteral("sim"), QStringLiteral("create"), QStringLiteral("1")});
        !error.isEmpty())
        return error;
    qputenv("PELKHID_SIM_BENCH", QFile::encodeName(folder_.filePath(QStringLiteral("bench"))));
    qunsetenv("PELKHID_SIM");
    qputenv("PELKHID_SPOOL", QFile::encodeName(folder_.filePath(QStringLiteral("spool.sqlite"))));
    // Port 0 lets the system pick a free port, so the address is known only from what the meter
    // prints. Each wait for output is limited to 5 seconds, and a URL still empty afterwards
    // counts as a failed start.
    meter_.start(vcxctlPath_, {QStringLiteral("--bench"), folder_.filePath(QStringLiteral("bench")),
                               QStringLiteral("sim"), QStringLiteral("meter"), QStringLiteral("1"),
                               QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0")});
    // Its first line is its URL.
    while (meterUrl_.isEmpty() && meter_.waitForReadyRead(5000))
        if (meter_.canReadLine())
            meterUrl_ = QString::fromUtf8(meter_.readLine()).trimmed();
    if (meterUrl_.isEmpty())
        return QStringLiteral("the simulated meter did not start: ") +
               QString::fromLocal8Bit(meter_.readAllStandardError()).trimmed();
    std::printf("demo: bench %s, meter %s\n", qPrintable(folder_.filePath(QStringLiteral("bench"))),
                qPrintable(meterUrl_));
    std::fflush(stdout);
    return {};
}

void DemoBench::adapt(operatorstation::StationSetup &setup) const
{
    setup.recipe.meter.url = meterUrl_.toStdString();
    setup.recordsLocation = folder_.filePath(QStringLiteral("records.sqlite")).toStdString();
    setup.serial.reset();
}

DemoRun::DemoRun(StationWindow &window, const DemoBench &bench, QObject *parent)
    : QObject(parent), window_(window), bench_(bench)
{
    connect(&window_, &StationWindow::shiftChecked, this, [this](bool started) {
        // The timer lets the window finish handling the signal before the next scan; with this as
        // its context it is dropped if the DemoRun is destroyed first.
        if (started)
            QTimer::singleShot(500, this, [this] { next(); });
    });
    connect(&window_, &StationWindow::panelFinished, this, [this] {
        report();
        QTimer::singleShot(1500, this, [this] { next(); });
    });
}

void DemoRun::start()
{
    scanInto(window_.findChild<QLineEdit *>(QStringLiteral("txtOperator")), QStringLiteral("DEMO"));
}

void DemoRun::next()
{
    // panel_ counts the panels already scanned, so after the fourth result nothing more is
    // scheduled.
    if (panel_ >= kDemoPanels)
        return;
    // The failing panel's divider is off by an offset; the next one is good again.
    bench_.vcxctl({QStringLiteral("sim"), QStringLiteral("divider"), QStringLiteral("1"), QStringLiteral("--offset"),
                   panel_ == kFailingPanel ? QString::fromLatin1(kFailingOffset) : QStringLiteral("0")});
    // The divider is set before this scan because Enter hands the panel to the window. The number
    // is raised first and padded to four digits: 0 gives DEMO-0001.
    scanInto(window_.findChild<QLineEdit *>(QStringLiteral("txtPanel")),
             QStringLiteral("DEMO-%1").arg(++panel_, 4, 10, QLatin1Char('0')));
}

void DemoRun::report() const
{
    // One line a panel on standard output, so that a script (and the demo's test) can follow it.
    const operatorstation::PanelResult &result = *window_.lastResult();
    // A result without a code is printed as code -1.
    std::printf("demo: %s %s code %d record %lld%s%s\n", result.panel.c_str(),
                std::string(station::verdictName(result.verdict)).c_str(), result.code.value_or(-1),
                static_cast<long long>(result.recordId), result.reason.empty() ? "" : ": ", result.reason.c_str());
    if (panel_ >= kDemoPanels) {
        const operatorstation::ShiftTally &tally = window_.tally();
        std::printf("demo: done: %d pass, %d fail, %d error\n", tally.passed(), tally.failed(), tally.errors());
    }
    // Standard output is buffered in blocks when it goes to a pipe, so a script would otherwise
    // see the lines late.
    std::fflush(stdout);
}
