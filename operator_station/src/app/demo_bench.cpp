#include "app/demo_bench.h"

#include "window/station_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QKeyEvent>
#include <QTimer>

namespace {

constexpr int kDemoPanels = 4;
constexpr int kFailingPanel = 2;  // counted from 0
// The offset that puts the failing panel's code outside the window, in volts.
const char *const kFailingOffset = "-0.6";

// Types `text` into the field and presses Enter, as a scanner does.
void scanInto(QLineEdit *field, const QString &text)
{
    field->insert(text);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(field, &enter);
}

}  // namespace

DemoBench::DemoBench() : vcxctlPath_(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vcxctl"))) {}

DemoBench::~DemoBench()
{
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
        if (started)
            QTimer::singleShot(500, this, [this] { next(); });
    });
    connect(&window_, &StationWindow::panelFinished, this,
            [this] { QTimer::singleShot(1500, this, [this] { next(); }); });
}

void DemoRun::start()
{
    scanInto(window_.findChild<QLineEdit *>(QStringLiteral("txtOperator")), QStringLiteral("DEMO"));
}

void DemoRun::next()
{
    if (panel_ >= kDemoPanels)
        return;
    // The failing panel's divider is off by an offset; the next one is good again.
    bench_.vcxctl({QStringLiteral("sim"), QStringLiteral("divider"), QStringLiteral("1"), QStringLiteral("--offset"),
                   panel_ == kFailingPanel ? QString::fromLatin1(kFailingOffset) : QStringLiteral("0")});
    scanInto(window_.findChild<QLineEdit *>(QStringLiteral("txtPanel")),
             QStringLiteral("DEMO-%1").arg(++panel_, 4, 10, QLatin1Char('0')));
}
