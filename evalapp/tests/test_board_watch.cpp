// The window's watch on its board: unplugged, CONNECT turns red with a tooltip that says so; back,
// the program connects again by itself with the start-up's reports, without a box or a click.
#include "window_fixture.h"

#include "widgets/graphical_button.h"

#include <QTest>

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

}  // namespace
