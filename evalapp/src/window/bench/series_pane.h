// The calculator's standard parts: for the divider in the calculator's boxes, the nearest
// resistors of a series (exact, E24, E96) and the range they really give, with a warning when that
// range no longer covers the wanted one (VOUTmax..VOUTmin of the boxes), and the millivolts of one
// code step.
#pragma once

#include "window/bench/vcom_plot.h"

#include <vcx5120a/dcp_code.h>

#include <QWidget>

class QComboBox;
class QLabel;

class SeriesPane : public QWidget {
    Q_OBJECT
public:
    explicit SeriesPane(QWidget *parent = nullptr);

    void showDivider(const DividerValues &divider, double wantedMax, double wantedMin, vcx5120a::BitMode mode);

    QComboBox *series = nullptr;  // 0 "Exact", 1 "E24", 2 "E96"
    QLabel *r1 = nullptr;
    QLabel *r2 = nullptr;
    QLabel *range = nullptr;
    QLabel *step = nullptr;
    QLabel *warning = nullptr;

private:
    void update();
    DividerValues divider_;
    double wantedMax_ = 0.0;
    double wantedMin_ = 0.0;
    vcx5120a::BitMode mode_ = vcx5120a::BitMode::eightBit;
};
