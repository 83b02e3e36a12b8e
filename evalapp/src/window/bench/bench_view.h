// The bench view: VCOM against code above (with the measured points of the board's calibration
// records, read by `records`), the bus log, the registers and the calculator's
// standard parts below in tabs. frmMain
// docks it beside itself (or floats it as a window of its own) and builds it on first use only.
#pragma once

#include <QWidget>

class BoardRecordsReader;
class BusLogPane;
class BusRecord;
class QTabWidget;
class RegisterPane;
class SeriesPane;
class VcomPlot;
class VoltsEntry;

class BenchView : public QWidget {
    Q_OBJECT
public:
    // The bus log and the registers show `record`, the window's traffic since the start.
    explicit BenchView(BusRecord &record, QWidget *parent = nullptr);

    VcomPlot *plot = nullptr;
    VoltsEntry *volts = nullptr;  // VCOM typed in volts, under the plot
    QTabWidget *tabs = nullptr;
    BusLogPane *busLog = nullptr;
    RegisterPane *registers = nullptr;
    SeriesPane *series = nullptr;
    BoardRecordsReader *records = nullptr;
};
