// One key step of the code entry, measured on the real window against a simulated board: the Up
// or Down key event, the step of the code box with its nested change handling (slider, calculator)
// and the two I2C writes of writeDcpRegister.
//
// BM_KeyStep replaces the fixed sleeps by a recorder, so the time shown is the work of the step
// alone; the counters say how much plain sleep the program adds to each step: 50 ms at the end of
// the key step and 50 ms at the end of the slider change that runs nested in it when the code
// moves. BM_KeyStepWithSleep runs the program as it is, with the real sleeps.
#include "window/frm_main.h"
#include "platform/message_boxes.h"
#include "platform/thread_sleep.h"

#include <pelkhid_sim.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <cstdlib>
#include <memory>

namespace {

constexpr int32_t board = 0;

// Counts the boxes instead of showing them: a key step on a working board shows none.
class CountedBoxes final : public MessageBoxes {
public:
    int shown = 0;
    MessageAnswer show(const MessageBoxRequest &request) override
    {
        ++shown;
        return request.defaultButton;
    }
};

struct KeyStepWindow {
    std::unique_ptr<frmMain> window;
    CountedBoxes *boxes = nullptr;
    bool active = false;

    KeyStepWindow()
    {
        auto counted = std::make_unique<CountedBoxes>();
        boxes = counted.get();
        installMessageBoxes(std::move(counted));
        pelkSim_reset(1);
        window = std::make_unique<frmMain>();
        window->show();
        window->activateWindow();
        active = QTest::qWaitForWindowActive(window.get());
        window->vscTest[0]->setValue(0x80);
        window->txtTest[0]->setFocus(Qt::MouseFocusReason);
        pelkSim_clearLog();
    }
    ~KeyStepWindow()
    {
        window.reset();
        installMessageBoxes(nullptr);
    }
};

void runKeySteps(benchmark::State &state, KeyStepWindow &w)
{
    if (!w.active) {
        state.SkipWithError("the window did not become active");
        return;
    }
    QLineEdit *box = w.window->txtTest[0];
    bool up = true;
    int64_t writes = 0;
    for (auto _ : state) {
        QTest::keyClick(box, up ? Qt::Key_Up : Qt::Key_Down);
        up = !up;
        if (pelkSim_requestCount(board) >= 10000) {
            state.PauseTiming();
            writes += pelkSim_requestCount(board);
            pelkSim_clearLog();
            state.ResumeTiming();
        }
    }
    writes += pelkSim_requestCount(board);
    const auto steps = static_cast<double>(state.iterations());
    state.counters["i2c_writes_per_step"] = static_cast<double>(writes) / steps;
    if (writes != 2 * state.iterations())
        state.SkipWithError("a key step did not send exactly two I2C writes");
    if (w.boxes->shown != 0)
        state.SkipWithError("a message box was shown");
}

void BM_KeyStep(benchmark::State &state)
{
    KeyStepWindow w;
    unsigned long sleptMs = 0;
    unsigned long sleeps = 0;
    const pauses::SleepFunction previous = pauses::installSleep([&](unsigned long milliseconds) {
        sleptMs += milliseconds;
        ++sleeps;
    });
    runKeySteps(state, w);
    pauses::installSleep(previous);
    const auto steps = static_cast<double>(state.iterations());
    state.counters["fixed_sleep_ms"] = static_cast<double>(sleptMs) / steps;
    state.counters["sleeps_per_step"] = static_cast<double>(sleeps) / steps;
}
BENCHMARK(BM_KeyStep)->Unit(benchmark::kMicrosecond);

void BM_KeyStepWithSleep(benchmark::State &state)
{
    KeyStepWindow w;
    runKeySteps(state, w);
}
BENCHMARK(BM_KeyStepWithSleep)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
