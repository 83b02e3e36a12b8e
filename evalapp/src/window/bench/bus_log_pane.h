// The bus log: the window's traffic as the bus record holds it (from the program's start), one
// line per report with its clock time and its meaning, and the EEPROM's programming waits; the
// date the record began above the lines. A filter shows the calibrator's traffic only, or all of
// it; Clear empties the record; Save as text writes a header (program, version, board, date) and
// the lines shown to a file. Long lines wrap, so a decoded report is read in full.
#pragma once

#include "window/bench/bus_record.h"

#include <QString>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class BusLogPane : public QWidget {
    Q_OBJECT
public:
    explicit BusLogPane(BusRecord &record, QWidget *parent = nullptr);

    // Whether the library offers its exchange (an older library has no observer).
    bool observing() const { return record_.observing(); }

    // The lines shown, as Save as text writes them after its header.
    QStringList shownLines() const;
    // The header Save as text writes first.
    QStringList header() const;
    // Writes the header and the lines shown to `path`; false when the file cannot be written.
    bool saveTo(const QString &path) const;
    void clear();

    // The board named in the header and in the file name Save offers.
    void setBoard(const QString &serial, const QString &firmware);
    // The file name Save offers: buslog-SERIAL-YYYYMMDD-HHMMSS.txt, at `now`.
    QString defaultFileName(const QDateTime &now) const;

    // Asks the user for the file of Save as text, offering `proposed`; tests replace it. Empty:
    // cancelled.
    static std::function<QString(QWidget *parent, const QString &proposed)> chooseSaveFile;

    QComboBox *filter = nullptr;  // 0 "Calibrator only", 1 "All"
    QLabel *since = nullptr;      // the date and time the record began
    QPushButton *clearButton = nullptr;
    QPushButton *saveButton = nullptr;
    QPlainTextEdit *lines = nullptr;

private:
    void appendEntry(const BusRecord::Entry &entry);
    void showAll();
    void keepStartOfLastLineInSight();
    bool shows(const BusRecord::Entry &entry) const;
    static QString lineOf(const BusRecord::Entry &entry);
    void saveClicked();

    BusRecord &record_;
    QString serial_;
    QString firmware_;
};
