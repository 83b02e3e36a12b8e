/*
 * Intercepts the editing of a code box that does not come from typed keys. Text from the menu, the
 * middle button or an input method ends in pasteFrom(), which inserts only what the key filter
 * accepts. Edits that change the box are queued through later(), while copying and selecting run
 * at once. The object is a child of the box and goes with it.
 */
#include "window/code_box_editing.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include <utility>

CodeBoxEditing::CodeBoxEditing(QLineEdit *box, Accepted accepted, Insert insert)
    : QObject(box), box_(box), accepted_(std::move(accepted)), insert_(std::move(insert))
{
    box->setAcceptDrops(false);
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(box, &QWidget::customContextMenuRequested, this, &CodeBoxEditing::showContextMenu);
    box->installEventFilter(this);
}

void CodeBoxEditing::showContextMenu(const QPoint &position)
{
    auto *menu = new QMenu(box_);  // owned by the box, deleted when it closes
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The selection and clipboard are examined once, as the menu opens, to enable or grey its
    // entries.
    const bool selection = box_->hasSelectedText();
    const QString clipboard = QGuiApplication::clipboard()->text();

    QAction *cut = menu->addAction(QStringLiteral("Cu&t"));
    cut->setEnabled(selection);
    connect(cut, &QAction::triggered, this, [this] { later([this] { box_->cut(); }); });

    QAction *copy = menu->addAction(QStringLiteral("&Copy"));
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(selection);
    connect(copy, &QAction::triggered, this, [this] { box_->copy(); });

    QAction *paste = menu->addAction(QStringLiteral("&Paste"));
    paste->setEnabled(!accepted_(clipboard).isEmpty());
    // The clipboard is read again when the edit runs, so whatever it holds by then is filtered
    // anew.
    connect(paste, &QAction::triggered, this,
            [this] { later([this] { pasteFrom(QGuiApplication::clipboard()->text()); }); });

    QAction *remove = menu->addAction(QStringLiteral("&Delete"));
    remove->setEnabled(selection);
    connect(remove, &QAction::triggered, this, [this] { later([this] { box_->del(); }); });

    menu->addSeparator();
    QAction *all = menu->addAction(QStringLiteral("Select &All"));
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(!box_->text().isEmpty());
    connect(all, &QAction::triggered, this, [this] { box_->selectAll(); });

    // popup() returns at once, so the menu must outlive this call; hence the heap object that
    // deletes itself on closing.
    menu->popup(box_->mapToGlobal(position));
}

bool CodeBoxEditing::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != box_)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        // The middle button pastes the selection clipboard where the platform has one.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton) {
            // Consuming the release keeps the box from pasting the text itself, past the filter.
            // Without a selection clipboard the text is empty and nothing is inserted.
            later([this] { pasteFrom(QGuiApplication::clipboard()->text(QClipboard::Selection)); });
            return true;
        }
        return false;
    case QEvent::InputMethod: {
        // Copied out now, because the event no longer exists when the queued edit runs.
        const QString committed = static_cast<QInputMethodEvent *>(event)->commitString();
        if (!committed.isEmpty())
            later([this, committed] { pasteFrom(committed); });
        return true;  // composing text is never shown in the box
    }
    case QEvent::KeyPress: {
        // The keys that paste or cut (Ctrl+V, Shift+Insert, Ctrl+X, Shift+Delete) are no keys of
        // a code box: the box takes typed keys only, and the menu offers Paste and Cut without them.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut))
            return true;
        if (key->matches(QKeySequence::Copy)) {
            box_->copy();
            return true;
        }
        if (key->matches(QKeySequence::SelectAll)) {
            box_->selectAll();
            return true;
        }
        // Other keys go on to the box as usual.
        return false;
    }
    default: return false;
    }
}

void CodeBoxEditing::later(std::function<void()> edit)
{
    // Dropped with the box when the box goes first.
    QMetaObject::invokeMethod(box_, std::move(edit), Qt::QueuedConnection);
}

void CodeBoxEditing::pasteFrom(const QString &text)
{
    // If no character is accepted, insert_ is not called and the box, including a selection in it,
    // stays unchanged.
    const QString accepted = accepted_(text);
    if (!accepted.isEmpty())
        insert_(accepted);
}
