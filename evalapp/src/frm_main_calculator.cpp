// The DCP calculator panel of frmMain: the output range from the divider's resistors, the
// resistors for a wanted range, the repairs of bad inputs, the question after a change of RSET or
// AVDD, and the pointer that shows where the current code puts VOUT between VOUTmin and VOUTmax.
//
// The panel keeps no state: each run reads its inputs from the texts of the boxes and writes its
// results back as text. The formulas and text formats are in calculator_math.h.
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
#include "frm_main.h"

#include "calculator_math.h"
#include "focus_loss_filter.h"
#include "graphical_button.h"
#include "line_control.h"
#include "message_boxes.h"
#include "mod_generic.h"
#include "program_flags.h"
#include "twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace {

using calculatorMath::BitMode;

// Defaults put back into boxes that are empty or hold no number, and after a failed check.
const QString defaultAvdd = QStringLiteral("8");
const QString defaultRset = QStringLiteral("10000");
const QString defaultR1 = QStringLiteral("83000");
const QString defaultR2 = QStringLiteral("133000");
const QString defaultVoutMin = QStringLiteral("0");
constexpr double defaultAvddValue = 8.0;
constexpr double defaultRsetValue = 10000.0;

// Design places of the parts that move with the pointer (twips, relative to the frame).
constexpr int voutBoxTop = 720;
constexpr int pointerY = 840;

// Text colour of a value beyond its limits, and the limit above which AVDD is marked.
const QColor outOfLimitsColour(255, 0, 0);
constexpr double avddLimit = 18.0;

BitMode bitMode(const frmMain &w)
{
    // Clear is 8-bit mode; any other state of the box (checked, or grey) is 7-bit mode.
    return w.chkUse7bit->checkState() == Qt::Unchecked ? BitMode::eightBit : BitMode::sevenBit;
}

// The text of a box, put back to a default first when it is empty or no number (no message).
double fillAndRead(const frmMain &w, QLineEdit *box, const QString &fill)
{
    if (w.numberIsNotValid(box->text()))
        box->setText(fill);
    return modGeneric::readDecimal(box->text());
}

double read(const QLineEdit *box)
{
    return modGeneric::readDecimal(box->text());
}

// Step A: the code of the current mode's code box, mirrored into txtDVR.
void mirrorCode(frmMain &w)
{
    w.txtDVR->setText(bitMode(w) == BitMode::eightBit ? w.txtTest[0]->text() : w.txtDVR7Bit->text());
}

// Step B: empty or non-numeric AVDD and RSET get their defaults (no message).
void fillSupply(frmMain &w)
{
    if (w.numberIsNotValid(w.txtAVDD->text()))
        w.txtAVDD->setText(defaultAvdd);
    if (w.numberIsNotValid(w.txtRSET->text()))
        w.txtRSET->setText(defaultRset);
}

// Step D: the code from txtDVR in the current display base, and the caption that names the base.
// The code boxes keep their texts within 0..255; a text beyond that (or beyond 0..127 in 7-bit
// mode) counts as the nearest end of the range, so the pointer stays on its scale.
int readCode(frmMain &w)
{
    w.lblDVR2->setText(modGeneric::displayInHex ? QStringLiteral("DCP (hex)") : QStringLiteral("DCP (dec)"));
    return modGeneric::boxCode(w.txtDVR->text(), modGeneric::displayInHex, 255);
}

// Step E.
void checkAvdd(frmMain &w, double &avdd)
{
    if (avdd <= 0) {
        showMessage(QStringLiteral("AVDD needs to be non-zero"));
        w.txtAVDD->setText(defaultAvdd);
        avdd = defaultAvddValue;
    }
}

// Step F.
void checkRset(frmMain &w, double &rset)
{
    if (rset <= 0) {
        showMessage(QStringLiteral("Rset needs to be greater than 0"));
        w.txtRSET->setText(defaultRset);
        rset = defaultRsetValue;
    }
}

void showCurrent(frmMain &w, const calculatorMath::Current &current)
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

QColor normalTextColour()
{
    return QApplication::palette().color(QPalette::Active, QPalette::ButtonText);
}

bool resistorOutOfLimits(double ohms)
{
    return !(ohms > 0) || !std::isfinite(ohms);
}

// Step P: the pointer, the VOUT box and its label move together along the scale.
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
    // 1. Steps A, B and C.
    mirrorCode(*this);
    fillSupply(*this);
    double avdd = read(txtAVDD);
    double rset = read(txtRSET);

    // 2. The resistors, empty or non-numeric ones filled first (no message).
    const double r1 = fillAndRead(*this, txtR1, defaultR1);
    const double r2 = fillAndRead(*this, txtR2, defaultR2);

    // 3. Steps D, E and F.
    const int code = readCode(*this);
    checkAvdd(*this, avdd);
    checkRset(*this, rset);

    // 4. A warning only: the run goes on with the resistors as they are.
    if (r1 + r2 <= 0)
        showMessage(QStringLiteral("R1+R2 is less than 0?"));

    // 5. and 6.
    const calculatorMath::RangeResult range = calculatorMath::rangeFromResistors(avdd, rset, r1, r2, code,
                                                                                 bitMode(*this));
    showCurrent(*this, range.current);
    txtVOUT->setText(calculatorMath::formatVolts(range.vout));
    txtVoutMax->setText(calculatorMath::formatVolts(range.voutMax));
    txtVOutMin->setText(calculatorMath::formatVolts(range.voutMin));

    // 7.
    placePointer(*this, code);
    acceptComputedTexts();
}

void frmMain::updateResistorsFromRange()
{
    // 1. Steps A, B and C.
    mirrorCode(*this);
    fillSupply(*this);
    double avdd = read(txtAVDD);
    double rset = read(txtRSET);

    // 2. The wanted range, empty or non-numeric boxes filled first: VOUTmax with AVDD as read
    // above, VOUTmin with 0 (no message).
    if (numberIsNotValid(txtVoutMax->text()))
        txtVoutMax->setText(calculatorMath::formatShortest(avdd));
    if (numberIsNotValid(txtVOutMin->text()))
        txtVOutMin->setText(defaultVoutMin);
    double voutMin = read(txtVOutMin);
    double voutMax = read(txtVoutMax);

    // 3. Steps D and E.
    const int code = readCode(*this);
    checkAvdd(*this, avdd);

    // 4. and 5. The range must lie within the supply and be a range.
    if (voutMax > avdd) {
        showMessage(QStringLiteral("VOUTmax cannot exceed AVDD"));
        txtVoutMax->setText(calculatorMath::formatShortest(avdd));
        voutMax = avdd;
    }
    if (voutMin >= voutMax) {
        showMessage(QStringLiteral("VOUTmin must be lower than VOUTmax"));
        txtVoutMax->setText(calculatorMath::formatShortest(avdd));
        voutMax = avdd;
        txtVOutMin->setText(defaultVoutMin);
        voutMin = 0;
    }

    // 6. Step F.
    checkRset(*this, rset);

    // 7. and 8. VOUTmax = AVDD or VOUTmax = 0 leave a resistor (and VOUT) without a finite
    // value: they show as "---".
    const calculatorMath::ResistorResult resistors = calculatorMath::resistorsFromRange(avdd, rset, voutMax, voutMin,
                                                                                        code, bitMode(*this));
    showCurrent(*this, resistors.current);
    txtVOUT->setText(calculatorMath::formatVolts(resistors.vout));
    txtR1->setText(calculatorMath::formatOhms(resistors.r1));
    txtR2->setText(calculatorMath::formatOhms(resistors.r2));

    // 9. Values beyond their limits in red (18 V itself is within).
    setTextColour(txtR1, resistorOutOfLimits(resistors.r1) ? outOfLimitsColour : normalTextColour());
    setTextColour(txtR2, resistorOutOfLimits(resistors.r2) ? outOfLimitsColour : normalTextColour());
    setTextColour(txtAVDD, avdd > avddLimit ? outOfLimitsColour : normalTextColour());

    // 10.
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
        .buttons = MessageButtons::YesNo,
        .icon = MessageIcon::Question,
        .defaultButton = MessageAnswer::No,
    });
    if (answer == MessageAnswer::Yes)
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
