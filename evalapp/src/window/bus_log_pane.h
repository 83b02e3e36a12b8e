// The bus log: every report the program exchanges with its boards, with the time since the
// program started in milliseconds and its meaning (the decoder `vcxctl trace` uses), and the
// EEPROM's programming waits. A filter shows the calibrator's traffic only, or all of it; Clear
// empties the log; Save as text writes the lines shown to a file.
//
// The reports come from the library's exchange observer, which the pane installs while it
// exists. The observer may be called from any thread that talks to a board; the pane takes the
// report on its own thread.
#pragma once

#include <bridge_host/calibrator_bus_state.h>
#include <bridge_host/trace_decoder.h>

#include <QString>
#include <QWidget>

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>

class QComboBox;
class QPlainTextEdit;
class QPushButton;

class BusLogPane : public QWidget {
    Q_OBJECT
public:
    using Report = std::array<std::uint8_t, 64>;

    explicit BusLogPane(QWidget *parent = nullptr);
    ~BusLogPane() override;

    // Whether the library offers its exchange (an older library has no observer).
    bool observing() const { return observing_; }

    // The lines shown, as Save as text writes them.
    QStringList shownLines() const;
    // Writes the lines shown to `path`; false when the file cannot be written.
    bool saveTo(const QString &path) const;
    void clear();

    // What the traffic told of the calibrator's registers on each board.
    const bridgehost::CalibratorBusState &busState() const { return bus_; }

    // Asks the user for the file of Save as text; tests replace it. Empty: cancelled.
    static std::function<QString(QWidget *parent)> chooseSaveFile;

    QComboBox *filter = nullptr;  // 0 "Calibrator only", 1 "All"
    QPushButton *clearButton = nullptr;
    QPushButton *saveButton = nullptr;
    QPlainTextEdit *lines = nullptr;

signals:
    // The registers of a board changed, as its traffic tells them.
    void registersChanged(int board);

private:
    struct Entry {
        qint64 milliseconds;
        QString text;
        bool calibrator;
    };
    void takeReport(int board, char marker, const Report &report);
    void takeWait(std::chrono::milliseconds wait);
    void append(Entry entry);
    void showAll();
    void keepStartOfLastLineInSight();
    bool shows(const Entry &entry) const;
    static QString lineOf(const Entry &entry);
    void saveClicked();

    bridgehost::TraceDecoder decoder_;
    bridgehost::CalibratorBusState bus_;
    std::map<int, bool> requestToCalibrator_;  // by board: the last request went to the calibrator
    std::deque<Entry> entries_;
    bool observing_ = false;
};
