/*
 * Draws the divider's output voltage against the code, with the measured points, the range limits,
 * a legend and a mark at the current code. The setters store what is to be drawn and ask for a
 * repaint; setDivider computes the whole curve once, so painting only scales it to the widget. The
 * curve holds one point for each code from 0 up, which lets painting use the current code as an
 * index into it. Both setDivider and setCode therefore keep the code within the mode's range.
 */
#include "window/bench/vcom_plot.h"

#include <vcx5120a/divider.h>

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Shared by the points and the legend, so that the two cannot come to differ.
QColor measuredFill()
{
    return QColor(255, 170, 60);
}
QColor measuredEdge()
{
    return QColor(150, 70, 0);
}

}  // namespace

namespace {

// A step of 1, 2 or 5 times a power of ten that splits `span` into about `parts` ticks.
double niceStep(double span, int parts)
{
    // Written as a negated comparison so that a NaN span is caught too; the logarithm below needs
    // a positive, finite value.
    if (!(span > 0.0) || !std::isfinite(span))
        return 1.0;
    // For a span of 8 and 5 parts, raw is 1.6 and power is 1, so the step is 2. For a span of 3.2,
    // raw is 0.64 and power is 0.1; even 5 * 0.1 is too small, and the last line gives 1.
    const double raw = span / parts;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 5.0})
        if (raw <= factor * power)
            return factor * power;
    return 10.0 * power;
}

}  // namespace

VcomPlot::VcomPlot(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("vcomPlot"));
    setAccessibleName(tr("VCOM against code"));
    // Qt fills the widget with this colour before paintEvent, which for that reason does not clear
    // it.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

QSize VcomPlot::sizeHint() const
{
    return {420, 260};
}

QSize VcomPlot::minimumSizeHint() const
{
    return {240, 160};
}

// Call this before setCode when the mode and the code change together, because setCode limits the
// code by the mode stored here.
void VcomPlot::setDivider(const DividerValues &divider, vcx5120a::BitMode mode)
{
    mode_ = mode;
    const int top = vcx5120a::topCode(mode);
    curve_.clear();
    curve_.reserve(static_cast<std::size_t>(top) + 1);
    for (int code = 0; code <= top; ++code)
        curve_.emplace_back(code, vcx5120a::voutAtCode(divider.avdd, divider.rset, divider.r1, divider.r2, code, mode));
    const vcx5120a::RangeResult range =
        vcx5120a::rangeFromResistors(divider.avdd, divider.rset, divider.r1, divider.r2, 0, mode);
    voutMin_ = range.voutMin;
    voutMax_ = range.voutMax;
    // The new mode may have fewer codes than the old one; paintEvent would otherwise index past
    // the end of the curve.
    code_ = std::clamp(code_, 0, top);
    update();
}

void VcomPlot::setCode(int code)
{
    code_ = std::clamp(code, 0, vcx5120a::topCode(mode_));
    update();
}

void VcomPlot::setCodesInHex(bool hex)
{
    hex_ = hex;
    update();
}

QString VcomPlot::codeLabel(int code) const
{
    // Hex labels have at least two digits in capitals: 10 becomes "0A" and 200 becomes "C8".
    return hex_ ? QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper() : QString::number(code);
}

// The caption's room: the plot's width less its margins, as paintEvent places it.
QString VcomPlot::shownCaption() const
{
    const QFontMetrics metrics = fontMetrics();
    // The lower bound keeps the room positive in a very narrow widget. Eliding in the middle keeps
    // both the start and the end of the caption readable.
    const int room = std::max(10, width() - 12);
    return metrics.elidedText(caption_, Qt::ElideMiddle, room);
}

// The readings must be finite, since paintEvent stretches the voltage axis to them without a
// check; measuredPoints drops the others. The tooltip holds the full caption for when the drawn
// one is shortened.
void VcomPlot::setMeasured(std::vector<QPointF> points, const QString &caption)
{
    measured_ = std::move(points);
    caption_ = caption;
    setToolTip(caption);
    update();
}

void VcomPlot::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics = fontMetrics();
    // Room for a voltage label, the axis title turned on its side (one text height) and a gap. The
    // bottom margin likewise holds two rows of text, the code labels and the axis title.
    const int left = metrics.horizontalAdvance(QStringLiteral("00.00")) + metrics.height() + 8;
    const int bottom = 2 * metrics.height() + 10;
    const QRectF area(left, metrics.height(), std::max(10, width() - left - 12),
                      std::max(10, height() - bottom - metrics.height()));

    const int top = vcx5120a::topCode(mode_);
    bool finite = !curve_.empty();
    double low = 0.0;
    double high = 0.0;
    // The point at code 0 starts both limits, so the curve has to begin there. One value that is
    // not finite ends the search, as no scale could be made with it.
    for (const QPointF &point : curve_) {
        if (!std::isfinite(point.y())) {
            finite = false;
            break;
        }
        low = point.x() == 0 ? point.y() : std::min(low, point.y());
        high = point.x() == 0 ? point.y() : std::max(high, point.y());
    }
    p.setPen(palette().color(QPalette::Text));
    // Leaving here also covers a curve not yet set, so the code below can rely on at least one
    // point.
    if (!finite) {
        p.drawText(rect(), Qt::AlignCenter, tr("The divider gives no finite VCOM."));
        return;
    }
    // Measured points far off the model still show.
    for (const QPointF &point : measured_)
        low = std::min(low, point.y()), high = std::max(high, point.y());
    // Some room above and below the range, and never a flat axis.
    const double margin = std::max((high - low) * 0.08, 0.05);
    // A curve from 2 V to 4 V gets 8 % of 2 V, or 0.16 V, on each side and an axis from 1.84 to
    // 4.16 V. A flat one gets 0.05 V on each side, so the division by high - low below is never by
    // zero.
    low -= margin;
    high += margin;
    // Both functions read the limits by reference, so low and high must be final before the first
    // use. Widget coordinates grow downwards, hence the subtraction from the bottom.
    const auto x = [&](double code) { return area.left() + area.width() * code / top; };
    const auto y = [&](double volts) { return area.bottom() - area.height() * (volts - low) / (high - low); };

    // Axes, ticks and their labels.
    const QColor grid = palette().color(QPalette::Mid);
    p.drawLine(area.bottomLeft(), area.bottomRight());
    p.drawLine(area.bottomLeft(), area.topLeft());
    // With a top code of 255 the labels run 0, 32 and so on to 224; the top code itself gets none.
    const double codeStep = top > 127 ? 32 : 16;
    for (double code = 0; code <= top; code += codeStep) {
        p.drawLine(QPointF(x(code), area.bottom()), QPointF(x(code), area.bottom() + 4));
        p.drawText(QRectF(x(code) - 20, area.bottom() + 4, 40, metrics.height()), Qt::AlignHCenter,
                   codeLabel(static_cast<int>(code)));
    }
    const double voltStep = niceStep(high - low, 5);
    // Starts at the first multiple of the step inside the axis. For 1.84 to 4.16 V the step is
    // 0.5, so the lines lie at 2.0, 2.5, 3.0, 3.5 and 4.0 V.
    for (double v = std::ceil(low / voltStep) * voltStep; v <= high; v += voltStep) {
        p.setPen(grid);
        p.drawLine(QPointF(area.left(), y(v)), QPointF(area.right(), y(v)));
        p.setPen(palette().color(QPalette::Text));
        // A step below 0.1, such as 0.05, needs the second decimal, or neighbouring lines would
        // get the same label.
        p.drawText(QRectF(0, y(v) - metrics.height() / 2.0, left - 6, metrics.height()), Qt::AlignRight,
                   QString::number(v, 'f', voltStep < 0.1 ? 2 : 1));
    }
    p.drawText(QRectF(area.left(), height() - metrics.height() - 2, area.width(), metrics.height()), Qt::AlignHCenter,
               hex_ ? tr("DCP code (hex)") : tr("DCP code"));
    p.save();
    // The origin is moved to the title's centre before the turn, so the text's rectangle can be
    // laid out around zero. The restore afterwards keeps the rest of the plot upright.
    p.translate(metrics.height() / 2.0 + 2, area.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-area.height() / 2, -metrics.height() / 2.0, area.height(), metrics.height()), Qt::AlignHCenter,
               tr("VCOM (V)"));
    p.restore();

    // VOUTmin and VOUTmax.
    QPen rangePen(QColor(0, 128, 0));
    rangePen.setStyle(Qt::DashLine);
    p.setPen(rangePen);
    // VOUTmax's words at the left below its line, VOUTmin's at the right above its line: the
    // curve rises from left to right, so neither crosses it.
    const double textHeight = metrics.height();
    p.drawLine(QPointF(area.left(), y(voutMax_)), QPointF(area.right(), y(voutMax_)));
    p.drawText(QRectF(area.left() + 4, y(voutMax_) + 1, area.width() - 8, textHeight), Qt::AlignLeft,
               tr("VOUTmax %1 V").arg(voutMax_, 0, 'f', 3));
    p.drawLine(QPointF(area.left(), y(voutMin_)), QPointF(area.right(), y(voutMin_)));
    p.drawText(QRectF(area.left() + 4, y(voutMin_) - textHeight - 1, area.width() - 8, textHeight), Qt::AlignRight,
               tr("VOUTmin %1 V").arg(voutMin_, 0, 'f', 3));

    // The model's curve.
    QPainterPath path;
    // Code 0 starts the path and each later code adds a straight piece to it.
    for (const QPointF &point : curve_) {
        const QPointF at(x(point.x()), y(point.y()));
        if (point.x() == 0)
            path.moveTo(at);
        else
            path.lineTo(at);
    }
    p.setPen(QPen(QColor(0, 64, 192), 2));
    p.drawPath(path);

    // The measured points over the curve: filled squares with a dark edge, seen on the line too.
    p.setPen(QPen(measuredEdge(), 1.2));
    p.setBrush(measuredFill());
    for (const QPointF &point : measured_)
        p.drawRect(QRectF(x(point.x()) - 4, y(point.y()) - 4, 8, 8));
    p.setBrush(Qt::NoBrush);
    // The caption that counts them, over the whole width.
    p.setPen(palette().color(QPalette::Text));
    p.drawText(QRectF(6, 0, width() - 12, metrics.height()), Qt::AlignLeft, shownCaption());
    // Drawn before the current code's mark, so that the mark and its label stay on top where they
    // meet the legend.
    drawLegend(p, area, y(voutMin_));

    // The current code.
    const double volts = curve_[static_cast<std::size_t>(code_)].y();
    const QPointF mark(x(code_), y(volts));
    p.setPen(QPen(QColor(200, 0, 0), 1, Qt::DotLine));
    p.drawLine(QPointF(mark.x(), area.bottom()), mark);
    p.setPen(QPen(QColor(200, 0, 0), 2));
    p.setBrush(QColor(255, 96, 96));
    p.drawEllipse(mark, 4, 4);
    const QString label = tr("code %1: %2 V").arg(codeLabel(code_)).arg(volts, 0, 'f', 3);
    const double labelWidth = metrics.horizontalAdvance(label) + 4;
    // The label moves to the left of the mark when it would pass the right edge. With the edge at
    // 400, a label 90 wide and the mark at 320, 320 + 8 + 90 is 418, so the label starts at 222.
    const double labelX = mark.x() + 8 + labelWidth > area.right() ? mark.x() - 8 - labelWidth : mark.x() + 8;
    // On a pale ground, so that the curve under it does not cross the words.
    const QRectF labelBox(labelX, mark.y() - metrics.height() - 2, labelWidth, metrics.height());
    QColor ground = palette().color(QPalette::Base);
    ground.setAlpha(200);
    p.fillRect(labelBox, ground);
    p.drawText(labelBox, Qt::AlignLeft, label);
}

// What the lines and marks are, in the plot's lower right corner above VOUTmin's line at `y` (the
// curve rises to the upper right, so the corner is free of it).
void VcomPlot::drawLegend(QPainter &p, const QRectF &area, double y) const
{
    const QFontMetrics metrics = fontMetrics();
    const QStringList names{tr("Model"), tr("Measured"), tr("Current code")};
    // The widest name sets the box's width, so that translated names fit as well.
    int textWidth = 0;
    for (const QString &name : names)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(name));
    const double row = metrics.height() + 2;
    const double symbol = 18;
    // Above VOUTmin's words at the right: the curve is near VOUTmax there.
    const double bottom = std::min(area.bottom() - 4, y - metrics.height() - 6);
    // The box ends 4 pixels short of the area's right edge and holds three rows with 3 pixels
    // above and below them.
    const QRectF box(area.right() - textWidth - symbol - 16, bottom - 3 * row - 6, textWidth + symbol + 12,
                     3 * row + 6);
    // A small plot goes without the legend rather than having it cover the axes.
    if (box.left() < area.left() || box.top() < area.top())
        return;  // no room
    p.save();
    p.setPen(palette().color(QPalette::Mid));
    QColor back = palette().color(QPalette::Base);
    back.setAlpha(220);
    p.setBrush(back);
    p.drawRect(box);
    // The index picks both the symbol and the name, so the branches must follow the order of the
    // names above.
    for (int i = 0; i < 3; ++i) {
        const double midY = box.top() + 3 + row * i + row / 2;
        const double symbolX = box.left() + 4;
        if (i == 0) {
            p.setPen(QPen(QColor(0, 64, 192), 2));
            p.drawLine(QPointF(symbolX, midY), QPointF(symbolX + symbol - 4, midY));
        } else if (i == 1) {
            p.setPen(QPen(measuredEdge(), 1.2));
            p.setBrush(measuredFill());
            // With a symbol width of 18 the square spans 3 to 11 from symbolX; its centre at 7 is
            // also that of the line and of the circle.
            p.drawRect(QRectF(symbolX + symbol / 2 - 6, midY - 4, 8, 8));
        } else {
            p.setPen(QPen(QColor(200, 0, 0), 2));
            p.setBrush(QColor(255, 96, 96));
            p.drawEllipse(QPointF(symbolX + symbol / 2 - 2, midY), 4, 4);
        }
        p.setPen(palette().color(QPalette::Text));
        p.drawText(QRectF(symbolX + symbol, midY - row / 2, textWidth + 4, row), Qt::AlignLeft | Qt::AlignVCenter,
                   names[i]);
    }
    p.restore();
}
