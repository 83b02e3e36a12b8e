/*
 * Shows a snapshot of the calibrator's registers and the board's identity as text. The two show
 * methods each rewrite their own labels from their arguments and nothing is remembered between
 * calls, so a caller passes the full state every time. A value that has not been learnt is worded
 * as unknown rather than shown as a number.
 */
#include "window/bench/register_pane.h"

#include <vcx5120a/dcp_code.h>

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The byte is padded to two hex digits, so 10 appears as 0x0a. Both codes are given because the
// same byte stands for a different code in each bit mode.
QString byteAndCodes(std::uint8_t byte)
{
    return RegisterPane::tr("0x%1 (8-bit code %2, 7-bit code %3)")
        .arg(byte, 2, 16, QLatin1Char('0'))
        .arg(vcx5120a::codeFromRegisterByte(byte, vcx5120a::BitMode::eightBit))
        .arg(vcx5120a::codeFromRegisterByte(byte, vcx5120a::BitMode::sevenBit));
}

// The text can be selected with the mouse, so that a value can be copied out of the pane.
QLabel *valueLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

RegisterPane::RegisterPane(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("registerPane"));
    accessMode = valueLabel(this, "regAccessMode");
    dacRegister = valueLabel(this, "regDac");
    eeprom = valueLabel(this, "regEeprom");
    board = valueLabel(this, "regBoard");
    // This class does not connect the button; whoever holds the pane acts on its clicks and passes
    // the result to showRegisters.
    refresh = new QPushButton(tr("&Refresh"), this);
    refresh->setObjectName(QStringLiteral("regRefresh"));
    refresh->setToolTip(tr("Reads the DAC register (DAC-only access; the EEPROM is not touched)"));

    auto *form = new QFormLayout;
    form->addRow(tr("Access mode:"), accessMode);
    form->addRow(tr("DAC register:"), dacRegister);
    form->addRow(tr("EEPROM:"), eeprom);
    form->addRow(tr("Board:"), board);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addLayout(form);
    column->addWidget(refresh, 0, Qt::AlignLeft);
    column->addStretch(1);
    // Default arguments put the "not known" and "no board" texts in place, so no label is blank
    // before the first real values come.
    showRegisters({});
    showBoard({}, {});
}

void RegisterPane::showRegisters(const bridgehost::CalibratorRegisters &registers)
{
    const QString unknown = tr("not known");
    // Whether the mode is present is tested before it is dereferenced. A value that is neither of
    // the two named modes is shown in hex instead of being forced into one of them.
    if (!registers.accessMode)
        accessMode->setText(unknown);
    else if (*registers.accessMode == vcx5120a::AccessMode::dacOnly)
        accessMode->setText(tr("DAC only (0x80)"));
    else if (*registers.accessMode == vcx5120a::AccessMode::eeprom)
        accessMode->setText(tr("EEPROM (0x00)"));
    else
        accessMode->setText(
            tr("unknown (0x%1)").arg(static_cast<unsigned>(*registers.accessMode), 2, 16, QLatin1Char('0')));
    dacRegister->setText(registers.dacByte ? byteAndCodes(*registers.dacByte) : unknown);
    // The verified mark is shown only beside a known byte; without one it would say nothing.
    if (!registers.eepromByte)
        eeprom->setText(unknown);
    else
        eeprom->setText(byteAndCodes(*registers.eepromByte) + QStringLiteral(", ") +
                        (registers.eepromVerified ? tr("verified") : tr("not verified")));
}

void RegisterPane::showBoard(const QString &serial, const QString &firmware)
{
    // "No board" needs both texts empty. If only one is, the board is still shown, with "(none)"
    // for the serial number or "not known" for the firmware.
    if (serial.isEmpty() && firmware.isEmpty()) {
        board->setText(tr("no board"));
        return;
    }
    board->setText(tr("serial %1, firmware %2")
                       .arg(serial.isEmpty() ? tr("(none)") : serial, firmware.isEmpty() ? tr("not known") : firmware));
}
