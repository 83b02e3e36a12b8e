// The calibrator's registers as the program's own traffic tells them: the access mode, the DAC
// register as a byte and as the code of either mode, the last code known to be in the EEPROM and
// whether a recall verified it, and the board's serial number and firmware. Refresh reads the DAC.
#pragma once

#include <bridge_host/calibrator_bus_state.h>

#include <QWidget>

class QLabel;
class QPushButton;

class RegisterPane : public QWidget {
    Q_OBJECT
public:
    explicit RegisterPane(QWidget *parent = nullptr);

    void showRegisters(const bridgehost::CalibratorRegisters &registers);
    // The board's serial number and firmware ("1.3"); empty: not known.
    void showBoard(const QString &serial, const QString &firmware);

    QLabel *accessMode = nullptr;
    QLabel *dacRegister = nullptr;
    QLabel *eeprom = nullptr;
    QLabel *board = nullptr;
    QPushButton *refresh = nullptr;
};
