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
    mnuBoard = menuBar()->addMenu(tr("&Board"));
    mnuBoard->setObjectName(QStringLiteral("mnuBoard"));
    boardChoices = new QActionGroup(mnuBoard);
    boardChoices->setExclusive(true);

    mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuAbout = mnuHelp->addAction(QStringLiteral("&About..."));
    mnuAbout->setObjectName(QStringLiteral("mnuAbout"));
    connect(mnuAbout, &QAction::triggered, this, &frmMain::showAbout, Qt::QueuedConnection);
}

// The program's version, the library's version and the firmware version of the program's board.
void frmMain::showAbout()
{
    const QString firmware = firmwareText();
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
                                          .buttons = MessageButtons::ok,
                                          .icon = MessageIcon::information,
                                          .defaultButton = MessageAnswer::ok});
}
