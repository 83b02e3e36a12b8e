/*
 * Filters the events of the watched widget, its parent and owner, and consumes none of them.
 */
#include "window/show_watch.h"

#include <QEvent>

ShowWatch::ShowWatch(QWidget *watched) : QObject(watched)
{
    watched->installEventFilter(this);
}

bool ShowWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched == parent())
        emit shown();
    return false;
}
