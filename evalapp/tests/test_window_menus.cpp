// The Board and Help menus, and the names a screen reader gives the window's controls.
#include "window_fixture.h"

#include "widgets/circuit_picture.h"
#include "widgets/graphical_button.h"

#include <QAccessible>
#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include <array>
#include <string>

namespace {

class WindowMenus : public WindowTest {
protected:
    // The entry `number` of the Board menu, chosen; its action runs from the event loop.
    void chooseBoard(frmMain &window, int number)
    {
        QAction *entry = window.mnuBoard->findChild<QAction *>(QStringLiteral("mnuBoard%1").arg(number));
        if (!entry) {
            for (QAction *candidate : window.mnuBoard->actions())
                if (candidate->objectName() == QStringLiteral("mnuBoard%1").arg(number))
                    entry = candidate;
        }
        ASSERT_NE(entry, nullptr) << "no entry for board " << number;
        entry->trigger();
        QCoreApplication::processEvents();
    }

    // The USB serial number that the library gives for board `number`.
    static QString serialOf(int16_t number)
    {
        std::array<char, 64> serial{};
        const auto size = static_cast<int32_t>(serial.size());
        const int32_t length = pelkHID_getSerialNumber(&number, serial.data(), &size);
        return length < 0 ? QString() : QString::fromUtf8(serial.data(), length);
    }

    // The text of a Board menu entry: number, serial number, " *" for the checked one.
    static QString entry(int16_t number, bool checked)
    {
        return QStringLiteral("Board &%1: %2").arg(number).arg(serialOf(number)) +
               (checked ? QStringLiteral(" *") : QString());
    }

    static QStringList entries(const frmMain &window)
    {
        QStringList texts;
        // The boards, or what stands in their place; the lending entry below them is not one.
        for (const QAction *entry : window.mnuBoard->actions())
            if (!entry->isSeparator() && entry->objectName() != QStringLiteral("mnuLendBoards"))
                texts << entry->text() + (entry->isChecked() ? QStringLiteral(" *") : QString());
        return texts;
    }
};

TEST_F(WindowMenus, BoardMenuListsTheBoardsAndMakesTheChosenOneTheProgramsBoard)
{
    auto window = startWindow(3);
    EXPECT_EQ(entries(*window), (QStringList{entry(0, true), entry(1, false), entry(2, false)}));
    EXPECT_EQ(window->state.boardNumber, 0);
    // Each simulated board has a serial number of its own, and the entry shows it.
    EXPECT_TRUE(window->mnuBoard->actions().at(2)->text().endsWith(QStringLiteral(": SIM1002")));
    pelkSim_clearLog();

    chooseBoard(*window, 2);
    EXPECT_EQ(window->state.boardNumber, 2);
    EXPECT_EQ(entries(*window), (QStringList{entry(0, false), entry(1, false), entry(2, true)}));
    // The library's selected-module indication: LED 0 of board 2 only.
    EXPECT_EQ(pelkSim_ledByte(0), 0);
    EXPECT_EQ(pelkSim_ledByte(1), 0);
    EXPECT_EQ(pelkSim_ledByte(2), 1);
    EXPECT_TRUE(boxes().shown.empty());

    // The choice survives a CONNECT click while the board is still there, and the code goes to it.
    QTest::mouseClick(window->cmdConnect, Qt::LeftButton);
    EXPECT_EQ(window->state.boardNumber, 2);
    EXPECT_EQ(pelkSim_ledByte(2), 1);
    pelkSim_clearLog();
    window->writeDcpRegister();
    EXPECT_EQ(requestsOf(2).size(), 2u);  // access mode, then the code
    EXPECT_EQ(pelkSim_requestCount(0), 0);
    EXPECT_EQ(pelkSim_requestCount(1), 0);

    // The choice follows its serial number, not its number: with board 0 pulled, SIM1002 is board 1
    // after CONNECT, and stays the program's board.
    pelkSim_unplug(0);
    QTest::mouseClick(window->cmdConnect, Qt::LeftButton);
    EXPECT_EQ(window->state.boardNumber, 1);
    EXPECT_EQ(serialOf(1), QStringLiteral("SIM1002"));
    EXPECT_EQ(entries(*window), (QStringList{entry(0, false), entry(1, true)}));
    pelkSim_clearLog();
    window->writeDcpRegister();
    EXPECT_EQ(requestsOf(2).size(), 2u);
    EXPECT_EQ(pelkSim_requestCount(1), 0);

    // Gone: the next CONNECT falls back to board 0, and the menu lists what is left.
    pelkSim_unplug(2);
    QTest::mouseClick(window->cmdConnect, Qt::LeftButton);
    EXPECT_EQ(window->state.boardNumber, 0);
    EXPECT_EQ(entries(*window), (QStringList{entry(0, true)}));
}

TEST_F(WindowMenus, BoardMenuWithoutABoardOffersNothing)
{
    boxes().answers.push_back(MessageAnswer::cancel);  // the library's "not found" box
    auto window = startWindow(0);
    ASSERT_EQ(window->mnuBoard->actions().size(), 1);
    EXPECT_FALSE(window->mnuBoard->actions().first()->isEnabled());
}

TEST_F(WindowMenus, AboutNamesTheProgramTheLibraryAndTheFirmware)
{
    auto window = startWindow(2);
    pelkSim_setVersion(1, 2, 7, 2024, 3, 9);
    chooseBoard(*window, 1);
    boxes().shown.clear();

    window->mnuAbout->trigger();
    QCoreApplication::processEvents();

    ASSERT_EQ(boxes().shown.size(), 1u) << "the library's version box is not shown on its own";
    const MessageBoxRequest &about = boxes().shown.front();
    EXPECT_TRUE(about.title.startsWith(QStringLiteral("About"))) << about.title.toStdString();
    const std::string text = about.text.toStdString();
    EXPECT_NE(text.find("version 1.3"), std::string::npos) << text;
    EXPECT_NE(text.find("libpelkhid version 1.3.0"), std::string::npos) << text;
    EXPECT_NE(text.find("Bridge board 1: Firmware Version 2.7 - 2024/"), std::string::npos) << text;
    EXPECT_EQ(about.buttons, MessageButtons::ok);
}

QString accessibleText(QObject *object, QAccessible::Text kind)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(kind) : QString();
}

TEST_F(WindowMenus, ScreenReadersNameEveryBoxByItsLabel)
{
    auto window = startWindow(1);
    const std::pair<QWidget *, const char *> named[] = {
        {window->txtAVDD, "AVDD"},
        {window->txtRSET, "RSET"},
        {window->txtR1, "R1"},
        {window->txtR2, "R2"},
        {window->txtVoutMax, "Vmax"},
        {window->txtVOutMin, "Vmin"},
        {window->txtIOUT, "IOUT"},
        {window->txtVRSET, "VRSET"},
        {window->txtVOUT, "VCOM"},
        {window->txtDVR, "DCP code"},
        {window->txtTest[0], "DCP code"},
        {window->vscTest[0], "DCP code"},
        {window->txtDVR7Bit, "DCP code, 7-bit"},
        {window->btnHelp, "Operational notes"},
    };
    for (const auto &[widget, name] : named)
        EXPECT_EQ(accessibleText(widget, QAccessible::Name), QString::fromLatin1(name))
            << widget->objectName().toStdString();
    for (QLabel *label : {window->lblAVDD, window->lblRSET, window->lblR1, window->lblR2, window->lblVmax,
                          window->lblVoutMin, window->lblIOUT, window->lblVRSET, window->lblVCOM, window->lblDVR2})
        EXPECT_NE(label->buddy(), nullptr) << label->objectName().toStdString();
    EXPECT_FALSE(accessibleText(window->Image1, QAccessible::Description).isEmpty());
    // Tool tips stay the descriptions.
    EXPECT_EQ(accessibleText(window->txtR1, QAccessible::Description), QStringLiteral("Value of Resistor R1"));
    EXPECT_TRUE(accessibleText(window->cmdConnect, QAccessible::Description).startsWith(QStringLiteral("Connected")));
}

TEST_F(WindowMenus, TheStatusButtonSaysWhenNoBoardIsConnected)
{
    boxes().answers.push_back(MessageAnswer::cancel);
    auto window = startWindow(0);
    EXPECT_TRUE(
        accessibleText(window->cmdConnect, QAccessible::Description).startsWith(QStringLiteral("Not connected")));
}

}  // namespace
