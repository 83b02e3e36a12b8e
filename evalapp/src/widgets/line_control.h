// A straight line on a frame, given by its two end points in twips like the other controls of
// the window, with a pen width in pixels and a colour. The end points can be moved at run time
// (the calculator's pointer moves along its scale).
#pragma once

#include <QColor>
#include <QWidget>

class LineControl final : public QWidget {
    Q_OBJECT
public:
    LineControl(int x1, int y1, int x2, int y2, int width, const QColor &colour, QWidget *parent);

    int x1() const { return x1_; }
    int y1() const { return y1_; }
    int x2() const { return x2_; }
    int y2() const { return y2_; }
    int borderWidth() const { return width_; }
    QColor borderColour() const { return colour_; }

    void setX1(int twips);
    void setY1(int twips);
    void setX2(int twips);
    void setY2(int twips);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void place();

    int x1_, y1_, x2_, y2_;
    int width_;
    QColor colour_;
};
