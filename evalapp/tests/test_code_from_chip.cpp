// What the window shows is what the chip holds: the code read from the DAC register whenever the
// board is (re)established, a mark while it is not known (and no step from it), a failed write put
// back, the flashing of the write button across store, read and recall, and a store that the chip
// did not take.
#include "code_entry_fixture.h"

#include <QAction>
#include <QMenu>

#include <vcx5120a/dcp_code.h>

namespace {

uint8_t byteOf(int code)
{
    return *vcx5120a::registerByte(code, vcx5120a::BitMode::eightBit);
}

// The reports of one read of the DAC register: DAC-only mode, the pointer, one byte.
const QStringList dacRead = {"W 02 80", "W 00", "R 1"};

class CodeFromChip : public CodeEntryTest {
protected:
    // Loads `code` into the EEPROM of board `id` and powers its calibrator up, so the DAC holds it.
    static void powerUpWith(int32_t id, int code)
    {
        pelkSim_setCalibratorEeprom(id, byteOf(code));
        pelkSim_powerCycleCalibrator(id);
    }

    // The window shows `code` everywhere: the 8-bit box, the slider and the calculator's copy.
    void expectShown(int code, const char *label)
    {
        const QString text = QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper();
        EXPECT_EQ(w->txtTest[0]->text(), text) << label;
        EXPECT_EQ(w->vscTest[0]->value(), code) << label;
        EXPECT_EQ(w->txtDVR->text(), text) << label;
        EXPECT_EQ(w->knownDacCode(), code) << label;
    }

    // The calibrator traffic of board `id` since the last settle(), as i2cTraffic() gives board 0's.
    static QStringList i2cTrafficOf(int32_t id)
    {
        QStringList traffic;
        for (const Report &r : requestsOf(id)) {
            if (r[1] != 0x06)
                continue;
            QString text = r[2] == 0x51 ? QStringLiteral("R %1").arg(r[3]) : QStringLiteral("W");
            for (int i = 0; r[2] == 0x50 && i < r[3]; ++i)
                text += QStringLiteral(" %1").arg(r[5 + i], 2, 16, QLatin1Char('0')).toUpper();
            traffic << text;
        }
        return traffic;
    }

    bool markedUnknown() const { return w->txtTest[0]->toolTip().contains(QStringLiteral("not known")); }
    bool flashing() const { return w->Timer1->isActive(); }

    QAction *menuEntry(const QString &name) const
    {
        for (QAction *entry : w->mnuBoard->actions())
            if (entry->objectName() == name)
                return entry;
        return nullptr;
    }

    // Writes a code as the engineer does: typed into the box, then Enter.
    void typeAndSend(const QString &text)
    {
        QLineEdit *box = focusedCodeBox();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
};

// With the DAC at 254 (4.93 V), start-up shows 254 and one Up key writes 255, not 1.
TEST_F(CodeFromChip, StartUpShowsTheDacCodeAndStepsFromIt)
{
    startShown(1, eepromSentinel, [] { powerUpWith(0, 254); });
    expectShown(254, "start-up");
    EXPECT_FALSE(flashing()) << "showing what the chip holds writes nothing and does not flash";
    EXPECT_FALSE(markedUnknown());
    EXPECT_EQ(pelkSim_calibratorDac(board), byteOf(254));

    QTest::keyClick(focusedCodeBox(), Qt::Key_Up);
    EXPECT_EQ(i2cTraffic(), dacWrite(byteOf(255)));
    expectShown(255, "after Up");
}

// Each event that (re)establishes the board reads the DAC and shows its code, sending nothing else
// to the calibrator.
TEST_F(CodeFromChip, EachReestablishedBoardIsReadAndShown)
{
    frmMain::presenceWatchIntervalMs = 20;
    startShown(2, eepromSentinel, [] {
        powerUpWith(0, 0x10);
        powerUpWith(1, 0xD1);
    });
    frmMain::presenceWatchIntervalMs = 0;
    expectShown(0x10, "start-up");

    struct Event {
        const char *name;
        int32_t id;  // the board read
        int code;    // what its DAC holds by then
        std::function<void()> happen;
    };
    const std::vector<Event> events = {
        {"CONNECT click", 0, 0x22, [&] { QTest::mouseClick(w->cmdConnect, Qt::LeftButton); }},
        {"Board menu choice", 1, 0xD1,
         [&] {
             menuEntry(QStringLiteral("mnuBoard1"))->trigger();
             QTest::qWait(20);
         }},
        {"watch reconnect", 1, 0x47,
         [&] {
             pelkSim_unplug(1);
             ASSERT_TRUE(QTest::qWaitFor([&] { return w->cmdConnect->backColour() == frmMain::noBoardColour(); }));
             pelkSim_replug(1);
             ASSERT_TRUE(QTest::qWaitFor([&] { return w->cmdConnect->backColour() == frmMain::connectedColour(); }));
         }},
        {"lent boards taken back", 1, 0x9C,
         [&] {
             menuEntry(QStringLiteral("mnuLendBoards"))->trigger();
             QTest::qWait(20);
             QTest::mouseClick(w->cmdConnect, Qt::LeftButton);
         }},
    };
    for (const Event &e : events) {
        powerUpWith(e.id, e.code);
        settle();
        e.happen();
        expectShown(e.code, e.name);
        EXPECT_EQ(i2cTrafficOf(e.id), dacRead) << e.name;
        EXPECT_FALSE(flashing()) << e.name;
        EXPECT_TRUE(boxes().shown.empty()) << e.name;
    }
    // The store goes to the board whose code the window shows.
    QTest::mouseClick(w->cmdWrite, Qt::LeftButton);
    EXPECT_EQ(pelkSim_calibratorEeprom(1), byteOf(0x9C));
}

// A read that fails (the panel is not powered: no acknowledge) shows no box; the code is marked as
// not known, and the relative steps write nothing until a code is typed.
TEST_F(CodeFromChip, AFailedReadLeavesTheCodeUnknownAndStepsSendNothing)
{
    startShown(1, eepromSentinel, [] { pelkSim_nackI2CTransfers(0, 1); });
    EXPECT_TRUE(boxes().shown.empty());
    EXPECT_FALSE(w->knownDacCode());
    EXPECT_TRUE(markedUnknown());
    EXPECT_NE(w->txtTest[0]->palette().color(QPalette::Base), QPalette().color(QPalette::Base));

    QTest::keyClick(focusedCodeBox(), Qt::Key_Up);
    QTest::keyClick(focusedCodeBox(), Qt::Key_PageDown);
    w->MouseWheelRolled(120);
    EXPECT_TRUE(i2cTraffic().empty());
    EXPECT_EQ(w->txtTest[0]->text(), "00");

    typeAndSend(QStringLiteral("3C"));
    EXPECT_EQ(i2cTraffic(), dacWrite(byteOf(0x3C)));
    EXPECT_EQ(w->knownDacCode(), 0x3C);
    EXPECT_FALSE(markedUnknown());
    EXPECT_EQ(w->txtTest[0]->palette().color(QPalette::Base), QPalette().color(QPalette::Base));
}

// A DAC write that fails (no acknowledge, Cancel) puts the display back to the code the DAC holds.
TEST_F(CodeFromChip, AFailedWritePutsTheDisplayBack)
{
    typeAndSend(QStringLiteral("40"));
    ASSERT_EQ(w->knownDacCode(), 0x40);
    settle();
    pelkSim_nackI2CTransfers(board, 1);
    boxes().answers = {MessageAnswer::cancel};

    QTest::keyClick(focusedCodeBox(), Qt::Key_Up);

    EXPECT_EQ(boxes().shown.size(), 1u);  // the library's box
    expectShown(0x40, "after the failed write");
    EXPECT_EQ(pelkSim_calibratorDac(board), byteOf(0x40));
}

// The write button flashes while the DAC holds a code not known to be in the EEPROM: only a
// verified store or a recall stops it.
TEST_F(CodeFromChip, FlashingFollowsWhatTheEepromIsKnownToHold)
{
    typeAndSend(QStringLiteral("40"));
    ASSERT_TRUE(flashing());

    // A failed store (the mode write not acknowledged, Cancel) leaves it on.
    pelkSim_nackI2CTransfers(board, 1);
    boxes().answers = {MessageAnswer::cancel};
    QTest::mouseClick(w->cmdWrite, Qt::LeftButton);
    EXPECT_TRUE(flashing()) << "store failed";
    EXPECT_EQ(pelkSim_calibratorEeprom(board), eepromSentinel);

    // A cancelled read, and a read of the DAC register, leave it on.
    boxes().answers = {MessageAnswer::cancel};
    QTest::mouseClick(w->cmdRead, Qt::LeftButton);
    EXPECT_TRUE(flashing()) << "read cancelled";
    boxes().answers = {MessageAnswer::yes};
    QTest::mouseClick(w->cmdRead, Qt::LeftButton);
    EXPECT_TRUE(flashing()) << "DAC read";

    // A verified store stops it.
    settle();
    QTest::mouseClick(w->cmdWrite, Qt::LeftButton);
    EXPECT_EQ(i2cTraffic(), QStringList({"W 02 00", "W 00 20", "W 02 00", "W 00", "R 1"}));
    EXPECT_FALSE(flashing()) << "store verified";

    // A write starts it again; a recall (Read, No) stops it and shows the EEPROM's code.
    typeAndSend(QStringLiteral("41"));
    ASSERT_TRUE(flashing());
    boxes().answers = {MessageAnswer::no};
    QTest::mouseClick(w->cmdRead, Qt::LeftButton);
    EXPECT_FALSE(flashing()) << "recall";
    QTest::qWait(600);  // the box's typing pause
    expectShown(0x40, "after the recall");
}

// A chip that ignores EEPROM writes (no programming supply): the store's read-back gives the old
// code; the window says so in a box naming both codes and the supply condition, keeps flashing and
// shows the code the recall loaded into the DAC.
TEST_F(CodeFromChip, AStoreTheChipDidNotTakeShowsTheBoxAndTheCodeReadBack)
{
    startShown(1, byteOf(0xD1), [] { pelkSim_setCalibratorIgnoresEepromWrites(0, 1); });
    typeAndSend(QStringLiteral("64"));
    ASSERT_TRUE(flashing());
    settle();

    QTest::mouseClick(w->cmdWrite, Qt::LeftButton);

    EXPECT_EQ(i2cTraffic(),
              QStringList({"W 02 00", QStringLiteral("W 00 %1").arg(byteOf(0x64), 2, 16, QLatin1Char('0')).toUpper(),
                           "W 02 00", "W 00", "R 1"}));
    ASSERT_EQ(boxes().shown.size(), 1u);
    const MessageBoxRequest &box = boxes().shown[0];
    EXPECT_EQ(box.title, "EEPROM not programmed");
    EXPECT_TRUE(box.text.contains(QStringLiteral("Code stored: 64 (hex)"))) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QStringLiteral("Code read back: D1 (hex)"))) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QStringLiteral("AVDD + VGH must be above 20 V"))) << box.text.toStdString();
    EXPECT_EQ(box.icon, MessageIcon::warning);
    EXPECT_TRUE(flashing());
    expectShown(0xD1, "after the store that did not take");
    EXPECT_EQ(pelkSim_calibratorDac(board), byteOf(0xD1));
}

}  // namespace
