/*
 * Turns a calculated divider into resistors of a chosen series and shows the output range and code
 * step those parts give. showDivider stores the inputs, and update computes every label from them,
 * so a change of series needs no new call from outside. The warning label tells when the parts
 * miss the wanted range or when the series has none to offer.
 */
#include "window/bench/series_pane.h"

#include "text/number_format.h"

#include <vcx5120a/divider.h>
#include <vcx5120a/e_series.h>

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

SeriesPane::SeriesPane(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("seriesPane"));
    series = new QComboBox(this);
    series->setObjectName(QStringLiteral("seriesChoice"));
    series->addItems({tr("Exact"), QStringLiteral("E24"), QStringLiteral("E96")});
    series->setAccessibleName(tr("Resistor series"));
    const auto value = [this](const char *name) {
        auto *label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    };
    r1 = value("seriesR1");
    r2 = value("seriesR2");
    range = value("seriesRange");
    step = value("seriesStep");
    warning = value("seriesWarning");
    warning->setWordWrap(true);
    QPalette palette = warning->palette();
    palette.setColor(QPalette::WindowText, QColor(192, 0, 0));
    warning->setPalette(palette);

    auto *form = new QFormLayout;
    form->addRow(tr("Series:"), series);
    form->addRow(QStringLiteral("R1:"), r1);
    form->addRow(QStringLiteral("R2:"), r2);
    form->addRow(tr("Range:"), range);
    form->addRow(tr("One code step:"), step);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addLayout(form);
    column->addWidget(warning);
    column->addStretch(1);
    // Connected after the items are added and the labels are made: the first item changes the
    // index, and update would otherwise write to labels still null.
    connect(series, &QComboBox::currentIndexChanged, this, &SeriesPane::update);
}

// The maximum comes before the minimum; swapped arguments would compile without complaint.
void SeriesPane::showDivider(const DividerValues &divider, double wantedMax, double wantedMin, vcx5120a::BitMode mode)
{
    divider_ = divider;
    wantedMax_ = wantedMax;
    wantedMin_ = wantedMin;
    mode_ = mode;
    update();
}

// Hides QWidget::update: within this class the name recomputes the labels and does not ask for a
// repaint.
void SeriesPane::update()
{
    double partR1 = divider_.r1;
    double partR2 = divider_.r2;
    // With "Exact" the calculated resistors are used as they are, so nothing was rounded and no
    // warning is due.
    bool covers = true;
    if (series->currentIndex() > 0) {
        const auto parts = vcx5120a::dividerInSeries(
            divider_.avdd, divider_.rset, divider_.r1, divider_.r2, wantedMax_, wantedMin_, mode_,
            series->currentIndex() == 1 ? vcx5120a::ESeries::e24 : vcx5120a::ESeries::e96);
        // All four values become dashes, so that none is left over from an earlier series or
        // divider.
        if (!parts) {
            for (QLabel *label : {r1, r2, range, step})
                label->setText(QStringLiteral("---"));
            warning->setText(tr("The divider has no resistors of the series."));
            return;
        }
        partR1 = parts->r1;
        partR2 = parts->r2;
        covers = parts->coversWanted;
    }
    // The range is worked out again from the chosen parts, not taken from the wanted limits, so it
    // shows what rounding the resistors did.
    const vcx5120a::RangeResult result =
        vcx5120a::rangeFromResistors(divider_.avdd, divider_.rset, partR1, partR2, 0, mode_);
    r1->setText(tr("%1 ohm").arg(calculatorMath::formatShortest(partR1)));
    r2->setText(tr("%1 ohm").arg(calculatorMath::formatShortest(partR2)));
    range->setText(tr("%1 V .. %2 V").arg(result.voutMin, 0, 'f', 3).arg(result.voutMax, 0, 'f', 3));
    // A top code of N means N steps between the ends, not N + 1. From 3 V to 4 V with a top code
    // of 255, one step is 1 / 255 * 1000, shown as 3.92 mV.
    const double millivolts = (result.voutMax - result.voutMin) / vcx5120a::topCode(mode_) * 1000.0;
    step->setText(std::isfinite(millivolts) ? tr("%1 mV").arg(millivolts, 0, 'f', 2) : QStringLiteral("---"));
    // Parts that cover the range set an empty text, which clears a warning left from before.
    warning->setText(covers ? QString()
                            : tr("These parts no longer cover the wanted range %1 V .. %2 V.")
                                  .arg(wantedMin_, 0, 'f', 3)
                                  .arg(wantedMax_, 0, 'f', 3));
}
