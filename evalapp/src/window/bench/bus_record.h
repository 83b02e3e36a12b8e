// The window's own traffic, recorded from the program's start: every report the program exchanges
// with its boards with its clock time and its meaning (the decoder `vcxctl trace` uses), and the
// EEPROM's programming waits, in a ring of the newest entries; and what that traffic told of the
// calibrator's registers on each board. The window builds it right after binding the library, so
// the start-up's reads are in it whether or not the bench view is ever opened; the bus log and the
// registers pane show it.
//
// The reports come from the library's exchange observer. The observer may be called from any
// thread that talks to a board; the record takes the report on its own thread.
#pragma once

#include <bridge_host/calibrator_bus_state.h>
#include <bridge_host/trace_decoder.h>

#include <pelkhid_report.h>

#include <QDateTime>
#include <QObject>
#include <QString>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>

class BusRecord : public QObject {
    Q_OBJECT
public:
    using Report = std::array<std::uint8_t, PELKHID_REPORT_SIZE>;

    // The ring holds this many entries, the newest; an engineer who needs more saves the log now
    // and then. A decoded line is some 100 characters, so the full ring costs about 2 MB.
    static constexpr std::size_t kMaxEntries = 10000;

    struct Entry {
        qint64 msecsSinceEpoch;  // the clock time of the report
        QString text;
        bool calibrator;  // the calibrator's traffic (not the bridge's own)
    };

    explicit BusRecord(QObject *parent = nullptr);
    ~BusRecord() override;

    // Whether the library offers its exchange (an older library has no observer).
    bool observing() const { return observing_; }
    // When the record began: the program's start, or the last clear.
    QDateTime startedAt() const { return startedAt_; }
    const std::deque<Entry> &entries() const { return entries_; }
    void clear();

    // What the traffic told of the calibrator's registers on each board.
    const bridgehost::CalibratorBusState &busState() const { return bus_; }

    // The time of day of an entry, hh:mm:ss.mmm.
    static QString clockTime(qint64 msecsSinceEpoch);

signals:
    void appended(const BusRecord::Entry &entry);
    // The oldest entry left the ring.
    void droppedOldest();
    void cleared();
    // The registers of a board changed, as its traffic tells them.
    void registersChanged(int board);

private:
    void takeReport(int board, char marker, const Report &report);
    void takeWait(std::chrono::milliseconds wait);
    void append(Entry entry);

    bridgehost::TraceDecoder decoder_;
    bridgehost::CalibratorBusState bus_;
    std::map<int, bool> requestToCalibrator_;  // by board: the last request went to the calibrator
    std::deque<Entry> entries_;
    QDateTime startedAt_;
    bool observing_ = false;
};
