#include "focus_loss_filter.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

#include <algorithm>

void FocusLossFilter::watch(QWidget *box, std::function<void()> action)
{
    box->installEventFilter(this);
    watched_.push_back(Watched{box, std::move(action)});
}

bool FocusLossFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    const auto reason = static_cast<QFocusEvent *>(event)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason)
        return false;
    // Qt makes the new control the focus widget before it tells the old one.
    if (QApplication::focusWidget() == nullptr)
        return false;
    const auto entry = std::find_if(watched_.cbegin(), watched_.cend(),
                                    [watched](const Watched &w) { return w.box == watched; });
    if (entry != watched_.cend()) {
        // A copy: the action may run nested event handling that watches further boxes.
        const std::function<void()> action = entry->action;
        action();
    }
    return false;
}
