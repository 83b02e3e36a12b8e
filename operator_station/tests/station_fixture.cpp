/*
 * Sets up the simulated bench and drives the station window for the tests. makeProcessBench has to
 * run first: it sets the environment and creates the boards that the vcxctl child processes then
 * work on. The bench and the spool are shared by the whole process, so SetUp resets the boards
 * before each test, while each fixture keeps its records in a folder of its own. A test goes from
 * recipe to setup to window, then sends key events and waits for the window's signals.
 */
#include "station_fixture.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace stationtest {

namespace {

QTemporaryDir &processFolder()
{
    // Made on the first call and removed with its contents when the process ends, so each caller
    // gets the same path.
    static QTemporaryDir folder;
    return folder;
}

}  // namespace

void makeProcessBench()
{
    qputenv("PELKHID_SIM_BENCH", QFile::encodeName(benchFolder()));
    // A value inherited from the shell would otherwise reach the tests and the child processes.
    qunsetenv("PELKHID_SIM");
    qputenv("PELKHID_SPOOL", QFile::encodeName(processFolder().path() + QStringLiteral("/spool.sqlite")));
    QProcess create;
    create.start(QStringLiteral(VCXCTL_PATH), {QStringLiteral("--bench"), benchFolder(), QStringLiteral("sim"),
                                               QStringLiteral("create"), QStringLiteral("2")});
    // Blocks for up to 10 seconds, so that the boards exist before a test looks for them.
    create.waitForFinished(10000);
}

QString benchFolder()
{
    return processFolder().path() + QStringLiteral("/bench");
}

QString vcxctl(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(VCXCTL_PATH), QStringList{QStringLiteral("--bench"), benchFolder()} + args);
    process.waitForFinished(10000);
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns void.
    // The output is returned even after a failure.
    EXPECT_EQ(process.exitCode(), 0) << args.join(QLatin1Char(' ')).toStdString() << ": "
                                     << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

int boardValue(int board, const char *key)
{
    const QString shown =
        vcxctl({QStringLiteral("--json"), QStringLiteral("sim"), QStringLiteral("show"), QString::number(board)});
    // Finds the first match with no space after the colon: "dac_code":141 gives 141. The pattern
    // takes digits only, so the -1 for a missing key cannot come from a match.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("\"%1\":(\\d+)").arg(QString::fromLatin1(key))).match(shown);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

SimMeter::SimMeter(int board, const QStringList &options)
{
    // Port 0 lets the system pick a free port, so several meters can run side by side; the real
    // address has to be read from the output.
    process_.start(QStringLiteral(VCXCTL_PATH),
                   QStringList{QStringLiteral("--bench"), benchFolder(), QStringLiteral("sim"), QStringLiteral("meter"),
                               QString::number(board), QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0")} +
                       options);
    // Waits for a whole line, since a chunk may end in the middle of the address. The url stays
    // empty if the process ends or 5 seconds pass without output.
    while (url_.empty() && process_.waitForReadyRead(5000))
        if (process_.canReadLine())
            url_ = QString::fromUtf8(process_.readLine()).trimmed().toStdString();
}

SimMeter::~SimMeter()
{
    kill();
}

void SimMeter::kill()
{
    // A test may kill the meter before the destructor does; the second call then does nothing.
    // Waiting lets the process end before its QProcess is destroyed.
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(3000);
    }
}

void StationFixture::SetUp()
{
    // A fatal failure here makes the framework skip the test body.
    ASSERT_TRUE(folder.isValid());
    // Every test starts from boards without divider errors, faults or a code of an earlier test.
    for (const char *board : {"1", "2"}) {
        vcxctl({QStringLiteral("sim"), QStringLiteral("divider"), QString::fromLatin1(board), QStringLiteral("--gain"),
                QStringLiteral("1"), QStringLiteral("--offset"), QStringLiteral("0"), QStringLiteral("--noise"),
                QStringLiteral("0")});
        vcxctl({QStringLiteral("sim"), QStringLiteral("fault"), QString::fromLatin1(board), QStringLiteral("clear")});
    }
}

station::Recipe StationFixture::recipe(const std::string &meterUrl, const std::string &extra) const
{
    // The extra text lands just before the closing brace, so it must bring its own leading comma,
    // as in `, "code_window": [190, 215]`.
    const std::string text = R"({"name": "P45", "divider": {"avdd": 8, "rset": 10000, "r1": 83000, "r2": 133000},
        "mode": {"voltage": {"target": 4.5, "tolerance": 0.01}}, "code_window": [150, 250],
        "meter": {"url": ")" +
                             meterUrl + R"(", "timeout_s": 2},
        "panel_pattern": "P-[0-9]{4}")" +
                             extra + "}";
    station::LoadedRecipe loaded = station::parseRecipe(text, "test-recipe.json");
    EXPECT_TRUE(loaded.recipe) << loaded.error;
    // A recipe that does not parse has already failed the test above; the empty one avoids reading
    // an optional without a value.
    return loaded.recipe.value_or(station::Recipe{});
}

operatorstation::StationSetup StationFixture::setup(const station::Recipe &recipe, int board) const
{
    operatorstation::StationSetup setup;
    setup.recipe = recipe;
    setup.serial = "BENCH-" + std::to_string(board);
    setup.recordsLocation = recordsPath();
    setup.stationName = "test-station";
    setup.toolVersion = "test";
    return setup;
}

std::unique_ptr<StationWindow> StationFixture::window(const station::Recipe &recipe, int board) const
{
    auto window = std::make_unique<StationWindow>(setup(recipe, board));
    window->show();
    return window;
}

bool StationFixture::startShift(StationWindow &window, const QString &operatorId)
{
    // The spy must exist before the keys are sent. Its wait counts only signals that arrive while
    // it runs, so the answer has to come through the event loop.
    QSignalSpy checked(&window, &StationWindow::shiftChecked);
    auto *field = window.findChild<QLineEdit *>(QStringLiteral("txtOperator"));
    QTest::keyClicks(field, operatorId);
    QTest::keyClick(field, Qt::Key_Return);
    // False means either no answer in 15 seconds or a refusal. The argument is read only after a
    // signal came, as the list is empty before.
    return checked.wait(15000) && checked.front().front().toBool();
}

void StationFixture::scan(StationWindow &window, const QString &panel)
{
    auto *field = window.findChild<QLineEdit *>(QStringLiteral("txtPanel"));
    QTest::keyClicks(field, panel);
    QTest::keyClick(field, Qt::Key_Return);
}

bool StationFixture::tunePanel(StationWindow &window, const QString &panel)
{
    QSignalSpy finished(&window, &StationWindow::panelFinished);
    scan(window, panel);
    // True says that a result was shown, whatever its verdict.
    return finished.wait(30000);
}

std::vector<station::CalibrationRecord> StationFixture::records() const
{
    station::OpenedStore opened = station::RecordStore::open(recordsPath(), station::Access::read);
    // An empty list can mean a store that did not open as well as one without records.
    if (!opened.store)
        return {};
    return opened.store->query({}).records;
}

}  // namespace stationtest
