// Start-up, board connection, the flashing of the write button and File > Exit.
#include "window_fixture.h"

#include "widgets/graphical_button.h"
#include "window/window_state.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// The requests with which pelkHID_indicateSelectedModule turns both LEDs of a board off: each
// LED set first reads the LED state (01 01 01) to keep the other LED, then writes the byte.
const std::vector<Report> ledsOff{
    report({1, 1, 1}), report({1, 1, 0, 0}),  // LED 0 off
    report({1, 1, 1}), report({1, 1, 0, 0}),  // LED 1 off
};
const std::vector<Report> led0On{report({1, 1, 1}), report({1, 1, 0, 1})};
const Report gpioConfiguration = report({1, 2, 0, 0, 0, 1});
// The read of the calibrator's DAC register that shows its code: DAC-only mode, the register
// pointer, one byte.
const std::vector<Report> dacRead{report({1, 6, 0x50, 2, 0, 0x02, 0x80}), report({1, 6, 0x50, 1, 0, 0x00}),
                                  report({1, 6, 0x51, 1, 0})};

std::vector<Report> concat(std::initializer_list<std::vector<Report>> parts)
{
    std::vector<Report> all;
    for (const auto &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

const QString notFoundText = QStringLiteral("Please check USB connection.\r\ngeneric Evaluation Board not found.");

class WindowStartup : public WindowTest {};

TEST_F(WindowStartup, OneBoardIsMarkedConfiguredAndShownGreen)
{
    auto window = startWindow(1);

    EXPECT_EQ(window->cmdConnect->text(), QStringLiteral("CONNECT"));
    EXPECT_EQ(window->cmdConnect->backColour(), frmMain::connectedColour());
    EXPECT_EQ(window->state.boardNumber, 0);
    EXPECT_TRUE(window->state.displayInHex);
    EXPECT_TRUE(window->state.sendOnSliderChange);
    EXPECT_EQ(window->txtTest[0]->text(), QStringLiteral("00"));
    EXPECT_EQ(window->txtTest[0]->alignment(), Qt::AlignCenter);
    EXPECT_TRUE(window->opDisplayMode[0]->isChecked());
    EXPECT_TRUE(boxes().shown.empty());

    EXPECT_EQ(requestsOf(0), concat({ledsOff, led0On, {gpioConfiguration}, dacRead}));
    EXPECT_EQ(pelkSim_ledByte(0), 1);
    std::array<uint8_t, 3> gpio{};
    pelkSim_gpioConfiguration(0, gpio.data());
    EXPECT_EQ(gpio, (std::array<uint8_t, 3>{0, 0, 1}));
}

TEST_F(WindowStartup, WithTwoBoardsOnlyBoardZeroIsMarkedAndConfigured)
{
    auto window = startWindow(2);

    EXPECT_EQ(window->cmdConnect->backColour(), frmMain::connectedColour());
    EXPECT_EQ(window->state.boardNumber, 0);
    // Board 0's LEDs go off first, then its LED 0 comes on. Board 1 is never talked to: it stays
    // free for other programs.
    EXPECT_EQ(requestsOf(0), concat({ledsOff, led0On, {gpioConfiguration}, dacRead}));
    EXPECT_TRUE(requestsOf(1).empty());
    EXPECT_EQ(pelkSim_openHandles(1), 0);
    EXPECT_EQ(pelkSim_ledByte(0), 1);
    EXPECT_EQ(pelkSim_ledByte(1), 0);
    EXPECT_TRUE(boxes().shown.empty());
}

TEST_F(WindowStartup, WithoutBoardTheUserCancelsAndTheButtonIsRed)
{
    boxes().answers = {MessageAnswer::cancel};
    auto window = startWindow(0);

    ASSERT_EQ(boxes().shown.size(), 1U);
    EXPECT_EQ(boxes().shown[0].text, notFoundText);
    EXPECT_EQ(boxes().shown[0].buttons, MessageButtons::retryCancel);
    EXPECT_TRUE(boxes().shown[0].title.isEmpty());  // the program's title
    EXPECT_EQ(boxes().unexpected, 0);

    EXPECT_EQ(window->cmdConnect->text(), QStringLiteral("CONNECT"));
    EXPECT_EQ(window->cmdConnect->backColour(), frmMain::noBoardColour());
    EXPECT_EQ(window->txtTest[0]->text(), QStringLiteral("00"));
    EXPECT_TRUE(window->opDisplayMode[0]->isChecked());
    EXPECT_EQ(window->state.boardNumber, 0);
    window->show();
    EXPECT_TRUE(window->isVisible());
}

TEST_F(WindowStartup, RetryInTheNotFoundBoxFindsABoardPluggedMeanwhile)
{
    // The box is answered Retry after a board was plugged in: the search runs again.
    pelkSim_reset(0);
    struct PlugThenRetry final : MessageBoxes {
        std::vector<MessageBoxRequest> shown;
        MessageAnswer show(const MessageBoxRequest &request) override
        {
            shown.push_back(request);
            pelkSim_plugBoard();
            return MessageAnswer::retry;
        }
    };
    auto plug = std::make_unique<PlugThenRetry>();
    PlugThenRetry &script = *plug;
    auto previous = installMessageBoxes(std::move(plug));
    auto window = std::make_unique<frmMain>();
    ASSERT_EQ(script.shown.size(), 1U);
    EXPECT_EQ(script.shown[0].text, notFoundText);
    EXPECT_EQ(window->cmdConnect->backColour(), frmMain::connectedColour());
    EXPECT_EQ(requestsOf(0), concat({ledsOff, led0On, {gpioConfiguration}, dacRead}));
    installMessageBoxes(std::move(previous));
}

TEST_F(WindowStartup, ConnectAfterPluggingABoardTurnsGreenShowsItsCodeAndKeepsTheWindowState)
{
    boxes().answers = {MessageAnswer::cancel};
    auto window = startWindow(0);
    window->show();
    ASSERT_EQ(window->cmdConnect->backColour(), frmMain::noBoardColour());

    // The user has switched to decimal and the code box shows another code.
    window->opDisplayMode[1]->setChecked(true);
    window->state.displayInHex = false;
    window->state.sendOnSliderChange = false;
    window->txtTest[0]->setText(QStringLiteral("128"));
    window->startFlashing();

    const int32_t board = pelkSim_plugBoard();
    QTest::mouseClick(window->cmdConnect, Qt::LeftButton);

    EXPECT_EQ(window->cmdConnect->backColour(), frmMain::connectedColour());
    EXPECT_EQ(window->cmdConnect->text(), QStringLiteral("CONNECT"));
    EXPECT_EQ(requestsOf(board), concat({ledsOff, led0On, {gpioConfiguration}, dacRead}));
    EXPECT_EQ(boxes().shown.size(), 1U);  // only the start-up's box
    // The code box shows what the new board's DAC holds, in the base the user chose.
    EXPECT_EQ(window->txtTest[0]->text(), QStringLiteral("0"));
    EXPECT_EQ(window->knownDacCode(), 0);
    EXPECT_TRUE(window->opDisplayMode[1]->isChecked());
    EXPECT_FALSE(window->state.displayInHex);
    EXPECT_FALSE(window->state.sendOnSliderChange);
    EXPECT_TRUE(window->Timer1->isActive());
}

TEST_F(WindowStartup, ConnectWhileConnectedMarksBoardZeroAgain)
{
    auto window = startWindow(1);
    pelkSim_clearLog();
    QTest::mouseClick(window->cmdConnect, Qt::LeftButton);
    EXPECT_EQ(window->cmdConnect->backColour(), frmMain::connectedColour());
    // The same requests as at start-up: LEDs off, LED 0 on, GPIO configuration, the DAC read.
    EXPECT_EQ(requestsOf(0), concat({ledsOff, led0On, {gpioConfiguration}, dacRead}));
    EXPECT_EQ(pelkSim_ledByte(0), 1);
}

TEST_F(WindowStartup, ConnectAfterTheBoardWasUnpluggedTurnsRed)
{
    auto window = startWindow(1);
    pelkSim_unplug(0);
    pelkSim_clearLog();
    boxes().answers = {MessageAnswer::cancel};
    QTest::mouseClick(window->cmdConnect, Qt::LeftButton);
    EXPECT_EQ(window->cmdConnect->backColour(), frmMain::noBoardColour());
    ASSERT_EQ(boxes().shown.size(), 1U);
    EXPECT_EQ(boxes().shown[0].text, notFoundText);
    EXPECT_EQ(pelkSim_requestCount(0), 0);
}

class WindowFlashing : public WindowTest {};

TEST_F(WindowFlashing, TheWriteButtonAlternatesAtEveryTickWhileTheTimerRuns)
{
    auto window = startWindow(1);
    window->show();
    QSignalSpy ticks(window->Timer1, &QTimer::timeout);

    window->startFlashing();
    EXPECT_TRUE(window->Timer1->isActive());
    EXPECT_EQ(window->cmdWrite->backColour(), buttonFaceColour());
    const std::array<QColor, 3> expected{frmMain::flashOnColour(), buttonFaceColour(), frmMain::flashOnColour()};
    for (const QColor &colour : expected) {
        ASSERT_TRUE(ticks.wait(2000));
        EXPECT_EQ(window->cmdWrite->backColour(), colour);
    }

    // Starting again while running keeps the timer and resets the button to button face.
    window->startFlashing();
    EXPECT_TRUE(window->Timer1->isActive());
    EXPECT_EQ(window->cmdWrite->backColour(), buttonFaceColour());

    window->stopFlashing();
    EXPECT_FALSE(window->Timer1->isActive());
    EXPECT_EQ(window->cmdWrite->backColour(), buttonFaceColour());
    EXPECT_FALSE(ticks.wait(700));
    EXPECT_EQ(window->cmdWrite->backColour(), buttonFaceColour());
}

class WindowExit : public WindowTest {};

TEST_F(WindowExit, FileExitClosesTheWindowAndEndsTheProgramAlsoWhileFlashing)
{
    auto window = startWindow(1);
    window->show();
    window->startFlashing();

    // File, Exit from inside the running event loop: closing the only window ends the loop.
    QTimer::singleShot(0, window->mnuExit, &QAction::trigger);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QApplication::exit(99); });
    watchdog.start(10000);
    EXPECT_EQ(QApplication::exec(), 0);

    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(boxes().shown.empty());
}

}  // namespace
