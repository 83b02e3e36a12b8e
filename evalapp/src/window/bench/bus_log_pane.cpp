/*
 * Shows the bus record as text, adding one line per entry as the record grows, and saves what is
 * shown to a file. The pane keeps no entries of its own: the record signals each new entry and
 * each clearing, and a change of the filter or a clearing rebuilds the whole text from the record.
 * Saving also goes back to the record through the same filter, so the file does not depend on what
 * the text widget holds. The board's serial number and firmware are only kept for the header and
 * the proposed file name.
 */
#include "window/bench/bus_log_pane.h"

#include "platform/message_boxes.h"
#include "platform/program_identity.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextStream>
#include <QVBoxLayout>

// The proposed name is put in the user's home directory. An empty result means the user cancelled,
// and saveClicked relies on that.
std::function<QString(QWidget *, const QString &)> BusLogPane::chooseSaveFile = [](QWidget *parent,
                                                                                   const QString &proposed) {
    return QFileDialog::getSaveFileName(parent, BusLogPane::tr("Save the bus log"), QDir::home().filePath(proposed),
                                        BusLogPane::tr("Text files (*.txt);;All files (*)"));
};

BusLogPane::BusLogPane(BusRecord &record, QWidget *parent) : QWidget(parent), record_(record)
{
    setObjectName(QStringLiteral("busLog"));
    filter = new QComboBox(this);
    filter->setObjectName(QStringLiteral("busLogFilter"));
    filter->addItems({tr("Calibrator only"), tr("All")});
    filter->setAccessibleName(tr("Bus log filter"));
    since = new QLabel(this);
    since->setObjectName(QStringLiteral("busLogSince"));
    clearButton = new QPushButton(tr("&Clear"), this);
    clearButton->setObjectName(QStringLiteral("busLogClear"));
    saveButton = new QPushButton(tr("&Save as text..."), this);
    saveButton->setObjectName(QStringLiteral("busLogSave"));
    lines = new QPlainTextEdit(this);
    lines->setObjectName(QStringLiteral("busLogLines"));
    lines->setReadOnly(true);
    // A decoded report can be longer than the pane is wide: it wraps, to be read in full.
    lines->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    lines->setAccessibleName(tr("Bus log"));
    // The same bound as the record's ring, so lines appended one by one cannot make the widget
    // grow without limit; it drops its oldest line when the bound is passed.
    lines->setMaximumBlockCount(static_cast<int>(BusRecord::kMaxEntries));
    QFont fixed = lines->font();
    fixed.setFamily(QStringLiteral("monospace"));
    fixed.setStyleHint(QFont::Monospace);
    lines->setFont(fixed);

    auto *bar = new QHBoxLayout;
    bar->addWidget(filter);
    bar->addWidget(since, 1);
    bar->addWidget(clearButton);
    bar->addWidget(saveButton);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addLayout(bar);
    column->addWidget(lines, 1);

    // Connected only now: filling the combo box above changes its index from -1 to 0, and showAll
    // would then have run before the label and the text widget existed.
    connect(filter, &QComboBox::currentIndexChanged, this, &BusLogPane::showAll);
    connect(clearButton, &QPushButton::clicked, this, &BusLogPane::clear);
    connect(saveButton, &QPushButton::clicked, this, &BusLogPane::saveClicked);
    connect(&record_, &BusRecord::appended, this, &BusLogPane::appendEntry);
    connect(&record_, &BusRecord::cleared, this, &BusLogPane::showAll);
    // The placeholder is seen only while the text is empty.
    if (!record_.observing())
        lines->setPlaceholderText(tr("The bridge library in use does not offer its exchange: no bus log."));
    // Entries recorded before the pane was built are shown at once; appendEntry brings only the
    // later ones.
    showAll();
}

// Adds a single line instead of rebuilding the text, which can be 10000 lines long. An entry the
// filter hides is not lost: it stays in the record, and showAll finds it when the filter changes,
// as long as the ring still holds it.
void BusLogPane::appendEntry(const BusRecord::Entry &entry)
{
    if (!shows(entry))
        return;
    lines->appendPlainText(lineOf(entry));
    keepStartOfLastLineInSight();
}

// The cursor at the start of the last line: the view follows the new lines and keeps the times,
// at the start of each line, in sight.
void BusLogPane::keepStartOfLastLineInSight()
{
    // textCursor returns a copy, so moving it has no effect on the view until setTextCursor puts
    // it back, which also scrolls to it.
    QTextCursor cursor = lines->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::StartOfBlock);
    lines->setTextCursor(cursor);
    lines->horizontalScrollBar()->setValue(0);
}

// Index 1 is "All"; at any other index an entry needs its calibrator mark. The order of the items
// in the constructor must keep to this.
bool BusLogPane::shows(const BusRecord::Entry &entry) const
{
    return filter->currentIndex() == 1 || entry.calibrator;
}

QString BusLogPane::lineOf(const BusRecord::Entry &entry)
{
    // Both values go in with one call of arg, so a percent sign followed by a digit in the decoded
    // text is not taken for a placeholder.
    return QStringLiteral("%1  %2").arg(BusRecord::clockTime(entry.msecsSinceEpoch), entry.text);
}

void BusLogPane::showAll()
{
    // Set again on each rebuild, because clearing the record moves its start time.
    since->setText(tr("Recorded since %1").arg(record_.startedAt().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
    lines->setPlainText(shownLines().join(QLatin1Char('\n')));
    keepStartOfLastLineInSight();
}

QStringList BusLogPane::shownLines() const
{
    QStringList out;
    for (const BusRecord::Entry &entry : record_.entries())
        if (shows(entry))
            out << lineOf(entry);
    return out;
}

void BusLogPane::clear()
{
    // The pane is emptied by way of the record: its cleared signal runs showAll, which also renews
    // the start time above the lines.
    record_.clear();
}

void BusLogPane::setBoard(const QString &serial, const QString &firmware)
{
    serial_ = serial;
    firmware_ = firmware;
}

QString BusLogPane::defaultFileName(const QDateTime &now) const
{
    // Without a serial number the name begins with "buslog-noboard-". The time goes down to the
    // second, so two saves in the same second are offered the same name.
    return QStringLiteral("buslog-%1-%2.txt")
        .arg(serial_.isEmpty() ? QStringLiteral("noboard") : serial_, now.toString(QStringLiteral("yyyyMMdd-HHmmss")));
}

QStringList BusLogPane::header() const
{
    const QString notKnown = tr("not known");
    // The empty string at the end becomes the blank line between the header and the log.
    return {tr("Bus log of %1 %2").arg(QString::fromLatin1(programName), QString::fromLatin1(programVersion)),
            tr("Board: serial %1, firmware %2")
                .arg(serial_.isEmpty() ? tr("(none)") : serial_, firmware_.isEmpty() ? notKnown : firmware_),
            tr("Recorded since: %1").arg(record_.startedAt().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"))),
            tr("Saved: %1").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))),
            tr("Shown: %1").arg(filter->currentText()),
            QString()};
}

bool BusLogPane::saveTo(const QString &path) const
{
    QFile file(path);
    // Opening truncates, so an existing file's content is gone even if a later write fails. Text
    // mode turns each newline into the platform's line ending.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream out(&file);
    for (const QString &line : header() + shownLines())
        out << line << '\n';
    // The stream buffers its output; without the flush, a failure such as a full disk could come
    // after the status was checked.
    out.flush();
    return out.status() == QTextStream::Ok && file.error() == QFileDevice::NoError;
}

void BusLogPane::saveClicked()
{
    // An empty function counts as cancelled, since calling one would throw.
    const QString path =
        chooseSaveFile ? chooseSaveFile(this, defaultFileName(QDateTime::currentDateTime())) : QString();
    if (path.isEmpty())
        return;
    if (!saveTo(path))
        showMessage(tr("The bus log could not be written to %1.").arg(path));
}
