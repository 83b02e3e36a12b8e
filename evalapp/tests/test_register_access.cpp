// The calibrator's registers as the window reaches them: the code byte written to the DAC
// register, the EEPROM store, the read of the DAC register or of the recalled EEPROM, and all of
// them without a board.
#include "code_entry_fixture.h"

#include <string>

namespace {

const QString invalidBoard = QStringLiteral("Invalid HID Number: 0");

struct CodeByteCase {
    const char *name;
    bool hex;
    bool sevenBit;
    int eightBitValue;  // the slider's position, which the boxes show
    uint8_t byte;       // what reaches the data register
};

class RegisterAccessTest : public CodeEntryTest {
protected:
    void setModes(bool hex, bool sevenBit)
    {
        if (hex)
            chooseHex();
        else
            chooseDecimal();
        choose7Bit(sevenBit);
    }

    QStringList invalidBoardBoxes()
    {
        QStringList texts;
        for (const MessageBoxRequest &box : boxes().shown)
            if (box.text == invalidBoard)
                texts << box.text;
        return texts;
    }

    bool flashing() const { return w->Timer1->isActive(); }
};

TEST_F(RegisterAccessTest, DacWriteSendsTheCodeByteOfTheCurrentMode)
{
    const CodeByteCase cases[] = {
        {"hex 01", true, false, 0x01, 0x80},      {"hex AA", true, false, 0xAA, 0x55},
        {"hex FF", true, false, 0xFF, 0xFF},      {"hex 02", true, false, 0x02, 0x01},
        {"decimal 1", false, false, 0x01, 0x80},  {"decimal 170", false, false, 0xAA, 0x55},
        {"7-bit hex 3F", true, true, 0x7E, 0x3F}, {"7-bit decimal 63", false, true, 0x7E, 0x3F},
        {"7-bit hex 7F", true, true, 0xFE, 0x7F},
    };
    for (const CodeByteCase &c : cases) {
        setModes(c.hex, c.sevenBit);
        holdCode(c.eightBitValue);
        w->writeDcpRegister();
        EXPECT_EQ(i2cTraffic(), dacWrite(c.byte)) << c.name;
        EXPECT_EQ(pelkSim_calibratorDac(board), c.byte) << c.name;
        EXPECT_EQ(pelkSim_calibratorMode(board), 0x80) << c.name;
        // The register now differs from the EEPROM: the write button blinks, from button face.
        EXPECT_TRUE(flashing()) << c.name;
        EXPECT_EQ(w->cmdWrite->backColour(), buttonFaceColour()) << c.name;
        EXPECT_TRUE(sleeps.empty()) << c.name << ": the DAC write does not pause";
    }
}

TEST_F(RegisterAccessTest, EepromStoreWritesTheEightBitBoxInBothModes)
{
    const CodeByteCase cases[] = {
        {"8-bit AA", true, false, 0xAA, 0x55},
        {"8-bit decimal 1", false, false, 0x01, 0x80},
        {"7-bit, 8-bit box at 7E", true, true, 0x7E, 0x3F},
    };
    for (const CodeByteCase &c : cases) {
        setModes(c.hex, c.sevenBit);
        holdCode(c.eightBitValue);
        w->writeDcpRegister();
        QTest::qWait(600);  // a blink or so: the button may be pale yellow now
        settle();
        const int32_t writesBefore = pelkSim_calibratorEepromWrites(board);

        QTest::mouseClick(w->cmdWrite, Qt::LeftButton);

        // The store, then the EEPROM recalled to read the code back.
        EXPECT_EQ(i2cTraffic(),
                  QStringList({"W 02 00", QStringLiteral("W 00 %1").arg(c.byte, 2, 16, QLatin1Char('0')).toUpper(),
                               "W 02 00", "W 00", "R 1"}))
            << c.name;
        EXPECT_EQ(pelkSim_calibratorEeprom(board), c.byte) << c.name;
        EXPECT_EQ(pelkSim_calibratorEepromWrites(board), writesBefore + 1) << c.name;
        // The pause for the EEPROM's programming comes after both writes.
        EXPECT_EQ(sleeps, std::vector<RecordedSleep>({{100, 2}})) << c.name;
        EXPECT_FALSE(flashing()) << c.name;
        EXPECT_EQ(w->cmdWrite->backColour(), buttonFaceColour()) << c.name;
        EXPECT_TRUE(boxes().shown.empty()) << c.name;
    }
}

TEST_F(RegisterAccessTest, ReadQuestionAnsweredCancelSendsNothingAndKeepsTheBlinking)
{
    holdCode(0x33);
    w->writeDcpRegister();
    settle();
    boxes().answers = {MessageAnswer::cancel};

    QTest::mouseClick(w->cmdRead, Qt::LeftButton);

    EXPECT_TRUE(i2cTraffic().empty());
    EXPECT_TRUE(flashing()) << "nothing was read: the DAC still holds a code the EEPROM may not";
    ASSERT_EQ(boxes().shown.size(), 1u);
    const MessageBoxRequest &question = boxes().shown[0];
    EXPECT_EQ(question.title, "READ data from the VCOM Calibrator Register or EEPROM?");
    EXPECT_EQ(question.text, "NOTE: Reading from EEPROM will recall stored data to the DAC register.\r\n\r\n"
                             "Press <Yes> to READ-back the DAC register\r\n"
                             "Press <No> to READ-back and LOAD the EEPROM contents\r\n"
                             "Press <Cancel> to abort");
    EXPECT_EQ(question.buttons, MessageButtons::yesNoCancel);
    EXPECT_EQ(question.icon, MessageIcon::question);
    EXPECT_EQ(question.defaultButton, MessageAnswer::yes);
    EXPECT_EQ(w->txtTest[0]->text(), "33");
}

struct ReadCase {
    const char *name;
    MessageAnswer answer;
    bool hex;
    bool sevenBit;
    uint8_t eeprom;  // what the EEPROM holds
    int dacCode;     // 8-bit code written into the DAC register beforehand (-1: none)
    QStringList traffic;
    QString eightBitText;
    QString sevenBitText;  // empty: 8-bit mode
    int slider;
};

TEST_F(RegisterAccessTest, ReadShowsTheDecodedCodeAndWritesNothingBack)
{
    const QStringList recall{"W 02 00", "W 00", "R 1"};
    const QStringList dacRead{"W 02 80", "W 00", "R 1"};
    const ReadCase cases[] = {
        // The byte 0x80 is the code 1.
        {"No, hex", MessageAnswer::no, true, false, 0x80, -1, recall, "01", "", 1},
        {"No, decimal", MessageAnswer::no, false, false, 0x80, -1, recall, "1", "", 1},
        {"No, hex B4", MessageAnswer::no, true, false, 0x5A, -1, recall, "B4", "", 0xB4},
        {"Yes, hex", MessageAnswer::yes, true, false, 0x5A, 0x01, dacRead, "01", "", 1},
        {"Yes, decimal 171", MessageAnswer::yes, false, false, 0x5A, 0xAB, dacRead, "171", "", 171},
        // In 7-bit mode the 8-bit box gets the code; the 7-bit box follows.
        {"No, 7-bit hex", MessageAnswer::no, true, true, 0x5A, -1, recall, "B4", "5A", 0xB4},
        {"Yes, 7-bit decimal", MessageAnswer::yes, false, true, 0x5A, 0x40, dacRead, "64", "32", 64},
    };
    for (const ReadCase &c : cases) {
        startShown(1, c.eeprom);
        setModes(c.hex, c.sevenBit);
        // The DAC holds a code and the button blinks; the boxes show another code.
        holdCode(c.dacCode >= 0 ? c.dacCode : 0x10);
        w->writeDcpRegister();
        holdCode(0x10);
        ASSERT_TRUE(flashing());
        settle();
        boxes().answers = {c.answer};

        QTest::mouseClick(w->cmdRead, Qt::LeftButton);

        // Only the read: the code shown is not written back, although the slider moved.
        EXPECT_EQ(i2cTraffic(), c.traffic) << c.name;
        EXPECT_EQ(w->txtTest[0]->text(), c.eightBitText) << c.name;
        if (c.sevenBit) {
            EXPECT_EQ(w->txtDVR7Bit->text(), c.sevenBitText) << c.name;
        }
        EXPECT_EQ(w->vscTest[0]->value(), c.slider) << c.name;
        EXPECT_EQ(w->knownDacCode(), c.slider) << c.name;
        // A recall puts the EEPROM's code in the DAC: the blinking stops. A read of the DAC alone
        // says nothing about the EEPROM.
        EXPECT_EQ(flashing(), c.answer == MessageAnswer::yes) << c.name;
        EXPECT_EQ(boxes().shown.size(), 1u) << c.name;
    }
}

// Without a board the access-mode write fails with the library's box, and the data register is
// then left alone: one box per operation, and the window stays usable.
TEST_F(RegisterAccessTest, WithoutABoardEveryOperationShowsTheInvalidBoardBoxOnceAndTheWindowStaysUsable)
{
    startShown(0);

    // The DAC write: one box; nothing reached a DAC, so the button does not blink.
    w->writeDcpRegister();
    EXPECT_EQ(invalidBoardBoxes().size(), 1);
    EXPECT_FALSE(flashing());

    // The read: the question, one box (access mode), nothing else changes.
    settle();
    boxes().answers = {MessageAnswer::no};
    QTest::mouseClick(w->cmdRead, Qt::LeftButton);
    EXPECT_EQ(boxes().shown.size(), 2u);
    EXPECT_EQ(invalidBoardBoxes().size(), 1);
    EXPECT_EQ(w->txtTest[0]->text(), "00");
    EXPECT_FALSE(flashing());

    // The EEPROM store: one box.
    settle();
    QTest::mouseClick(w->cmdWrite, Qt::LeftButton);
    EXPECT_EQ(invalidBoardBoxes().size(), 1);
    EXPECT_FALSE(flashing());

    // No code is known without a board: a step writes nothing and shows no box; the slider still
    // moves to a position, which is written (and refused with the box).
    settle();
    QLineEdit *box = focusedCodeBox();
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(box->text(), "00");
    EXPECT_TRUE(boxes().shown.empty());
    w->vscTest[0]->setFocus(Qt::MouseFocusReason);
    w->vscTest[0]->setValue(1);
    EXPECT_EQ(box->text(), "01");
    EXPECT_EQ(invalidBoardBoxes().size(), 1);
    EXPECT_EQ(boxes().shown.size(), 1u);
}

// The calibrator keeps the EEPROM access mode of the last store. When the next live write's
// access-mode write is not acknowledged (a busy calibrator), the code must not go on to the data
// register: it would be programmed into the EEPROM.
TEST_F(RegisterAccessTest, AFailedAccessModeWriteNeverLetsALiveWriteReachTheEeprom)
{
    holdCode(0x20);
    QTest::mouseClick(w->cmdWrite, Qt::LeftButton);  // stored on purpose: EEPROM mode now
    ASSERT_EQ(pelkSim_calibratorMode(board), 0x00);
    const int32_t eeprom = pelkSim_calibratorEeprom(board);
    const int32_t dac = pelkSim_calibratorDac(board);
    settle();

    pelkSim_nackI2CTransfers(board, 1);
    boxes().answers = {MessageAnswer::cancel};
    QTest::keyClick(focusedCodeBox(), Qt::Key_Up);
    EXPECT_EQ(boxes().shown.size(), 1u);
    EXPECT_EQ(i2cTraffic(), QStringList{QStringLiteral("W 02 80")}) << "no data write after the failed mode write";
    EXPECT_EQ(pelkSim_calibratorEeprom(board), eeprom);
    EXPECT_EQ(pelkSim_calibratorDac(board), dac);

    // A read answered No whose access-mode write fails recalls nothing and shows nothing.
    settle();
    pelkSim_nackI2CTransfers(board, 1);
    boxes().answers = {MessageAnswer::no, MessageAnswer::cancel};
    const QString shown = w->txtTest[0]->text();
    QTest::mouseClick(w->cmdRead, Qt::LeftButton);
    EXPECT_EQ(i2cTraffic(), QStringList{QStringLiteral("W 02 00")});
    EXPECT_EQ(w->txtTest[0]->text(), shown);
}

}  // namespace
