#include "widgets/graphical_button.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

QColor buttonFaceColour()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Button);
}

GraphicalButton::GraphicalButton(const QString &caption, QWidget *parent)
    : QPushButton(caption, parent), backColour_(buttonFaceColour())
{}

void GraphicalButton::setBackColour(const QColor &colour)
{
    if (colour == backColour_)
        return;
    backColour_ = colour;
    update();
}

void GraphicalButton::paintEvent(QPaintEvent * /*event*/)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    option.palette.setColor(QPalette::Button, backColour_);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    // A colour of its own fills the face inside the bevel: native styles (Windows' own, for one)
    // draw the bevel from the system's theme and leave the palette's colour out, and the colour
    // is what tells the state (CONNECT's green or red, the flashing of Write to EEPROM).
    if (backColour_ != buttonFaceColour()) {
        const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
        painter.fillRect(rect().adjusted(frame + 1, frame + 1, -frame - 1, -frame - 1), backColour_);
    }

    // The caption, centred and wrapped at word boundaries, clear of the bevel.
    const int margin = style()->pixelMetric(QStyle::PM_ButtonMargin, &option, this) / 2 + 1;
    QRect textArea = rect().adjusted(margin, margin, -margin, -margin);
    if (isDown() || isChecked())
        textArea.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                           style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    painter.setPen(option.palette.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(textArea, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, caption);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(3, 3, -3, -3);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}
