// Image1: the application circuit that the DCP calculator models, drawn with QPainter.
// AVDD feeds the divider R1 (top) and R2 (bottom) to ground; the divider's middle node goes to
// the POS pin of the calibrator, into which the current ISET flows; inside, the DCP connects to
// the RSET pin, and the resistor RSET goes to ground; the VCOM amplifier, its output VOUT fed
// back to NEG, drives VCOM.
#pragma once

#include <QWidget>

class CircuitPicture final : public QWidget {
    Q_OBJECT
public:
    explicit CircuitPicture(QWidget *parent = nullptr);

    // The size the drawing is designed for; other sizes are scaled to fit.
    static constexpr QSize designSize{274, 229};

    // Draws the circuit into a painter whose coordinates span designSize.
    static void draw(QPainter &painter);

protected:
    void paintEvent(QPaintEvent *event) override;
};
