// frmMain's watch on its board: a timer asks the library, from the device list alone, whether the
// program's board is still plugged in. When it goes, CONNECT turns red and its tooltip says so;
// when a bridge board is back, the program connects again by itself as at start-up (LEDs, GPIO)
// and CONNECT turns green, without a box or a click. Operations tried while the board is away
// behave as without the watch: the library shows its box.
#include "window/frm_main.h"

#include "platform/library_binding.h"
#include "widgets/graphical_button.h"

#include <QApplication>
#include <QTimer>

namespace {

const QString unpluggedToolTip = QStringLiteral("The bridge board was unplugged; the program connects again "
                                                "by itself when it is plugged back in.");

}  // namespace

int frmMain::presenceWatchIntervalMs = 500;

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
    if (QApplication::activeModalWidget() != nullptr || watchingBoard)
        return;
    watchingBoard = true;
    if (boardLink == BoardLink::connected) {
        if (DLLProjectModule::pelkHID_isBoardPresent(&state.boardNumber) == 0) {
            boardLink = BoardLink::unplugged;
            connectedToolTip = cmdConnect->toolTip();
            cmdConnect->setBackColour(noBoardColour());
            cmdConnect->setToolTip(unpluggedToolTip);
            cmdConnect->setAccessibleDescription(QStringLiteral("Not connected: the bridge board was unplugged"));
            showConnectionState();
        }
    } else if (boardLink == BoardLink::unplugged && DLLProjectModule::pelkHID_countAttachedBoards() > 0) {
        // A board is listed, so the connect finds it without the "not found" box.
        const int16_t boards = DLLProjectModule::pelkHID_connect();
        if (boards > 0) {
            if (state.boardNumber < 0 || state.boardNumber >= boards)
                state.boardNumber = 0;
            markBoard(boards);
            showCodeFromChip();
        }
    }
    watchingBoard = false;
}

// Closes the program's boards so that another program (vcxctl, a script) may open them; the
// library holds an open board for its process alone. CONNECT takes them back. The watch leaves
// lent boards alone.
void frmMain::lendBoards()
{
    DLLProjectModule::pelkHID_closeHandles();
    if (boardLink == BoardLink::connected)
        connectedToolTip = cmdConnect->toolTip();
    boardLink = BoardLink::lent;
    cmdConnect->setBackColour(noBoardColour());
    cmdConnect->setToolTip(QStringLiteral("The boards are lent to other programs; click CONNECT to take them back."));
    cmdConnect->setAccessibleDescription(QStringLiteral("Not connected: the boards are lent to other programs"));
    listBoards(0);
    showConnectionState();
}
