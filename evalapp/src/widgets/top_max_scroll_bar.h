// A vertical scroll bar whose top end is its maximum (the DCP slider: 255 at the top).
// QScrollBar draws itself upside down when asked to, but still maps a click on the upper
// arrow or on the track above the thumb to a step toward the minimum; this bar turns those
// mouse steps around, so that the thumb always moves toward the end the user clicked, and maps
// the Up and Page Up keys to raising the value.
#pragma once

#include <QScrollBar>

class TopMaxScrollBar final : public QScrollBar {
    Q_OBJECT
public:
    explicit TopMaxScrollBar(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void timerEvent(QTimerEvent *event) override;  // auto-repeat while the mouse is held

private:
    void turnMouseStepAround(int action);
    bool stepByMouse_ = false;
};
