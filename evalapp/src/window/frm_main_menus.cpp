// frmMain's Board and Help menus: which connected bridge board the program works on, and what
// program, library and bridge firmware the engineer is running.
//
// Their entries act from the event loop once the menu has closed: choosing a board or asking
// for About talks to the board, and the library's boxes must not open while the menu is still
// on the stack.
#include "window/frm_main.h"

#include "platform/library_binding.h"
#include "platform/message_boxes.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>

void frmMain::createBoardAndHelpMenus()
{
    mnuBoard = menuBar()->addMenu(QStringLiteral("&Board"));
    mnuBoard->setObjectName(QStringLiteral("mnuBoard"));
    boardChoices = new QActionGroup(mnuBoard);
    boardChoices->setExclusive(true);

    mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuAbout = mnuHelp->addAction(QStringLiteral("&About..."));
    mnuAbout->setObjectName(QStringLiteral("mnuAbout"));
    connect(mnuAbout, &QAction::triggered, this, &frmMain::showAbout, Qt::QueuedConnection);
}

// One entry per open board, by number with its device path; the program's board is checked.
void frmMain::listBoards(int16_t boards)
{
    boardCount = boards;
    mnuBoard->clear();
    for (QAction *old : boardChoices->actions())
        boardChoices->removeAction(old);
    if (boards <= 0) {
        const bool lent = boardLink == BoardLink::lent;
        mnuBoard
            ->addAction(lent ? QStringLiteral("Boards lent to other programs (CONNECT takes them back)")
                             : QStringLiteral("No board connected"))
            ->setEnabled(false);
        return;
    }
    for (int16_t number = 0; number < boards; ++number) {
        // The device path tells boards of the same kind apart ("Board 0: /dev/hidraw3"); an
        // ampersand in it is text, not a shortcut mark.
        const QString path = DLLProjectModule::devicePath(number);
        QString text = QStringLiteral("Board &%1").arg(number);
        if (!path.isEmpty())
            text += QStringLiteral(": ") + QString(path).replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *entry = mnuBoard->addAction(text);
        entry->setObjectName(QStringLiteral("mnuBoard%1").arg(number));
        entry->setCheckable(true);
        entry->setChecked(number == state.boardNumber);
        boardChoices->addAction(entry);
        connect(
            entry, &QAction::triggered, this, [this, number] { chooseBoard(number); }, Qt::QueuedConnection);
    }
    mnuBoard->addSeparator();
    QAction *lend = mnuBoard->addAction(QStringLiteral("&Lend the boards to other programs"));
    lend->setObjectName(QStringLiteral("mnuLendBoards"));
    lend->setToolTip(
        QStringLiteral("Closes the boards so that vcxctl or a script can use them; CONNECT takes them back"));
    connect(lend, &QAction::triggered, this, &frmMain::lendBoards, Qt::QueuedConnection);
}

// The chosen board becomes the program's board: its LED shows it (the library's selected-module
// indication) and its GPIO is configured as at start-up.
void frmMain::chooseBoard(int16_t number)
{
    if (number < 0 || number >= boardCount)
        return;
    state.boardNumber = number;
    markBoard(boardCount);
    listBoards(boardCount);
    showCodeFromChip();
}

// The program's version, the library's version and the firmware version of the program's board.
void frmMain::showAbout()
{
    QString firmware = QStringLiteral("no board connected");
    if (boardCount > 0) {
        // The library tells the firmware version in a box of its own; About shows its text.
        LibraryBoxCapture capture(QStringLiteral("Firmware Version"));
        DLLProjectModule::pelkHID_showVersion(&state.boardNumber);
        firmware = capture.text().isEmpty() ? QStringLiteral("Firmware Version unknown") : capture.text();
    }
    const QString library = DLLProjectModule::libraryVersion();
    const QStringList lines{
        QString::fromLatin1(programTitle),
        QString(),
        QStringLiteral("Program VCX5120A_1_3 version %1").arg(QString::fromLatin1(programVersion)),
        QStringLiteral("Library libpelkhid version %1").arg(library.isEmpty() ? QStringLiteral("unknown") : library),
        QStringLiteral("Bridge board %1: %2").arg(state.boardNumber).arg(firmware),
    };
    messageBoxes().show(MessageBoxRequest{.text = lines.join(QStringLiteral("\r\n")),
                                          .title = QStringLiteral("About %1").arg(QString::fromLatin1(programTitle)),
                                          .buttons = MessageButtons::Ok,
                                          .icon = MessageIcon::Information,
                                          .defaultButton = MessageAnswer::Ok});
}
