// frmMain's accelerator keys for its three main buttons and the Help menu's entry for the notes.
//
// The keys are Control letters and a function key, which the code boxes never type (they take no
// Control key) and which no code-entry key uses: Ctrl+E Write to EEPROM, Ctrl+R Read, F9
// Calculate. Each clicks its button, so a key does exactly what the click does.
//
// They act from every control of the window: a text box asks, before a key reaches it, whether it
// takes the key for its own editing (the shortcut override), and a box whose platform binds
// Ctrl+E to "end of line" says yes, so the key would never reach the window's action. The
// window's filter answers that question for its accelerators before any of its controls sees it.
#include "window/frm_main.h"

#include "widgets/graphical_button.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>

#include <utility>
#include <vector>

namespace {

// Keeps the shortcut overrides of the window's accelerator keys from the window's controls.
class AcceleratorFilter : public QObject {
public:
    AcceleratorFilter(QWidget &window, std::vector<QKeySequence> keys)
        : QObject(&window), window_(window), keys_(std::move(keys))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (widget != &window_ && !window_.isAncestorOf(widget))
            return false;
        const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
        for (const QKeySequence &key : keys_)
            if (key == pressed)
                return true;  // not taken by the control: the window's action gets the key
        return false;
    }

private:
    QWidget &window_;
    std::vector<QKeySequence> keys_;
};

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
    new AcceleratorFilter(
        *this, {QKeySequence(Qt::CTRL | Qt::Key_E), QKeySequence(Qt::CTRL | Qt::Key_R), QKeySequence(Qt::Key_F9)});

    mnuNotes = new QAction(tr("Operational &notes"), mnuHelp);
    mnuNotes->setObjectName(QStringLiteral("mnuNotes"));
    mnuHelp->insertAction(mnuAbout, mnuNotes);
    // From the event loop, once the menu has closed, as the other entries that open a box.
    connect(mnuNotes, &QAction::triggered, this, &frmMain::btnHelp_Click, Qt::QueuedConnection);
}
