// frmMain as a whole: construction, the start-up sequence, the flashing of the EEPROM write button,
// File > Exit and the unload. The board connection is the board concern's (frm_main_board.cpp).
#include "window/frm_main.h"

#include "bridge_host/board_session.h"
#include "bridge_host/board_watch.h"
#include "widgets/graphical_button.h"
#include "platform/message_boxes.h"
#include "text/code_text.h"
#include "window/mouse_wheel.h"

#include <QAction>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

QColor frmMain::connectedColour()
{
    return QColor(128, 255, 128);
}
QColor frmMain::noBoardColour()
{
    return QColor(255, 128, 128);
}
QColor frmMain::flashOnColour()
{
    return QColor(255, 255, 192);
}

frmMain::frmMain(QWidget *parent) : QMainWindow(parent)
{
    createControls();
    connectWindowHandlers();
    // Each concern of the window connects its own handlers, in its own file.
    connectRegisterAccess();
    connectCodeEntry();
    connectCalculator();
    connectNotes();
    createKeysAndNotesEntry();
    connectPresenceWatch();
    try {
        Form_Load();
        restoreSettings();
    } catch (...) {
        // The start-up was ended from inside (a binding failure reported by throwing).
        releaseControls();
        throw;
    }
}

frmMain::~frmMain()
{
    releaseControls();
}

// The controls go first, while the window is still whole: hiding takes the focus from the boxes
// and destroying a control sends it events, and the focus and key filters of the window's
// concerns must see those on a complete frmMain, not from QWidget's destructor after this one.
// A window destroyed without being closed takes its wheel forwarding with it.
void frmMain::releaseControls()
{
    MouseWheel::removeWheelHook();
    hide();
    delete takeCentralWidget();
}

void frmMain::connectWindowHandlers()
{
    connect(cmdConnect, &QPushButton::clicked, this, &frmMain::cmdConnect_Click);
    connect(Timer1, &QTimer::timeout, this, &frmMain::Timer1_Timer);
    connect(mnuExit, &QAction::triggered, this, &frmMain::mnuExit_Click);
}

// Start-up sequence, run before the window is first shown.
void frmMain::Form_Load()
{
    // Binds the library and connects; a missing library or export ends the start-up here.
    const std::optional<int16_t> boards = openBoardSession();
    if (!boards)
        return;

    // Codes in hexadecimal, and the slider writes.
    state.sendOnSliderChange = true;
    state.displayInHex = true;

    // The code boxes start at 00.
    initCodeBoxes();

    // Mark board 0 and configure its GPIO, or show that there is no board; show what the DAC holds.
    boardEstablished(*boards);

    // Every wheel notification of the window steps the code.
    MouseWheel::installWheelHook(this);
    // The calculator shows its results for the initial values and the initial code.
    updateRangeFromResistors();
}

void frmMain::initCodeBoxes()
{
    for (QLineEdit *box : txtTest) {
        box->setAlignment(Qt::AlignCenter);
        box->setText(QStringLiteral("00"));
    }
}

void frmMain::startFlashing()
{
    if (!Timer1->isActive())
        Timer1->start();
    cmdWrite->setBackColour(buttonFaceColour());
}

void frmMain::stopFlashing()
{
    Timer1->stop();
    cmdWrite->setBackColour(buttonFaceColour());
}

// One flashing step: pale yellow and button face take turns.
void frmMain::Timer1_Timer()
{
    cmdWrite->setBackColour(cmdWrite->backColour() == flashOnColour() ? buttonFaceColour() : flashOnColour());
}

void frmMain::mnuExit_Click()
{
    close();
}

// The window's unload: it never cancels the closing; the wheel forwarding ends here.
void frmMain::closeEvent(QCloseEvent *event)
{
    MouseWheel::removeWheelHook();
    saveSettings();
    event->accept();
}

// The window's public test for numeric text (code boxes and calculator).
bool frmMain::numberIsNotValid(const QString &num) const
{
    return codeText::numberIsNotValid(num);
}
