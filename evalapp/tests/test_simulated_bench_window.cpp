// The window on a simulated bench shared by processes (PELKHID_SIM_BENCH), each test on a bench
// of its own in a temporary folder: vcxctl in another process stores a code that the window's
// Read shows; the bench's board unplugged and plugged in again under the running window; the
// EEPROM kept from one window to the next and loaded into the DAC register at plug-in.
#include "platform/library_binding.h"
#include "scripted_message_boxes.h"
#include "widgets/graphical_button.h"
#include "window/frm_main.h"

#include <pelkhid.h>
#include <pelkhid_sim.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

constexpr int32_t benchBoard = 1;

struct ToolRun {
    bool finished = false;
    int exitCode = -1;
    QString output;
    QString errors;
};

class SimulatedBench : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root_.isValid());
        folder_ = QFile::encodeName(root_.filePath(QStringLiteral("bench")));
        qunsetenv("PELKHID_SIM");
        qputenv("PELKHID_SIM_BENCH", folder_);
        ASSERT_EQ(pelkBench_create(bench(), 1), pelkBench_ok);
        DLLProjectModule::configureBinding();
    }

    void TearDown() override
    {
        w.reset();
        pelkHID_closeHandles();
        frmMain::presenceWatchIntervalMs = 0;
        qunsetenv("PELKHID_TRACE");
        qunsetenv("PELKHID_SIM_BENCH");
        DLLProjectModule::configureBinding();
    }

    const char *bench() const { return folder_.constData(); }

    pelkBench_Board board() const
    {
        pelkBench_Board state{};
        EXPECT_EQ(pelkBench_getBoard(bench(), benchBoard, &state), pelkBench_ok);
        return state;
    }

    // A new window on the bench, shown and active, its start-up's boxes forgotten.
    void startWindow()
    {
        w.reset();
        w = std::make_unique<frmMain>();
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        ASSERT_EQ(w->cmdConnect->backColour(), frmMain::connectedColour());
        boxes().shown.clear();
    }

    bool waitForConnect(const QColor &colour) const
    {
        return QTest::qWaitFor([&] { return w->cmdConnect->backColour() == colour; }, 2000);
    }

    // Types a code into the 8-bit box and sends it live with Enter.
    void typeLiveCode(const QString &hex)
    {
        QLineEdit *box = w->txtTest[0];
        box->setFocus(Qt::MouseFocusReason);
        box->selectAll();
        QTest::keyClicks(box, hex);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // Clicks Read and answers its question (Yes: the DAC register; No: the EEPROM recalled);
    // returns what the 8-bit box shows then.
    QString readThroughTheWindow(MessageAnswer answer)
    {
        boxes().answers = {answer};
        QTest::mouseClick(w->cmdRead, Qt::LeftButton);
        return w->txtTest[0]->text();
    }

    // Runs the real vcxctl on the bench, with standard input from /dev/null.
    ToolRun vcxctl(const QStringList &arguments) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("PELKHID_SIM"));
        environment.remove(QStringLiteral("PELKHID_TRACE"));
        environment.insert(QStringLiteral("PELKHID_SIM_BENCH"), QFile::decodeName(folder_));
        // The record a store keeps goes to the test's folder, never to the user's.
        environment.insert(QStringLiteral("PELKHID_RECORDS"), path(QStringLiteral("records.sqlite")));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setStandardInputFile(QProcess::nullDevice());
        process.start(QStringLiteral(VCXCTL_PATH), arguments);
        ToolRun run;
        run.finished = process.waitForFinished(30000);
        run.exitCode = process.exitCode();
        run.output = QString::fromLocal8Bit(process.readAllStandardOutput());
        run.errors = QString::fromLocal8Bit(process.readAllStandardError());
        return run;
    }

    QString path(const QString &name) const { return root_.filePath(name); }
    ScriptedMessageBoxes &boxes() { return scope_.boxes(); }

    std::unique_ptr<frmMain> w;

private:
    QTemporaryDir root_;
    QByteArray folder_;
    ScriptedBoxesScope scope_;
};

// The lines of a PELKHID_TRACE file, and the requests among them ("<board> > <hex>").
QStringList traceLines(const QString &file)
{
    QFile trace(file);
    if (!trace.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(trace.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList requestLines(const QStringList &lines)
{
    return lines.filter(QStringLiteral(" > "));
}

// The window holds its board, so vcxctl is refused and named the holder; once the window lends
// its boards (Board menu), vcxctl stores a code, the watch leaves the lent board alone, CONNECT
// takes the board back, and the window's Read shows the code from the DAC register and the EEPROM.
TEST_F(SimulatedBench, ACodeStoredByVcxctlIsWhatTheWindowReads)
{
    frmMain::presenceWatchIntervalMs = 20;
    startWindow();

    const ToolRun refused = vcxctl({QStringLiteral("get")});
    ASSERT_TRUE(refused.finished);
    EXPECT_EQ(refused.exitCode, 3) << refused.errors.toStdString();
    EXPECT_TRUE(refused.errors.contains(QStringLiteral("process %1").arg(QCoreApplication::applicationPid())))
        << refused.errors.toStdString();

    QAction *lend = nullptr;
    for (QAction *entry : w->mnuBoard->actions())
        if (entry->objectName() == QStringLiteral("mnuLendBoards"))
            lend = entry;
    ASSERT_NE(lend, nullptr);
    lend->trigger();
    ASSERT_TRUE(waitForConnect(frmMain::noBoardColour()));
    EXPECT_TRUE(w->cmdConnect->toolTip().contains(QStringLiteral("lent")));
    QTest::qWait(100);  // several turns of the watch: a lent board is not taken back by it
    EXPECT_EQ(w->cmdConnect->backColour(), frmMain::noBoardColour());
    const ToolRun store = vcxctl({QStringLiteral("store"), QStringLiteral("-y"), QStringLiteral("0xA5")});
    ASSERT_TRUE(store.finished);
    ASSERT_EQ(store.exitCode, 0) << store.errors.toStdString();
    // The code 0xA5 goes on the bus as 0xD2 (bit 0 moves to bit 7), into the register and the EEPROM.
    EXPECT_EQ(board().dac, 0xD2);
    EXPECT_EQ(board().eeprom, 0xD2);

    QTest::mouseClick(w->cmdConnect, Qt::LeftButton);
    ASSERT_EQ(w->cmdConnect->backColour(), frmMain::connectedColour());
    EXPECT_EQ(readThroughTheWindow(MessageAnswer::yes), QStringLiteral("A5"));
    w->txtTest[0]->setText(QStringLiteral("00"));
    EXPECT_EQ(readThroughTheWindow(MessageAnswer::no), QStringLiteral("A5"));
    EXPECT_EQ(board().dac, 0xD2);
    EXPECT_EQ(board().eeprom, 0xD2);
    EXPECT_EQ(boxes().unexpected, 0);
    EXPECT_EQ(boxes().shown.size(), 2u);  // the two questions of Read
}

// Another process unplugs the board under the running window and plugs it back in: CONNECT turns
// red with the unplugged tooltip, then green, without a box; the reconnect sends the start-up's
// reports again, which light LED 0 on the freshly powered board.
TEST_F(SimulatedBench, UnplugAndReplugUnderTheRunningWindow)
{
    frmMain::presenceWatchIntervalMs = 20;
    const QString trace = path(QStringLiteral("trace.log"));
    qputenv("PELKHID_TRACE", QFile::encodeName(trace));
    startWindow();
    // The start-up's reports; the firmware query that the status bar makes once the window is
    // shown is asked once per board and run, so the reconnect does not send it again.
    QStringList startUp = requestLines(traceLines(trace));
    const QString firmwareQuery = QStringLiteral("0 > 010001") + QString(122, QLatin1Char('0'));
    ASSERT_EQ(startUp.count(firmwareQuery), 1);
    startUp.removeAll(firmwareQuery);
    ASSERT_FALSE(startUp.isEmpty());
    const pelkBench_Board started = board();
    ASSERT_EQ(started.ledByte, 1);
    const QString toolTip = w->cmdConnect->toolTip();

    ASSERT_EQ(pelkBench_unplug(bench(), benchBoard), pelkBench_ok);
    ASSERT_TRUE(waitForConnect(frmMain::noBoardColour()));
    EXPECT_TRUE(w->cmdConnect->toolTip().contains(QStringLiteral("unplugged")))
        << w->cmdConnect->toolTip().toStdString();

    const qsizetype tracedBeforePlug = traceLines(trace).size();
    ASSERT_EQ(pelkBench_plug(bench(), benchBoard), pelkBench_ok);
    EXPECT_EQ(board().ledByte, 0) << "a board plugged in starts with its LEDs off";
    ASSERT_TRUE(waitForConnect(frmMain::connectedColour()));

    EXPECT_EQ(requestLines(traceLines(trace).mid(tracedBeforePlug)), startUp);
    EXPECT_EQ(board().ledByte, 1);
    EXPECT_EQ(board().plugCount, started.plugCount + 1);
    EXPECT_EQ(w->cmdConnect->toolTip(), toolTip);
    EXPECT_TRUE(boxes().shown.empty());
    EXPECT_EQ(boxes().unexpected, 0);
}

// A code stored through one window is in the EEPROM that the next window reads; after a
// different live code, an unplug and a plug-in load the EEPROM into the DAC register again.
TEST_F(SimulatedBench, TheEepromIsKeptBetweenRunsAndLoadedAtPlugIn)
{
    frmMain::presenceWatchIntervalMs = 20;
    startWindow();
    typeLiveCode(QStringLiteral("3C"));
    QTest::mouseClick(w->cmdWrite, Qt::LeftButton);
    EXPECT_EQ(board().eeprom, 0x1E);  // the code 0x3C on the bus
    w.reset();
    pelkHID_closeHandles();

    startWindow();
    EXPECT_EQ(readThroughTheWindow(MessageAnswer::no), QStringLiteral("3C"));
    typeLiveCode(QStringLiteral("C3"));
    ASSERT_EQ(board().dac, 0xE1);  // the code 0xC3 on the bus
    EXPECT_EQ(board().eeprom, 0x1E);

    ASSERT_EQ(pelkBench_unplug(bench(), benchBoard), pelkBench_ok);
    ASSERT_TRUE(waitForConnect(frmMain::noBoardColour()));
    ASSERT_EQ(pelkBench_plug(bench(), benchBoard), pelkBench_ok);
    EXPECT_EQ(board().dac, 0x1E) << "plugging in loads the EEPROM into the DAC register";
    ASSERT_TRUE(waitForConnect(frmMain::connectedColour()));
    EXPECT_EQ(readThroughTheWindow(MessageAnswer::yes), QStringLiteral("3C"));
    EXPECT_EQ(board().eeprom, 0x1E);
    EXPECT_EQ(boxes().unexpected, 0);
}

}  // namespace
