/*
 * Builds the widget tree of the bench view and hands out its parts as plain pointers; the
 * constructor connects no signals between them and starts no board read.
 */
#include "window/bench/bench_view.h"

#include "window/bench/board_records_reader.h"
#include "window/bench/bus_log_pane.h"
#include "window/bench/register_pane.h"
#include "window/bench/series_pane.h"
#include "window/bench/vcom_plot.h"
#include "window/bench/volts_entry.h"

#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

BenchView::BenchView(BusRecord &record, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("benchView"));
    auto *splitter = new QSplitter(Qt::Vertical, this);
    auto *top = new QWidget(splitter);
    plot = new VcomPlot(top);
    volts = new VoltsEntry(top);
    auto *plotColumn = new QVBoxLayout(top);
    plotColumn->setContentsMargins(0, 0, 0, 0);
    plotColumn->setSpacing(0);
    plotColumn->addWidget(plot, 1);
    // No stretch factor, against 1 for the plot, so extra height goes to the plot.
    plotColumn->addWidget(volts);
    tabs = new QTabWidget(splitter);
    busLog = new BusLogPane(record, tabs);
    registers = new RegisterPane(tabs);
    // The order of the addTab calls sets the tab order, and the first page added is the one shown
    // at the start.
    tabs->addTab(busLog, tr("Bus log"));
    series = new SeriesPane(tabs);
    tabs->addTab(registers, tr("Registers"));
    tabs->addTab(series, tr("Standard resistors"));
    splitter->addWidget(top);
    splitter->addWidget(tabs);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    // A child of the view, so destroying the view waits for board reads still running.
    records = new BoardRecordsReader(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(splitter);
}
