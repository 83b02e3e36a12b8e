// frmMain's access to the calibrator over I2C: the live write of the code into the DAC register,
// the store of the code into the EEPROM (cmdWrite) and the read of the DAC register or of the
// EEPROM recalled into it (cmdRead).
//
// The handlers read the code boxes and call vcx5120a::Calibrator, which holds the bus sequences
// and their access-mode rule; the EEPROM is written only by a click of cmdWrite. The code sent is
// always one of the current mode's range: a code box that still holds an unrepaired text (Enter
// during the typing pause) is clamped, never wrapped.
#include "window/frm_main.h"

#include "platform/calibrator_port.h"
#include "platform/message_boxes.h"
#include "text/code_text.h"
#include "widgets/graphical_button.h"

#include <vcx5120a/calibrator.h>

#include <QCheckBox>
#include <QLineEdit>

namespace {

using vcx5120a::BitMode;

// Runs one calibrator operation on the program's board; the EEPROM pause goes through the
// program's sleep. A failed transfer has already been shown by the library's box.
template <typename Operation>
vcx5120a::CalibratorResult onBoard(const WindowState &state, Operation operation)
{
    LibraryI2cPort port(state.boardNumber);
    vcx5120a::Calibrator calibrator(port, vcx5120a::kI2cAddress, programPause);
    return operation(calibrator);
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
    // The register now holds a code that the EEPROM may not hold: the write button blinks.
    startFlashing();
    const bool sevenBit = chkUse7bit->isChecked();
    const int code =
        sevenBit ? codeText::boxCode(txtDVR7Bit->text(), state.displayInHex, 127) : eightBitCode(*txtTest[0], state);
    onBoard(state, [&](vcx5120a::Calibrator &calibrator) {
        return calibrator.writeDac(code, sevenBit ? BitMode::sevenBit : BitMode::eightBit);
    });
    updateRangeFromResistors();
}

// Stores the code of the 8-bit box in the EEPROM (in both bit modes). No question, no verify:
// the engineer asked for it by clicking the button.
void frmMain::cmdWrite_Click()
{
    stopFlashing();
    const int code = eightBitCode(*txtTest[0], state);
    onBoard(state, [&](vcx5120a::Calibrator &calibrator) { return calibrator.storeEeprom(code, BitMode::eightBit); });
}

// Reads the DAC register (Yes) or recalls the EEPROM into it and reads it (No), and shows the code
// in the 8-bit box; the boxes and the slider follow without writing anything back.
void frmMain::cmdRead_Click()
{
    MessageBoxRequest question;
    question.title = readQuestionTitle;
    question.text = readQuestionText;
    question.buttons = MessageButtons::YesNoCancel;
    question.icon = MessageIcon::Question;
    question.defaultButton = MessageAnswer::Yes;
    const MessageAnswer answer = messageBoxes().show(question);

    if (answer == MessageAnswer::Yes || answer == MessageAnswer::No) {
        const vcx5120a::CalibratorResult read = onBoard(state, [&](vcx5120a::Calibrator &calibrator) {
            return answer == MessageAnswer::Yes ? calibrator.readDac(BitMode::eightBit)
                                                : calibrator.recallEeprom(BitMode::eightBit);
        });
        if (!read.ok())
            return;
        txtTest[0]->setText(state.displayInHex ? codeText::formatHexCode(static_cast<int16_t>(read.code), 8)
                                               : QString::number(read.code));
    }
    stopFlashing();
}
