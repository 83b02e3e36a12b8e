// The code entry driven with real key and mouse events: typing and the typing pause, Enter, the
// arrow and page keys, the slider, the display and mode switches, and what each of them writes
// to the calibrator's DAC register.
#include "code_entry_fixture.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>

namespace {

using CodeEntryFlows = CodeEntryTest;

TEST_F(CodeEntryFlows, AtStart)
{
    EXPECT_TRUE(w->opDisplayMode[0]->isChecked());
    EXPECT_FALSE(w->chkUse7bit->isChecked());
    EXPECT_EQ(w->txtTest[0]->text(), "00");
    EXPECT_EQ(w->vscTest[0]->value(), 0);
    EXPECT_TRUE(w->LabelEnterReminder->isHidden());
    EXPECT_EQ(w->lblDVR->text(), "DCP Value");
}

TEST_F(CodeEntryFlows, TypedDecimalCodeIsSentOnceByEnter)
{
    chooseDecimal();
    settle();
    QLineEdit *box = focusedCodeBox();
    box->selectAll();
    bool reminderAtFirstChange = false;
    // The lambda keeps its own first flag, hence mutable, and samples the reminder only at the
    // first textChanged. That proves the reminder is up by the time the text changes, not merely
    // after all three digits.
    QObject::connect(box, &QLineEdit::textChanged, box, [&, first = true]() mutable {
        if (first)
            reminderAtFirstChange = w->LabelEnterReminder->isVisible();
        first = false;
    });

    QTest::keyClicks(box, QStringLiteral("128"));

    EXPECT_TRUE(reminderAtFirstChange);
    EXPECT_TRUE(w->LabelEnterReminder->isVisible());
    EXPECT_EQ(box->text(), "128");
    EXPECT_EQ(w->vscTest[0]->value(), 128);
    EXPECT_TRUE(i2cTraffic().empty()) << "typing writes nothing";

    QTest::keyClick(box, Qt::Key_Return);

    // 128 is 0x80, and turning its bits right by one gives 0x40 for the bus. One dacWrite and
    // nothing more means that Enter sent the code once.
    EXPECT_EQ(i2cTraffic(), dacWrite(0x40));
    EXPECT_FALSE(w->LabelEnterReminder->isVisible());
    EXPECT_EQ(box->text(), "128");
}

TEST_F(CodeEntryFlows, TypedHexDigitsAreRewrittenAndClamped)
{
    QLineEdit *box = focusedCodeBox();
    box->setText(QStringLiteral("0A"));
    box->end(false);

    // The key makes the text 0AB, which is 171, and the box is rewritten with two digits as AB.
    QTest::keyClick(box, Qt::Key_B, Qt::NoModifier);  // arrives as "b", enters as "B"

    EXPECT_EQ(w->vscTest[0]->value(), 171);
    EXPECT_EQ(box->text(), "AB");

    box->end(false);
    QTest::keyClick(box, Qt::Key_C);

    EXPECT_EQ(box->text(), "FF");
    EXPECT_EQ(w->vscTest[0]->value(), 255);
    EXPECT_TRUE(i2cTraffic().empty());
}

TEST_F(CodeEntryFlows, CharactersOutsideTheBaseNeverReachTheBox)
{
    QLineEdit *box = focusedCodeBox();
    for (const char *text : {"g", ".", "-", " "})
        QTest::keyClicks(box, QString::fromLatin1(text));
    // 7F would be valid in this box, so an unchanged 00 shows that the key itself is refused and
    // not the text.
    QGuiApplication::clipboard()->setText(QStringLiteral("7F"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), "00");
    EXPECT_TRUE(w->LabelEnterReminder->isVisible());

    chooseDecimal();
    box = focusedCodeBox();
    // The letter a is a digit in hexadecimal, so this checks that the filter follows the display.
    QTest::keyClicks(box, QStringLiteral("a"));
    EXPECT_EQ(box->text(), "0");
    EXPECT_TRUE(i2cTraffic().empty());
}

TEST_F(CodeEntryFlows, EmptiedOrOversizedDecimalBoxIsRepaired)
{
    chooseDecimal();
    QLineEdit *box = focusedCodeBox();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("300"));
    EXPECT_EQ(box->text(), "255");
    box->selectAll();
    // An empty box counts as zero and is refilled in the style of its base: 0 in decimal, 00 in
    // hexadecimal.
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), "0");

    chooseHex();
    box = focusedCodeBox();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), "00");
}

// Positions are 8-bit in both modes, so start and slider run from 0 to 255. In 7-bit mode the byte
// is the position halved, which is also what the 8-bit encoding gives for an even position: 0x42
// becomes 0x21 either way.
struct KeyStepCase {
    const char *name;
    bool hex;
    bool sevenBit;
    int start;  // slider position before the key
    Qt::Key key;
    QString eightBitText;
    QString sevenBitText;  // empty: 8-bit mode
    int slider;
    uint8_t byte;  // the one code written
};

TEST_F(CodeEntryFlows, EveryStepKeyStepsClampsAndWritesOnce)
{
    // A key step is 1 and a page 16, both held inside 0 to 255: 250 plus 16 stops at 255, 5 minus
    // 16 at 0. In 7-bit mode Up and Down move the position by 2, so 64 goes down to 62, shown and
    // written as 31. From 0xFE, Up stops at 255, whose half is 127. The cases that start at a
    // limit still expect a write, though the slider cannot move.
    const KeyStepCase cases[] = {
        {"Up", true, false, 0x41, Qt::Key_Up, "42", "", 0x42, 0x21},
        {"Down", true, false, 0x41, Qt::Key_Down, "40", "", 0x40, 0x20},
        {"Up at 255", true, false, 255, Qt::Key_Up, "FF", "", 255, 0xFF},
        {"Down at 0", true, false, 0, Qt::Key_Down, "00", "", 0, 0x00},
        {"decimal Up at 255", false, false, 255, Qt::Key_Up, "255", "", 255, 0xFF},
        {"decimal Down at 0", false, false, 0, Qt::Key_Down, "0", "", 0, 0x00},
        {"Page Up from 250", true, false, 250, Qt::Key_PageUp, "FF", "", 255, 0xFF},
        {"decimal Page Up from 250", false, false, 250, Qt::Key_PageUp, "255", "", 255, 0xFF},
        {"Page Down from 20", true, false, 20, Qt::Key_PageDown, "04", "", 4, 0x02},
        {"Page Down from 5", false, false, 5, Qt::Key_PageDown, "0", "", 0, 0x00},
        {"Enter", true, false, 0xAA, Qt::Key_Return, "AA", "", 0xAA, 0x55},
        {"keypad Enter", false, false, 1, Qt::Key_Enter, "1", "", 1, 0x80},
        {"7-bit Up", true, true, 0x40, Qt::Key_Up, "42", "21", 0x42, 0x21},
        {"7-bit Down", false, true, 0x40, Qt::Key_Down, "62", "31", 62, 31},
        {"7-bit Page Up", true, true, 0x40, Qt::Key_PageUp, "50", "28", 0x50, 0x28},
        {"7-bit Up at 7F", true, true, 0xFE, Qt::Key_Up, "FF", "7F", 255, 0x7F},
        {"7-bit decimal Page Up at 127", false, true, 0xFE, Qt::Key_PageUp, "255", "127", 255, 127},
    };
    for (const KeyStepCase &c : cases) {
        if (c.hex)
            chooseHex();
        else
            chooseDecimal();
        choose7Bit(c.sevenBit);
        holdCode(c.start);
        QLineEdit *box = focusedCodeBox();
        // Shown by hand, so that finding it hidden afterwards proves the key took it down.
        w->LabelEnterReminder->show();

        QTest::keyClick(box, c.key);

        EXPECT_EQ(w->txtTest[0]->text(), c.eightBitText) << c.name;
        if (c.sevenBit) {
            EXPECT_EQ(w->txtDVR7Bit->text(), c.sevenBitText) << c.name;
        }
        EXPECT_EQ(w->vscTest[0]->value(), c.slider) << c.name;
        EXPECT_EQ(i2cTraffic(), dacWrite(c.byte)) << c.name;
        EXPECT_EQ(pelkSim_calibratorDac(board), c.byte) << c.name;
        EXPECT_FALSE(w->LabelEnterReminder->isVisible()) << c.name;
        // The step ends with a plain 50 ms sleep after the writes.
        EXPECT_EQ(sleeps.back(), (RecordedSleep{50, 2})) << c.name;
        EXPECT_TRUE(w->state.sendOnSliderChange) << c.name;
        EXPECT_FALSE(w->state.programIsUpdating) << c.name;
    }
}

struct PauseEnterCase {
    const char *name;
    bool hex;
    bool sevenBit;
    std::vector<Qt::Key> typed;  // after the first key
    uint8_t byte;
    QString shown;  // in the box of the mode, once every pause has ended
};

// Enter arriving while the box still waits out its typing pause writes the code clamped to the
// mode's range, not the low byte of the typed number.
TEST_F(CodeEntryFlows, EnterDuringTheTypingPauseWritesTheClampedCode)
{
    // The low byte of 300 is 44, which would go out as 0x16. Clamping first gives 255, sent as
    // 0xFF. In 7-bit mode 200 becomes 127, and the byte is 127 itself, with no bits turned.
    const PauseEnterCase cases[] = {
        {"decimal 300", false, false, {Qt::Key_0, Qt::Key_0, Qt::Key_Return}, 0xFF, "255"},
        {"hex ABC", true, false, {Qt::Key_B, Qt::Key_C, Qt::Key_Return}, 0xFF, "FF"},
        {"7-bit decimal 200", false, true, {Qt::Key_0, Qt::Key_0, Qt::Key_Return}, 0x7F, "127"},
    };
    for (const PauseEnterCase &c : cases) {
        // startShown brings back the hexadecimal display, which is why the hex case needs no
        // chooseHex after a decimal one.
        startShown(1);
        if (!c.hex)
            chooseDecimal();
        choose7Bit(c.sevenBit);
        settle();
        QLineEdit *box = focusedCodeBox();
        box->selectAll();

        // The first key supplies the leading digit that typed leaves out: A for ABC, 2 for 200 and
        // 3 for 300.
        typeDuringPause(box, c.hex ? Qt::Key_A : (c.sevenBit ? Qt::Key_2 : Qt::Key_3), c.typed);

        EXPECT_EQ(i2cTraffic(), dacWrite(c.byte)) << c.name;
        EXPECT_EQ(box->text(), c.shown) << c.name;
    }
}

struct OverLongHexCase {
    const char *name;
    bool sevenBit;
    Qt::Key first;
    std::vector<Qt::Key> more;  // typed while the pause of the key before still runs
    uint8_t byte;               // the top code of the mode
    QString shown;
};

// A hexadecimal text typed longer than the code range is a large number: it gives the mode's
// top code, whatever its width, never the bottom code (8000, ABCD and FFFF are no negative
// numbers to the engineer). The text is repaired once the pauses end; Enter then sends the top.
TEST_F(CodeEntryFlows, OverLongHexTextsGiveTheTopCode)
{
    using Keys = std::vector<Qt::Key>;
    // 7FFF and 8000 lie on either side of the sign bit of a 16-bit number, 100 is the smallest
    // number beyond FF, and 00FFFF adds leading zeros, so neither the sign nor the width of the
    // text may change the result.
    const OverLongHexCase cases[] = {
        {"7FFF", false, Qt::Key_7, Keys{Qt::Key_F, Qt::Key_F, Qt::Key_F}, 0xFF, "FF"},
        {"100", false, Qt::Key_1, Keys{Qt::Key_0, Qt::Key_0}, 0xFF, "FF"},
        {"8000", false, Qt::Key_8, Keys{Qt::Key_0, Qt::Key_0, Qt::Key_0}, 0xFF, "FF"},
        {"ABCD", false, Qt::Key_A, Keys{Qt::Key_B, Qt::Key_C, Qt::Key_D}, 0xFF, "FF"},
        {"FFFF", false, Qt::Key_F, Keys{Qt::Key_F, Qt::Key_F, Qt::Key_F}, 0xFF, "FF"},
        {"00FFFF", false, Qt::Key_0, Keys{Qt::Key_0, Qt::Key_F, Qt::Key_F, Qt::Key_F, Qt::Key_F}, 0xFF, "FF"},
        {"7-bit 8000", true, Qt::Key_8, Keys{Qt::Key_0, Qt::Key_0, Qt::Key_0}, 0x7F, "7F"},
        {"7-bit FFFF", true, Qt::Key_F, Keys{Qt::Key_F, Qt::Key_F, Qt::Key_F}, 0x7F, "7F"},
    };
    for (const OverLongHexCase &c : cases) {
        choose7Bit(c.sevenBit);
        holdCode(0x40);
        QLineEdit *box = focusedCodeBox();
        box->selectAll();

        typeDuringPause(box, c.first, c.more);
        EXPECT_EQ(box->text(), c.shown) << c.name;
        // 7F doubled is position 254. Stepping up from there with a key ends at 255 instead, and
        // both halve to 127.
        EXPECT_EQ(w->vscTest[0]->value(), c.sevenBit ? 254 : 255) << c.name;
        EXPECT_TRUE(i2cTraffic().empty()) << c.name;

        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(i2cTraffic(), dacWrite(c.byte)) << c.name;
        EXPECT_EQ(pelkSim_calibratorDac(board), c.byte) << c.name;
    }
}

// Enter or Up while an over-long text still waits out its pause: the top code too.
TEST_F(CodeEntryFlows, SendKeysDuringThePauseOfAnOverLongHexTextSendTheTop)
{
    // Return sends the clamped code as it is. Up would go one beyond 255 and is held there, so
    // both keys end in the same byte.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Up}) {
        startShown(1);
        QLineEdit *box = focusedCodeBox();
        box->selectAll();
        typeDuringPause(box, Qt::Key_8, {Qt::Key_0, Qt::Key_0, Qt::Key_0, key});
        EXPECT_EQ(i2cTraffic(), dacWrite(0xFF)) << QTest::toString(key);
        EXPECT_EQ(box->text(), QStringLiteral("FF"));
    }
}

TEST_F(CodeEntryFlows, SliderMovedByTheEngineerWritesEveryNewPosition)
{
    holdCode(0);
    QScrollBar *slider = w->vscTest[0];
    // The slider takes the focus first, as a mouse click would give it.
    // SliderMovedByTheProgramWritesNothing leaves the focus in the box and expects no traffic.
    slider->setFocus(Qt::MouseFocusReason);

    slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // its arrow
    slider->triggerAction(QAbstractSlider::SliderPageStepAdd);    // its track
    QTest::keyClick(slider, Qt::Key_Down);                        // its keys

    EXPECT_EQ(w->txtTest[0]->text(), "10");
    // The positions run 0, 1, 17, 16, since Down takes one off here. Encoded, 1 is 0x80, 17 (0x11)
    // is 0x88 and 16 (0x10) is 0x08.
    EXPECT_EQ(i2cTraffic(), dacWrite(0x80) + dacWrite(0x88) + dacWrite(0x08));
    EXPECT_EQ(sleeps.size(), 3u);
    // The second number is 6 after three writes, against 2 after the single write of a key step.
    // It rises by two per write, so the last sleep comes after the third write.
    EXPECT_EQ(sleeps.back(), (RecordedSleep{50, 6}));
}

TEST_F(CodeEntryFlows, SevenBitSliderShowsThePositionHalved)
{
    choose7Bit(true);
    holdCode(0);
    QScrollBar *slider = w->vscTest[0];
    slider->setFocus(Qt::MouseFocusReason);
    // One 7-bit code spans two positions, so a single step of 2 moves the code by exactly one.
    EXPECT_EQ(slider->singleStep(), 2);

    slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);

    EXPECT_EQ(w->txtDVR7Bit->text(), "01");
    EXPECT_EQ(w->txtTest[0]->text(), "02");
    EXPECT_EQ(i2cTraffic(), dacWrite(0x01));
}

TEST_F(CodeEntryFlows, SliderMovedByTheProgramWritesNothing)
{
    QLineEdit *box = focusedCodeBox();
    w->vscTest[0]->setValue(77);
    EXPECT_EQ(box->text(), "4D");
    EXPECT_TRUE(i2cTraffic().empty());
}

TEST_F(CodeEntryFlows, OnlyARealFocusMoveLetsTheSliderWriteAgain)
{
    // The box must really hold the focus, or the setFocus further down would send it no FocusOut.
    QLineEdit *box = focusedCodeBox();
    w->state.sendOnSliderChange = false;
    // These two reasons come with a window switch and with an opening popup such as the context
    // menu. The events are sent by hand, so the box keeps the focus throughout.
    for (Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(box, &out);
    }
    EXPECT_FALSE(w->state.sendOnSliderChange);

    w->cmdConnect->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(w->state.sendOnSliderChange);
}

struct ModeSwitchCase {
    const char *name;
    bool hex;
    int start;
    QString sevenBitText;
    QString eightBitText;
};

TEST_F(CodeEntryFlows, SwitchingTo7BitShowsTheCodeHalvedAndWritesNothing)
{
    // Halving drops the lowest bit: 255 becomes 127, and the 8-bit box then shows twice that, 254.
    // 128 is even and comes through unchanged.
    const ModeSwitchCase cases[] = {
        {"255", true, 255, "7F", "FE"},
        {"128", true, 128, "40", "80"},
        {"decimal 255", false, 255, "127", "254"},
    };
    for (const ModeSwitchCase &c : cases) {
        startShown(1);
        if (!c.hex)
            chooseDecimal();
        holdCode(c.start);

        choose7Bit(true);

        EXPECT_TRUE(w->txtDVR7Bit->isVisible()) << c.name;
        EXPECT_EQ(w->txtDVR7Bit->text(), c.sevenBitText) << c.name;
        EXPECT_EQ(w->txtTest[0]->text(), c.eightBitText) << c.name;
        EXPECT_EQ(w->txtDVR->text(), c.sevenBitText) << c.name;

        choose7Bit(false);

        EXPECT_FALSE(w->txtDVR7Bit->isVisible()) << c.name;
        // The dropped bit does not return with the 8-bit mode: a start of 255 stays at FE.
        EXPECT_EQ(w->txtTest[0]->text(), c.eightBitText) << c.name;
        EXPECT_EQ(w->vscTest[0]->singleStep(), 1) << c.name;
        EXPECT_TRUE(i2cTraffic().empty()) << c.name;
    }
}

TEST_F(CodeEntryFlows, DisplaySwitchConvertsTheBoxesAndWritesNothing)
{
    chooseDecimal();
    holdCode(128);
    EXPECT_EQ(w->txtTest[0]->text(), "128");

    chooseHex();
    EXPECT_EQ(w->txtTest[0]->text(), "080");
    EXPECT_EQ(w->txtDVR->text(), "080");
    EXPECT_EQ(w->lblDVR->text(), "DCP (hex)");
    EXPECT_EQ(w->lblDVR2->text(), "DCP (hex)");

    // Choosing the option already selected changes nothing (080 does not become 050).
    chooseHex();
    // A second conversion would take 080 for decimal 80, which is 50 in hexadecimal.
    EXPECT_EQ(w->txtTest[0]->text(), "080");

    chooseDecimal();
    EXPECT_EQ(w->txtTest[0]->text(), "128");
    EXPECT_EQ(w->txtDVR->text(), "128");
    EXPECT_EQ(w->lblDVR->text(), "DCP (dec)");
    EXPECT_EQ(w->lblDVR2->text(), "DCP (dec)");
    EXPECT_EQ(w->vscTest[0]->value(), 128);

    // 7-bit mode: the 7-bit box is converted and the 8-bit box follows.
    choose7Bit(true);
    chooseHex();
    EXPECT_EQ(w->txtDVR7Bit->text(), "040");
    // Of the two code boxes only the converted one gets three digits; the 8-bit box is written
    // anew from the doubled code, with two.
    EXPECT_EQ(w->txtTest[0]->text(), "80");
    EXPECT_EQ(w->txtDVR->text(), "040");
    EXPECT_TRUE(i2cTraffic().empty());

    // The next step rewrites the box with two digits.
    QTest::keyClick(focusedCodeBox(), Qt::Key_Up);
    EXPECT_EQ(w->txtDVR7Bit->text(), "41");
    EXPECT_EQ(i2cTraffic(), dacWrite(0x41));
}

}  // namespace
