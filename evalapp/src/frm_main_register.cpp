// frmMain's access to the calibrator over I2C: the live write of the code into the DAC register,
// the store of the code into the EEPROM (cmdWrite) and the read of the DAC register or of the
// EEPROM recalled into it (cmdRead).
//
// The EEPROM is written only by a click of cmdWrite: every other write selects the DAC-only
// access mode first, and the data register is touched only after its access mode was set: the
// calibrator keeps the EEPROM mode of the last store or EEPROM read, so a data write after a
// failed mode write would program the EEPROM (or a read would recall the wrong register). The
// byte sent is always a code of the current mode's range: a code box that still holds an
// unrepaired text (Enter during the typing pause) is clamped, never wrapped.
#include "frm_main.h"

#include "calibrator_bus.h"
#include "code_byte.h"
#include "dll_project_module.h"
#include "graphical_button.h"
#include "message_boxes.h"
#include "mod_generic.h"
#include "program_flags.h"
#include "thread_sleep.h"

#include <QCheckBox>
#include <QLineEdit>

#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace {

// A failed transfer (the library has already shown its box).
constexpr int16_t transferFailed = 1;

// The pause that lets the calibrator program its EEPROM.
constexpr unsigned long eepromProgrammingMs = 100;

const int16_t notSilent = 0; // a calibrator that does not acknowledge gets the library's box

// One write to the calibrator: the bytes in order, the first being the register number. The data
// array is sized with indexes 0 to count; the registers array has the one element the library
// fills. Returns the library's result (1 failed).
int16_t writeCalibrator(std::initializer_list<uint8_t> bytes)
{
    const uint8_t address = calibratorBus::address;
    const uint8_t reg = calibratorBus::noRegisterPhase;
    const auto count = static_cast<uint8_t>(bytes.size());
    pelkHID_ByteArray data{};
    data.count = count + 1;
    std::copy(bytes.begin(), bytes.end(), data.data);
    pelkHID_ByteArray registers{};
    registers.count = 1;
    return DLLProjectModule::pelkHID_doI2CWrite(&address, &reg, &count, &data, &registers,
                                                &DLLProjectModule::HIDnumber, &notSilent);
}

// Reads the data register (one byte) into `byte`. Returns the library's result (1 failed).
int16_t readDataRegister(uint8_t &byte)
{
    const uint8_t address = calibratorBus::address;
    const uint8_t reg = calibratorBus::noRegisterPhase;
    const uint8_t count = 1;
    pelkHID_ByteArray data{};
    data.count = count + 1;
    pelkHID_ByteArray registers{};
    registers.count = 1;
    const int16_t result = DLLProjectModule::pelkHID_doI2CRead(&address, &reg, &count, &data, &registers,
                                                               &DLLProjectModule::HIDnumber, &notSilent);
    byte = data.count > 0 ? data.data[0] : 0;
    return result;
}

int16_t selectAccess(uint8_t mode)
{
    return writeCalibrator({calibratorBus::controlRegister, mode});
}

// The 8-bit code of the 8-bit box (read in the current display base, clamped to 0..255) as the
// register holds it.
uint8_t eightBitCodeByte(const QLineEdit &box)
{
    const int code = modGeneric::boxCode(box.text(), modGeneric::displayInHex, 255);
    return codeByte::encodeCode(static_cast<uint8_t>(code));
}

const QString readQuestionTitle = QStringLiteral("READ data from the VCOM Calibrator Register or EEPROM?");
const QString readQuestionText = QStringLiteral(
    "NOTE: Reading from EEPROM will recall stored data to the DAC register.\r\n"
    "\r\n"
    "Press <Yes> to READ-back the DAC register\r\n"
    "Press <No> to READ-back and LOAD the EEPROM contents\r\n"
    "Press <Cancel> to abort");

} // namespace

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
    if (selectAccess(calibratorBus::accessDacOnly) != transferFailed) {
        uint8_t byte = 0;
        if (chkUse7bit->isChecked())
            byte = static_cast<uint8_t>(modGeneric::boxCode(txtDVR7Bit->text(), modGeneric::displayInHex, 127));
        else
            byte = eightBitCodeByte(*txtTest[0]);
        writeCalibrator({calibratorBus::dataRegister, byte});
    }
    updateRangeFromResistors();
}

// Stores the code of the 8-bit box in the EEPROM (in both bit modes). No question, no verify:
// the engineer asked for it by clicking the button.
void frmMain::cmdWrite_Click()
{
    stopFlashing();
    if (selectAccess(calibratorBus::accessEeprom) == transferFailed)
        return;
    writeCalibrator({calibratorBus::dataRegister, eightBitCodeByte(*txtTest[0])});
    modGeneric::sleepMilliseconds(eepromProgrammingMs);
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
        if (selectAccess(answer == MessageAnswer::Yes ? calibratorBus::accessDacOnly : calibratorBus::accessEeprom) ==
            transferFailed)
            return;
        if (writeCalibrator({calibratorBus::dataRegister}) == transferFailed)
            return;
        uint8_t byte = 0;
        if (readDataRegister(byte) == transferFailed)
            return;
        const uint8_t code = codeByte::decodeCode(byte);
        txtTest[0]->setText(modGeneric::displayInHex ? modGeneric::formatHexCode(code, 8) : QString::number(code));
    }
    stopFlashing();
}
