// frmMain's access to the calibrator over I2C: the live write of the code into the DAC register,
// the store of the code into the EEPROM (cmdWrite) and the read of the DAC register or of the
// EEPROM recalled into it (cmdRead), and what the window shows of the chip: the code read whenever
// the board is (re)established, and a mark while that code is not known.
//
// What the window shows is what the chip holds. A write that fails puts the display back to the
// last code known to be in the DAC; the store reads its code back, and a store that did not take
// shows what the EEPROM gave back (the recall loaded it into the DAC). The write button flashes
// while the DAC holds a code not known to be in the EEPROM: a write that reached the DAC starts it,
// only a verified store or a recall that succeeded stops it, and a failed or cancelled operation
// leaves it as it was.
//
// The handlers read the code boxes and call vcx5120a::Calibrator, which holds the bus sequences
// and their access-mode rule; the EEPROM is written only by a click of cmdWrite. The code sent is
// always one of the current mode's range: a code box that still holds an unrepaired text (Enter
// during the typing pause) is clamped, never wrapped.
#include "window/frm_main.h"

#include "bridge_host/board_watch.h"
#include "platform/message_boxes.h"
#include "text/code_text.h"
#include "widgets/graphical_button.h"

#include <vcx5120a/calibrator.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPalette>
#include <QScrollBar>
#include <QStatusBar>

namespace {

using vcx5120a::BitMode;

// Runs one calibrator operation on the program's board; the EEPROM pause goes through the
// program's sleep. A failed transfer has already been shown by the library's box.
template <typename Operation>
vcx5120a::CalibratorResult onBoard(frmMain &window, Operation operation, bool quiet = false)
{
    return operation(window.calibrator(quiet));
}

// The 8-bit code of the 8-bit box, read in the current display base and clamped to 0..255.
int eightBitCode(const QLineEdit &box, const WindowState &state)
{
    return codeText::boxCode(box.text(), state.displayInHex, 255);
}

const QString readQuestionTitle = QStringLiteral("READ data from the VCOM Calibrator Register or EEPROM?");
const QString readQuestionText =
    QStringLiteral("NOTE: Reading from EEPROM will recall stored data to the DAC register.\r\n"
                   "\r\n"
                   "Press <Yes> to READ-back the DAC register\r\n"
                   "Press <No> to READ-back and LOAD the EEPROM contents\r\n"
                   "Press <Cancel> to abort");

const QString unknownCodeMark = QStringLiteral("\r\n(The code in the DAC register is not known: reading it failed. "
                                               "The arrow keys, page keys and wheel write nothing until a code is "
                                               "typed, the slider is moved or the register is read.)");

// The pale colour of a code box whose code is not known.
QColor unknownCodeColour()
{
    return QColor(255, 224, 224);
}

QString shownCode(int code, bool hex)
{
    return hex ? codeText::formatHexCode(static_cast<int16_t>(code), 8) : QString::number(code);
}

}  // namespace

void frmMain::connectRegisterAccess()
{
    connect(cmdWrite, &QPushButton::clicked, this, &frmMain::cmdWrite_Click);
    connect(cmdRead, &QPushButton::clicked, this, &frmMain::cmdRead_Click);
}

// Writes the code of the current mode's box into the DAC register only. In 8-bit mode the code is
// sent rotated right by one bit; in 7-bit mode the 7-bit code is sent as it is, bit 7 clear.
void frmMain::writeDcpRegister()
{
    const bool sevenBit = chkUse7bit->isChecked();
    const int code =
        sevenBit ? codeText::boxCode(txtDVR7Bit->text(), state.displayInHex, 127) : eightBitCode(*txtTest[0], state);
    const vcx5120a::CalibratorResult written = onBoard(*this, [&](vcx5120a::Calibrator &calibrator) {
        return calibrator.writeDac(code, sevenBit ? BitMode::sevenBit : BitMode::eightBit);
    });
    if (written.ok()) {
        // The register now holds a code that the EEPROM may not hold: the write button blinks.
        startFlashing();
        markCodeKnown(sevenBit ? code * 2 : code);
    } else if (dacCode) {
        showCode(*dacCode);
    }
    updateRangeFromResistors();
}

// Stores the code of the 8-bit box in the EEPROM (in both bit modes) and reads it back. No
// question: the engineer asked for it by clicking the button.
void frmMain::cmdWrite_Click()
{
    const int code = eightBitCode(*txtTest[0], state);
    const vcx5120a::CalibratorResult stored = onBoard(
        *this, [&](vcx5120a::Calibrator &calibrator) { return calibrator.storeEeprom(code, BitMode::eightBit); });
    const QString shown = shownCode(code, state.displayInHex);
    if (stored.ok()) {
        stopFlashing();
        markCodeKnown(code);
        sayInStatusBar(tr("Stored %1 in the EEPROM, verified").arg(shown));
    } else if (stored.failure == vcx5120a::CalibratorFailure::readBackDiffers && stored.readBack) {
        // The recall loaded the EEPROM's code into the DAC: show it, then say what happened.
        showCode(*stored.readBack);
        markCodeKnown(*stored.readBack);
        updateRangeFromResistors();
        sayInStatusBar(tr("Stored %1 in the EEPROM: not verified, the EEPROM gave back %2")
                           .arg(shown, shownCode(*stored.readBack, state.displayInHex)));
        showStoreNotTaken(code, *stored.readBack);
    } else {
        sayInStatusBar(tr("Storing %1 in the EEPROM failed: the calibrator did not answer").arg(shown));
    }
}

// One line in the status bar about what the last operation did, until the next one.
void frmMain::sayInStatusBar(const QString &text)
{
    statusBar()->showMessage(text);
}

// The box after a store whose read-back gave another code: both codes, and the condition under
// which the EEPROM programs.
void frmMain::showStoreNotTaken(int stored, int readBack)
{
    const bool hex = state.displayInHex;
    const QString unit = hex ? QStringLiteral(" (hex)") : QString();
    MessageBoxRequest box;
    box.title = QStringLiteral("EEPROM not programmed");
    box.text = QStringLiteral("The EEPROM did not keep the code written to it.\r\n"
                              "\r\n"
                              "Code stored: %1%3\r\n"
                              "Code read back: %2%3\r\n"
                              "\r\n"
                              "The EEPROM programs only while its programming supply is on: AVDD + VGH must be above "
                              "20 V. The DAC register and the display now hold the code read back, which the panel "
                              "gets at power-up.")
                   .arg(shownCode(stored, hex), shownCode(readBack, hex), unit);
    box.buttons = MessageButtons::ok;
    box.icon = MessageIcon::warning;
    box.defaultButton = MessageAnswer::ok;
    messageBoxes().show(box);
}

// Reads the DAC register (Yes) or recalls the EEPROM into it and reads it (No), and shows the code
// in the 8-bit box; the boxes and the slider follow without writing anything back.
void frmMain::cmdRead_Click()
{
    MessageBoxRequest question;
    question.title = readQuestionTitle;
    question.text = readQuestionText;
    question.buttons = MessageButtons::yesNoCancel;
    question.icon = MessageIcon::question;
    question.defaultButton = MessageAnswer::yes;
    const MessageAnswer answer = messageBoxes().show(question);
    if (answer != MessageAnswer::yes && answer != MessageAnswer::no)
        return;

    const vcx5120a::CalibratorResult read = onBoard(*this, [&](vcx5120a::Calibrator &calibrator) {
        return answer == MessageAnswer::yes ? calibrator.readDac(BitMode::eightBit)
                                            : calibrator.recallEeprom(BitMode::eightBit);
    });
    if (!read.ok())
        return;
    txtTest[0]->setText(state.displayInHex ? codeText::formatHexCode(static_cast<int16_t>(read.code), 8)
                                           : QString::number(read.code));
    markCodeKnown(read.code);
    // After a recall the DAC holds the EEPROM's code.
    if (answer == MessageAnswer::no)
        stopFlashing();
}

void frmMain::showCodeFromChip()
{
    if (boardWatch->link() != bridgehost::BoardLink::connected) {
        markCodeUnknown();
        return;
    }
    const vcx5120a::CalibratorResult read = onBoard(
        *this, [](vcx5120a::Calibrator &calibrator) { return calibrator.readDac(BitMode::eightBit); }, true);
    if (!read.ok()) {
        markCodeUnknown();
        return;
    }
    showCode(read.code);
    markCodeKnown(read.code);
    updateRangeFromResistors();
}

// Shows an 8-bit code in the boxes and the slider as the program's own update: no typing pause,
// and nothing written, whichever control has the focus.
void frmMain::showCode(int code)
{
    const bool wasUpdating = state.programIsUpdating;
    const bool wasShowing = state.showingChipCode;
    const bool sendOnSlider = state.sendOnSliderChange;
    state.programIsUpdating = true;
    state.showingChipCode = true;
    txtTest[0]->setText(shownCode(code, state.displayInHex));
    // The box may already show the code while the slider does not (or the other way round).
    vscTest[0]->setValue(code);
    state.showingChipCode = wasShowing;
    state.programIsUpdating = wasUpdating;
    state.sendOnSliderChange = sendOnSlider;
}

void frmMain::markCodeKnown(int code)
{
    dacCode = code;
    if (!codeMarkedUnknown)
        return;
    codeMarkedUnknown = false;
    for (QLineEdit *box : {txtTest[0], txtDVR7Bit})
        box->setPalette(QPalette());
    txtTest[0]->setToolTip(codeBoxToolTip);
    txtDVR7Bit->setToolTip(sevenBitToolTip);
}

void frmMain::markCodeUnknown()
{
    dacCode.reset();
    if (codeMarkedUnknown)
        return;
    codeMarkedUnknown = true;
    codeBoxToolTip = txtTest[0]->toolTip();
    sevenBitToolTip = txtDVR7Bit->toolTip();
    for (QLineEdit *box : {txtTest[0], txtDVR7Bit}) {
        QPalette palette = box->palette();
        palette.setColor(QPalette::Base, unknownCodeColour());
        box->setPalette(palette);
    }
    txtTest[0]->setToolTip(codeBoxToolTip + unknownCodeMark);
    txtDVR7Bit->setToolTip(sevenBitToolTip + unknownCodeMark);
}
