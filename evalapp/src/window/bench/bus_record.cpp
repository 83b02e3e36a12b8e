#include "window/bench/bus_record.h"

#include "platform/library_binding.h"
#include "platform/thread_sleep.h"

#include <pelkhid_report.h>
#include <vcx5120a/registers.h>

#include <QThread>

#include <utility>

namespace {

// The bridge's I2C transfer to the calibrator's address.
bool toCalibrator(const BusRecord::Report &request)
{
    return request[PELKHID_REQUEST_COMMAND] == PELKHID_COMMAND_I2C_TRANSFER &&
           (request[PELKHID_I2C_REQUEST_ADDRESS] >> 1) == vcx5120a::kI2cAddress;
}

// The record whose observers are installed: a window built while an older one still exists (the
// tests do that) takes them over, and the older one's end must not remove them.
BusRecord *installed = nullptr;

}  // namespace

BusRecord::BusRecord(QObject *parent) : QObject(parent), startedAt_(QDateTime::currentDateTime())
{
    // Called inside the library, with the board held: only the report is taken there.
    observing_ = DLLProjectModule::observeExchange([this](int16_t board, char marker, const Report &report) {
        if (QThread::currentThread() == thread())
            takeReport(board, marker, report);
        else
            QMetaObject::invokeMethod(
                this, [this, board, marker, report] { takeReport(board, marker, report); }, Qt::QueuedConnection);
    });
    pauses::observeProgramPauses([this](std::chrono::milliseconds wait) { takeWait(wait); });
    installed = this;
}

BusRecord::~BusRecord()
{
    if (installed != this)
        return;
    installed = nullptr;
    if (observing_)
        DLLProjectModule::observeExchange({});
    pauses::observeProgramPauses({});
}

QString BusRecord::clockTime(qint64 msecsSinceEpoch)
{
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch).time().toString(QStringLiteral("hh:mm:ss.zzz"));
}

void BusRecord::clear()
{
    entries_.clear();
    startedAt_ = QDateTime::currentDateTime();
    emit cleared();
}

void BusRecord::takeReport(int board, char marker, const Report &report)
{
    const qint64 at = QDateTime::currentMSecsSinceEpoch();
    bool calibrator = false;
    if (marker == '<') {
        calibrator = requestToCalibrator_[board];
    } else {
        calibrator = toCalibrator(report);
        requestToCalibrator_[board] = marker == '>' && calibrator;
    }
    append({at, QString::fromStdString(decoder_.decode(board, marker, report)), calibrator});
    if (bus_.take(board, marker, report))
        emit registersChanged(board);
}

void BusRecord::takeWait(std::chrono::milliseconds wait)
{
    append({QDateTime::currentMSecsSinceEpoch(),
            tr("EEPROM programming wait, %1 ms").arg(static_cast<qint64>(wait.count())), true});
}

void BusRecord::append(Entry entry)
{
    if (entries_.size() == kMaxEntries) {
        entries_.pop_front();
        emit droppedOldest();
    }
    entries_.push_back(std::move(entry));
    emit appended(entries_.back());
}
