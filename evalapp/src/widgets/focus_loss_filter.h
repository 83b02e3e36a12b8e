// The LostFocus event of a text box on Qt, for boxes whose focus loss runs a computation: a
// FocusOut that moves the focus to another control of the program, reported only when the user
// changed the box's text since it took the focus. Leaving a box untouched (clicking into it and
// out again, tabbing through it) runs nothing, so that values nobody edited never change.
// Focus changes that are no move to another control are not reported either:
//   - the window losing or regaining activation (Qt::ActiveWindowFocusReason), which also
//     happens when a message box opens from the handler itself and would run it again;
//   - a popup or the menu bar taking the keyboard for a moment (Qt::PopupFocusReason,
//     Qt::MenuBarFocusReason); the box gets the focus back when they close and still counts
//     as holding it;
//   - the focus being cleared with no control taking it (the box or the window going away).
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QLineEdit;

class FocusLossFilter final : public QObject {
    Q_OBJECT
public:
    explicit FocusLossFilter(QObject *parent) : QObject(parent) {}

    // Runs action after the box has lost the focus to another control with a text that differs
    // from the one it had when it took the focus, before the box itself handles the FocusOut
    // and before the control that took the focus sees the event that moved it (a mouse press on
    // a button: the action runs before the button's click).
    void watch(QLineEdit *box, std::function<void()> action);

    // The program has rewritten the boxes (a computation): their texts as they stand now are
    // what a focused box is compared with when it is left, so only the user's own edits count.
    void acceptCurrentTexts();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Watched {
        QLineEdit *box;
        std::function<void()> action;
        bool holdsFocus = false;
        QString textAtFocus;
    };
    std::vector<Watched> watched_;
};
