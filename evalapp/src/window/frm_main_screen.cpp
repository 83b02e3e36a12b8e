// frmMain on its screen: the window kept within the screen it is on (a place restored from
// another scale or screen, the bench view opened), and the bench view docked under the main
// controls, as wide as they are, so that no empty band opens beside them. Where the screen has no
// room for the view under the controls, the view gets the height that is left, and where even that
// is too little it floats as a window of its own on the same screen.
#include "window/frm_main.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace {

// Below this the view's plot and log cannot be read; it floats instead.
constexpr int kLeastDockedViewHeight = 220;

// `frame` moved (not resized) so that as much of it as fits lies within `available`, its top-left
// corner first: the title bar and the main controls stay reachable.
QRect movedOnto(QRect frame, const QRect &available)
{
    frame.moveLeft(std::max(available.left(), std::min(frame.left(), available.right() + 1 - frame.width())));
    frame.moveTop(std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - frame.height())));
    return frame;
}

}  // namespace

QScreen *frmMain::screenOfWindow() const
{
    QScreen *found = QGuiApplication::screenAt(frameGeometry().center());
    if (!found)
        found = QGuiApplication::screenAt(frameGeometry().topLeft());
    return found ? found : screen();
}

void frmMain::keepOnScreen()
{
    QScreen *onScreen = screenOfWindow();
    if (!onScreen)
        return;
    const QRect available = onScreen->availableGeometry();
    if (benchDock && benchDock->isVisible()) {
        if (benchDock->isFloating()) {
            const QRect frame = benchDock->frameGeometry();
            benchDock->move(benchDock->pos() + (movedOnto(frame, available).topLeft() - frame.topLeft()));
        } else {
            // The height the screen leaves under the main controls.
            const int mainHeight = frameGeometry().height() - benchDock->height();
            const int room = available.height() - mainHeight;
            if (room < kLeastDockedViewHeight) {
                benchDock->setFloating(true);
                const QRect floated(available.left(), available.top() + available.height() / 3,
                                    std::min(available.width(), benchDock->sizeHint().width()),
                                    available.height() - available.height() / 3);
                benchDock->setGeometry(floated);
            } else {
                benchDock->setMaximumHeight(room);
            }
        }
    }
    const QRect frame = frameGeometry();
    const QRect moved = movedOnto(frame, available);
    if (moved.topLeft() != frame.topLeft())
        move(pos() + (moved.topLeft() - frame.topLeft()));
}
