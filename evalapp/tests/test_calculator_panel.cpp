// The DCP calculator panel driven through the real window: the texts it shows, its silent fills,
// its messages and repairs, the colours of the resistor computation, the RSET/AVDD question, the
// LostFocus order around a click of Calculate, the cases without a finite result, and the
// pointer that moves with the VOUT box and its label.
#include "window_fixture.h"

#include "widgets/graphical_button.h"
#include "widgets/line_control.h"
#include "text/code_text.h"
#include "window/window_state.h"
#include "widgets/twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <optional>
#include <string>
#include <vector>

namespace {

const QString avddMessage = QStringLiteral("AVDD needs to be non-zero");
const QString rsetMessage = QStringLiteral("Rset needs to be greater than 0");
const QString sumMessage = QStringLiteral("R1+R2 is less than 0?");
const QString exceedMessage = QStringLiteral("VOUTmax cannot exceed AVDD");
const QString orderMessage = QStringLiteral("VOUTmin must be lower than VOUTmax");

const QColor red(255, 0, 0);

enum class Computation { range, resistors };

QColor textColour(const QLineEdit *box)
{
    return box->palette().color(QPalette::Active, QPalette::Text);
}

QColor normalColour()
{
    return QApplication::palette().color(QPalette::Active, QPalette::ButtonText);
}

class CalculatorPanelTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        w = startWindow(1);
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        boxes().shown.clear();
    }

    void TearDown() override
    {
        w.reset();
        QLocale::setDefault(QLocale::c());
        WindowTest::TearDown();
    }

    // A code text as the current mode's code box holds it, put there without the box's change
    // handling (no typing pause, no slider move, no register write).
    void holdCodeText(const QString &text)
    {
        QLineEdit *box = w->chkUse7bit->isChecked() ? w->txtDVR7Bit : w->txtTest[0];
        QSignalBlocker quiet(box);
        box->setText(text);
    }

    // The code in the current display base.
    void holdCode(int code)
    {
        holdCodeText(w->state.displayInHex ? codeText::formatHexCode(static_cast<int16_t>(code), 8)
                                           : QString::number(code));
    }

    void run(Computation computation)
    {
        if (computation == Computation::range)
            w->updateRangeFromResistors();
        else
            w->updateResistorsFromRange();
    }

    std::vector<QString> messages() const
    {
        std::vector<QString> texts;
        for (const MessageBoxRequest &box : scope().shown)
            texts.push_back(box.text);
        return texts;
    }

    // The pointer's offset below the top tick, after checking that the pointer, the VOUT box
    // and its label moved together and that the pointer stayed level and on the scale.
    int pointerOffset() const
    {
        const int offset = w->Line4->y1() - 840;
        EXPECT_EQ(w->Line4->y2(), w->Line4->y1());
        EXPECT_EQ(w->Line4->x1(), 3120);
        EXPECT_EQ(w->Line4->x2(), 3480);
        EXPECT_EQ(w->txtVOUT->y(), pixels(720 + offset));
        EXPECT_EQ(w->lblVCOM->y(), pixels(720 + offset));
        EXPECT_GE(offset, 0);
        EXPECT_LE(offset, 1920);
        return offset;
    }

    // No box of the panel shows a value that is not a number as if it were one.
    void expectNoNonNumberTexts() const
    {
        for (const QLineEdit *box : {w->txtAVDD, w->txtRSET, w->txtR1, w->txtR2, w->txtIOUT, w->txtVRSET, w->txtDVR,
                                     w->txtVoutMax, w->txtVOUT, w->txtVOutMin}) {
            const QString text = box->text().toLower();
            EXPECT_FALSE(text.contains(QLatin1String("nan")) || text.contains(QLatin1String("inf")))
                << box->objectName().toStdString() << " shows " << text.toStdString();
        }
    }

    std::unique_ptr<frmMain> w;

private:
    const ScriptedMessageBoxes &scope() const { return const_cast<CalculatorPanelTest *>(this)->boxes(); }
};

// ---- Results at codes across the range, both bit modes, both display bases -----------------------

TEST_F(CalculatorPanelTest, StartUpShowsTheRangeOfTheInitialValuesAtCodeZero)
{
    EXPECT_EQ(w->txtDVR->text(), "00");
    EXPECT_EQ(w->lblDVR2->text(), "DCP (hex)");
    EXPECT_EQ(w->txtIOUT->text(), "0.03984");
    EXPECT_EQ(w->txtVRSET->text(), "0.3984");
    EXPECT_EQ(w->txtVOUT->text(), "2.8897");
    EXPECT_EQ(w->txtVoutMax->text(), "4.9259");
    EXPECT_EQ(w->txtVOutMin->text(), "2.8897");
    EXPECT_EQ(pointerOffset(), 1920);
    EXPECT_TRUE(messages().empty());
}

struct CodeCase {
    bool sevenBit;
    bool hex;
    int code;
    const char *dvr;
    const char *iout, *vrset, *vout, *voutMax, *voutMin;
    int offset;
};

TEST_F(CalculatorPanelTest, RangeAtCodesOfBothModesAndBases)
{
    const std::vector<CodeCase> cases{
        {false, true, 128, "80", "0.01984", "0.1984", "3.9118", "4.9259", "2.8897", 956},
        {false, true, 255, "FF", "0.00000", "0.0000", "4.9259", "4.9259", "2.8897", 0},
        {false, false, 128, "128", "0.01984", "0.1984", "3.9118", "4.9259", "2.8897", 956},
        {false, false, 0, "0", "0.03984", "0.3984", "2.8897", "4.9259", "2.8897", 1920},
        {true, true, 0, "00", "0.03969", "0.3969", "2.8976", "4.9259", "2.8976", 1912},
        {true, true, 64, "40", "0.01969", "0.1969", "3.9198", "4.9259", "2.8976", 949},
        {true, true, 127, "7F", "0.00000", "0.0000", "4.9259", "4.9259", "2.8976", 0},
        {true, false, 100, "100", "0.00844", "0.0844", "4.4947", "4.9259", "2.8976", 407},
    };
    for (const CodeCase &c : cases) {
        const auto label = testing::Message()
                           << (c.sevenBit ? "7-bit " : "8-bit ") << (c.hex ? "hex " : "dec ") << c.code;
        {
            QSignalBlocker quiet(w->chkUse7bit);  // the mode only, no mode switch of the code entry
            w->chkUse7bit->setChecked(c.sevenBit);
        }
        w->state.displayInHex = c.hex;
        holdCode(c.code);
        w->updateRangeFromResistors();
        EXPECT_EQ(w->txtDVR->text(), c.dvr) << label;
        EXPECT_EQ(w->lblDVR2->text(), c.hex ? "DCP (hex)" : "DCP (dec)") << label;
        EXPECT_EQ(w->txtIOUT->text(), c.iout) << label;
        EXPECT_EQ(w->txtVRSET->text(), c.vrset) << label;
        EXPECT_EQ(w->txtVOUT->text(), c.vout) << label;
        EXPECT_EQ(w->txtVoutMax->text(), c.voutMax) << label;
        EXPECT_EQ(w->txtVOutMin->text(), c.voutMin) << label;
        EXPECT_EQ(pointerOffset(), c.offset) << label;
    }
    w->state.displayInHex = true;
    EXPECT_TRUE(messages().empty());
}

// A code text beyond the mode's range (which the code entry does not let through) counts as the
// nearest end: the pointer stays on its scale.
TEST_F(CalculatorPanelTest, CodeTextBeyondTheRangeKeepsThePointerOnTheScale)
{
    for (const char *text : {"FFFF", "123456789", "ZZ"}) {
        holdCodeText(QString::fromLatin1(text));
        w->updateRangeFromResistors();
        pointerOffset();
        expectNoNonNumberTexts();
    }
    w->state.displayInHex = false;
    holdCodeText(QStringLiteral("-7"));
    w->updateRangeFromResistors();
    EXPECT_EQ(pointerOffset(), 1920);
    w->state.displayInHex = true;
}

struct ResistorCase {
    bool sevenBit;
    int code;
    const char *r1, *r2, *vout;
    int offset;
};

TEST_F(CalculatorPanelTest, ResistorsForAWantedRange)
{
    const std::vector<ResistorCase> cases{
        {false, 0, "80313.7", "133856.2", "3.0000", 1920},
        {false, 128, "80313.7", "133856.2", "4.0039", 956},
        {true, 0, "80629.9", "134383.2", "3.0000", 1912},
    };
    for (const ResistorCase &c : cases) {
        const auto label = testing::Message() << (c.sevenBit ? "7-bit " : "8-bit ") << c.code;
        {
            QSignalBlocker quiet(w->chkUse7bit);
            w->chkUse7bit->setChecked(c.sevenBit);
        }
        holdCode(c.code);
        w->txtVoutMax->setText(QStringLiteral("5"));
        w->txtVOutMin->setText(QStringLiteral("3"));
        w->updateResistorsFromRange();
        EXPECT_EQ(w->txtR1->text(), c.r1) << label;
        EXPECT_EQ(w->txtR2->text(), c.r2) << label;
        EXPECT_EQ(w->txtVOUT->text(), c.vout) << label;
        // The wanted range is not rewritten.
        EXPECT_EQ(w->txtVoutMax->text(), "5") << label;
        EXPECT_EQ(w->txtVOutMin->text(), "3") << label;
        EXPECT_EQ(pointerOffset(), c.offset) << label;
    }
    EXPECT_TRUE(messages().empty());
}

// Fed the range computation's own four-decimal texts, the resistor computation comes back a few
// ohms off the initial resistors.
TEST_F(CalculatorPanelTest, ResistorsFromTheShownRangeComeBackAFewOhmsOff)
{
    ASSERT_EQ(w->txtVoutMax->text(), "4.9259");
    w->updateResistorsFromRange();
    EXPECT_EQ(w->txtR1->text(), "82997.4");
    EXPECT_EQ(w->txtR2->text(), "132994.1");
}

// ---- Silent fills ----------------------------------------------------------------------------------

TEST_F(CalculatorPanelTest, EmptyOrNonNumericInputsAreFilledWithoutAMessage)
{
    w->txtAVDD->setText(QString());
    w->txtRSET->setText(QStringLiteral("ten"));
    w->txtR1->setText(QString());
    w->txtR2->setText(QStringLiteral("1.2.3"));
    w->updateRangeFromResistors();
    EXPECT_EQ(w->txtAVDD->text(), "8");
    EXPECT_EQ(w->txtRSET->text(), "10000");
    EXPECT_EQ(w->txtR1->text(), "83000");
    EXPECT_EQ(w->txtR2->text(), "133000");
    EXPECT_EQ(w->txtVOUT->text(), "2.8897");

    w->txtVoutMax->setText(QStringLiteral("5"));
    w->txtVOutMin->setText(QString());
    w->updateResistorsFromRange();
    EXPECT_EQ(w->txtVOutMin->text(), "0");
    EXPECT_EQ(w->txtR1->text(), "200784.3");
    EXPECT_TRUE(messages().empty());
}

// An empty VOUTmax gets AVDD as read, in its shortest form. That range ends at the supply, where
// no finite R2 exists: R2 and VOUT show "---", R2 in red.
TEST_F(CalculatorPanelTest, EmptyVoutMaxTakesTheSupply)
{
    w->txtAVDD->setText(QStringLiteral("7.50"));
    w->txtVoutMax->setText(QString());
    w->txtVOutMin->setText(QStringLiteral("2"));
    w->updateResistorsFromRange();
    EXPECT_EQ(w->txtVoutMax->text(), "7.5");
    EXPECT_EQ(w->txtR2->text(), "---");
    EXPECT_EQ(w->txtVOUT->text(), "---");
    EXPECT_EQ(textColour(w->txtR2), red);
    EXPECT_EQ(textColour(w->txtR1), normalColour());
    EXPECT_TRUE(messages().empty());
    expectNoNonNumberTexts();
}

// ---- Messages, in order, with their repairs ------------------------------------------------------

struct MessageCase {
    const char *name;
    Computation computation;
    std::vector<std::pair<QLineEdit * frmMain::*, const char *>> inputs;
    std::vector<QString> messages;
    std::vector<std::pair<QLineEdit * frmMain::*, const char *>> after;
};

TEST_F(CalculatorPanelTest, MessagesComeInOrderAndTheirRepairsHold)
{
    using F = frmMain;
    const std::vector<MessageCase> cases{
        {"range, AVDD 0",
         Computation::range,
         {{&F::txtAVDD, "0"}},
         {avddMessage},
         {{&F::txtAVDD, "8"}, {&F::txtVOUT, "2.8897"}}},
        {"range, AVDD -5",
         Computation::range,
         {{&F::txtAVDD, "-5"}},
         {avddMessage},
         {{&F::txtAVDD, "8"}, {&F::txtVoutMax, "4.9259"}}},
        {"range, RSET 0",
         Computation::range,
         {{&F::txtRSET, "0"}},
         {rsetMessage},
         {{&F::txtRSET, "10000"}, {&F::txtIOUT, "0.03984"}}},
        {"range, AVDD then RSET",
         Computation::range,
         {{&F::txtAVDD, "-1"}, {&F::txtRSET, "-10"}},
         {avddMessage, rsetMessage},
         {{&F::txtAVDD, "8"}, {&F::txtRSET, "10000"}, {&F::txtVOUT, "2.8897"}}},
        {"range, negative R1 + R2",
         Computation::range,
         {{&F::txtR1, "-200000"}, {&F::txtR2, "133000"}},
         {sumMessage},
         {{&F::txtR1, "-200000"},
          {&F::txtVOUT, "-31.6992"},
          {&F::txtVoutMax, "-15.8806"},
          {&F::txtVOutMin, "-31.6992"}}},
        {"resistors, AVDD 0",
         Computation::resistors,
         {{&F::txtAVDD, "0"}, {&F::txtVoutMax, "5"}, {&F::txtVOutMin, "3"}},
         {avddMessage},
         {{&F::txtAVDD, "8"}, {&F::txtR1, "80313.7"}, {&F::txtR2, "133856.2"}}},
        {"resistors, VOUTmax above AVDD",
         Computation::resistors,
         {{&F::txtVoutMax, "9"}, {&F::txtVOutMin, "3"}},
         {exceedMessage},
         {{&F::txtVoutMax, "8"}, {&F::txtVOutMin, "3"}, {&F::txtR2, "---"}}},
        {"resistors, VOUTmax equal to AVDD",
         Computation::resistors,
         {{&F::txtVoutMax, "8"}, {&F::txtVOutMin, "3"}},
         {},
         {{&F::txtVoutMax, "8"}, {&F::txtR2, "---"}}},
        {"resistors, VOUTmin equal to VOUTmax",
         Computation::resistors,
         {{&F::txtVoutMax, "4"}, {&F::txtVOutMin, "4"}},
         {orderMessage},
         {{&F::txtVoutMax, "8"},
          {&F::txtVOutMin, "0"},
          {&F::txtR1, "200784.3"},
          {&F::txtR2, "---"},
          {&F::txtVOUT, "---"}}},
        {"resistors, RSET 0",
         Computation::resistors,
         {{&F::txtRSET, "0"}, {&F::txtVoutMax, "5"}, {&F::txtVOutMin, "3"}},
         {rsetMessage},
         {{&F::txtRSET, "10000"}, {&F::txtR1, "80313.7"}}},
        // Every check at once: AVDD, then the two range checks, then RSET.
        {"resistors, all four",
         Computation::resistors,
         {{&F::txtAVDD, "-1"}, {&F::txtRSET, "0"}, {&F::txtVoutMax, "9"}, {&F::txtVOutMin, "9"}},
         {avddMessage, exceedMessage, orderMessage, rsetMessage},
         {{&F::txtAVDD, "8"}, {&F::txtRSET, "10000"}, {&F::txtVoutMax, "8"}, {&F::txtVOutMin, "0"}}},
        // An empty VOUTmax takes AVDD as read before AVDD's own check: -1, below VOUTmin.
        {"resistors, empty VOUTmax with AVDD -1",
         Computation::resistors,
         {{&F::txtAVDD, "-1"}, {&F::txtVoutMax, ""}, {&F::txtVOutMin, "2"}},
         {avddMessage, orderMessage},
         {{&F::txtAVDD, "8"}, {&F::txtVoutMax, "8"}, {&F::txtVOutMin, "0"}}},
    };
    for (const MessageCase &c : cases) {
        w->txtAVDD->setText(QStringLiteral("8"));
        w->txtRSET->setText(QStringLiteral("10000"));
        w->txtR1->setText(QStringLiteral("83000"));
        w->txtR2->setText(QStringLiteral("133000"));
        for (const auto &[box, text] : c.inputs)
            ((*w).*box)->setText(QString::fromLatin1(text));
        boxes().shown.clear();
        run(c.computation);
        EXPECT_EQ(messages(), c.messages) << c.name;
        for (const MessageBoxRequest &box : boxes().shown) {
            EXPECT_EQ(box.buttons, MessageButtons::ok) << c.name;
            EXPECT_EQ(box.icon, MessageIcon::none) << c.name;
            EXPECT_TRUE(box.title.isEmpty()) << c.name;  // the program's title
        }
        for (const auto &[box, text] : c.after)
            EXPECT_EQ(((*w).*box)->text(), text) << c.name << ": " << ((*w).*box)->objectName().toStdString();
        expectNoNonNumberTexts();
        pointerOffset();
    }
}

// ---- Colours ---------------------------------------------------------------------------------------

TEST_F(CalculatorPanelTest, ResistorComputationMarksValuesBeyondTheirLimits)
{
    w->txtVoutMax->setText(QStringLiteral("5"));
    w->txtVOutMin->setText(QStringLiteral("3"));
    w->txtAVDD->setText(QStringLiteral("18"));
    w->updateResistorsFromRange();
    EXPECT_EQ(textColour(w->txtAVDD), normalColour());

    w->txtAVDD->setText(QStringLiteral("18.5"));
    w->updateResistorsFromRange();
    EXPECT_EQ(textColour(w->txtAVDD), red);
    EXPECT_EQ(textColour(w->txtR1), normalColour());
    EXPECT_EQ(textColour(w->txtR2), normalColour());
    EXPECT_EQ(w->txtR2->text(), "29745.8");

    // A range below zero needs a negative R1.
    w->txtAVDD->setText(QStringLiteral("8"));
    w->txtVoutMax->setText(QStringLiteral("-1"));
    w->txtVOutMin->setText(QStringLiteral("-2"));
    w->updateResistorsFromRange();
    EXPECT_EQ(w->txtR1->text(), "-200784.3");
    EXPECT_EQ(textColour(w->txtR1), red);
    EXPECT_EQ(textColour(w->txtR2), normalColour());
    EXPECT_EQ(textColour(w->txtAVDD), normalColour());

    // The range computation leaves every colour as it is.
    w->txtAVDD->setText(QStringLiteral("20"));
    w->txtR1->setText(QStringLiteral("83000"));
    w->updateRangeFromResistors();
    EXPECT_EQ(textColour(w->txtR1), red);
    EXPECT_EQ(textColour(w->txtAVDD), normalColour());
    EXPECT_TRUE(messages().empty());
}

// ---- Cases without a finite result, and the decimal separator --------------------------------------

TEST_F(CalculatorPanelTest, ZeroResistorSumShowsDashesAndStaysUsable)
{
    w->txtR1->setText(QStringLiteral("0"));
    w->txtR2->setText(QStringLiteral("0"));
    w->updateRangeFromResistors();
    EXPECT_EQ(messages(), std::vector<QString>{sumMessage});
    EXPECT_EQ(w->txtIOUT->text(), "0.03984");  // independent of the divider
    EXPECT_EQ(w->txtVOUT->text(), "---");
    EXPECT_EQ(w->txtVoutMax->text(), "---");
    EXPECT_EQ(w->txtVOutMin->text(), "---");
    EXPECT_EQ(pointerOffset(), 1920);

    // The dashes are no number: the resistor computation fills the range boxes silently.
    boxes().shown.clear();
    w->updateResistorsFromRange();
    EXPECT_EQ(w->txtVoutMax->text(), "8");
    EXPECT_EQ(w->txtVOutMin->text(), "0");
    EXPECT_TRUE(messages().empty());

    w->txtR1->setText(QStringLiteral("83000"));
    w->txtR2->setText(QStringLiteral("133000"));
    w->updateRangeFromResistors();
    EXPECT_EQ(w->txtVoutMax->text(), "4.9259");
}

TEST_F(CalculatorPanelTest, ZeroVoutMaxLeavesR1WithoutAFiniteValue)
{
    w->txtVoutMax->setText(QStringLiteral("0"));
    w->txtVOutMin->setText(QStringLiteral("-1"));
    w->updateResistorsFromRange();
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(w->txtR1->text(), "---");
    EXPECT_EQ(w->txtR2->text(), "25098.0");
    EXPECT_EQ(w->txtVOUT->text(), "---");
    EXPECT_EQ(textColour(w->txtR1), red);
    EXPECT_EQ(textColour(w->txtR2), normalColour());
    EXPECT_EQ(pointerOffset(), 1920);
}

TEST_F(CalculatorPanelTest, NumbersBeyondTheRangeOfADouble)
{
    // A text whose value overflows is no number: filled silently.
    w->txtR1->setText(QStringLiteral("1e999"));
    w->updateRangeFromResistors();
    EXPECT_EQ(w->txtR1->text(), "83000");

    // Finite inputs whose products overflow.
    w->txtAVDD->setText(QStringLiteral("1e300"));
    w->txtRSET->setText(QStringLiteral("1e-300"));
    w->txtR1->setText(QStringLiteral("1e308"));
    w->txtR2->setText(QStringLiteral("1e308"));
    w->updateRangeFromResistors();
    EXPECT_EQ(w->txtIOUT->text(), "---");
    expectNoNonNumberTexts();
    EXPECT_EQ(pointerOffset(), 1920);

    w->txtVoutMax->setText(QStringLiteral("1e299"));
    w->txtVOutMin->setText(QStringLiteral("-1e308"));
    w->updateResistorsFromRange();
    expectNoNonNumberTexts();
    EXPECT_EQ(pointerOffset(), 1920);
    EXPECT_TRUE(messages().empty());
}

TEST_F(CalculatorPanelTest, PointIsTheDecimalSeparatorInAnyLocale)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    w->txtAVDD->setText(QStringLiteral("8,5"));
    w->txtRSET->setText(QStringLiteral("1.0e4"));
    w->updateRangeFromResistors();
    EXPECT_EQ(w->txtAVDD->text(), "8");  // a comma text is no number
    EXPECT_EQ(w->txtIOUT->text(), "0.03984");
    EXPECT_EQ(w->txtVOUT->text(), "2.8897");

    w->txtAVDD->setText(QStringLiteral("8.5"));
    w->updateRangeFromResistors();
    EXPECT_EQ(w->txtVoutMax->text(), "5.2338");
    EXPECT_TRUE(messages().empty());
}

// ---- Focus loss, the question, and Calculate -------------------------------------------------------

TEST_F(CalculatorPanelTest, LeavingAResistorOrRangeBoxRecomputes)
{
    // txtR1 -> range computation.
    w->txtR1->setFocus(Qt::MouseFocusReason);
    w->txtR1->setText(QStringLiteral("100000"));
    w->txtR2->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w->txtVoutMax->text(), "4.5665");

    // txtR2 retyped with the same value -> range computation (it repairs a cleared output).
    w->txtR2->setText(QStringLiteral("133000.0"));
    w->txtVOUT->setText(QString());
    w->txtVoutMax->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w->txtVOUT->text(), "2.2922");

    // txtVoutMax -> resistor computation.
    w->txtVoutMax->setText(QStringLiteral("5"));
    w->txtVOutMin->setText(QStringLiteral("3"));
    w->txtVOutMin->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w->txtR1->text(), "80313.7");

    // txtVOutMin retyped with the same value -> resistor computation.
    w->txtVOutMin->setText(QStringLiteral("3.0"));
    w->txtR1->setText(QString());
    w->txtAVDD->setFocus(Qt::BacktabFocusReason);
    EXPECT_EQ(w->txtR1->text(), "80313.7");
    EXPECT_TRUE(messages().empty());
}

TEST_F(CalculatorPanelTest, FocusChangesThatAreNoMoveToAnotherControlRunNothing)
{
    w->txtR1->setFocus(Qt::MouseFocusReason);
    w->txtR1->setText(QStringLiteral("100000"));
    for (Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason, Qt::MenuBarFocusReason}) {
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(w->txtR1, &out);
    }
    EXPECT_EQ(w->txtVoutMax->text(), "4.9259");
    // The real move recomputes.
    w->txtRSET->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(w->txtVoutMax->text(), "4.5665");

    // A message box opened from a LostFocus deactivates the window: no second question.
    QFocusEvent deactivated(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(w->txtRSET, &deactivated);
    EXPECT_TRUE(messages().empty());

    // The focus cleared with no control taking it (the window going away): nothing either.
    w->txtRSET->clearFocus();
    EXPECT_TRUE(messages().empty());
}

struct QuestionCase {
    QLineEdit *frmMain::*box;
    const char *plain;    // the box's value
    const char *retyped;  // the same value as the user retypes it
    const char *title;
    std::optional<MessageAnswer> answer;  // nullopt: Enter, the default button
    Computation expected;
};

TEST_F(CalculatorPanelTest, LeavingRsetOrAvddAsksWhichSideFollows)
{
    const std::vector<QuestionCase> cases{
        {&frmMain::txtRSET, "10000", "10000.0", "Rset Changed - Update Range from Resistor Values?", MessageAnswer::yes,
         Computation::range},
        {&frmMain::txtRSET, "10000", "10000.0", "Rset Changed - Update Range from Resistor Values?", std::nullopt,
         Computation::resistors},
        {&frmMain::txtAVDD, "8", "8.0", "AVDD Changed - Update Range from Resistor Values?", MessageAnswer::yes,
         Computation::range},
        {&frmMain::txtAVDD, "8", "8.0", "AVDD Changed - Update Range from Resistor Values?", MessageAnswer::no,
         Computation::resistors},
    };
    for (const QuestionCase &c : cases) {
        QLineEdit *box = (*w).*(c.box);
        box->setText(QString::fromLatin1(c.plain));
        box->setFocus(Qt::MouseFocusReason);
        box->setText(QString::fromLatin1(c.retyped));
        // A state from which the two computations differ: the range and the resistors disagree.
        w->txtR1->setText(QStringLiteral("100000"));
        w->txtR2->setText(QStringLiteral("133000"));
        w->txtVoutMax->setText(QStringLiteral("5"));
        w->txtVOutMin->setText(QStringLiteral("3"));
        boxes().shown.clear();
        boxes().answers.clear();
        if (c.answer)
            boxes().answers.push_back(*c.answer);
        w->txtR2->setFocus(Qt::TabFocusReason);

        ASSERT_EQ(boxes().shown.size(), 1u) << c.title;
        const MessageBoxRequest &question = boxes().shown.front();
        EXPECT_EQ(question.title, c.title);
        EXPECT_EQ(question.text, "Yes, Update Output Voltage Range from Resistor Values.\r\n"
                                 "No, Update Resistor Values from Voltage Range instead.");
        EXPECT_EQ(question.buttons, MessageButtons::yesNo);
        EXPECT_EQ(question.icon, MessageIcon::question);
        EXPECT_EQ(question.defaultButton, MessageAnswer::no);
        if (c.expected == Computation::range) {
            EXPECT_EQ(w->txtVoutMax->text(), "4.5665") << c.title;
            EXPECT_EQ(w->txtR1->text(), "100000") << c.title;
        } else {
            EXPECT_EQ(w->txtR1->text(), "80313.7") << c.title;
            EXPECT_EQ(w->txtVoutMax->text(), "5") << c.title;
        }
    }
}

// Clicking into a box and out again, or tabbing through the panel, changes nothing: no
// recomputation from the rounded range, no question after RSET or AVDD.
TEST_F(CalculatorPanelTest, LeavingUntouchedBoxesChangesNothing)
{
    const auto texts = [this] {
        std::vector<QString> all;
        for (const QLineEdit *box : {w->txtAVDD, w->txtRSET, w->txtR1, w->txtR2, w->txtIOUT, w->txtVRSET, w->txtDVR,
                                     w->txtVoutMax, w->txtVOUT, w->txtVOutMin})
            all.push_back(box->text());
        return all;
    };
    const std::vector<QString> before = texts();
    for (QLineEdit *box : {w->txtVoutMax, w->txtVOutMin, w->txtAVDD, w->txtRSET, w->txtR1, w->txtR2, w->txtVoutMax})
        QTest::mouseClick(box, Qt::LeftButton);
    w->txtAVDD->setFocus(Qt::MouseFocusReason);
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::mouseClick(w->cmdCalculate, Qt::LeftButton);  // the range again, from unchanged resistors

    EXPECT_EQ(w->txtR1->text(), "83000");
    EXPECT_EQ(w->txtR2->text(), "133000");
    EXPECT_EQ(texts(), before);
    EXPECT_TRUE(messages().empty());

    // A change typed and taken back is no change either; a real one still recomputes.
    QTest::mouseClick(w->txtVoutMax, Qt::LeftButton);
    QTest::keyClick(w->txtVoutMax, Qt::Key_End);
    QTest::keyClick(w->txtVoutMax, Qt::Key_1);
    QTest::keyClick(w->txtVoutMax, Qt::Key_Backspace);
    QTest::mouseClick(w->txtVOutMin, Qt::LeftButton);
    EXPECT_EQ(w->txtR1->text(), "83000");
    QTest::keyClicks(w->txtVOutMin, QStringLiteral("1"));
    QTest::mouseClick(w->txtR1, Qt::LeftButton);
    EXPECT_NE(w->txtR1->text(), "83000");
    EXPECT_TRUE(messages().empty());
}

TEST_F(CalculatorPanelTest, CalculateRunsTheFocusLossOfTheBoxFirst)
{
    w->txtVoutMax->setFocus(Qt::MouseFocusReason);
    w->txtVoutMax->setText(QStringLiteral("5"));
    w->txtVOutMin->setText(QStringLiteral("3"));
    QTest::mouseClick(w->cmdCalculate, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(w->cmdCalculate));
    // The resistors from the wanted range, then the range from those one-decimal resistors.
    EXPECT_EQ(w->txtR1->text(), "80313.7");
    EXPECT_EQ(w->txtR2->text(), "133856.2");
    EXPECT_EQ(w->txtVoutMax->text(), "5.0000");
    EXPECT_EQ(w->txtVOutMin->text(), "3.0000");
    EXPECT_TRUE(messages().empty());

    // From txtRSET: the question first (answered No), then the range computation.
    w->txtR1->setText(QStringLiteral("100000"));
    w->txtVoutMax->setText(QStringLiteral("5"));
    w->txtRSET->setFocus(Qt::MouseFocusReason);
    w->txtRSET->setText(QStringLiteral("10000.0"));
    boxes().answers.push_back(MessageAnswer::no);
    QTest::mouseClick(w->cmdCalculate, Qt::LeftButton);
    ASSERT_EQ(boxes().shown.size(), 1u);
    EXPECT_EQ(boxes().shown.front().buttons, MessageButtons::yesNo);
    EXPECT_EQ(w->txtR1->text(), "80313.7");
    EXPECT_EQ(w->txtVoutMax->text(), "5.0000");
}

TEST_F(CalculatorPanelTest, CalculateOnItsOwnRunsTheRangeComputation)
{
    w->cmdCalculate->setFocus(Qt::MouseFocusReason);
    w->txtR1->setText(QStringLiteral("100000"));
    QTest::mouseClick(w->cmdCalculate, Qt::LeftButton);
    EXPECT_EQ(w->txtVoutMax->text(), "4.5665");
    EXPECT_EQ(w->txtR1->text(), "100000");
}

// ---- The calculator follows the code -----------------------------------------------------------

TEST_F(CalculatorPanelTest, FollowsTheSliderTheDisplayAndTheBitMode)
{
    w->vscTest[0]->setValue(128);
    EXPECT_EQ(w->txtDVR->text(), "80");
    EXPECT_EQ(w->txtVOUT->text(), "3.9118");
    EXPECT_EQ(pointerOffset(), 956);

    // Decimal and back: the switch leaves the three-digit text 080, which reads as 128.
    QTest::mouseClick(w->opDisplayMode[1], Qt::LeftButton);
    QTest::mouseClick(w->cmdCalculate, Qt::LeftButton);
    EXPECT_EQ(w->txtDVR->text(), "128");
    EXPECT_EQ(w->lblDVR2->text(), "DCP (dec)");
    QTest::mouseClick(w->opDisplayMode[0], Qt::LeftButton);
    QTest::mouseClick(w->cmdCalculate, Qt::LeftButton);
    EXPECT_EQ(w->txtDVR->text(), "080");
    EXPECT_EQ(w->lblDVR2->text(), "DCP (hex)");
    EXPECT_EQ(w->txtVOUT->text(), "3.9118");
    EXPECT_EQ(pointerOffset(), 956);

    QTest::mouseClick(w->chkUse7bit, Qt::LeftButton);
    ASSERT_TRUE(w->chkUse7bit->isChecked());
    EXPECT_EQ(w->txtDVR->text(), w->txtDVR7Bit->text());
    EXPECT_EQ(w->txtDVR->text(), "40");
    EXPECT_EQ(w->txtVOUT->text(), "3.9198");
    EXPECT_EQ(pointerOffset(), 949);
}

}  // namespace
