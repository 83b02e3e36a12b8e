// The DCP calculator panel of frmMain: the output range from the divider's resistors, the
// resistors for a wanted range, the repairs of bad inputs, the question after a change of RSET or
// AVDD, and the pointer that shows where the current code puts VOUT between VOUTmin and VOUTmax.
//
// The panel keeps no state: each run reads its inputs from the texts of the boxes, hands them to
// the divider model (vcx5120a/divider.h: formulas, defaults, input checks and repairs), shows its
// warnings and puts its fills and repairs back into the boxes in the order they apply, then writes
// the results back as text (text/number_format.h).
//
// Cases without a finite result (R1 + R2 = 0, AVDD - VOUTmax = 0, VOUTmax = 0, or numbers so
// large that a product leaves the range of a double): the run goes on to its end; every result
// that is not a finite number is shown as "---" (never "nan" or "inf"), the other results as
// usual. A "---" left in an input box is not a number, so the next run fills that box with its
// default silently. A resistor that is not finite is marked red like one at or below zero: no
// real part has that value. The pointer depends on the code only and always stays on its scale.
//
// Numbers are read and shown with the point as the decimal separator, whatever the user's
// regional settings; a text with a comma is not a number and gets the box's default.
#include "window/frm_main.h"

#include "platform/message_boxes.h"
#include "text/code_text.h"
#include "text/number_format.h"
#include "widgets/focus_loss_filter.h"
#include "widgets/graphical_button.h"
#include "widgets/line_control.h"
#include "widgets/twips.h"
#include "window/calculator_pointer.h"

#include <vcx5120a/divider.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>
#include <vector>

namespace {

using vcx5120a::BitMode;
using vcx5120a::DividerInput;

// Design places of the parts that move with the pointer (twips, relative to the frame).
constexpr int voutBoxTop = 720;
constexpr int pointerY = 840;

// Text colour of a value beyond its limits.
const QColor outOfLimitsColour(255, 0, 0);

BitMode bitMode(const frmMain &w)
{
    // Clear is 8-bit mode; any other state of the box (checked, or grey) is 7-bit mode.
    return w.chkUse7bit->checkState() == Qt::Unchecked ? BitMode::eightBit : BitMode::sevenBit;
}

// The number a box holds; nothing when it is empty or holds no number.
std::optional<double> boxValue(const frmMain &w, const QLineEdit *box)
{
    if (w.numberIsNotValid(box->text()))
        return std::nullopt;
    return codeText::readDecimal(box->text());
}

// The code of the current mode's code box, mirrored into txtDVR.
void mirrorCode(frmMain &w)
{
    w.txtDVR->setText(bitMode(w) == BitMode::eightBit ? w.txtTest[0]->text() : w.txtDVR7Bit->text());
}

// The code from txtDVR in the current display base, and the caption that names the base.
// The code boxes keep their texts within 0..255; a text beyond that (or beyond 0..127 in 7-bit
// mode) counts as the nearest end of the range, so the pointer stays on its scale.
int readCode(frmMain &w)
{
    w.lblDVR2->setText(w.state.displayInHex ? QStringLiteral("DCP (hex)") : QStringLiteral("DCP (dec)"));
    return codeText::boxCode(w.txtDVR->text(), w.state.displayInHex, 255);
}

QLineEdit *inputBox(frmMain &w, DividerInput input)
{
    switch (input) {
    case DividerInput::avdd: return w.txtAVDD;
    case DividerInput::rset: return w.txtRSET;
    case DividerInput::r1: return w.txtR1;
    case DividerInput::r2: return w.txtR2;
    case DividerInput::voutMax: return w.txtVoutMax;
    case DividerInput::voutMin: return w.txtVOutMin;
    }
    return nullptr;
}

// The model's fills and repairs in the order they apply: each warning in a message box, then the
// value as used put back into its box.
void showAdjustments(frmMain &w, const std::vector<vcx5120a::InputAdjustment> &adjustments)
{
    for (const vcx5120a::InputAdjustment &adjustment : adjustments) {
        if (!adjustment.warning.empty())
            showMessage(QString::fromStdString(adjustment.warning));
        if (adjustment.input)
            inputBox(w, *adjustment.input)->setText(calculatorMath::formatShortest(adjustment.value));
    }
}

void showCurrent(frmMain &w, const vcx5120a::Current &current)
{
    w.txtIOUT->setText(calculatorMath::formatMilliamps(current.milliamps));
    w.txtVRSET->setText(calculatorMath::formatVolts(current.vrset));
}

void setTextColour(QLineEdit *box, const QColor &colour)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, colour);
    box->setPalette(palette);
}

QColor limitColour(bool outOfLimits)
{
    return outOfLimits ? outOfLimitsColour : QApplication::palette().color(QPalette::Active, QPalette::ButtonText);
}

// The pointer, the VOUT box and its label move together along the scale.
void placePointer(frmMain &w, int code)
{
    const int16_t offset = calculatorMath::pointerOffset(code, bitMode(w));
    w.txtVOUT->move(w.txtVOUT->x(), pixels(voutBoxTop + offset));
    w.lblVCOM->move(w.lblVCOM->x(), pixels(voutBoxTop + offset));
    w.Line4->setY1(pointerY + offset);
    w.Line4->setY2(pointerY + offset);
}

}  // namespace

void frmMain::updateRangeFromResistors()
{
    mirrorCode(*this);
    const vcx5120a::RangeInputs inputs{boxValue(*this, txtAVDD), boxValue(*this, txtRSET), boxValue(*this, txtR1),
                                       boxValue(*this, txtR2)};
    const int code = readCode(*this);
    const vcx5120a::RangeComputation range = vcx5120a::computeRange(inputs, code, bitMode(*this));
    showAdjustments(*this, range.adjustments);

    showCurrent(*this, range.result.current);
    txtVOUT->setText(calculatorMath::formatVolts(range.result.vout));
    txtVoutMax->setText(calculatorMath::formatVolts(range.result.voutMax));
    txtVOutMin->setText(calculatorMath::formatVolts(range.result.voutMin));

    placePointer(*this, code);
    acceptComputedTexts();
}

void frmMain::updateResistorsFromRange()
{
    mirrorCode(*this);
    const vcx5120a::ResistorInputs inputs{boxValue(*this, txtAVDD), boxValue(*this, txtRSET),
                                          boxValue(*this, txtVoutMax), boxValue(*this, txtVOutMin)};
    const int code = readCode(*this);
    const vcx5120a::ResistorComputation resistors = vcx5120a::computeResistors(inputs, code, bitMode(*this));
    showAdjustments(*this, resistors.adjustments);

    // VOUTmax = AVDD or VOUTmax = 0 leave a resistor (and VOUT) without a finite value: they show
    // as "---".
    showCurrent(*this, resistors.result.current);
    txtVOUT->setText(calculatorMath::formatVolts(resistors.result.vout));
    txtR1->setText(calculatorMath::formatOhms(resistors.result.r1));
    txtR2->setText(calculatorMath::formatOhms(resistors.result.r2));

    // Values beyond their limits in red (18 V itself is within).
    setTextColour(txtR1, limitColour(resistors.r1OutOfLimits));
    setTextColour(txtR2, limitColour(resistors.r2OutOfLimits));
    setTextColour(txtAVDD, limitColour(resistors.avddOutOfLimits));

    placePointer(*this, code);
    acceptComputedTexts();
}

// What a computation wrote into the boxes is no edit of the user's: leaving a box afterwards
// recomputes only when the user changed it since.
void frmMain::acceptComputedTexts()
{
    if (calculatorFocus)
        calculatorFocus->acceptCurrentTexts();
}

// ---- Handlers ---------------------------------------------------------------------------------

void frmMain::connectCalculator()
{
    // A click first takes the focus, so that the box being left runs its LostFocus before the
    // range computation of the click.
    cmdCalculate->setFocusPolicy(Qt::StrongFocus);
    connect(cmdCalculate, &QPushButton::clicked, this, &frmMain::cmdCalculate_Click);

    auto *lostFocus = new FocusLossFilter(this);
    calculatorFocus = lostFocus;
    // Each runs only when the user changed the box's text since it took the focus.
    lostFocus->watch(txtR1, [this] { txtR1_LostFocus(); });
    lostFocus->watch(txtR2, [this] { txtR2_LostFocus(); });
    lostFocus->watch(txtVoutMax, [this] { txtVoutMax_LostFocus(); });
    lostFocus->watch(txtVOutMin, [this] { txtVOutMin_LostFocus(); });
    lostFocus->watch(txtRSET, [this] { txtRSET_LostFocus(); });
    lostFocus->watch(txtAVDD, [this] { txtAVDD_LostFocus(); });
}

void frmMain::cmdCalculate_Click()
{
    updateRangeFromResistors();
}

void frmMain::txtR1_LostFocus()
{
    updateRangeFromResistors();
}

void frmMain::txtR2_LostFocus()
{
    updateRangeFromResistors();
}

void frmMain::txtVoutMax_LostFocus()
{
    updateResistorsFromRange();
}

void frmMain::txtVOutMin_LostFocus()
{
    updateResistorsFromRange();
}

// After RSET or AVDD the user chooses which side follows: Yes, the range from the resistors;
// No (the default, also Enter), the resistors from the range. Asked when the user left the box
// after changing its text.
void frmMain::askWhichSideFollows(const QString &title)
{
    const MessageAnswer answer = messageBoxes().show(MessageBoxRequest{
        .text = QStringLiteral("Yes, Update Output Voltage Range from Resistor Values.\r\n"
                               "No, Update Resistor Values from Voltage Range instead."),
        .title = title,
        .buttons = MessageButtons::yesNo,
        .icon = MessageIcon::question,
        .defaultButton = MessageAnswer::no,
    });
    if (answer == MessageAnswer::yes)
        updateRangeFromResistors();
    else
        updateResistorsFromRange();
}

void frmMain::txtRSET_LostFocus()
{
    askWhichSideFollows(QStringLiteral("Rset Changed - Update Range from Resistor Values?"));
}

void frmMain::txtAVDD_LostFocus()
{
    askWhichSideFollows(QStringLiteral("AVDD Changed - Update Range from Resistor Values?"));
}
