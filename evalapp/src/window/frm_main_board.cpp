// frmMain's board concern, over the shared board session and the board watch: the connect at
// start-up and on CONNECT, the program's board marked (LED 0, GPIO) and listed in the Board menu,
// the choice of another board, lending the boards to other programs, the watch's timer, and the
// firmware version About shows. Whenever the board is (re)established, boardEstablished() marks it
// and the window shows the code the DAC holds.
//
// The board watch (bridge_host/board_watch.h) keeps the board's link and what it found; this file
// paints CONNECT (colour, tooltip, accessible description) and the Board menu from it, and the
// status bar follows (frm_main_bench.cpp). Unplugged, CONNECT turns red and its tooltip says so;
// the watch takes back only the same physical board, without a box; another board leaves CONNECT
// red with a tooltip naming what was found, until the user clicks CONNECT or picks a board in the
// Board menu; the program's board back but held by another program is told once in the tooltip,
// with the holder. A board wanted by its serial number (--serial) is named in the status bar and
// CONNECT's tooltip while the watch waits for it; CONNECT ends the wait and connects as always.
#include "window/frm_main.h"

#include "window/bench/bus_record.h"

#include "bridge_host/board_session.h"
#include "bridge_host/board_watch.h"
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

QString joined(const std::vector<std::string> &names, const QString &separator)
{
    QStringList list;
    for (const std::string &name : names)
        list << QString::fromStdString(name);
    return list.join(separator);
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
    boardWatch = std::make_unique<bridgehost::BoardWatch>(*boardSession);
    ownConnectToolTip = cmdConnect->toolTip();
    // Connect (the library asks the user while no board is found); the program talks to board 0,
    // or to the board wanted by its serial number.
    const int16_t boards = boardWatch->start(wantedSerial.toStdString());
    state.boardNumber = boardWatch->chosen();
    return boards;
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
    boardEstablished(boardWatch->connect());
}

void frmMain::boardEstablished(int16_t boards)
{
    state.boardNumber = boardWatch->chosen();
    boardWatch->establish(boards);
    showBoardLink();
    // The code boxes show what the DAC holds.
    showCodeFromChip();
}

// CONNECT, the Board menu and the status bar as the board watch has the board's link.
void frmMain::showBoardLink()
{
    using bridgehost::BoardLink;
    const BoardLink link = boardWatch->link();
    const QString waiting = QString::fromStdString(boardWatch->wanted());
    cmdConnect->setBackColour(link == BoardLink::connected ? connectedColour() : noBoardColour());
    cmdConnect->setText(QStringLiteral("CONNECT"));
    switch (link) {
    case BoardLink::connected:
        cmdConnect->setToolTip(ownConnectToolTip);
        cmdConnect->setAccessibleDescription(
            QStringLiteral("Connected to bridge board %1 of %2").arg(state.boardNumber).arg(boardWatch->boards()));
        break;
    case BoardLink::none:
        if (waiting.isEmpty()) {
            cmdConnect->setToolTip(ownConnectToolTip);
            cmdConnect->setAccessibleDescription(QStringLiteral("Not connected: no bridge board found"));
        } else {
            const QString text = tr("Not connected: waiting for bridge board %1; click CONNECT to use the "
                                    "boards that are there instead.")
                                     .arg(waiting);
            cmdConnect->setToolTip(text);
            cmdConnect->setAccessibleDescription(text);
        }
        break;
    case BoardLink::unplugged:
        cmdConnect->setToolTip(awayToolTip());
        cmdConnect->setAccessibleDescription(QStringLiteral("Not connected: the bridge board was unplugged"));
        break;
    case BoardLink::lent:
        cmdConnect->setToolTip(
            QStringLiteral("The boards are lent to other programs; click CONNECT to take them back."));
        cmdConnect->setAccessibleDescription(QStringLiteral("Not connected: the boards are lent to other programs"));
        break;
    }
    listBoards();
    showConnectionState();
}

// CONNECT's tooltip while the program's board is away: what the watch found at its last look.
QString frmMain::awayToolTip() const
{
    const QString waited = QString::fromStdString(boardWatch->waitedFor());
    switch (boardWatch->finding()) {
    case bridgehost::AwayFinding::nothing: break;
    case bridgehost::AwayFinding::backButHeld:
        // Back, but another program holds it (or it would not open): said once, no box.
        return QStringLiteral("The program's bridge board %1 is back but cannot be opened: %2 The program tries "
                              "again when a board is plugged in or out; CONNECT tries now.")
            .arg(waited, joined(boardWatch->refusals(), QStringLiteral(" ")));
    case bridgehost::AwayFinding::otherBoards:
        return QStringLiteral("The program's bridge board %1 was unplugged. Found instead: %2. The program waits "
                              "for its own board; click CONNECT, or choose a board in the Board menu, to use "
                              "another one.")
            .arg(waited, joined(boardWatch->foundInstead(), QStringLiteral(", ")));
    }
    return unpluggedToolTip;
}

// One entry per open board, by number with its serial number or device path; the program's board
// is checked. While the program's board is away, the boards the watch found instead.
void frmMain::listBoards()
{
    mnuBoard->clear();
    for (QAction *old : boardChoices->actions())
        boardChoices->removeAction(old);
    const bridgehost::BoardLink link = boardWatch->link();
    const int16_t boards = boardWatch->boards();
    if (link == bridgehost::BoardLink::unplugged && !boardWatch->foundInstead().empty()) {
        // The boards the watch found instead of the program's: a pick takes one.
        for (const std::string &found : boardWatch->foundInstead()) {
            const QString name = QString::fromStdString(found);
            QAction *entry = mnuBoard->addAction(QString(name).replace(QLatin1Char('&'), QStringLiteral("&&")));
            connect(
                entry, &QAction::triggered, this, [this, name] { chooseFoundBoard(name); }, Qt::QueuedConnection);
        }
        return;
    }
    if (boards <= 0) {
        const bool lent = link == bridgehost::BoardLink::lent;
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
    if (!boardWatch->choose(number))
        return;
    boardEstablished(boardWatch->boards());
}

void frmMain::chooseFoundBoard(const QString &name)
{
    boardEstablished(boardWatch->chooseFound(name.toStdString()));
}

// Closes the program's boards so that another program (vcxctl, a script) may open them; the
// library holds an open board for its process alone. CONNECT takes them back. The watch leaves
// lent boards alone.
void frmMain::lendBoards()
{
    boardWatch->lend();
    showBoardLink();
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
    if (QApplication::activeModalWidget() != nullptr || watchingBoard || !boardWatch)
        return;
    watchingBoard = true;
    switch (boardWatch->look()) {
    case bridgehost::LookOutcome::unchanged: break;
    case bridgehost::LookOutcome::away: showBoardLink(); break;
    case bridgehost::LookOutcome::established: boardEstablished(boardWatch->boards()); break;
    }
    watchingBoard = false;
}

// The firmware version of the program's board as About shows it: "Firmware Version 1.3 -
// 2026/March/15", the month's name in the user's language.
QString frmMain::firmwareText() const
{
    if (boardWatch->boards() <= 0)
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
