// frmMain's accelerator keys for its three main buttons and the Help menu's entry for the notes.
//
// The keys are Control letters and a function key, which the code boxes never type (they take no
// Control key) and which no code-entry key uses: Ctrl+E Write to EEPROM, Ctrl+R Read, F9
// Calculate. Each clicks its button, so a key does exactly what the click does.
#include "window/frm_main.h"

#include "widgets/graphical_button.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace {

QAction *buttonKey(frmMain &window, QAbstractButton *button, const char *name, const QKeySequence &key)
{
    auto *action = new QAction(&window);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, button, [button] {
        if (button->isEnabled() && button->isVisible())
            button->click();
    });
    window.addAction(action);
    return action;
}

}  // namespace

void frmMain::createKeysAndNotesEntry()
{
    buttonKey(*this, cmdWrite, "keyWriteEeprom", QKeySequence(Qt::CTRL | Qt::Key_E));
    buttonKey(*this, cmdRead, "keyRead", QKeySequence(Qt::CTRL | Qt::Key_R));
    buttonKey(*this, cmdCalculate, "keyCalculate", QKeySequence(Qt::Key_F9));

    mnuNotes = new QAction(tr("Operational &notes"), mnuHelp);
    mnuNotes->setObjectName(QStringLiteral("mnuNotes"));
    mnuHelp->insertAction(mnuAbout, mnuNotes);
    // From the event loop, once the menu has closed, as the other entries that open a box.
    connect(mnuNotes, &QAction::triggered, this, &frmMain::btnHelp_Click, Qt::QueuedConnection);
}
