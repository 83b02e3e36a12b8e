// frmMain's View menu and bench view, and the connection state in words: the status bar
// ("BENCH-1, firmware 1.3: connected") and the board's serial number in the title.
//
// The bench view is built when it is first asked for, so a start that does not open it does not
// pay for it. The board's calibration records are read each time it is shown and when another
// board is chosen, in a thread of their own, through the records module. It follows the window through the signals of
// its controls (the code mirrored into the calculator, the divider's boxes, the bit mode), so the other concerns know
// nothing of it.
#include "window/frm_main.h"

#include "bridge_host/board_watch.h"
#include "platform/program_identity.h"
#include "text/code_text.h"
#include "window/bench/bench_view.h"
#include "window/bench/board_records_reader.h"
#include "window/bench/bus_log_pane.h"
#include "window/bench/bus_record.h"
#include "window/bench/measured_points.h"
#include "window/bench/register_pane.h"
#include "window/bench/series_pane.h"
#include "window/show_watch.h"
#include "window/bench/vcom_plot.h"
#include "window/bench/volts_entry.h"

#include <vcx5120a/divider.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>

namespace {

std::optional<double> boxNumber(const QLineEdit *box)
{
    if (codeText::numberIsNotValid(box->text()))
        return std::nullopt;
    return codeText::readDecimal(box->text());
}

}  // namespace

void frmMain::createViewMenu()
{
    mnuView = menuBar()->addMenu(tr("&View"));
    mnuView->setObjectName(QStringLiteral("mnuView"));
    mnuBenchView = mnuView->addAction(tr("&Bench view"));
    mnuBenchView->setObjectName(QStringLiteral("mnuBenchView"));
    mnuBenchView->setCheckable(true);
    connect(mnuBenchView, &QAction::toggled, this, &frmMain::showBenchView);
    mnuView->addSeparator();
    mnuResetSettings = mnuView->addAction(tr("&Reset to defaults"));
    mnuResetSettings->setObjectName(QStringLiteral("mnuResetSettings"));
    connect(mnuResetSettings, &QAction::triggered, this, &frmMain::resetSettings);

    connectionState = new QLabel(statusBar());
    connectionState->setObjectName(QStringLiteral("connectionState"));
    // On the right, so that a line about the last operation (showMessage) leaves it in sight.
    statusBar()->addPermanentWidget(connectionState);
    statusBar()->setSizeGripEnabled(false);
    // The firmware is asked once the window is shown (askFirmwareLater).
    auto *shown = new ShowWatch(this);
    connect(shown, &ShowWatch::shown, this, &frmMain::askFirmwareLater);
}

void frmMain::showBenchView(bool shown)
{
    if (!shown) {
        if (benchDock)
            benchDock->hide();
        return;
    }
    if (!benchDock) {
        benchDock = new QDockWidget(tr("Bench view"), this);
        benchDock->setObjectName(QStringLiteral("benchDock"));
        if (!busRecord)
            busRecord = new BusRecord(this);
        benchView = new BenchView(*busRecord, benchDock);
        benchView->series->series->setCurrentIndex(seriesChoice);
        benchDock->setWidget(benchView);
        // Under the main controls, as wide as they are: beside them it would stretch the window
        // to its own height and leave an empty band under the controls.
        benchDock->setAllowedAreas(Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
        addDockWidget(Qt::BottomDockWidgetArea, benchDock);
        connect(benchDock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
            if (!visible && !benchDock->isVisible())
                mnuBenchView->setChecked(false);
        });
        // The plot follows the code mirrored into the calculator, the divider and the bit mode.
        for (QLineEdit *box : {txtDVR, txtAVDD, txtRSET, txtR1, txtR2, txtVoutMax, txtVOutMin})
            connect(box, &QLineEdit::textChanged, this, &frmMain::followCodeAndDivider);
        connect(chkUse7bit, &QCheckBox::stateChanged, this, &frmMain::followCodeAndDivider);
        connect(opDisplayMode[0], &QRadioButton::toggled, this, &frmMain::followCodeAndDivider);
        connect(busRecord, &BusRecord::registersChanged, this, [this](int board) {
            if (board == state.boardNumber)
                showRegistersOfTheBoard();
        });
        showRegistersOfTheBoard();
        connect(benchView->registers->refresh, &QPushButton::clicked, this, &frmMain::showCodeFromChip);
        connect(benchView->volts, &VoltsEntry::setRequested, this, &frmMain::setVcomInVolts);
        connect(benchView->records, &BoardRecordsReader::read, this, &frmMain::followCodeAndDivider);
        followCodeAndDivider();
        benchView->registers->showBoard(boardSerial(), boardFirmware());
        benchView->busLog->setBoard(boardSerial(), boardFirmware());
    }
    benchDock->show();
    benchDock->raise();
    // Once the window has taken its new size.
    QTimer::singleShot(0, this, &frmMain::keepOnScreen);
    // Read again on every showing: a tune may have added records since.
    benchView->records->readBoard(boardSerial());
    followCodeAndDivider();
}

// The plot shows the divider the calculator's boxes hold (missing values as the calculator fills
// them) and the code of the current mode's box; the standard parts are the nearest to its R1 and
// R2, for the wanted range of the VOUTmax and VOUTmin boxes.
void frmMain::followCodeAndDivider()
{
    if (!benchView)
        return;
    const vcx5120a::BitMode mode =
        chkUse7bit->checkState() == Qt::Unchecked ? vcx5120a::BitMode::eightBit : vcx5120a::BitMode::sevenBit;
    const vcx5120a::RangeComputation divider =
        vcx5120a::computeRange({boxNumber(txtAVDD), boxNumber(txtRSET), boxNumber(txtR1), boxNumber(txtR2)}, 0, mode);
    const DividerValues values{divider.avdd, divider.rset, divider.r1, divider.r2};
    benchView->plot->setDivider(values, mode);
    benchView->plot->setCodesInHex(state.displayInHex);
    benchView->series->showDivider(values, boxNumber(txtVoutMax).value_or(divider.result.voutMax),
                                   boxNumber(txtVOutMin).value_or(divider.result.voutMin), mode);
    benchView->plot->setCode(codeText::boxCode(txtDVR->text(), state.displayInHex, vcx5120a::topCode(mode)));
    if (benchView->records->reading()) {
        benchView->plot->setMeasured({}, tr("Reading the calibration records of %1...").arg(boardSerial()));
    } else {
        MeasuredPoints measured = measuredPoints(benchView->records->records(), values, mode);
        benchView->plot->setMeasured(std::move(measured.points), measured.caption);
    }
}

QString frmMain::boardSerial() const
{
    return QString::fromStdString(boardWatch->serial());
}

QString frmMain::boardFirmware() const
{
    const std::optional<bridgehost::FirmwareVersion> version = boardWatch->firmware();
    return version ? QStringLiteral("%1.%2").arg(version->major).arg(version->minor) : QString();
}

void frmMain::showConnectionState()
{
    using bridgehost::BoardLink;
    const BoardLink link = boardWatch->link();
    const QString serial = boardSerial();
    const QString firmware = boardFirmware();
    QString who = serial.isEmpty() ? tr("Board %1").arg(state.boardNumber) : serial;
    if (!firmware.isEmpty())
        who = tr("%1, firmware %2").arg(who, firmware);
    QString text;
    switch (link) {
    case BoardLink::connected: text = tr("%1: connected").arg(who); break;
    case BoardLink::unplugged: text = tr("%1: unplugged").arg(who); break;
    case BoardLink::lent: text = tr("%1: lent to other programs").arg(who); break;
    case BoardLink::none: {
        const QString waiting = QString::fromStdString(boardWatch->wanted());
        text = waiting.isEmpty() ? tr("not connected") : tr("%1: not connected, waiting for it").arg(waiting);
        break;
    }
    }
    connectionState->setText(text);
    // Room for the words even before the status bar is laid out.
    connectionState->setMinimumWidth(std::min(connectionState->fontMetrics().horizontalAdvance(text), 700));
    const QString title = QString::fromLatin1(programTitle);
    setWindowTitle(link != BoardLink::none && !serial.isEmpty() ? QStringLiteral("%1 - %2").arg(title, serial) : title);
    if (benchView) {
        const bool connected = link == BoardLink::connected;
        benchView->registers->showBoard(connected ? serial : QString(), connected ? firmware : QString());
        benchView->busLog->setBoard(serial, firmware);
        showRegistersOfTheBoard();
        // The measured points are those of the chosen board, whether or not it is there now.
        if (benchDock->isVisible() && serial != benchView->records->requestedSerial()) {
            benchView->records->readBoard(serial);
            followCodeAndDivider();
        }
    }
}

void frmMain::showRegistersOfTheBoard()
{
    if (benchView && busRecord)
        benchView->registers->showRegisters(busRecord->busState().registers(state.boardNumber));
}

// The firmware is asked of the board (one request) when the window is shown, from the event loop:
// never inside the start-up sequence, a reconnect or another call, and only while the board is
// there (a gone board would bring up the library's USB box). The board watch keeps it by serial
// number for the program's run; a board first chosen later shows no firmware (About asks it).
void frmMain::askFirmwareLater()
{
    if (!isVisible())
        return;  // the window's Show event asks again
    QTimer::singleShot(0, this, [this] {
        if (QApplication::activeModalWidget() == nullptr && boardWatch && boardWatch->learnFirmware())
            showConnectionState();
    });
}
