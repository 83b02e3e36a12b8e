// frmMain's board concern, over the shared board session: the connect at start-up and on CONNECT,
// the program's board marked (LED 0, GPIO) and listed in the Board menu, the choice of another
// board, lending the boards to other programs, the watch on the program's board, and the firmware
// version About shows. Whenever the board is (re)established, boardEstablished() marks it and the
// window shows the code the DAC holds.
//
// The watch: a timer asks the library, from the device list alone, whether the program's board is
// still plugged in. When it goes, CONNECT turns red, its tooltip says so, and the boards are
// closed (no request can reach another board meanwhile). When the boards listed change, the watch
// connects again, quietly: only the same physical board (the same serial number, or the same path
// where it has none) is taken back, as at start-up (LEDs, GPIO), and CONNECT turns green. Another
// board leaves CONNECT red with a tooltip naming what was found, until the user clicks CONNECT or
// picks a board in the Board menu. The program's board back but not to be opened (another program
// holds it) is told once in the tooltip, with the holder, and tried again when something changes.
// The watch never shows a box.
//
// A board wanted by its serial number (--serial) is the program's board from the start. While it
// is not plugged in, the boards stay closed (no request can reach another board), the status bar
// and CONNECT's tooltip name it, and the watch takes it when it comes; CONNECT ends the wait and
// connects as always.
#include "window/frm_main.h"

#include "window/bench/bus_record.h"

#include "bridge_host/board_session.h"
#include "platform/library_binding.h"
#include "platform/message_boxes.h"
#include "platform/thread_sleep.h"
#include "widgets/graphical_button.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QLocale>
#include <QMenu>
#include <QStringList>
#include <QTimer>

#include <limits>

namespace {

const QString unpluggedToolTip = QStringLiteral("The bridge board was unplugged; the program connects again "
                                                "by itself when it is plugged back in.");

QString joined(const std::vector<std::string> &names)
{
    QStringList list;
    for (const std::string &name : names)
        list << QString::fromStdString(name);
    return list.join(QStringLiteral(", "));
}

}  // namespace

int frmMain::presenceWatchIntervalMs = 500;
QString frmMain::wantedSerial;

std::optional<int16_t> frmMain::openBoardSession()
{
    // Every export is bound before anything else: a missing library or export ends the program
    // here, before the window is shown and before any board was touched.
    if (!DLLProjectModule::bindAllExports())
        return std::nullopt;
    // The record of the traffic starts before the first exchange, so the start-up's reads are in it.
    busRecord = new BusRecord(this);
    const bridgehost::LibraryApi &api = DLLProjectModule::libraryApi();
    // The library's messages (board not found, USB errors) are shown by the program's boxes.
    api.setMessageHandler(&libraryMessageHandler, nullptr);
    boardSession = std::make_unique<bridgehost::BoardSession>(
        api, bridgehost::BoardSession::Options{.captureBoxes = false, .answerer = {}, .pause = pauses::programPause});
    // Connect (the library asks the user while no board is found); the program talks to board 0,
    // or to the board wanted by its serial number.
    waitingForSerial = wantedSerial;
    const int16_t boards = takeWantedBoard(boardSession->connect());
    state.boardNumber = boardSession->chosen();
    return boards;
}

// While a board is wanted by its serial number: chooses it when the connect that found `boards`
// opened it, and returns `boards`; otherwise closes the boards again and returns 0.
int16_t frmMain::takeWantedBoard(int16_t boards)
{
    if (waitingForSerial.isEmpty())
        return boards;
    const std::vector<int16_t> found = boardSession->findSerial(waitingForSerial.toStdString());
    if (!found.empty() && boardSession->select(found.front())) {
        waitingForSerial.clear();
        return boards;
    }
    boardSession->lend();
    return 0;
}

// Connects again, quietly, when the boards listed have changed since the last look, and keeps
// the connection only when the wanted board is among them.
void frmMain::watchForWantedBoard()
{
    const int attached = boardSession->attachedBoards();
    if (attached == watchedAttached)
        return;
    watchedAttached = attached;
    if (attached <= 0)
        return;
    int16_t boards = 0;
    {
        const bridgehost::MessageCapture held{bridgehost::MessageCapture::ThroughHostHandler{}};
        boards = takeWantedBoard(boardSession->connect());
    }
    if (boards > 0) {
        watchedAttached = -1;
        boardEstablished(boards);
    }
}

vcx5120a::Calibrator &frmMain::calibrator(bool quiet)
{
    return boardSession->calibrator(quiet);
}

void frmMain::cmdConnect_Click()
{
    // Connects and marks the board as the start-up does, then shows the code the DAC holds;
    // flags, calculator and flashing stay. The board chosen in the Board menu stays the program's
    // board while its number is still open; otherwise board 0 is.
    watchedAttached = -1;
    foundInstead.clear();
    waitingForSerial.clear();
    boardEstablished(boardSession->connect());
}

void frmMain::boardEstablished(int16_t boards)
{
    state.boardNumber = boardSession->chosen();
    markBoard(boards);
    // The code boxes show what the DAC holds.
    showCodeFromChip();
}

void frmMain::markBoard(int16_t boards)
{
    // A connect after an unplug (the watch's own or a click) or a loan ends that state's tooltip.
    if (boardLink == BoardLink::unplugged || boardLink == BoardLink::lent || toolTipNamesWantedBoard)
        cmdConnect->setToolTip(connectedToolTip);
    toolTipNamesWantedBoard = false;
    if (boards != 0) {
        boardSession->markChosen();
        cmdConnect->setBackColour(connectedColour());
        cmdConnect->setAccessibleDescription(
            QStringLiteral("Connected to bridge board %1 of %2").arg(state.boardNumber).arg(boards));
        boardLink = BoardLink::connected;
    } else if (!waitingForSerial.isEmpty()) {
        cmdConnect->setBackColour(noBoardColour());
        const QString waiting = tr("Not connected: waiting for bridge board %1; click CONNECT to use the "
                                   "boards that are there instead.")
                                    .arg(waitingForSerial);
        connectedToolTip = cmdConnect->toolTip();
        cmdConnect->setToolTip(waiting);
        cmdConnect->setAccessibleDescription(waiting);
        toolTipNamesWantedBoard = true;
        boardLink = BoardLink::none;
    } else {
        cmdConnect->setBackColour(noBoardColour());
        cmdConnect->setAccessibleDescription(QStringLiteral("Not connected: no bridge board found"));
        boardLink = BoardLink::none;
    }
    cmdConnect->setText(QStringLiteral("CONNECT"));
    listBoards(boards);
    showConnectionState();
}

// One entry per open board, by number with its device path; the program's board is checked.
void frmMain::listBoards(int16_t boards)
{
    boardCount = boards;
    mnuBoard->clear();
    for (QAction *old : boardChoices->actions())
        boardChoices->removeAction(old);
    if (boards <= 0 && boardLink == BoardLink::unplugged && !foundInstead.isEmpty()) {
        // The boards the watch found instead of the program's: a pick takes one.
        for (const QString &name : foundInstead) {
            QAction *entry = mnuBoard->addAction(QString(name).replace(QLatin1Char('&'), QStringLiteral("&&")));
            connect(
                entry, &QAction::triggered, this, [this, name] { chooseFoundBoard(name); }, Qt::QueuedConnection);
        }
        return;
    }
    if (boards <= 0) {
        const bool lent = boardLink == BoardLink::lent;
        mnuBoard
            ->addAction(lent ? tr("Boards lent to other programs (CONNECT takes them back)") : tr("No board connected"))
            ->setEnabled(false);
        return;
    }
    for (int16_t number = 0; number < boards; ++number) {
        // The serial number tells boards of the same kind apart ("Board 0: BENCH-1"), the device
        // path where a board has none; an ampersand in it is text, not a shortcut mark.
        const QString name = QString::fromStdString(boardSession->nameOf(number));
        const QString text =
            name.isEmpty()
                ? tr("Board &%1").arg(number)
                : tr("Board &%1: %2").arg(number).arg(QString(name).replace(QLatin1Char('&'), QStringLiteral("&&")));
        QAction *entry = mnuBoard->addAction(text);
        entry->setObjectName(QStringLiteral("mnuBoard%1").arg(number));
        entry->setCheckable(true);
        entry->setChecked(number == state.boardNumber);
        boardChoices->addAction(entry);
        connect(
            entry, &QAction::triggered, this, [this, number] { chooseBoard(number); }, Qt::QueuedConnection);
    }
    mnuBoard->addSeparator();
    QAction *lend = mnuBoard->addAction(tr("&Lend the boards to other programs"));
    lend->setObjectName(QStringLiteral("mnuLendBoards"));
    lend->setToolTip(tr("Closes the boards so that vcxctl or a script can use them; CONNECT takes them back"));
    connect(lend, &QAction::triggered, this, &frmMain::lendBoards, Qt::QueuedConnection);
}

// The chosen board becomes the program's board: its LED shows it (the library's selected-module
// indication) and its GPIO is configured as at start-up.
void frmMain::chooseBoard(int16_t number)
{
    if (number < 0 || number >= boardCount || !boardSession->select(number))
        return;
    boardEstablished(boardCount);
}

void frmMain::chooseFoundBoard(const QString &name)
{
    watchedAttached = -1;
    foundInstead.clear();
    const int16_t boards = boardSession->connect();
    for (int16_t number = 0; number < boards; ++number)
        if (QString::fromStdString(boardSession->nameOf(number)) == name) {
            boardSession->select(number);
            break;
        }
    boardEstablished(boards);
}

// The program's board is away (or back but held elsewhere): CONNECT red with the tooltip, the boards
// closed, and the Board menu offering what the watch found.
void frmMain::waitForBoard(const QString &toolTip)
{
    cmdConnect->setBackColour(noBoardColour());
    cmdConnect->setToolTip(toolTip);
    listBoards(0);
}

// Closes the program's boards so that another program (vcxctl, a script) may open them; the
// library holds an open board for its process alone. CONNECT takes them back. The watch leaves
// lent boards alone.
void frmMain::lendBoards()
{
    boardSession->lend();
    if (boardLink == BoardLink::connected)
        connectedToolTip = cmdConnect->toolTip();
    boardLink = BoardLink::lent;
    cmdConnect->setBackColour(noBoardColour());
    cmdConnect->setToolTip(QStringLiteral("The boards are lent to other programs; click CONNECT to take them back."));
    cmdConnect->setAccessibleDescription(QStringLiteral("Not connected: the boards are lent to other programs"));
    listBoards(0);
    showConnectionState();
}

void frmMain::connectPresenceWatch()
{
    presenceTimer = new QTimer(this);
    presenceTimer->setInterval(presenceWatchIntervalMs);
    connect(presenceTimer, &QTimer::timeout, this, &frmMain::watchBoard);
    if (presenceWatchIntervalMs > 0)
        presenceTimer->start();
}

void frmMain::watchBoard()
{
    // Never from inside another call: a modal box (the library's or the program's) runs its own
    // event loop, and a connect from there would renumber the boards under the call that shows it.
    if (QApplication::activeModalWidget() != nullptr || watchingBoard || !boardSession)
        return;
    watchingBoard = true;
    if (boardLink == BoardLink::connected) {
        if (boardSession->presence() == bridgehost::Presence::gone) {
            boardLink = BoardLink::unplugged;
            connectedToolTip = cmdConnect->toolTip();
            // Its handle is dead; closing keeps the board's identity to wait for, and leaves no
            // other board where the program's requests could reach it.
            boardSession->lend();
            watchedAttached = -1;
            foundInstead.clear();
            waitForBoard(unpluggedToolTip);
            cmdConnect->setAccessibleDescription(QStringLiteral("Not connected: the bridge board was unplugged"));
            showConnectionState();
        }
    } else if (boardLink == BoardLink::unplugged) {
        watchForTheSameBoard();
    } else if (boardLink == BoardLink::none && !waitingForSerial.isEmpty()) {
        watchForWantedBoard();
    }
    watchingBoard = false;
}

// Looks for the program's board again when the boards listed have changed since the last look
// (a board plugged in or pulled out), without a box.
void frmMain::watchForTheSameBoard()
{
    const int attached = boardSession->attachedBoards();
    if (attached == watchedAttached)
        return;
    watchedAttached = attached;
    if (attached <= 0) {
        foundInstead.clear();
        waitForBoard(unpluggedToolTip);
        return;
    }
    const QString waited = QString::fromStdString(boardSession->waitedFor());
    std::vector<std::string> found;
    bool same = false;
    QStringList refusals;
    {
        bridgehost::MessageCapture held{bridgehost::MessageCapture::ThroughHostHandler{}};
        same = boardSession->reconnectChosen(found);
        for (const bridgehost::CapturedMessage &box : held.take())
            refusals << QString::fromStdString(box.text);
    }
    if (same) {
        watchedAttached = -1;
        foundInstead.clear();
        boardEstablished(boardSession->boardCount());
        return;
    }
    foundInstead.clear();
    for (const std::string &name : found)
        foundInstead << QString::fromStdString(name);
    const bool back = foundInstead.contains(waited);
    if (back) {
        // Back, but another program holds it (or it would not open): said once, no box.
        waitForBoard(QStringLiteral("The program's bridge board %1 is back but cannot be opened: %2 The program tries "
                                    "again when a board is plugged in or out; CONNECT tries now.")
                         .arg(waited, refusals.join(QLatin1Char(' '))));
        return;
    }
    waitForBoard(QStringLiteral("The program's bridge board %1 was unplugged. Found instead: %2. The program waits "
                                "for its own board; click CONNECT, or choose a board in the Board menu, to use "
                                "another one.")
                     .arg(waited, joined(found)));
}

// The firmware version of the program's board as About shows it: "Firmware Version 1.3 -
// 2026/March/15", the month's name in the user's language.
QString frmMain::firmwareText() const
{
    if (boardCount <= 0)
        return QStringLiteral("no board connected");
    const std::optional<bridgehost::FirmwareVersion> version = boardSession->firmwareVersion(state.boardNumber);
    if (!version)
        return QStringLiteral("Firmware Version unknown");
    const QString number = QStringLiteral("%1.%2").arg(version->major).arg(version->minor);
    if (version->month < 1 || version->month > 12 || version->year > std::numeric_limits<int16_t>::max())
        return QStringLiteral("Firmware Version %1 - date unknown").arg(number);
    return QStringLiteral("Firmware Version %1 - %2/%3/%4")
        .arg(number)
        .arg(version->year)
        .arg(QLocale::system().monthName(version->month, QLocale::LongFormat))
        .arg(version->day);
}
