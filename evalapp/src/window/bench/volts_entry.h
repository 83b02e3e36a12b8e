// VCOM typed in volts, in the bench view: a box, Set (or Enter) and a line that says what was
// set or why nothing was. The window turns the volts into a code through the calibrator
// component's divider model and writes it as its own code entry does.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

class VoltsEntry : public QWidget {
    Q_OBJECT
public:
    explicit VoltsEntry(QWidget *parent = nullptr);

    // The outcome of the last Set, in the line beside the box; `refused` marks it as such.
    void showOutcome(const QString &text, bool refused);

    QLineEdit *volts = nullptr;
    QPushButton *set = nullptr;
    QLabel *outcome = nullptr;

signals:
    // Set was pressed with the box's text.
    void setRequested(const QString &text);
};
