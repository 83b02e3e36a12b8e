// A small chart of the tune's readings against the codes written, drawn as the steps come in,
// with the voltage tune's target as a line across.
#pragma once

#include "station/minimize.h"

#include <QWidget>

#include <optional>
#include <vector>

class ReadingChart : public QWidget {
    Q_OBJECT
public:
    explicit ReadingChart(QWidget *parent = nullptr);

    void clear();
    void addStep(const station::Step &step);
    void setTarget(std::optional<double> target);
    const std::vector<station::Step> &steps() const { return steps_; }

    QSize sizeHint() const override { return {480, 180}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<station::Step> steps_;
    std::optional<double> target_;
};
