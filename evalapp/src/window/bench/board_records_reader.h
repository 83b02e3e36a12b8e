// Reads a board's calibration records in a thread of its own (a database server may be slow to
// answer, and the window must not wait for it) and keeps the last records read.
#pragma once

#include "platform/board_records.h"

#include <QObject>

#include <vector>

class QThread;

class BoardRecordsReader : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~BoardRecordsReader() override;

    // Starts reading the records of `serial` (empty: no board, known at once); `read` follows.
    // A read started later replaces one still under way.
    void readBoard(const QString &serial);

    const boardRecords::BoardRecords &records() const { return records_; }
    bool reading() const { return reading_; }
    // The serial number of the last read started.
    const QString &requestedSerial() const { return requested_; }

    // The reads started by any reader whose thread has not finished them (for tests).
    static int readsUnderWay();

signals:
    void read();

private:
    boardRecords::BoardRecords records_;
    QString requested_;
    quint64 ticket_ = 0;
    bool reading_ = false;
    std::vector<QThread *> threads_;  // reads under way
};
