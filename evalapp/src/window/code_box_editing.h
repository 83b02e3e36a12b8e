// The editing a code box offers besides typed keys: its context menu, the middle-button paste
// and input-method text. Every way of putting text into the box obeys the rule of typed keys: the
// text goes through the window's key filter character by character and only the characters it
// accepts reach the box. The keys that paste or cut are no keys of the box (as any key with
// Control, they type nothing), so the menu shows Paste and Cut without them; Copy (Ctrl+C) and
// Select All (Ctrl+A) work as in any box. Drops are refused.
//
// The box's change handling runs the typing pause, which handles pending events. A menu, a
// mouse press or an input method must not still be on the stack when it does (a menu would be
// deleted under its own mouse-release handler), so the edits they ask for run from the event
// loop after they have returned.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QLineEdit;
class QPoint;

class CodeBoxEditing final : public QObject {
    Q_OBJECT
public:
    // accepted: the characters of a text that the box's key filter lets through, in the form
    // they enter the box. insert: puts accepted characters into the box as typing does.
    using Accepted = std::function<QString(const QString &)>;
    using Insert = std::function<void(const QString &)>;

    CodeBoxEditing(QLineEdit *box, Accepted accepted, Insert insert);

    // The menu a right click opens: Cut, Copy, Paste, Delete, Select All (Undo and Redo are
    // absent: they could bring back a text the key filter never let through).
    void showContextMenu(const QPoint &position);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Runs the edit from the event loop, once nothing of the asking menu or event is on the stack.
    void later(std::function<void()> edit);
    void pasteFrom(const QString &text);

    QLineEdit *box_;
    Accepted accepted_;
    Insert insert_;
};
