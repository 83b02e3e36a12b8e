// The program while the board goes away under the engineer's hands: stepping the code, reading
// and storing with the board unplugged, or unplugged between a request and its reply. After every
// box the window stays usable, the code boxes, the slider and the calculator agree, and the
// calibrator's EEPROM is written only by a click of cmdWrite (the fixture checks that last one
// after every test).
#include "code_entry_fixture.h"

#include "window/calculator_pointer.h"
#include "widgets/line_control.h"
#include "text/code_text.h"

#include <vcx5120a/dcp_code.h>

namespace {

const QString usbWrite = QStringLiteral("Please check USB connection.\r\nUSB WriteFile error.");
const QString usbRead = QStringLiteral("Please check USB connection.\r\nUSB ReadFile error.");

class ProgramFaultsTest : public CodeEntryTest {
protected:
    // The code boxes, the slider, the calculator's mirror and its pointer all show one code.
    void expectOneCode()
    {
        const int v = w->vscTest[0]->value();
        const bool hex = w->state.displayInHex;
        const bool sevenBit = w->chkUse7bit->isChecked();
        const QString eight = w->txtTest[0]->text();
        EXPECT_EQ(hex ? codeText::readHex(eight) : codeText::roundHalfEven(codeText::readDecimal(eight)), v);
        const QString shown = sevenBit ? w->txtDVR7Bit->text() : eight;
        EXPECT_EQ(w->txtDVR->text(), shown);
        const int code = sevenBit ? v / 2 : v;
        const auto mode = sevenBit ? vcx5120a::BitMode::sevenBit : vcx5120a::BitMode::eightBit;
        EXPECT_EQ(w->Line4->y1(), 840 + calculatorMath::pointerOffset(code, mode));
        EXPECT_TRUE(w->isEnabled());
        EXPECT_TRUE(w->isVisible());
    }

    QStringList boxTexts() const
    {
        QStringList texts;
        for (const MessageBoxRequest &box : const_cast<ProgramFaultsTest *>(this)->boxes().shown)
            texts << box.text;
        return texts;
    }
};

TEST_F(ProgramFaultsTest, KeyStepsWithTheBoardUnpluggedShowTheUsbBoxAndKeepTheWindowInStep)
{
    holdCode(0x40);
    w->writeDcpRegister();  // the DAC holds 0x40
    settle();
    pelkSim_unplug(board);
    // The step's access-mode write: the USB box, answered Cancel; the data write is then not tried.
    boxes().answers = {MessageAnswer::cancel};
    QTest::keyClick(focusedCodeBox(), Qt::Key_Up);
    EXPECT_EQ(boxTexts(), QStringList{usbWrite});
    // The write failed: the display goes back to the code the DAC holds.
    EXPECT_EQ(w->vscTest[0]->value(), 0x40);
    expectOneCode();

    // The engineer plugs the board back in and reconnects (the DAC is read and shown): the next
    // step goes through.
    pelkSim_replug(board);
    settle();
    QTest::mouseClick(w->cmdConnect, Qt::LeftButton);
    EXPECT_EQ(w->cmdConnect->backColour(), frmMain::connectedColour());
    settle();
    QTest::keyClick(focusedCodeBox(), Qt::Key_Up);
    EXPECT_TRUE(boxes().shown.empty());
    EXPECT_EQ(pelkSim_calibratorDac(board), vcx5120a::encodeCode(0x41));
    expectOneCode();
}

TEST_F(ProgramFaultsTest, RetryWithTheBoardBackFinishesTheStep)
{
    holdCode(0x10);
    pelkSim_unplug(board);
    boxes().answers = {MessageAnswer::retry};
    // The board is back by the time the engineer answers the first box.
    boxes().onShow = [](const MessageBoxRequest &) { pelkSim_replug(board); };
    QTest::keyClick(focusedCodeBox(), Qt::Key_Down);
    EXPECT_EQ(boxTexts(), QStringList{usbWrite});
    EXPECT_EQ(pelkSim_calibratorDac(board), vcx5120a::encodeCode(0x0F));
    EXPECT_EQ(pelkSim_calibratorMode(board), 0x80);
    expectOneCode();
}

TEST_F(ProgramFaultsTest, ReadAndStoreWithTheBoardUnpluggedChangeNothing)
{
    holdCode(0x22);
    w->writeDcpRegister();  // flashing: the DAC differs from the EEPROM
    settle();
    pelkSim_unplug(board);
    const QString before = w->txtTest[0]->text();

    // Read: the question (Yes), then the USB box for the access-mode write, which ends the read.
    boxes().answers = {MessageAnswer::yes, MessageAnswer::cancel};
    QTest::mouseClick(w->cmdRead, Qt::LeftButton);
    EXPECT_EQ(boxTexts().mid(1), QStringList{usbWrite});
    EXPECT_EQ(w->txtTest[0]->text(), before);
    EXPECT_TRUE(w->Timer1->isActive()) << "a failed read leaves the blinking on";
    expectOneCode();

    // Store: the access-mode write fails and ends it; the EEPROM keeps its byte.
    settle();
    boxes().answers = {MessageAnswer::cancel};
    QTest::mouseClick(w->cmdWrite, Qt::LeftButton);
    EXPECT_EQ(boxTexts(), QStringList{usbWrite});
    EXPECT_EQ(pelkSim_calibratorEeprom(board), eepromSentinel);
    expectOneCode();
}

TEST_F(ProgramFaultsTest, BoardGoneBetweenRequestAndReplyDuringAStore)
{
    holdCode(0x33);
    // The access-mode write reaches the board, which goes before it carries it out and answers.
    pelkSim_unplugAfterNextRequest(board);
    boxes().answers = {MessageAnswer::cancel};
    QTest::mouseClick(w->cmdWrite, Qt::LeftButton);
    EXPECT_EQ(boxTexts(), QStringList{usbRead});
    EXPECT_EQ(pelkSim_calibratorEeprom(board), eepromSentinel);
    expectOneCode();
}

}  // namespace
