// frmMain's View menu and bench view, and the connection state in words: the status bar
// ("BENCH-1, firmware 1.3: connected") and the board's serial number in the title.
//
// The bench view is built when it is first asked for, so a start that does not open it does not
// pay for it. It follows the window through the signals of its controls (the code mirrored into
// the calculator, the divider's boxes, the bit mode), so the other concerns know nothing of it.
#include "window/frm_main.h"

#include "platform/library_binding.h"
#include "platform/program_identity.h"
#include "text/code_text.h"
#include "window/bench_view.h"
#include "window/bus_log_pane.h"
#include "window/register_pane.h"
#include "window/vcom_plot.h"

#include <vcx5120a/divider.h>

#include <QAction>
#include <QCheckBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>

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

    connectionState = new QLabel(statusBar());
    connectionState->setObjectName(QStringLiteral("connectionState"));
    statusBar()->addWidget(connectionState, 1);
    statusBar()->setSizeGripEnabled(false);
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
        benchView = new BenchView(benchDock);
        benchDock->setWidget(benchView);
        addDockWidget(Qt::RightDockWidgetArea, benchDock);
        connect(benchDock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
            if (!visible && !benchDock->isVisible())
                mnuBenchView->setChecked(false);
        });
        // The plot follows the code mirrored into the calculator, the divider and the bit mode.
        for (QLineEdit *box : {txtDVR, txtAVDD, txtRSET, txtR1, txtR2})
            connect(box, &QLineEdit::textChanged, this, &frmMain::followCodeAndDivider);
        connect(chkUse7bit, &QCheckBox::stateChanged, this, &frmMain::followCodeAndDivider);
        connect(opDisplayMode[0], &QRadioButton::toggled, this, &frmMain::followCodeAndDivider);
        connect(benchView->busLog, &BusLogPane::registersChanged, this, [this](int board) {
            if (board == state.boardNumber)
                benchView->registers->showRegisters(benchView->busLog->busState().registers(board));
        });
        connect(benchView->registers->refresh, &QPushButton::clicked, this, &frmMain::showCodeFromChip);
        followCodeAndDivider();
        benchView->registers->showBoard(boardSerial, boardFirmware);
    }
    benchDock->show();
    benchDock->raise();
}

// The plot shows the divider the calculator's boxes hold (missing values as the calculator fills
// them) and the code of the current mode's box.
void frmMain::followCodeAndDivider()
{
    if (!benchView)
        return;
    const vcx5120a::BitMode mode =
        chkUse7bit->checkState() == Qt::Unchecked ? vcx5120a::BitMode::eightBit : vcx5120a::BitMode::sevenBit;
    const vcx5120a::RangeComputation divider = vcx5120a::computeRange(
        {boxNumber(txtAVDD), boxNumber(txtRSET), boxNumber(txtR1), boxNumber(txtR2)}, 0, mode);
    benchView->plot->setDivider({divider.avdd, divider.rset, divider.r1, divider.r2}, mode);
    benchView->plot->setCode(codeText::boxCode(txtDVR->text(), state.displayInHex, vcx5120a::topCode(mode)));
}

void frmMain::showConnectionState()
{
    if (boardLink == BoardLink::connected) {
        const QString serial = DLLProjectModule::serialNumber(state.boardNumber);
        if (serial != boardSerial || boardFirmware.isEmpty() || serial.isEmpty()) {
            boardSerial = serial;
            boardFirmware.clear();
            // The firmware is asked of the board once it is established, after the start-up
            // sequence, and kept while the same board stays the program's.
            QTimer::singleShot(0, this, [this] {
                if (boardLink != BoardLink::connected || !boardFirmware.isEmpty())
                    return;
                boardFirmware = DLLProjectModule::firmwareVersion(state.boardNumber);
                showConnectionState();
            });
        }
    }
    QString who = boardSerial.isEmpty() ? tr("Board %1").arg(state.boardNumber) : boardSerial;
    if (!boardFirmware.isEmpty())
        who = tr("%1, firmware %2").arg(who, boardFirmware);
    switch (boardLink) {
    case BoardLink::connected: connectionState->setText(tr("%1: connected").arg(who)); break;
    case BoardLink::unplugged: connectionState->setText(tr("%1: unplugged").arg(who)); break;
    case BoardLink::lent: connectionState->setText(tr("%1: lent to other programs").arg(who)); break;
    case BoardLink::none: connectionState->setText(tr("not connected")); break;
    }
    const QString title = QString::fromLatin1(programTitle);
    setWindowTitle(boardLink != BoardLink::none && !boardSerial.isEmpty()
                       ? QStringLiteral("%1 - %2").arg(title, boardSerial)
                       : title);
    if (benchView)
        benchView->registers->showBoard(boardLink == BoardLink::connected ? boardSerial : QString(),
                                        boardLink == BoardLink::connected ? boardFirmware : QString());
}
