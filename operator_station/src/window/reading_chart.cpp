/*
 * Draws the steps of a tune as readings against codes. clear(), addStep() and setTarget() only
 * change the stored data and ask for a repaint; paintEvent() works out scales, curve and labels
 * anew from steps_ each time. steps_ stays in the order of arrival, which the marker of the last
 * step relies on.
 */
#include "window/reading_chart.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

ReadingChart::ReadingChart(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chartReadings"));
    setAccessibleName(tr("Readings against code"));
    setMinimumHeight(140);
}

void ReadingChart::clear()
{
    steps_.clear();
    update();
}

void ReadingChart::addStep(const station::Step &step)
{
    steps_.push_back(step);
    update();
}

void ReadingChart::setTarget(std::optional<double> target)
{
    target_ = target;
    update();
}

void ReadingChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().base());
    const QRectF area = QRectF(rect()).adjusted(12, 12, -12, -12);
    painter.setPen(palette().mid().color());
    painter.drawRect(area);
    if (steps_.empty())
        return;
    // The codes and readings seen so far, with the target, set the scales.
    auto [lowCode, highCode] =
        std::minmax_element(steps_.begin(), steps_.end(), [](const auto &a, const auto &b) { return a.code < b.code; });
    auto [lowReading, highReading] = std::minmax_element(
        steps_.begin(), steps_.end(), [](const auto &a, const auto &b) { return a.reading < b.reading; });
    // One code of room on each side. It also keeps codeMax - codeMin at 2 or more when a single
    // code was seen, so that at() does not divide by zero.
    double codeMin = lowCode->code - 1, codeMax = highCode->code + 1;
    double readingMin = lowReading->reading, readingMax = highReading->reading;
    if (target_)
        readingMin = std::min(readingMin, *target_), readingMax = std::max(readingMax, *target_);
    // A margin of a tenth of the span, and never less than 2 % of the readings' size, so that
    // readings a hair apart do not look like the whole height apart.
    const double margin =
        std::max({(readingMax - readingMin) * 0.1, std::max(std::abs(readingMin), std::abs(readingMax)) * 0.02, 1e-3});
    // For readings from 5.00 to 5.10 the margin is max(0.01, 0.102, 0.001) = 0.102, so the scale
    // runs from 4.898 to 5.202. The last term keeps the span above zero when the readings are all
    // 0.
    readingMin -= margin, readingMax += margin;
    // Maps a code and a reading to a point; the height is taken off the bottom because Qt's y
    // grows downwards.
    const auto at = [&](double code, double reading) {
        return QPointF(area.left() + (code - codeMin) / (codeMax - codeMin) * area.width(),
                       area.bottom() - (reading - readingMin) / (readingMax - readingMin) * area.height());
    };
    if (target_) {
        painter.setPen(QPen(palette().text().color(), 1, Qt::DashLine));
        painter.drawLine(at(codeMin, *target_), at(codeMax, *target_));
    }
    // Sorted in a copy, so that the line runs from left to right while steps_ keeps its order.
    std::vector<station::Step> byCode = steps_;
    std::sort(byCode.begin(), byCode.end(), [](const auto &a, const auto &b) { return a.code < b.code; });
    QPainterPath path(at(byCode.front().code, byCode.front().reading));
    for (const station::Step &step : byCode)
        path.lineTo(at(step.code, step.reading));
    painter.setPen(QPen(palette().highlight().color(), 2));
    painter.drawPath(path);
    painter.setBrush(palette().highlight());
    for (const station::Step &step : steps_)
        painter.drawEllipse(at(step.code, step.reading), 4, 4);
    // The scales' ends, small, in the corners.
    QFont small = font();
    small.setPointSize(std::max(8, small.pointSize() / 2));
    painter.setFont(small);
    painter.setPen(palette().text().color());
    painter.drawText(area.adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignTop, QString::number(readingMax, 'g', 5));
    painter.drawText(area.adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignBottom, QString::number(readingMin, 'g', 5));
    // Takes the one code of room off again, so that the label names the lowest and highest codes
    // seen.
    painter.drawText(area.adjusted(4, 2, -4, -2), Qt::AlignRight | Qt::AlignBottom,
                     tr("codes %1..%2").arg(codeMin + 1).arg(codeMax - 1));
    // The last step stands out: it is where the tune is now.
    painter.setBrush(palette().text());
    painter.drawEllipse(at(steps_.back().code, steps_.back().reading), 5, 5);
}
