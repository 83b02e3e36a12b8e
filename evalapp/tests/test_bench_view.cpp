// The bench view: the plot follows the model, the code and the divider; the bus log shows the
// program's traffic decoded with its times and saves it; the register pane follows a set, a store
// and a recall; the status bar and the title say the connection in words.
#include "code_entry_fixture.h"

#include "platform/library_binding.h"
#include "platform/program_language.h"
#include "widgets/graphical_button.h"
#include "window/bench/bench_view.h"
#include "window/bench/bus_log_pane.h"
#include "window/bench/register_pane.h"
#include "window/bench/series_pane.h"
#include "window/bench/vcom_plot.h"
#include "window/bench/volts_entry.h"

#include <vcx5120a/divider.h>

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTime>

#include <cmath>

namespace {

class BenchViewTest : public CodeEntryTest {
protected:
    BenchView &openBenchView()
    {
        w->mnuBenchView->trigger();
        EXPECT_NE(w->benchView, nullptr);
        EXPECT_TRUE(w->benchDock->isVisible());
        return *w->benchView;
    }

    // The log's text of each line shown, without its time (hh:mm:ss.mmm and two spaces).
    static QStringList logTexts(const BusLogPane &log)
    {
        QStringList texts;
        for (const QString &line : log.shownLines())
            texts << line.mid(14);
        return texts;
    }

    // Saves the log through its Save button into `path`; the name it offered.
    static QString saveThroughButton(BusLogPane &log, const QString &path)
    {
        QString offered;
        const auto previous = BusLogPane::chooseSaveFile;
        BusLogPane::chooseSaveFile = [&](QWidget *, const QString &proposed) {
            offered = proposed;
            return path;
        };
        QTest::mouseClick(log.saveButton, Qt::LeftButton);
        BusLogPane::chooseSaveFile = previous;
        return offered;
    }
};

TEST_F(BenchViewTest, BuiltOnFirstUseOnly)
{
    EXPECT_EQ(w->benchView, nullptr);
    EXPECT_EQ(w->findChild<VcomPlot *>(), nullptr);
    openBenchView();
    BenchView *built = w->benchView;
    w->mnuBenchView->trigger();  // hides it
    EXPECT_FALSE(w->benchDock->isVisible());
    w->mnuBenchView->trigger();
    EXPECT_EQ(w->benchView, built);
    EXPECT_TRUE(w->benchDock->isVisible());
}

TEST_F(BenchViewTest, PlotFollowsTheModelTheCodeAndTheDivider)
{
    BenchView &view = openBenchView();
    const auto expectModel = [&](double r1, double r2, vcx5120a::BitMode mode, const char *name) {
        const std::vector<QPointF> &curve = view.plot->curve();
        ASSERT_EQ(curve.size(), static_cast<std::size_t>(vcx5120a::topCode(mode)) + 1) << name;
        for (int code : {0, 1, 64, vcx5120a::topCode(mode) / 2, vcx5120a::topCode(mode)}) {
            EXPECT_EQ(curve[static_cast<std::size_t>(code)].x(), code) << name;
            EXPECT_DOUBLE_EQ(curve[static_cast<std::size_t>(code)].y(),
                             vcx5120a::voutAtCode(vcx5120a::kDefaultAvdd, vcx5120a::kDefaultRset, r1, r2, code, mode))
                << name << " code " << code;
        }
        EXPECT_DOUBLE_EQ(view.plot->voutMin(), curve.front().y()) << name;
        EXPECT_DOUBLE_EQ(view.plot->voutMax(), curve.back().y()) << name;
    };
    expectModel(vcx5120a::kDefaultR1, vcx5120a::kDefaultR2, vcx5120a::BitMode::eightBit, "start");

    holdCode(0x80);
    EXPECT_EQ(view.plot->markedCode(), 0x80);
    holdCode(0x13);
    EXPECT_EQ(view.plot->markedCode(), 0x13);

    // A new R1, computed: the curve follows.
    w->txtR1->setText(QStringLiteral("100000"));
    QTest::mouseClick(w->cmdCalculate, Qt::LeftButton);
    expectModel(100000.0, vcx5120a::kDefaultR2, vcx5120a::BitMode::eightBit, "R1 100k");

    // 7-bit mode: the curve covers 0..127 and the mark is the 7-bit code.
    choose7Bit(true);
    expectModel(100000.0, vcx5120a::kDefaultR2, vcx5120a::BitMode::sevenBit, "7-bit");
    EXPECT_EQ(view.plot->mode(), vcx5120a::BitMode::sevenBit);
    holdCode(0x80);
    EXPECT_EQ(view.plot->markedCode(), 0x40);
}

// The code axis follows HEX/DEC; a caption longer than the plot is elided in the middle, so its
// start and end stay, and its tooltip holds it whole.
TEST_F(BenchViewTest, PlotWritesCodesAsTheBoxesAndElidesItsCaptionInTheMiddle)
{
    BenchView &view = openBenchView();
    EXPECT_TRUE(view.plot->codesInHex());
    EXPECT_EQ(view.plot->codeLabel(0xA0), QStringLiteral("A0"));
    chooseDecimal();
    EXPECT_FALSE(view.plot->codesInHex());
    EXPECT_EQ(view.plot->codeLabel(0xA0), QStringLiteral("160"));
    chooseHex();
    EXPECT_TRUE(view.plot->codesInHex());

    const QString caption = QStringLiteral("Measured: 12 points from 3 records of BENCH-1 at ") +
                            QString(200, QLatin1Char('x')) + QStringLiteral("/records.sqlite");
    view.plot->setMeasured({}, caption);
    view.plot->resize(300, 200);
    const QString shown = view.plot->shownCaption();
    EXPECT_LT(shown.size(), caption.size());
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Measured: "))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("records.sqlite"))) << shown.toStdString();
    EXPECT_EQ(view.plot->toolTip(), caption);
    view.plot->resize(3000, 200);
    EXPECT_EQ(view.plot->shownCaption(), caption);
}

TEST_F(BenchViewTest, BusLogShowsALiveSetInOrderWithTimesAndSavesIt)
{
    BenchView &view = openBenchView();
    BusLogPane &log = *view.busLog;
    ASSERT_TRUE(log.observing());
    log.clear();
    holdCode(0x80);
    w->writeDcpRegister();

    EXPECT_EQ(logTexts(log), (QStringList{
                                 "board 0 request: I2C write at 0x28, data 02 80: control register <- 0x80 "
                                 "(DAC-only access)",
                                 "board 0 reply: I2C acknowledged",
                                 "board 0 request: I2C write at 0x28, data 00 40: data register <- 0x40 (8-bit code "
                                 "128, 7-bit code 64)",
                                 "board 0 reply: I2C acknowledged",
                             }));
    // Each line starts with its clock time, hh:mm:ss.mmm, never going back.
    QTime last(0, 0);
    const QRegularExpression time(QStringLiteral("^(\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d)  "));
    for (const QString &line : log.shownLines()) {
        const QRegularExpressionMatch match = time.match(line);
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        const QTime at = QTime::fromString(match.captured(1), QStringLiteral("hh:mm:ss.zzz"));
        EXPECT_GE(at, last) << line.toStdString();
        last = at;
    }
    EXPECT_EQ(log.lines->toPlainText().split(QLatin1Char('\n')), log.shownLines());

    // Traffic of the bridge itself shows under "All" only.
    const int16_t firstBoard = 0;
    pelkHID_FirmwareVersion version{};
    ASSERT_EQ(pelkHID_getFirmwareVersion(&firstBoard, &version), 0);
    EXPECT_EQ(log.shownLines().size(), 4);
    log.filter->setCurrentIndex(1);
    EXPECT_EQ(log.shownLines().size(), 6);
    EXPECT_TRUE(log.shownLines().at(4).endsWith(QStringLiteral("board 0 request: firmware version query")));
    EXPECT_EQ(log.lines->toPlainText().split(QLatin1Char('\n')).size(), 6);

    // Save as text writes its header, then the lines shown; Clear empties the log.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bus.txt"));
    saveThroughButton(log, path);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList savedLines = QString::fromUtf8(saved.readAll()).split(QLatin1Char('\n'));
    ASSERT_GT(savedLines.size(), 7);
    EXPECT_EQ(savedLines.mid(6, 6), log.shownLines()) << savedLines.join(QLatin1Char('|')).toStdString();
    QTest::mouseClick(log.clearButton, Qt::LeftButton);
    EXPECT_TRUE(log.shownLines().isEmpty());
    EXPECT_TRUE(log.lines->toPlainText().isEmpty());
}

// The record runs from the start: a view opened late shows the start-up's read of the DAC and a
// store made before, in the log and in the registers pane. Save offers a name with the board and
// the time, and its header names the program, the board and the date.
TEST_F(BenchViewTest, AViewOpenedLaterShowsTheTrafficSinceTheStart)
{
    QCoreApplication::processEvents();  // the firmware is asked once the window is shown
    holdCode(0x80);
    QTest::mouseClick(w->cmdWrite, Qt::LeftButton);
    ASSERT_EQ(pelkSim_calibratorEeprom(board), 0x40);

    BenchView &view = openBenchView();
    const QStringList texts = logTexts(*view.busLog);
    // The start-up's read of the DAC (DAC-only access, point at the data register, read a byte).
    ASSERT_GE(texts.size(), 6);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("control register <- 0x80 (DAC-only access)")))
        << texts[0].toStdString();
    EXPECT_TRUE(texts.filter(QStringLiteral("I2C read at 0x28")).size() >= 1) << texts.join('|').toStdString();
    EXPECT_EQ(texts.filter(QStringLiteral("EEPROM programming wait")).size(), 1);
    EXPECT_EQ(view.registers->eeprom->text(), QStringLiteral("0x40 (8-bit code 128, 7-bit code 64), verified"));
    EXPECT_TRUE(view.busLog->since->text().contains(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bus.txt"));
    const QString offered = saveThroughButton(*view.busLog, path);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^buslog-SIM1000-\\d{8}-\\d{6}\\.txt$")).match(offered).hasMatch())
        << offered.toStdString();
    EXPECT_TRUE(offered.contains(QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(saved.readAll()).split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 6);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Bus log of VCX5120A_1_3 "))) << lines[0].toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("Board: serial SIM1000, firmware 1.3"));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Recorded since: ") + QDate::currentDate().toString(Qt::ISODate)));
    EXPECT_EQ(lines.mid(6, texts.size()), view.busLog->shownLines());
}

// VCOM typed in volts gives the component's nearest code for the calculator's divider, written to
// the DAC as the code entry writes it; volts outside the divider's range are refused in the view.
TEST_F(BenchViewTest, VoltsTypedWriteTheComponentsCodeAndOutsideTheRangeNothing)
{
    struct Case {
        const char *name;
        bool sevenBit;
        const char *typed;
        double volts;  // the volts the code is computed for; NaN: refused
        const char *refusal;
    };
    const double refused = std::nan("");
    const Case cases[] = {
        {"8-bit", false, "4.5", 4.5, ""},
        {"7-bit", true, "4.5", 4.5, ""},
        {"range's low end", false, "", 0.0, ""},  // typed as the computed VOUTmin
        {"above the range", false, "20", refused, "20 V lies outside the divider's range "},
        {"below the range", false, "-1", refused, "-1 V lies outside the divider's range "},
        {"no number", false, "4,5x", refused, "Type VCOM in volts"},
    };
    for (const Case &c : cases) {
        startShown(1);
        choose7Bit(c.sevenBit);
        BenchView &view = openBenchView();
        const vcx5120a::BitMode mode = c.sevenBit ? vcx5120a::BitMode::sevenBit : vcx5120a::BitMode::eightBit;
        const vcx5120a::RangeResult range = vcx5120a::rangeFromResistors(
            vcx5120a::kDefaultAvdd, vcx5120a::kDefaultRset, vcx5120a::kDefaultR1, vcx5120a::kDefaultR2, 0, mode);
        const QString typed = *c.typed ? QString::fromLatin1(c.typed) : QString::number(range.voutMin, 'g', 17);
        settle();
        view.volts->volts->setText(typed);
        QTest::mouseClick(view.volts->set, Qt::LeftButton);
        const QString outcome = view.volts->outcome->text();
        if (std::isnan(c.volts)) {
            EXPECT_TRUE(i2cTraffic().isEmpty()) << c.name;
            EXPECT_TRUE(outcome.startsWith(QString::fromLatin1(c.refusal))) << c.name << ": " << outcome.toStdString();
        } else {
            const double wanted = *c.typed ? c.volts : range.voutMin;
            const int code = vcx5120a::nearestCodeForVout(wanted, vcx5120a::kDefaultAvdd, vcx5120a::kDefaultRset,
                                                          vcx5120a::kDefaultR1, vcx5120a::kDefaultR2, mode);
            const int byte = c.sevenBit ? code : vcx5120a::encodeCode(static_cast<uint8_t>(code));
            EXPECT_EQ(i2cTraffic(), dacWrite(static_cast<uint8_t>(byte))) << c.name;
            EXPECT_EQ(w->knownDacCode(), c.sevenBit ? code * 2 : code) << c.name;
            QLineEdit *box = c.sevenBit ? w->txtDVR7Bit : w->txtTest[0];
            EXPECT_EQ(box->text(), QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper()) << c.name;
            EXPECT_TRUE(outcome.startsWith(QStringLiteral("Code %1 written").arg(box->text())))
                << c.name << ": " << outcome.toStdString();
        }
        EXPECT_TRUE(boxes().shown.empty()) << c.name;
    }
}

TEST_F(BenchViewTest, RegisterPaneFollowsASetAStoreAndARecall)
{
    BenchView &view = openBenchView();
    RegisterPane &pane = *view.registers;
    // Known from the start-up's read of the DAC.
    EXPECT_EQ(pane.accessMode->text(), QStringLiteral("DAC only (0x80)"));
    EXPECT_EQ(pane.board->text(), QStringLiteral("serial SIM1000, firmware 1.3"));

    holdCode(0x80);
    w->writeDcpRegister();
    EXPECT_EQ(pane.accessMode->text(), QStringLiteral("DAC only (0x80)"));
    EXPECT_EQ(pane.dacRegister->text(), QStringLiteral("0x40 (8-bit code 128, 7-bit code 64)"));
    EXPECT_EQ(pane.eeprom->text(), QStringLiteral("not known"));

    // A store that the EEPROM kept: the recall verifies it. The log shows the programming wait.
    QTest::mouseClick(w->cmdWrite, Qt::LeftButton);
    EXPECT_EQ(pane.accessMode->text(), QStringLiteral("EEPROM (0x00)"));
    EXPECT_EQ(pane.eeprom->text(), QStringLiteral("0x40 (8-bit code 128, 7-bit code 64), verified"));
    EXPECT_TRUE(view.busLog->shownLines().filter(QStringLiteral("EEPROM programming wait, 100 ms")).size() == 1);

    // A store the EEPROM ignores: the recall shows the old code, verified.
    pelkSim_setCalibratorIgnoresEepromWrites(board, 1);
    holdCode(0x02);
    boxes().answers = {MessageAnswer::ok};
    QTest::mouseClick(w->cmdWrite, Qt::LeftButton);
    EXPECT_EQ(pane.eeprom->text(), QStringLiteral("0x40 (8-bit code 128, 7-bit code 64), verified"));
    EXPECT_EQ(pane.dacRegister->text(), QStringLiteral("0x40 (8-bit code 128, 7-bit code 64)"));
    pelkSim_setCalibratorIgnoresEepromWrites(board, 0);

    // A live set, then a recall: the DAC follows the EEPROM.
    holdCode(0x10);
    w->writeDcpRegister();
    EXPECT_EQ(pane.dacRegister->text(), QStringLiteral("0x08 (8-bit code 16, 7-bit code 8)"));
    boxes().answers = {MessageAnswer::no};
    QTest::mouseClick(w->cmdRead, Qt::LeftButton);
    EXPECT_EQ(pane.dacRegister->text(), QStringLiteral("0x40 (8-bit code 128, 7-bit code 64)"));
    EXPECT_EQ(pane.accessMode->text(), QStringLiteral("EEPROM (0x00)"));

    // Refresh reads the DAC, in DAC-only access.
    pelkSim_clearLog();
    QTest::mouseClick(pane.refresh, Qt::LeftButton);
    EXPECT_EQ(i2cTraffic(), (QStringList{"W 02 80", "W 00", "R 1"}));
    EXPECT_EQ(pane.accessMode->text(), QStringLiteral("DAC only (0x80)"));
}

TEST_F(BenchViewTest, StatusBarAndTitleSayTheConnectionInWords)
{
    QCoreApplication::processEvents();  // the firmware is asked once the start-up is over
    EXPECT_EQ(w->connectionState->text(), QStringLiteral("SIM1000, firmware 1.3: connected"));
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" - SIM1000")));

    QAction *lend = nullptr;
    for (QAction *entry : w->mnuBoard->actions())
        if (entry->objectName() == QStringLiteral("mnuLendBoards"))
            lend = entry;
    ASSERT_NE(lend, nullptr);
    lend->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->connectionState->text(), QStringLiteral("SIM1000, firmware 1.3: lent to other programs"));

    startShown(0);
    EXPECT_EQ(w->connectionState->text(), QStringLiteral("not connected"));
    EXPECT_FALSE(w->windowTitle().contains(QStringLiteral("SIM")));
}

}  // namespace

namespace {

TEST_F(BenchViewTest, KeysClickTheirButtonsAndHelpOpensTheNotes)
{
    // Ctrl+E in a code box stores the code as a click of Write to EEPROM does.
    holdCode(0x80);
    QLineEdit *box = focusedCodeBox();
    QTest::keyClick(box, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(pelkSim_calibratorEeprom(board), 0x40);
    EXPECT_EQ(box->text(), QStringLiteral("80"));

    // Ctrl+R asks the read question.
    settle();
    boxes().answers = {MessageAnswer::cancel};
    QTest::keyClick(focusedCodeBox(), Qt::Key_R, Qt::ControlModifier);
    ASSERT_EQ(boxes().shown.size(), 1u);
    EXPECT_EQ(boxes().shown[0].title, QStringLiteral("READ data from the VCOM Calibrator Register or EEPROM?"));

    // F9 calculates: the resistors' range follows a new R1.
    const QString before = w->txtVoutMax->text();
    w->txtR1->setText(QStringLiteral("100000"));
    QTest::keyClick(w->txtR1, Qt::Key_F9);
    const double voutMax =
        vcx5120a::rangeFromResistors(8.0, 10000.0, 100000.0, 133000.0, 0x80, vcx5120a::BitMode::eightBit).voutMax;
    EXPECT_NE(w->txtVoutMax->text(), before);
    EXPECT_NEAR(w->txtVoutMax->text().toDouble(), voutMax, 0.001) << w->txtVoutMax->text().toStdString();

    // Help, Operational notes.
    settle();
    w->mnuNotes->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes().shown.size(), 1u);
    EXPECT_TRUE(boxes().shown[0].text.startsWith(QStringLiteral("Evaluation Software Notes:")));
}

// The accelerators act from whichever control has the focus: here the code box right after a
// code was typed and entered, where the box's own editing keys would otherwise take Ctrl+E. A
// store leaves one line in the status bar, with the code as the box shows it.
TEST_F(BenchViewTest, CtrlEStoresFromTheBoxJustEnteredAndTheStatusBarSaysHowItWent)
{
    struct Case {
        const char *name;
        bool decimal;
        std::vector<Qt::Key> typed;
        bool eepromIgnoresWrites;
        int eepromByte;  // what the EEPROM holds afterwards
        const char *status;
    };
    const Case cases[] = {
        {"hex", false, {Qt::Key_8, Qt::Key_0}, false, 0x40, "Stored 80 in the EEPROM, verified"},
        {"decimal", true, {Qt::Key_1, Qt::Key_2, Qt::Key_8}, false, 0x40, "Stored 128 in the EEPROM, verified"},
        {"not kept",
         false,
         {Qt::Key_0, Qt::Key_2},
         true,
         eepromSentinel,
         "Stored 02 in the EEPROM: not verified, the EEPROM gave back B4"},
    };
    for (const Case &c : cases) {
        startShown(1);
        if (c.decimal)
            chooseDecimal();
        pelkSim_setCalibratorIgnoresEepromWrites(board, c.eepromIgnoresWrites ? 1 : 0);
        QLineEdit *box = focusedCodeBox();
        box->selectAll();
        for (Qt::Key key : c.typed)
            QTest::keyClick(box, key);
        QTest::keyClick(box, Qt::Key_Return);
        settle();
        if (c.eepromIgnoresWrites)
            boxes().answers = {MessageAnswer::ok};
        QTest::keyClick(box, Qt::Key_E, Qt::ControlModifier);
        EXPECT_EQ(pelkSim_calibratorEeprom(board), c.eepromByte) << c.name;
        EXPECT_EQ(w->statusBar()->currentMessage(), QString::fromLatin1(c.status)) << c.name;
        // A store the EEPROM did not keep still says so in its box as well.
        ASSERT_EQ(boxes().shown.size(), c.eepromIgnoresWrites ? 1u : 0u) << c.name;
        if (c.eepromIgnoresWrites) {
            EXPECT_EQ(boxes().shown[0].title, QStringLiteral("EEPROM not programmed"));
        }
        pelkSim_setCalibratorIgnoresEepromWrites(board, 0);
    }

    // A text box that claims the key for its own editing, as a line edit does where the platform
    // binds Ctrl+E to "end of line": the window's key still stores.
    struct ClaimingBox : QLineEdit {
        using QLineEdit::QLineEdit;
        bool event(QEvent *event) override
        {
            if (event->type() == QEvent::ShortcutOverride) {
                event->accept();
                return true;
            }
            return QLineEdit::event(event);
        }
    };
    startShown(1);
    holdCode(0x80);
    auto *claiming = new ClaimingBox(w->centralWidget());
    claiming->show();
    claiming->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(claiming, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(pelkSim_calibratorEeprom(board), 0x40);
    EXPECT_EQ(w->statusBar()->currentMessage(), QStringLiteral("Stored 80 in the EEPROM, verified"));
}

}  // namespace

namespace {

// The program's settings as the window keeps them.
struct ProgramSettings : QSettings {
    ProgramSettings() : QSettings(QSettings::UserScope, QStringLiteral("Dorvane"), QCoreApplication::applicationName())
    {}
};

class RememberedSettings : public BenchViewTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder_.path());
        ProgramSettings().clear();
        frmMain::rememberSettings = true;
        BenchViewTest::SetUp();
    }
    void TearDown() override
    {
        BenchViewTest::TearDown();
        ProgramSettings().clear();
        frmMain::rememberSettings = false;
    }

private:
    QTemporaryDir folder_;
};

TEST_F(RememberedSettings, ASecondRunRestoresThemButNotTheCode)
{
    startShown(2);
    w->txtR1->setText(QStringLiteral("100000"));
    w->txtAVDD->setText(QStringLiteral("9"));
    QTest::mouseClick(w->cmdCalculate, Qt::LeftButton);
    chooseDecimal();
    choose7Bit(true);
    w->mnuBoard->actions().at(1)->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(w->state.boardNumber, 1);
    w->mnuBenchView->trigger();
    w->benchView->series->series->setCurrentIndex(2);  // E96
    holdCode(0x80);
    w->writeDcpRegister();
    const QString voutMax = w->txtVoutMax->text();
    w->close();

    // The chip now holds another code than the window showed.
    pelkSim_powerCycleCalibrator(1);
    const int chipCode = vcx5120a::decodeCode(static_cast<uint8_t>(pelkSim_calibratorDac(1)));
    ASSERT_NE(chipCode, 0x80);
    w = std::make_unique<frmMain>();
    EXPECT_EQ(w->txtR1->text(), QStringLiteral("100000"));
    EXPECT_EQ(w->txtAVDD->text(), QStringLiteral("9"));
    EXPECT_EQ(w->txtVoutMax->text(), voutMax);
    EXPECT_TRUE(w->opDisplayMode[1]->isChecked());
    EXPECT_TRUE(w->chkUse7bit->isChecked());
    EXPECT_EQ(w->state.boardNumber, 1);
    EXPECT_TRUE(w->mnuBenchView->isChecked());
    ASSERT_NE(w->benchView, nullptr);
    EXPECT_EQ(w->benchView->series->series->currentIndex(), 2);
    // The code is the chip's.
    EXPECT_EQ(w->knownDacCode(), chipCode);
    EXPECT_EQ(w->txtTest[0]->text(), QString::number(chipCode));
    for (const QString &key : ProgramSettings().allKeys())
        EXPECT_FALSE(key.contains(QStringLiteral("code"), Qt::CaseInsensitive)) << key.toStdString();

    // Reset to defaults asks first: No leaves everything as it is.
    settle();
    boxes().answers = {MessageAnswer::no};
    w->mnuResetSettings->trigger();
    ASSERT_EQ(boxes().shown.size(), 1u);
    EXPECT_EQ(boxes().shown[0].title, QStringLiteral("Reset to defaults"));
    EXPECT_EQ(boxes().shown[0].buttons, MessageButtons::yesNo);
    EXPECT_EQ(w->txtR1->text(), QStringLiteral("100000"));
    EXPECT_FALSE(ProgramSettings().allKeys().isEmpty());

    // Yes: the defaults are back and nothing is remembered.
    boxes().answers = {MessageAnswer::yes};
    w->mnuResetSettings->trigger();
    EXPECT_EQ(w->benchView->series->series->currentIndex(), 0);
    EXPECT_EQ(w->txtR1->text(), QStringLiteral("83000"));
    EXPECT_EQ(w->txtAVDD->text(), QStringLiteral("8"));
    EXPECT_TRUE(w->opDisplayMode[0]->isChecked());
    EXPECT_FALSE(w->chkUse7bit->isChecked());
    EXPECT_TRUE(ProgramSettings().allKeys().isEmpty());
}

// A place saved where the screen now has no room (another scale, another screen) is moved back
// onto the screen the window is on, with the bench view on it too.
TEST_F(RememberedSettings, ARestoredPlaceIsKeptOnTheScreen)
{
    w->mnuBenchView->trigger();
    QCoreApplication::processEvents();
    const QRect available = w->screen()->availableGeometry();
    w->move(available.right() - 100, available.bottom() - 80);  // mostly off the screen
    QCoreApplication::processEvents();
    w->close();

    w = std::make_unique<frmMain>();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->benchDock->isVisible());
    const QRect frame = w->frameGeometry();
    EXPECT_TRUE(available.contains(frame.topLeft())) << frame.x() << "," << frame.y();
    // As much of the window as fits: right and bottom edges on the screen unless it is larger.
    if (frame.width() <= available.width()) {
        EXPECT_LE(frame.right(), available.right());
    }
    if (frame.height() <= available.height()) {
        EXPECT_LE(frame.bottom(), available.bottom());
    }
    const QRect dock(w->benchDock->mapToGlobal(QPoint(0, 0)), w->benchDock->size());
    EXPECT_TRUE(available.intersects(dock));
    EXPECT_TRUE(available.contains(dock.topLeft())) << dock.x() << "," << dock.y();
}

}  // namespace

namespace {

TEST_F(BenchViewTest, SeriesChoiceGivesTheNearestStandardPartsAndTheirRange)
{
    BenchView &view = openBenchView();
    SeriesPane &pane = *view.series;
    // Resistors for 3..5 V: No in the question after a range change computes them.
    w->txtVoutMax->setText(QStringLiteral("5"));
    w->txtVOutMin->setText(QStringLiteral("3"));
    w->updateResistorsFromRange();
    EXPECT_EQ(pane.r1->text(), QStringLiteral("%1 ohm").arg(w->txtR1->text()));

    pane.series->setCurrentIndex(2);  // E96
    EXPECT_EQ(pane.r1->text(), QStringLiteral("80600 ohm"));
    EXPECT_EQ(pane.r2->text(), QStringLiteral("133000 ohm"));
    const vcx5120a::RangeResult range =
        vcx5120a::rangeFromResistors(8.0, 10000.0, 80600.0, 133000.0, 0, vcx5120a::BitMode::eightBit);
    EXPECT_EQ(pane.range->text(),
              QStringLiteral("%1 V .. %2 V").arg(range.voutMin, 0, 'f', 3).arg(range.voutMax, 0, 'f', 3));
    EXPECT_EQ(pane.step->text(), QStringLiteral("%1 mV").arg((range.voutMax - range.voutMin) / 255 * 1000, 0, 'f', 2));
    EXPECT_EQ(pane.warning->text().isEmpty(), range.voutMax >= 5.0 - 1e-6 && range.voutMin <= 3.0 + 1e-6);

    // E24's nearest parts give a range that no longer covers 3..5 V.
    pane.series->setCurrentIndex(1);
    EXPECT_EQ(pane.r1->text(), QStringLiteral("82000 ohm"));
    EXPECT_TRUE(pane.warning->text().startsWith(QStringLiteral("These parts no longer cover")));
    // The calculator's own boxes are left as they were.
    EXPECT_NE(w->txtR1->text(), QStringLiteral("82000"));
}

}  // namespace

namespace {

TEST_F(BenchViewTest, ChineseTranslationLoadsAndTheWindowsOwnTextsStayInEnglish)
{
    ASSERT_TRUE(programLanguage::install(QStringLiteral("zh_CN")));
    startShown(1);
    BenchView &view = openBenchView();
    EXPECT_EQ(w->mnuView->title(), QStringLiteral("视图(&V)"));
    EXPECT_EQ(view.tabs->tabText(0), QStringLiteral("总线日志"));
    // The Board menu and its entries are the program's own.
    EXPECT_EQ(w->mnuBoard->title(), QStringLiteral("板卡(&B)"));
    QStringList boardEntries;
    for (QAction *entry : w->mnuBoard->actions())
        boardEntries << entry->text();
    EXPECT_EQ(boardEntries,
              (QStringList{QStringLiteral("板卡 &0：SIM1000"), QString(), QStringLiteral("将板卡借给其他程序(&L)")}));
    QCoreApplication::processEvents();
    EXPECT_EQ(w->connectionState->text(), QStringLiteral("SIM1000，固件 1.3：已连接"));
    // The window's captions are the ones engineers and documents refer to.
    EXPECT_EQ(w->cmdWrite->text(), QStringLiteral("Write to EEPROM"));
    EXPECT_EQ(w->mnuFile->title(), QStringLiteral("&File"));
    EXPECT_EQ(w->lblAVDD->text(), QStringLiteral("AVDD"));
    programLanguage::remove();

    // English again for the windows built from then on.
    startShown(1);
    EXPECT_EQ(w->mnuView->title(), QStringLiteral("&View"));
    EXPECT_FALSE(programLanguage::install(QStringLiteral("en_GB")));
}

}  // namespace
