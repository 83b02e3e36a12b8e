// Tells when a widget is shown, without the widget overriding its showEvent.
#pragma once

#include <QObject>
#include <QWidget>

class ShowWatch : public QObject {
    Q_OBJECT
public:
    explicit ShowWatch(QWidget *watched);

signals:
    void shown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
