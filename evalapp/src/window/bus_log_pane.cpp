/*
 * Records the reports exchanged with the boards and the programming waits in a bounded list, and
 * shows a filtered view of it as text. A report arrives through the library's observer, moves to
 * the pane's thread if it came from another, and is decoded, marked as calibrator traffic or not,
 * and appended. The same report then feeds the register state, whose changes are signalled.
 * Changing the filter rebuilds the text from the list, and saving writes the list through the same
 * filter.
 */
#include "window/bus_log_pane.h"

#include "platform/thread_sleep.h"
#include "platform/library_binding.h"
#include "platform/message_boxes.h"
#include "platform/program_clock.h"

#include <vcx5120a/registers.h>

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextStream>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// The log keeps the newest lines; an engineer who needs more saves it as text now and then.
constexpr std::size_t kMaxEntries = 20000;

// The bridge's I2C transfer to the calibrator's address.
bool toCalibrator(const BusLogPane::Report &request)
{
    // An I2C address byte holds the 7-bit address above the read/write bit; the shift drops that
    // bit, so reads and writes both match: 0x5C and 0x5D both give 0x2E.
    return request[1] == 6 && (request[2] >> 1) == vcx5120a::kI2cAddress;
}

}  // namespace

std::function<QString(QWidget *)> BusLogPane::chooseSaveFile = [](QWidget *parent) {
    return QFileDialog::getSaveFileName(parent, BusLogPane::tr("Save the bus log"), QString(),
                                        BusLogPane::tr("Text files (*.txt);;All files (*)"));
};

BusLogPane::BusLogPane(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("busLog"));
    filter = new QComboBox(this);
    filter->setObjectName(QStringLiteral("busLogFilter"));
    filter->addItems({tr("Calibrator only"), tr("All")});
    filter->setAccessibleName(tr("Bus log filter"));
    clearButton = new QPushButton(tr("&Clear"), this);
    clearButton->setObjectName(QStringLiteral("busLogClear"));
    saveButton = new QPushButton(tr("&Save as text..."), this);
    saveButton->setObjectName(QStringLiteral("busLogSave"));
    lines = new QPlainTextEdit(this);
    lines->setObjectName(QStringLiteral("busLogLines"));
    lines->setReadOnly(true);
    lines->setLineWrapMode(QPlainTextEdit::NoWrap);
    lines->setAccessibleName(tr("Bus log"));
    // The widget drops its own oldest lines at this limit, so append() need not remove text.
    lines->setMaximumBlockCount(static_cast<int>(kMaxEntries));
    QFont fixed = lines->font();
    fixed.setFamily(QStringLiteral("monospace"));
    fixed.setStyleHint(QFont::Monospace);
    lines->setFont(fixed);

    auto *bar = new QHBoxLayout;
    bar->addWidget(filter);
    bar->addStretch(1);
    bar->addWidget(clearButton);
    bar->addWidget(saveButton);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addLayout(bar);
    column->addWidget(lines, 1);

    // Connected only now: filling the filter moves its index to 0, which would have run showAll()
    // while lines was still null.
    connect(filter, &QComboBox::currentIndexChanged, this, &BusLogPane::showAll);
    connect(clearButton, &QPushButton::clicked, this, &BusLogPane::clear);
    connect(saveButton, &QPushButton::clicked, this, &BusLogPane::saveClicked);

    // Called inside the library, with the board held: only the report is taken there.
    observing_ = DLLProjectModule::observeExchange([this](int16_t board, char marker, const Report &report) {
        // On the pane's own thread the report is taken at once. From another thread it is copied
        // into a queued call, which therefore does not depend on the caller's buffer.
        if (QThread::currentThread() == thread())
            takeReport(board, marker, report);
        else
            QMetaObject::invokeMethod(
                this, [this, board, marker, report] { takeReport(board, marker, report); }, Qt::QueuedConnection);
    });
    pauses::observeProgramPauses([this](std::chrono::milliseconds wait) { takeWait(wait); });
    if (!observing_)
        lines->setPlaceholderText(tr("The bridge library in use does not offer its exchange: no bus log."));
}

BusLogPane::~BusLogPane()
{
    // Both callbacks hold this pane's pointer, so they are replaced by empty ones before it goes.
    if (observing_)
        DLLProjectModule::observeExchange({});
    pauses::observeProgramPauses({});
}

void BusLogPane::takeReport(int board, char marker, const Report &report)
{
    // The time is that of taking the report; one from another thread is stamped when the event
    // loop delivers it.
    const qint64 at = programClock::milliseconds();
    bool calibrator = false;
    if (marker == '<') {
        // A reply is not examined for an address: it takes the mark of the last request on its
        // board. Before the first request the map creates the entry as false.
        calibrator = requestToCalibrator_[board];
    } else {
        calibrator = toCalibrator(report);
        // Only '>' can set the mark for the replies that follow. Another marker clears it, even if
        // its own entry counts as calibrator traffic.
        requestToCalibrator_[board] = marker == '>' && calibrator;
    }
    append({at, QString::fromStdString(decoder_.decode(board, marker, report)), calibrator});
    // Comes after append(), so receivers of the signal find the report already in the log.
    if (bus_.take(board, marker, report))
        emit registersChanged(board);
}

void BusLogPane::takeWait(std::chrono::milliseconds wait)
{
    // Marked as calibrator traffic, so the wait shows under both filter settings.
    append({programClock::milliseconds(), tr("EEPROM programming wait, %1 ms").arg(static_cast<qint64>(wait.count())),
            true});
}

void BusLogPane::append(Entry entry)
{
    // Dropping the oldest entry first keeps the list from ever exceeding kMaxEntries.
    if (entries_.size() == kMaxEntries)
        entries_.pop_front();
    entries_.push_back(std::move(entry));
    if (shows(entries_.back())) {
        lines->appendPlainText(lineOf(entries_.back()));
        keepStartOfLastLineInSight();
    }
}

// The cursor at the start of the last line: the view follows the new lines and keeps the times,
// at the start of each line, in sight.
void BusLogPane::keepStartOfLastLineInSight()
{
    QTextCursor cursor = lines->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::StartOfBlock);
    lines->setTextCursor(cursor);
    lines->horizontalScrollBar()->setValue(0);
}

bool BusLogPane::shows(const Entry &entry) const
{
    return filter->currentIndex() == 1 || entry.calibrator;
}

QString BusLogPane::lineOf(const Entry &entry)
{
    // The time is padded on the left to nine places, so 1234 gets five spaces before it. The text
    // is put in last, so that a %1 or %2 inside it is not taken for a place marker.
    return QStringLiteral("%1 ms  %2").arg(entry.milliseconds, 9).arg(entry.text);
}

void BusLogPane::showAll()
{
    lines->clear();
    QStringList shown = shownLines();
    lines->setPlainText(shown.join(QLatin1Char('\n')));
    keepStartOfLastLineInSight();
}

QStringList BusLogPane::shownLines() const
{
    QStringList out;
    for (const Entry &entry : entries_)
        if (shows(entry))
            out << lineOf(entry);
    return out;
}

void BusLogPane::clear()
{
    // Only the log is emptied. The register state, the decoder and the request marks stay, so a
    // reply arriving next is still matched to its request.
    entries_.clear();
    lines->clear();
}

bool BusLogPane::saveTo(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream out(&file);
    for (const QString &line : shownLines())
        out << line << '\n';
    // The stream buffers its output; without the flush a failed write could go unnoticed by the
    // check below.
    out.flush();
    return out.status() == QTextStream::Ok && file.error() == QFileDevice::NoError;
}

void BusLogPane::saveClicked()
{
    // An unset function counts as a cancelled dialog.
    const QString path = chooseSaveFile ? chooseSaveFile(this) : QString();
    if (path.isEmpty())
        return;
    if (!saveTo(path))
        showMessage(tr("The bus log could not be written to %1.").arg(path));
}
