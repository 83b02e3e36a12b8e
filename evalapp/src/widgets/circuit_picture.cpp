/*
 * Paints a fixed circuit diagram as a widget. paintEvent fills the background, scales the painter
 * so that the design coordinates cover the widget, and calls draw, which places the wires, symbols
 * and labels at fixed coordinates with the help of small symbol functions. Pen and font carry over
 * from one step of draw to the next, and later shapes cover earlier ones, so the order of the
 * steps matters.
 */
#include "widgets/circuit_picture.h"

#include <QPainter>
#include <QPainterPath>

#include <array>

namespace {

// Vertical resistor: a zigzag from (x, top) to (x, bottom) with short straight leads.
void resistor(QPainter &p, int x, int top, int bottom)
{
    const int lead = 6;
    QPainterPath path(QPointF(x, top));
    path.lineTo(x, top + lead);
    const int zigs = 6;
    // From top 34 to bottom 88 the zigzag has 54 - 12 = 42 units, so each of the six sections is 7
    // high.
    const double step = double(bottom - top - 2 * lead) / zigs;
    for (int i = 0; i < zigs; ++i) {
        // The half step puts each peak in the middle of its section: with top 34 the peaks run
        // from 43.5 to 78.5.
        const double y = top + lead + step * (i + 0.5);
        path.lineTo(x + ((i % 2) ? -5 : 5), y);
    }
    path.lineTo(x, bottom - lead);
    path.lineTo(x, bottom);
    // drawPath also fills with the current brush, so the caller must have none set.
    p.drawPath(path);
}

// y is the level of the widest bar; the lead starts 6 units above it.
void ground(QPainter &p, int x, int y)
{
    p.drawLine(x, y - 6, x, y);
    p.drawLine(x - 8, y, x + 8, y);
    p.drawLine(x - 5, y + 3, x + 5, y + 3);
    p.drawLine(x - 2, y + 6, x + 2, y + 6);
}

// Takes the pen's colour, so the dot matches the wires. The brush is restored because shapes drawn
// later would otherwise be filled.
void dot(QPainter &p, int x, int y)
{
    p.save();
    p.setBrush(p.pen().color());
    p.drawEllipse(QPointF(x, y), 2.2, 2.2);
    p.restore();
}

// A small pin square on the block's outline.
void pin(QPainter &p, int x, int y)
{
    p.save();
    p.setBrush(Qt::white);
    p.drawRect(x - 2, y - 2, 4, 4);
    p.restore();
}

// Only the direction is taken from the two points, so they must differ; the sides are 6 units long
// at any distance, 25 degrees to either side of the shaft.
void arrowHead(QPainter &p, QPointF tip, QPointF from)
{
    const QLineF shaft(tip, from);
    QLineF side1 = shaft.unitVector();
    side1.setLength(6);
    side1.setAngle(shaft.angle() + 25);
    QLineF side2 = shaft.unitVector();
    side2.setLength(6);
    side2.setAngle(shaft.angle() - 25);
    p.save();
    p.setBrush(p.pen().color());
    const std::array<QPointF, 3> head{tip, side1.p2(), side2.p2()};
    p.drawPolygon(head.data(), int(head.size()));
    p.restore();
}

}  // namespace

CircuitPicture::CircuitPicture(QWidget *parent) : QWidget(parent)
{
    // Tells Qt that paintEvent covers every pixel, so Qt does not erase the background first. The
    // fillRect in paintEvent keeps that promise.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CircuitPicture::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // The two factors are independent, so the picture stretches with the widget: at 548 by 229 it
    // is twice as wide and no taller. Without the casts, a width below 274 would divide to 0.
    painter.scale(double(width()) / designSize.width(), double(height()) / designSize.height());
    draw(painter);
}

// The pen, font and render hint stay changed on return, so a caller that goes on drawing with the
// same painter must save and restore it.
void CircuitPicture::draw(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(20, 20, 20);
    const QColor accent(0, 90, 160);
    p.setPen(QPen(ink, 1.3));
    p.setBrush(Qt::NoBrush);

    QFont labelFont = p.font();
    // Pixel sizes are in design units here and scale with the painter, so the labels keep their
    // fit with the lines.
    labelFont.setPixelSize(11);
    labelFont.setBold(true);
    QFont pinFont = labelFont;
    pinFont.setPixelSize(8);
    pinFont.setBold(false);

    // Supply and divider on the left.
    const int xDiv = 34;
    // Shared by the divider's node, POS and VOUT. ampTip repeats the value 104 as a literal and
    // has to move with it.
    const int yMid = 104;
    p.setFont(labelFont);
    p.drawText(QRect(xDiv - 30, 2, 60, 14), Qt::AlignCenter, QStringLiteral("AVDD"));
    p.drawLine(xDiv - 8, 18, xDiv + 8, 18);
    p.drawLine(xDiv, 18, xDiv, 34);
    resistor(p, xDiv, 34, 88);
    p.drawText(QRect(xDiv + 9, 52, 24, 14), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("R1"));
    p.drawLine(xDiv, 88, xDiv, 120);
    dot(p, xDiv, yMid);
    resistor(p, xDiv, 120, 174);
    p.drawText(QRect(xDiv + 9, 140, 24, 14), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("R2"));
    ground(p, xDiv, 186);

    // The calibrator block.
    const QRect block(96, 44, 120, 138);
    p.save();
    p.setPen(QPen(accent, 1.6));
    p.setBrush(QColor(236, 244, 252));
    p.drawRoundedRect(block, 4, 4);
    p.restore();
    p.setFont(pinFont);
    p.setPen(accent);
    p.drawText(QRect(block.left(), block.top() + 3, block.width(), 11), Qt::AlignCenter,
               QStringLiteral("DCP + VCOM AMPLIFIER"));
    // The accent pen for the block's title was set outside the save and restore, so the ink pen is
    // put back by hand.
    p.setPen(QPen(ink, 1.3));

    // POS: the divider's middle node, ISET flowing in.
    const int xPos = block.left();
    p.drawLine(xDiv, yMid, xPos, yMid);
    p.save();
    p.setPen(QPen(accent, 1.3));
    p.drawLine(52, yMid - 9, 80, yMid - 9);
    arrowHead(p, QPointF(84, yMid - 9), QPointF(52, yMid - 9));
    p.setFont(labelFont);
    p.drawText(QRect(48, yMid - 26, 40, 14), Qt::AlignCenter, QStringLiteral("ISET"));
    p.restore();
    pin(p, xPos, yMid);
    p.setFont(pinFont);
    p.drawText(QRect(xPos + 4, yMid - 12, 22, 10), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("POS"));

    // Inside: POS to the amplifier's + input and down through the DCP to the RSET pin.
    const int xNode = 126;
    const int yPlus = 94;
    const int yMinus = 114;
    // The inputs at yPlus and yMinus lie 10 units above and below the tip's level and meet the
    // back edge, which runs from 80 to 128.
    const QPointF ampBack(160, 80), ampBottom(160, 128), ampTip(198, 104);
    p.drawLine(xPos + 2, yMid, xNode, yMid);
    dot(p, xNode, yMid);
    p.drawLine(xNode, yMid, xNode, yPlus);
    p.drawLine(xNode, yPlus, int(ampBack.x()), yPlus);

    // DCP: a resistor with an adjusting arrow across it.
    const int yRset = block.bottom();
    p.drawLine(xNode, yMid, xNode, 124);
    p.drawRect(xNode - 5, 124, 10, 30);
    p.save();
    p.setPen(QPen(accent, 1.2));
    p.drawLine(xNode - 10, 150, xNode + 9, 128);
    arrowHead(p, QPointF(xNode + 11, 126), QPointF(xNode - 10, 150));
    p.restore();
    p.drawText(QRect(xNode - 28, 134, 20, 10), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("DCP"));
    p.drawLine(xNode, 154, xNode, yRset - 2);
    pin(p, xNode, yRset);
    p.drawText(QRect(xNode + 4, yRset - 12, 26, 10), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("RSET"));

    // RSET to ground below the block.
    p.drawLine(xNode, yRset + 2, xNode, yRset + 6);
    resistor(p, xNode, yRset + 6, yRset + 34);
    p.setFont(labelFont);
    p.drawText(QRect(xNode + 9, yRset + 13, 40, 14), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("RSET"));
    ground(p, xNode, yRset + 42);

    // The amplifier, + from POS, - from NEG, output VOUT.
    p.setFont(pinFont);
    const std::array<QPointF, 3> amp{ampBack, ampBottom, ampTip};
    p.save();
    p.setBrush(Qt::white);
    p.drawPolygon(amp.data(), int(amp.size()));
    p.restore();
    p.drawText(QRectF(ampBack.x() + 2, yPlus - 5, 10, 10), Qt::AlignCenter, QStringLiteral("+"));
    p.drawText(QRectF(ampBack.x() + 2, yMinus - 5, 10, 10), Qt::AlignCenter, QStringLiteral("\u2212"));

    // QRect::right() is left + width - 1, so this is 215, not 216; yRset, from bottom(), is
    // likewise 181.
    const int xRight = block.right();
    const int yNeg = 152;
    // NEG pin to the - input.
    pin(p, xRight, yNeg);
    p.drawText(QRect(xRight - 26, yNeg - 12, 24, 10), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("NEG"));
    // Lies between the DCP branch at 126 and the amplifier's back at 160, so the feed wire rises
    // without crossing either.
    const int xMinusFeed = 150;
    p.drawLine(xRight - 2, yNeg, xMinusFeed, yNeg);
    p.drawLine(xMinusFeed, yNeg, xMinusFeed, yMinus);
    p.drawLine(xMinusFeed, yMinus, int(ampBack.x()), yMinus);
    // Output to the VOUT pin.
    p.drawLine(ampTip, QPointF(xRight - 2, yMid));
    pin(p, xRight, yMid);
    p.drawText(QRect(xRight - 28, yMid - 13, 26, 10), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("VOUT"));

    // Outside: VOUT fed back to NEG, and on to VCOM.
    const int xFeedback = 236;
    p.drawLine(xRight + 2, yMid, 258, yMid);
    dot(p, xFeedback, yMid);
    p.drawLine(xFeedback, yMid, xFeedback, yNeg);
    p.drawLine(xFeedback, yNeg, xRight + 2, yNeg);
    p.save();
    p.setPen(QPen(accent, 1.3));
    arrowHead(p, QPointF(268, yMid), QPointF(258, yMid));
    p.restore();
    // The arrow head reaches back about 5.4 units (6 times the cosine of 25 degrees) from 268, so
    // the wire runs on to 262 to meet it.
    p.drawLine(258, yMid, 262, yMid);
    p.setFont(labelFont);
    p.drawText(QRect(226, yMid - 22, 48, 14), Qt::AlignCenter, QStringLiteral("VCOM"));
}
