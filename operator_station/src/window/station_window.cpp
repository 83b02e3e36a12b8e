/*
 * Leads an operator through a shift on three stacked pages: the operator's ID, the shift check and
 * the panels. state_ decides what the keys do, and setState() changes it together with the page
 * and the focus. Work is handed to the StationWorker, whose answers come back as queued calls to
 * onShiftChecked(), onStep() and onTuned(), so that the widgets are not touched from the worker's
 * thread. A scan leads through panelScanned(), and answerRetune() for a panel that already passed,
 * to startTune(); onTuned() then counts the result and makes the window ready for the next panel.
 */
#include "window/station_window.h"

#include "window/reading_chart.h"
#include "window/verdict_text.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QLabel *wrappedLabel(const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    return label;
}

}  // namespace

StationWindow::StationWindow(operatorstation::StationSetup setup, QWidget *parent)
    : QWidget(parent), setup_(std::move(setup))
{
    setObjectName(QStringLiteral("frmStation"));
    setWindowTitle(tr("Panel station: %1").arg(QString::fromStdString(setup_.recipe.name)));
    QFont large = font();
    large.setPointSize(20);
    setFont(large);
    pages_ = new QStackedWidget(this);
    // The order of these calls gives the pages their indexes, which setState() relies on: 0
    // operator, 1 shift check, 2 panels.
    pages_->addWidget(makeOperatorPage());
    pages_->addWidget(makeRefusedPage());
    pages_->addWidget(makePanelPage());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    resize(900, 700);

    // The worker's events arrive on its thread; each is handed on to this window's thread.
    operatorstation::StationEvents events;
    // check is captured by copy, since the worker's own may be gone when the queued call runs.
    events.shiftChecked = [this](const operatorstation::ShiftCheck &check) {
        QMetaObject::invokeMethod(
            this, [this, check] { onShiftChecked(check); }, Qt::QueuedConnection);
    };
    events.step = [this](int number, const station::Step &step) {
        QMetaObject::invokeMethod(
            this, [this, number, step] { onStep(number, step); }, Qt::QueuedConnection);
    };
    events.tuned = [this](const operatorstation::PanelResult &result) {
        QMetaObject::invokeMethod(
            this, [this, result] { onTuned(result); }, Qt::QueuedConnection);
    };
    // Made after the pages, as its events lead to writes to their widgets. The worker gets its own
    // copy of setup_, because the window goes on reading the recipe.
    worker_ = std::make_unique<operatorstation::StationWorker>(setup_, std::move(events));
    setState(State::enteringOperator);
}

StationWindow::~StationWindow() = default;

QWidget *StationWindow::makeOperatorPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *title = wrappedLabel("lblRecipe", page);
    title->setText(tr("Recipe %1").arg(QString::fromStdString(setup_.recipe.name)));
    auto *prompt = wrappedLabel("lblOperatorPrompt", page);
    prompt->setText(tr("Operator ID (Enter starts the shift):"));
    txtOperator_ = new QLineEdit(page);
    txtOperator_->setObjectName(QStringLiteral("txtOperator"));
    txtOperator_->setAccessibleName(tr("Operator ID"));
    prompt->setBuddy(txtOperator_);
    txtOperator_->installEventFilter(this);
    layout->addWidget(title);
    layout->addWidget(prompt);
    layout->addWidget(txtOperator_);
    layout->addStretch();
    return page;
}

QWidget *StationWindow::makeRefusedPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    lblShiftStatus_ = wrappedLabel("lblShiftStatus", page);
    lblShiftStatus_->setAccessibleName(tr("Shift check"));
    cmdRetry_ = new QPushButton(tr("&Retry"), page);
    cmdRetry_->setObjectName(QStringLiteral("cmdRetry"));
    cmdRetry_->setAccessibleName(tr("Retry the shift check"));
    cmdRetry_->installEventFilter(this);
    // A mouse click comes this way, while Enter and Space are taken in eventFilter() and do not
    // reach the button, so one press does not retry twice.
    connect(cmdRetry_, &QPushButton::clicked, this, &StationWindow::retryShift);
    layout->addWidget(lblShiftStatus_);
    layout->addWidget(cmdRetry_);
    layout->addStretch();
    return page;
}

QWidget *StationWindow::makePanelPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    lblHeader_ = wrappedLabel("lblHeader", page);
    auto *prompt = wrappedLabel("lblPanelPrompt", page);
    prompt->setText(tr("Panel ID (scan, or type and Enter; Esc stops a tune):"));
    txtPanel_ = new QLineEdit(page);
    txtPanel_->setObjectName(QStringLiteral("txtPanel"));
    txtPanel_->setAccessibleName(tr("Panel ID"));
    prompt->setBuddy(txtPanel_);
    txtPanel_->installEventFilter(this);
    lblVerdict_ = wrappedLabel("lblVerdict", page);
    lblVerdict_->setAccessibleName(tr("Verdict"));
    lblVerdict_->setAlignment(Qt::AlignCenter);
    QFont big = font();
    big.setPointSize(64);
    big.setBold(true);
    lblVerdict_->setFont(big);
    lblVerdict_->setMinimumHeight(140);
    lblVerdict_->setAutoFillBackground(true);
    lblDetail_ = wrappedLabel("lblDetail", page);
    lblDetail_->setAccessibleName(tr("Result details"));
    lblProgress_ = wrappedLabel("lblProgress", page);
    lblProgress_->setAccessibleName(tr("Progress"));
    lblQuestion_ = wrappedLabel("lblQuestion", page);
    lblQuestion_->setAccessibleName(tr("Question"));
    chart_ = new ReadingChart(page);
    lblCounts_ = wrappedLabel("lblCounts", page);
    lblCounts_->setAccessibleName(tr("Shift counts"));
    layout->addWidget(lblHeader_);
    layout->addWidget(prompt);
    layout->addWidget(txtPanel_);
    layout->addWidget(lblQuestion_);
    layout->addWidget(lblVerdict_);
    layout->addWidget(lblDetail_);
    layout->addWidget(lblProgress_);
    layout->addWidget(chart_, 1);
    layout->addWidget(lblCounts_);
    return page;
}

// Returning true keeps the key from the widget, false lets it through. Only key presses are
// handled, and what one does in the panel field depends on state_.
bool StationWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == txtOperator_ && enter) {
        operatorEntered();
        return true;
    }
    if (watched == cmdRetry_ && (enter || key == Qt::Key_Space)) {
        retryShift();
        return true;
    }
    if (watched != txtPanel_)
        return QWidget::eventFilter(watched, event);
    switch (state_) {
    case State::tuning:
        if (key == Qt::Key_Escape)
            stopTune();
        return true;  // nothing is typed while a tune runs
    case State::confirmingRetune:
        if (enter || key == Qt::Key_Y)
            answerRetune(true);
        else if (key == Qt::Key_Escape || key == Qt::Key_N)
            answerRetune(false);
        // Other keys are swallowed too, so that the ID in the field stays as it was while the
        // question stands.
        return true;
    case State::ready:
        if (enter) {
            panelScanned();
            return true;
        }
        return false;
    default: return false;
    }
}

void StationWindow::closeEvent(QCloseEvent *event)
{
    // A tune that runs is stopped first: the DAC goes back and nothing is stored. Ending the
    // worker waits for that.
    if (state_ == State::tuning)
        worker_->stop();
    // Destroying the worker joins its thread, so the window does not respond until a running job
    // has ended.
    worker_.reset();
    event->accept();
}

void StationWindow::operatorEntered()
{
    const QString id = txtOperator_->text().trimmed();
    if (id.isEmpty())
        return;
    operator_ = id.toStdString();
    // The first check and a retry go the same way. operator_ must be set before the call, since
    // retryShift() returns at once when it is empty.
    retryShift();
}

void StationWindow::retryShift()
{
    // A second press while a check runs is dropped, so that checks do not pile up in the worker's
    // queue.
    if (state_ == State::checking || operator_.empty())
        return;
    setState(State::checking);
    worker_->checkShift();
}

void StationWindow::onShiftChecked(const operatorstation::ShiftCheck &check)
{
    if (!check.ok()) {
        lblShiftStatus_->setText(shiftRefusalText(check));
        setState(State::refused);
        emit shiftChecked(false);
        return;
    }
    lblHeader_->setText(tr("Operator %1 · recipe %2 · board %3 · meter %4")
                            .arg(QString::fromStdString(operator_), QString::fromStdString(setup_.recipe.name),
                                 QString::fromStdString(check.boardName), QString::fromStdString(check.meterIdentity)));
    setState(State::ready);
    showCounts();
    // Emitted last, so that a listener finds the page, the state and the counts already up to
    // date.
    emit shiftChecked(true);
}

void StationWindow::panelScanned()
{
    const std::string panel = txtPanel_->text().trimmed().toStdString();
    if (panel.empty())
        return;
    if (!setup_.recipe.panelMatches(panel)) {
        lblQuestion_->setText(
            tr("Panel ID %1 refused: it does not match the recipe's pattern %2")
                .arg(QString::fromStdString(panel), QString::fromStdString(setup_.recipe.panelPattern.value_or(""))));
        // The refused ID stays selected, so that the next scan types over it.
        txtPanel_->selectAll();
        return;
    }
    if (const std::optional<operatorstation::PassedPanel> passed = tally_.passOf(panel)) {
        // Holds the panel across the question, as the answer comes with a later key press.
        pendingPanel_ = panel;
        lblQuestion_->setText(tr("Panel %1 passed this shift (code %2, record %3). Tune it again? "
                                 "Enter: yes, Esc: no")
                                  .arg(QString::fromStdString(panel))
                                  .arg(passed->code.value_or(-1))
                                  .arg(passed->recordId));
        setState(State::confirmingRetune);
        return;
    }
    startTune(panel, std::nullopt);
}

void StationWindow::answerRetune(bool again)
{
    // Emptied whatever the answer is, so that no old panel is left for the next question.
    const std::string panel = std::exchange(pendingPanel_, {});
    if (!again) {
        lblQuestion_->setText(tr("Panel %1 not tuned again.").arg(QString::fromStdString(panel)));
        txtPanel_->clear();
        setState(State::ready);
        return;
    }
    // The pass must still be in the tally here: the question was asked only because it was, and no
    // tune has ended since to change it. Its uuid is what the new record supersedes.
    startTune(panel, tally_.passOf(panel)->recordUuid);
}

void StationWindow::startTune(const std::string &panel, std::optional<std::string> supersedes)
{
    lblQuestion_->clear();
    chart_->clear();
    chart_->setTarget(setup_.recipe.target);
    lblVerdict_->setText(tr("TUNING"));
    lblVerdict_->setStyleSheet(QString());
    lblDetail_->setText(tr("Panel %1").arg(QString::fromStdString(panel)));
    lblProgress_->setText(tr("Starting..."));
    // From here until onTuned() the field is read-only and its keys are swallowed, so that no
    // second panel can be scanned into a running tune.
    setState(State::tuning);
    worker_->tune({panel, operator_, std::move(supersedes)});
}

// Only asks for the stop: the state stays tuning until the worker's result arrives through
// onTuned(), as for a tune that ran to its end.
void StationWindow::stopTune()
{
    lblProgress_->setText(tr("Stopping..."));
    worker_->stop();
}

void StationWindow::onStep(int number, const station::Step &step)
{
    chart_->addStep(step);
    lblProgress_->setText(
        tr("Step %1: code %2, reading %3").arg(number).arg(step.code).arg(QString::number(step.reading, 'g', 7)));
}

void StationWindow::onTuned(const operatorstation::PanelResult &result)
{
    lastResult_ = result;
    // Added before showCounts() reads the tally. The state goes back to ready before the signal
    // below, so that a listener can start the next panel at once.
    tally_.add(result);
    showVerdict(result);
    showCounts();
    txtPanel_->clear();
    setState(State::ready);
    emit panelFinished();
}

void StationWindow::showVerdict(const operatorstation::PanelResult &result)
{
    const VerdictText text = verdictText(result);
    lblVerdict_->setText(text.headline);
    // The colours last until startTune() puts an empty style sheet back.
    lblVerdict_->setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: %2; }").arg(text.background, text.foreground));
    lblVerdict_->setAccessibleDescription(text.headline + QStringLiteral(": ") + text.detail);
    lblDetail_->setText(text.detail);
}

void StationWindow::showCounts()
{
    // The yield is a fraction shown as a percentage with one decimal: 0.875 gives 87.5 %, and a
    // dash stands there before a panel was judged. Aborted tunes are in the tally but not in this
    // line.
    const std::optional<double> yield = tally_.yield();
    lblCounts_->setText(
        tr("Pass %1   Fail %2   Error %3   Yield %4")
            .arg(tally_.passed())
            .arg(tally_.failed())
            .arg(tally_.errors())
            .arg(yield ? QString::number(*yield * 100.0, 'f', 1) + QStringLiteral(" %") : QStringLiteral("-")));
}

void StationWindow::setState(State state)
{
    state_ = state;
    switch (state) {
    case State::enteringOperator:
        pages_->setCurrentIndex(0);
        txtOperator_->setFocus();
        break;
    case State::checking:
        pages_->setCurrentIndex(1);
        lblShiftStatus_->setText(tr("Checking the records, the board and the meter..."));
        cmdRetry_->setEnabled(false);
        break;
    case State::refused:
        pages_->setCurrentIndex(1);
        // Enabled before it is given the focus, since a disabled button cannot take it.
        cmdRetry_->setEnabled(true);
        cmdRetry_->setFocus();
        break;
    case State::ready:
    case State::confirmingRetune:
    case State::tuning:
        pages_->setCurrentIndex(2);
        // Only ready lets the field be edited. The focus goes to it in all three states, because
        // eventFilter() takes the Enter and Esc of a question or a running tune from this field.
        txtPanel_->setReadOnly(state != State::ready);
        txtPanel_->setFocus();
        break;
    }
}
