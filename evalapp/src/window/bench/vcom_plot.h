// VCOM against code: the divider model's curve over the whole code range of a bit mode, the range
// VOUTmin..VOUTmax, the current code marked on the curve, and measured points of the board's
// calibration records over it with a caption that counts them (or says why there are none).
// Drawn with QPainter; the widget keeps what it draws, so what is shown can be read back.
#pragma once

#include <vcx5120a/dcp_code.h>

#include <QPointF>
#include <QWidget>

#include <vector>

struct DividerValues {
    double avdd = 0.0;
    double rset = 0.0;
    double r1 = 0.0;
    double r2 = 0.0;
};

class VcomPlot : public QWidget {
    Q_OBJECT
public:
    explicit VcomPlot(QWidget *parent = nullptr);

    // The divider and the mode: the curve is computed again over 0..top code of the mode.
    void setDivider(const DividerValues &divider, vcx5120a::BitMode mode);
    // The current code, in the mode's range (clamped to it).
    void setCode(int code);
    // Codes on the axis and at the mark in hexadecimal ("80") or decimal ("128"), as the code
    // boxes show them.
    void setCodesInHex(bool hex);
    bool codesInHex() const { return hex_; }
    // A code as the plot writes it.
    QString codeLabel(int code) const;

    // The measured points (x the code, y the reading in volts) and the caption above the plot.
    void setMeasured(std::vector<QPointF> points, const QString &caption);

    // What is drawn: one point per code (x the code, y VOUT in volts), the marked code, the range.
    const std::vector<QPointF> &curve() const { return curve_; }
    int markedCode() const { return code_; }
    vcx5120a::BitMode mode() const { return mode_; }
    double voutMin() const { return voutMin_; }
    double voutMax() const { return voutMax_; }
    const std::vector<QPointF> &measuredPoints() const { return measured_; }
    const QString &measuredCaption() const { return caption_; }
    // The caption as it fits the plot's width: elided in the middle, so that both the start (what
    // was read) and the end (whose records, where) stay; the tooltip has it whole.
    QString shownCaption() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawLegend(QPainter &p, const QRectF &area, double y) const;

    std::vector<QPointF> curve_;
    vcx5120a::BitMode mode_ = vcx5120a::BitMode::eightBit;
    int code_ = 0;
    bool hex_ = true;
    double voutMin_ = 0.0;
    double voutMax_ = 0.0;
    std::vector<QPointF> measured_;
    QString caption_;
};
