/*
 * Lays out a one-row volts entry whose button and Enter key both emit the typed text as a signal;
 * the receiver interprets it and can answer through showOutcome, as nothing here parses or checks
 * the number.
 */
#include "window/bench/volts_entry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

VoltsEntry::VoltsEntry(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("voltsEntry"));
    auto *label = new QLabel(tr("Set VCOM:"), this);
    volts = new QLineEdit(this);
    volts->setObjectName(QStringLiteral("voltsBox"));
    volts->setAccessibleName(tr("VCOM in volts"));
    volts->setPlaceholderText(tr("volts"));
    // The limit follows the box's font, with 16 pixels added to the width of the sample text for
    // the frame and margins.
    volts->setMaximumWidth(volts->fontMetrics().horizontalAdvance(QStringLiteral("00.0000")) + 16);
    label->setBuddy(volts);
    auto *unit = new QLabel(QStringLiteral("V"), this);
    set = new QPushButton(tr("Se&t"), this);
    set->setObjectName(QStringLiteral("voltsSet"));
    set->setToolTip(tr("Writes the code whose VCOM lies nearest, for the calculator's divider, to the DAC register "
                       "(the EEPROM is not touched)"));
    outcome = new QLabel(this);
    outcome->setObjectName(QStringLiteral("voltsOutcome"));
    outcome->setWordWrap(true);
    outcome->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(label);
    row->addWidget(volts);
    row->addWidget(unit);
    row->addWidget(set);
    row->addWidget(outcome, 1);

    // The text goes out exactly as typed, so a receiver must cope with empty or non-numeric input.
    const auto request = [this] { emit setRequested(volts->text()); };
    connect(set, &QPushButton::clicked, this, request);
    connect(volts, &QLineEdit::returnPressed, this, request);
}

void VoltsEntry::showOutcome(const QString &text, bool refused)
{
    outcome->setText(text);
    // Starting from the widget's own palette each time drops the red of an earlier refusal when
    // the next outcome is a success.
    QPalette colours = palette();
    if (refused)
        colours.setColor(QPalette::WindowText, QColor(176, 0, 0));
    outcome->setPalette(colours);
}
