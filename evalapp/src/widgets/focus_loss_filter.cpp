#include "widgets/focus_loss_filter.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>

#include <algorithm>

namespace {

// The focus leaves for a moment and comes back to the same box.
bool isPassingFocusChange(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason;
}

}  // namespace

void FocusLossFilter::watch(QLineEdit *box, std::function<void()> action)
{
    box->installEventFilter(this);
    watched_.push_back(Watched{box, std::move(action), box->hasFocus(), box->text()});
}

void FocusLossFilter::acceptCurrentTexts()
{
    for (Watched &entry : watched_)
        entry.textAtFocus = entry.box->text();
}

bool FocusLossFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
        return false;
    const auto entry =
        std::find_if(watched_.begin(), watched_.end(), [watched](const Watched &w) { return w.box == watched; });
    if (entry == watched_.end())
        return false;

    if (event->type() == QEvent::FocusIn) {
        if (!entry->holdsFocus) {
            entry->holdsFocus = true;
            entry->textAtFocus = entry->box->text();
        }
        return false;
    }

    if (isPassingFocusChange(static_cast<QFocusEvent *>(event)->reason()))
        return false;
    entry->holdsFocus = false;
    // Qt makes the new control the focus widget before it tells the old one.
    if (QApplication::focusWidget() == nullptr || entry->box->text() == entry->textAtFocus)
        return false;
    // A copy: the action may run nested event handling that watches further boxes.
    const std::function<void()> action = entry->action;
    action();
    return false;
}
