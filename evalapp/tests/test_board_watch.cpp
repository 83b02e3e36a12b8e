// The window's watch on its board: unplugged, CONNECT turns red with a tooltip that says so; back,
// the program connects again by itself with the start-up's reports, without a box or a click.
// Only the same physical board is taken back: another board leaves CONNECT red and gets nothing,
// and a board back but not to be opened is told once in the tooltip, without a box.
#include "window_fixture.h"

#include "widgets/graphical_button.h"

#include <QLineEdit>
#include <QTest>

#include <cerrno>
#include <cstring>

namespace {

class BoardWatch : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        frmMain::presenceWatchIntervalMs = 20;
    }
    void TearDown() override
    {
        frmMain::presenceWatchIntervalMs = 0;
        WindowTest::TearDown();
    }
};

TEST_F(BoardWatch, UnplugTurnsConnectRedAndAReplugReconnectsWithoutABox)
{
    auto window = startWindow(1);
    const std::vector<Report> startUp = requestsOf(0);
    ASSERT_FALSE(startUp.empty());
    const QString toolTip = window->cmdConnect->toolTip();
    ASSERT_EQ(window->cmdConnect->backColour(), frmMain::connectedColour());
    pelkSim_clearLog();

    pelkSim_unplug(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->cmdConnect->backColour() == frmMain::noBoardColour(); }, 1000));
    EXPECT_TRUE(window->cmdConnect->toolTip().contains(QStringLiteral("unplugged")));
    EXPECT_TRUE(window->cmdConnect->accessibleDescription().contains(QStringLiteral("unplugged")));

    // Plugged back in: the start-up's LED and GPIO reports again, the tooltip as it was.
    pelkSim_replug(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->cmdConnect->backColour() == frmMain::connectedColour(); }, 1000));
    EXPECT_EQ(requestsOf(0), startUp);
    EXPECT_EQ(window->cmdConnect->toolTip(), toolTip);
    EXPECT_TRUE(boxes().shown.empty());

    // A board that stays put is watched without a report on the bus.
    pelkSim_clearLog();
    QTest::qWait(100);
    EXPECT_TRUE(requestsOf(0).empty());
}

bool isRed(const frmMain &window)
{
    return window.cmdConnect->backColour() == frmMain::noBoardColour();
}

// Two boards, the program's (SIM1000) pulled: the other one is named in the tooltip, but the
// watch does not take it, and a code typed meanwhile reaches no board. The program's board back
// (its serial number, under a new path) turns CONNECT green again.
TEST_F(BoardWatch, AnotherBoardIsNotTakenAndTheSameSerialNumberIsTakenBack)
{
    auto window = startWindow(2);
    ASSERT_EQ(window->cmdConnect->backColour(), frmMain::connectedColour());
    pelkSim_clearLog();

    pelkSim_unplug(0);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window->cmdConnect->toolTip().contains(QStringLiteral("SIM1001")); }, 1000));
    EXPECT_TRUE(isRed(*window));
    EXPECT_TRUE(window->cmdConnect->toolTip().contains(QStringLiteral("SIM1000")));
    QTest::qWait(150);  // several more looks of the watch
    EXPECT_TRUE(isRed(*window));

    QLineEdit *box = window->txtTest[0];
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("5A"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(requestsOf(1).empty());
    EXPECT_EQ(pelkSim_openHandles(1), 0);
    EXPECT_EQ(pelkSim_calibratorDac(1), 0);
    boxes().shown.clear();  // the library's box about the board not being connected

    pelkSim_replug(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !isRed(*window); }, 1000));
    EXPECT_FALSE(requestsOf(0).empty());
    EXPECT_TRUE(requestsOf(1).empty());
    EXPECT_TRUE(boxes().shown.empty());
}

// The program's board back but busy: said in the tooltip, never in a box; CONNECT then takes it.
TEST_F(BoardWatch, ABoardBackButNotToBeOpenedIsToldOnceWithoutABox)
{
    auto window = startWindow(1);
    pelkSim_unplug(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return isRed(*window); }, 1000));
    pelkSim_setOpenError(0, EBUSY);
    pelkSim_replug(0);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window->cmdConnect->toolTip().contains(QStringLiteral("cannot be opened")); }, 1000));
    const QString toolTip = window->cmdConnect->toolTip();
    EXPECT_TRUE(toolTip.contains(QStringLiteral("SIM1000"))) << toolTip.toStdString();
    EXPECT_TRUE(toolTip.contains(QString::fromUtf8(std::strerror(EBUSY)))) << toolTip.toStdString();
    QTest::qWait(150);
    EXPECT_TRUE(isRed(*window));
    EXPECT_EQ(window->cmdConnect->toolTip(), toolTip);
    EXPECT_TRUE(boxes().shown.empty());

    pelkSim_setOpenError(0, 0);
    QTest::mouseClick(window->cmdConnect, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !isRed(*window); }, 1000));
    EXPECT_TRUE(boxes().shown.empty());
}

}  // namespace
