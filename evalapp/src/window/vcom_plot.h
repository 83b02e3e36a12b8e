// VCOM against code: the divider model's curve over the whole code range of a bit mode, the range
// VOUTmin..VOUTmax, and the current code marked on the curve. Drawn with QPainter; the widget keeps
// the curve it draws, so what is shown can be read back.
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

    // What is drawn: one point per code (x the code, y VOUT in volts), the marked code, the range.
    const std::vector<QPointF> &curve() const { return curve_; }
    int markedCode() const { return code_; }
    vcx5120a::BitMode mode() const { return mode_; }
    double voutMin() const { return voutMin_; }
    double voutMax() const { return voutMax_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<QPointF> curve_;
    vcx5120a::BitMode mode_ = vcx5120a::BitMode::eightBit;
    int code_ = 0;
    double voutMin_ = 0.0;
    double voutMax_ = 0.0;
};
