// A board wanted by its serial number (--serial): it is the program's board from the start, over
// the remembered one, and no other board's calibrator is touched. While it is not plugged in the
// program uses no board, says which one it waits for, and takes it when it comes, without a box;
// CONNECT ends the wait.
#include "window_fixture.h"

#include "widgets/graphical_button.h"

#include <vcx5120a/dcp_code.h>

#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

class WantedBoard : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        frmMain::presenceWatchIntervalMs = 20;
    }
    void TearDown() override
    {
        frmMain::wantedSerial.clear();
        frmMain::presenceWatchIntervalMs = 0;
        frmMain::rememberSettings = false;
        WindowTest::TearDown();
    }
};

// Each board's calibrator starts with its own code, and no access mode set.
void giveBoardsTheirCodes(int boards)
{
    for (int id = 0; id < boards; ++id) {
        pelkSim_setCalibratorEeprom(id, static_cast<uint8_t>(0x20 + 0x10 * id));
        pelkSim_powerCycleCalibrator(id);
    }
}

TEST_F(WantedBoard, TheWantedBoardGoesBeforeTheRememberedOne)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    frmMain::rememberSettings = true;
    QSettings(QSettings::UserScope, QStringLiteral("Dorvane"), QCoreApplication::applicationName())
        .setValue(QStringLiteral("board/serial"), QStringLiteral("SIM1001"));

    struct Case {
        const char *wanted;
        int16_t board;
    };
    for (const Case c : {Case{"", 1}, Case{"SIM1000", 0}, Case{"SIM1002", 2}}) {
        frmMain::wantedSerial = QString::fromLatin1(c.wanted);
        pelkSim_reset(3);
        giveBoardsTheirCodes(3);
        std::array<int32_t, 3> modes{};
        for (int id = 0; id < 3; ++id)
            modes[static_cast<std::size_t>(id)] = pelkSim_calibratorMode(id);
        auto window = std::make_unique<frmMain>();
        EXPECT_EQ(window->state.boardNumber, c.board) << c.wanted;
        EXPECT_TRUE(window->connectionState->text().startsWith(QStringLiteral("SIM100%1").arg(c.board)))
            << c.wanted << ": " << window->connectionState->text().toStdString();
        // The code shown is that board's; the start-up read no other calibrator.
        EXPECT_EQ(window->knownDacCode(), vcx5120a::decodeCode(static_cast<uint8_t>(0x20 + 0x10 * c.board)))
            << c.wanted;
        for (int id = 0; id < 3; ++id) {
            if (id != c.board) {
                EXPECT_EQ(pelkSim_calibratorMode(id), modes[static_cast<std::size_t>(id)])
                    << c.wanted << " board " << id;
            }
        }
        window->close();
        QSettings(QSettings::UserScope, QStringLiteral("Dorvane"), QCoreApplication::applicationName())
            .setValue(QStringLiteral("board/serial"), QStringLiteral("SIM1001"));
    }
    QSettings(QSettings::UserScope, QStringLiteral("Dorvane"), QCoreApplication::applicationName()).clear();
    EXPECT_TRUE(boxes().shown.empty());
}

TEST_F(WantedBoard, AnAbsentWantedBoardIsWaitedForAndTakenWhenItComes)
{
    frmMain::wantedSerial = QStringLiteral("SIM1001");
    pelkSim_reset(1);
    giveBoardsTheirCodes(1);
    const int32_t mode = pelkSim_calibratorMode(0);
    auto window = std::make_unique<frmMain>();
    window->show();
    EXPECT_EQ(window->cmdConnect->backColour(), frmMain::noBoardColour());
    EXPECT_EQ(window->connectionState->text(), QStringLiteral("SIM1001: not connected, waiting for it"));
    EXPECT_TRUE(window->cmdConnect->toolTip().contains(QStringLiteral("waiting for bridge board SIM1001")));
    EXPECT_EQ(window->cmdConnect->accessibleDescription(), window->cmdConnect->toolTip());
    EXPECT_FALSE(window->knownDacCode().has_value());
    EXPECT_EQ(pelkSim_calibratorMode(0), mode);
    // A look of the watch while nothing changes connects nothing.
    pelkSim_clearLog();
    QTest::qWait(100);
    EXPECT_TRUE(requestsOf(0).empty());

    // The wanted board plugged in: taken, without a box or a click.
    ASSERT_EQ(pelkSim_plugBoard(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->cmdConnect->backColour() == frmMain::connectedColour(); }, 2000));
    EXPECT_EQ(window->state.boardNumber, 1);
    EXPECT_TRUE(window->connectionState->text().startsWith(QStringLiteral("SIM1001")));
    EXPECT_TRUE(window->connectionState->text().endsWith(QStringLiteral("connected")));
    EXPECT_FALSE(window->cmdConnect->toolTip().contains(QStringLiteral("waiting")));
    EXPECT_EQ(pelkSim_calibratorMode(0), mode);
    EXPECT_TRUE(boxes().shown.empty());
}

TEST_F(WantedBoard, ConnectEndsTheWait)
{
    frmMain::wantedSerial = QStringLiteral("BENCH-7");
    pelkSim_reset(1);
    auto window = std::make_unique<frmMain>();
    ASSERT_EQ(window->cmdConnect->backColour(), frmMain::noBoardColour());
    QTest::mouseClick(window->cmdConnect, Qt::LeftButton);
    EXPECT_EQ(window->cmdConnect->backColour(), frmMain::connectedColour());
    EXPECT_TRUE(window->connectionState->text().startsWith(QStringLiteral("SIM1000")));
    EXPECT_FALSE(window->cmdConnect->toolTip().contains(QStringLiteral("BENCH-7")));
    // The watch keeps the board CONNECT took.
    QTest::qWait(60);
    EXPECT_EQ(window->cmdConnect->backColour(), frmMain::connectedColour());
    EXPECT_TRUE(boxes().shown.empty());
}

}  // namespace
