/*
 * Draws the logo from proportions of the area it is given, so one routine serves both the widget
 * and the icon. paintEvent draws the mark and the word, while icon renders the mark alone into
 * pixmaps of three sizes.
 */
#include "widgets/dorvane_logo.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>

namespace {
const QColor markColour(0, 90, 160);
const QColor waveColour(255, 255, 255);
}  // namespace

DorvaneLogo::DorvaneLogo(QWidget *parent) : QWidget(parent) {}

void DorvaneLogo::draw(QPainter &p, const QRectF &area, bool markOnly)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The mark is a square at the left, centred vertically: an area of 200 by 40 gives side 40
    // and, after a gap of 10, leaves 150 for the word.
    const qreal side = std::min(area.height(), area.width());
    const QRectF mark(area.left(), area.top() + (area.height() - side) / 2, side, side);

    // The mark: a blue disc crossed by one period of a step waveform (a DAC staircase
    // climbing to a level), the trade of the house.
    p.setPen(Qt::NoPen);
    p.setBrush(markColour);
    p.drawEllipse(mark);
    QPainterPath stairs;
    const qreal x0 = mark.left() + side * 0.2, y0 = mark.top() + side * 0.72;
    const qreal step = side * 0.15;
    stairs.moveTo(x0, y0);
    // Each pass adds a riser and a tread. The first riser has no length, so the line climbs from
    // 0.72 to 0.27 of the side.
    for (int i = 0; i < 4; ++i) {
        stairs.lineTo(x0 + step * i, y0 - step * i);
        stairs.lineTo(x0 + step * (i + 1), y0 - step * i);
    }
    // The lower bound matters for small marks: at side 16 the width would be 1.28.
    p.setPen(QPen(waveColour, std::max<qreal>(1.5, side * 0.08), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(stairs);

    if (!markOnly) {
        QFont font = p.font();
        font.setBold(true);
        font.setPixelSize(std::max(8, int(side * 0.62)));
        font.setLetterSpacing(QFont::PercentageSpacing, 112);
        p.setFont(font);
        p.setPen(markColour);
        const QRectF words(mark.right() + side * 0.25, area.top(), area.right() - mark.right() - side * 0.25,
                           area.height());
        p.drawText(words, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("DORVANE"));
    }
    p.restore();
}

QIcon DorvaneLogo::icon()
{
    QIcon icon;
    for (const int size : {16, 32, 64}) {
        QPixmap pixmap(size, size);
        // A new pixmap has undefined content, so it is cleared before drawing.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        draw(painter, QRectF(0, 0, size, size), true);
        // Painting must end before the pixmap is handed to the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

void DorvaneLogo::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    draw(painter, QRectF(rect()).adjusted(1, 1, -1, -1));
}
