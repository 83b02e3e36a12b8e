// The measured points the VCOM plot draws over the model: the steps of the board's voltage
// calibrations (their readings are VCOM in volts) made in the plot's bit mode with the plot's
// divider. A record made with another divider measured another curve, so its points are left out
// and the caption counts it; flicker readings are no voltage, and a store measures nothing.
#pragma once

#include "platform/board_records.h"
#include "window/bench/vcom_plot.h"

#include <vcx5120a/dcp_code.h>

#include <QPointF>
#include <QString>

#include <vector>

struct MeasuredPoints {
    std::vector<QPointF> points;  // x the code, y the reading in volts, in the records' order
    int records = 0;              // records the points come from
    int otherDivider = 0;         // voltage records of the mode with another divider, not drawn
    QString caption;              // how many points from how many records, or why there are none
};

MeasuredPoints measuredPoints(const boardRecords::BoardRecords &records, const DividerValues &divider,
                              vcx5120a::BitMode mode);

// Whether a record's divider is the plot's (each value to within a millionth of itself).
bool sameDivider(const boardRecords::RecordedRun &run, const DividerValues &divider);
