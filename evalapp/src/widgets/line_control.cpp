/*
 * Shows a straight line as a child widget just large enough to hold it. The end points are kept in
 * twips; each setter calls place(), which derives the pixel geometry from them. Painting subtracts
 * the widget's position, because the end points are relative to the parent.
 */
#include "widgets/line_control.h"

#include "widgets/twips.h"

#include <QPainter>

#include <algorithm>

LineControl::LineControl(int x1, int y1, int x2, int y2, int width, const QColor &colour, QWidget *parent)
    : QWidget(parent), x1_(x1), y1_(y1), x2_(x2), y2_(y2), width_(width), colour_(colour)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    place();
}

void LineControl::setX1(int twips)
{
    x1_ = twips;
    place();
}
void LineControl::setY1(int twips)
{
    y1_ = twips;
    place();
}
void LineControl::setX2(int twips)
{
    x2_ = twips;
    place();
}
void LineControl::setY2(int twips)
{
    y2_ = twips;
    place();
}

// The widget covers the line's bounding box, widened by the pen on every side.
void LineControl::place()
{
    const int pad = width_;
    const int left = pixels(std::min(x1_, x2_)) - pad;
    const int top = pixels(std::min(y1_, y2_)) - pad;
    const int right = pixels(std::max(x1_, x2_)) + pad;
    const int bottom = pixels(std::max(y1_, y2_)) + pad;
    // The + 1 counts both edge pixels: x from 150 to 300 twips with a pen of 1 gives left 9, right
    // 21 and a width of 13.
    setGeometry(left, top, right - left + 1, bottom - top + 1);
    update();
}

void LineControl::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    QPen pen(colour_, width_);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    const QPoint origin = geometry().topLeft();
    painter.drawLine(QPoint(pixels(x1_), pixels(y1_)) - origin, QPoint(pixels(x2_), pixels(y2_)) - origin);
}
