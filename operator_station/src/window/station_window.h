// The operator's window, run by keyboard alone (a barcode scanner types like one): the shift
// starts with the operator's ID and a check of the records, the board and the meter (refused with
// the reasons and Retry); then each panel ID scanned with Enter starts a tune, shown with its live
// readings and chart, and ends in a big PASS, FAIL or ERROR (text as well as colour) with the code
// stored and the record's id, and the shift's counts. Esc stops a tune safely. A panel that passed
// this shift is asked about before it is tuned again.
#pragma once

#include "core/shift_tally.h"
#include "core/station_worker.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class ReadingChart;

class StationWindow : public QWidget {
    Q_OBJECT
public:
    enum class State { enteringOperator, checking, refused, ready, confirmingRetune, tuning };

    explicit StationWindow(operatorstation::StationSetup setup, QWidget *parent = nullptr);
    ~StationWindow() override;

    State state() const { return state_; }
    const operatorstation::ShiftTally &tally() const { return tally_; }
    const std::optional<operatorstation::PanelResult> &lastResult() const { return lastResult_; }

signals:
    // After each panel's result is shown.
    void panelFinished();
    // After a shift check was answered (started or refused).
    void shiftChecked(bool started);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *makeOperatorPage();
    QWidget *makeRefusedPage();
    QWidget *makePanelPage();

    void operatorEntered();
    void retryShift();
    void panelScanned();
    void answerRetune(bool again);
    void startTune(const std::string &panel, std::optional<std::string> supersedes);
    void stopTune();

    void onShiftChecked(const operatorstation::ShiftCheck &check);
    void onStep(int number, const station::Step &step);
    void onTuned(const operatorstation::PanelResult &result);

    void setState(State state);
    void showVerdict(const operatorstation::PanelResult &result);
    void showCounts();

    operatorstation::StationSetup setup_;
    State state_ = State::enteringOperator;
    std::string operator_;
    std::string pendingPanel_;
    operatorstation::ShiftTally tally_;
    std::optional<operatorstation::PanelResult> lastResult_;

    QStackedWidget *pages_ = nullptr;
    QLineEdit *txtOperator_ = nullptr;
    QLabel *lblShiftStatus_ = nullptr;
    QPushButton *cmdRetry_ = nullptr;
    QLabel *lblHeader_ = nullptr;
    QLineEdit *txtPanel_ = nullptr;
    QLabel *lblVerdict_ = nullptr;
    QLabel *lblDetail_ = nullptr;
    QLabel *lblProgress_ = nullptr;
    QLabel *lblQuestion_ = nullptr;
    QLabel *lblCounts_ = nullptr;
    ReadingChart *chart_ = nullptr;
    // Last: destroyed first, so that its thread has ended before anything it reports to goes.
    std::unique_ptr<operatorstation::StationWorker> worker_;
};
