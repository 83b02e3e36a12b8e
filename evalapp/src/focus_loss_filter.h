// The LostFocus event of a text box on Qt: a FocusOut that moves the focus to another control
// of the program. Focus changes that are no move to another control are not reported:
//   - the window losing or regaining activation (Qt::ActiveWindowFocusReason), which also
//     happens when a message box opens from the handler itself and would run it again;
//   - a popup or the menu bar taking the keyboard for a moment (Qt::PopupFocusReason,
//     Qt::MenuBarFocusReason); the box gets the focus back when they close;
//   - the focus being cleared with no control taking it (the box or the window going away).
#pragma once

#include <QObject>

#include <functional>
#include <vector>

class QWidget;

class FocusLossFilter final : public QObject {
    Q_OBJECT
public:
    explicit FocusLossFilter(QObject *parent) : QObject(parent) {}

    // Runs action after the box has lost the focus to another control, before the box itself
    // handles the FocusOut and before the control that took the focus sees the event that
    // moved it (a mouse press on a button: the action runs before the button's click).
    void watch(QWidget *box, std::function<void()> action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Watched {
        QWidget *box;
        std::function<void()> action;
    };
    std::vector<Watched> watched_;
};
