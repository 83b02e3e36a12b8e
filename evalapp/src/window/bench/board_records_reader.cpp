#include "window/bench/board_records_reader.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <memory>

namespace {
std::atomic<int> readsRunning{0};
}  // namespace

int BoardRecordsReader::readsUnderWay()
{
    return readsRunning.load();
}

BoardRecordsReader::~BoardRecordsReader()
{
    // A read under way runs code of the records module and of the database client: the reader
    // waits for it, so that it never runs on while the program tears down what it uses (the
    // application object, the module, the client's own state), which crashed programs that were
    // closed as the bench view began to read. An SQLite read takes milliseconds; a database server
    // that does not answer holds the end for at most the connection time-out.
    for (QThread *thread : threads_) {
        thread->disconnect(this);
        thread->wait();
        delete thread;
    }
}

void BoardRecordsReader::readBoard(const QString &serial)
{
    const quint64 ticket = ++ticket_;
    requested_ = serial;
    if (serial.isEmpty()) {
        reading_ = false;
        records_ = boardRecords::read(serial);
        emit read();
        return;
    }
    reading_ = true;
    auto result = std::make_shared<boardRecords::BoardRecords>();
    ++readsRunning;
    QThread *thread = QThread::create([serial, result] {
        *result = boardRecords::read(serial);
        --readsRunning;
    });
    threads_.push_back(thread);
    // Delivered in this object's thread. The thread is done with by then: it is deleted here, so
    // that none is left over when the reader goes.
    connect(thread, &QThread::finished, this, [this, thread, result, ticket] {
        thread->wait();
        threads_.erase(std::find(threads_.begin(), threads_.end(), thread));
        delete thread;
        if (ticket != ticket_)
            return;
        reading_ = false;
        records_ = std::move(*result);
        emit read();
    });
    thread->start();
}
