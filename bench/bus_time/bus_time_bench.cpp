// Bus time of each operation, in 1 ms USB frames counted by the simulated board: the program's
// live set, store, read and key step on the real window, vcxctl's set, store and get run as
// the tool runs them (connect included), and the calibrator component's store alone, with its
// read-back and without.
//
// Counters per operation: `frames` used, `floor` (one frame per report crossing the bus: a
// request, then its reply in a later frame, one report each way per frame), `waits_ms` the waits
// asked for (the library's reads that waited for nothing, and the program's own sleeps, which the
// benchmark records instead of sleeping) and `requests`. An operation that uses more than one
// frame beyond its floor and its waits is reported as an error.
#include "window/frm_main.h"
#include "widgets/graphical_button.h"
#include "platform/message_boxes.h"
#include "run.h"
#include "platform/thread_sleep.h"
#include "bridge_host/message_capture.h"
#include "bridge_host/library_i2c_port.h"
#include "vcx5120a/calibrator.h"

#include <pelkhid.h>
#include <pelkhid_sim.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int32_t board = 0;

pelkSim_BusTime busTime()
{
    pelkSim_BusTime t{};
    pelkSim_busTime(board, &t);
    return t;
}

// Runs `operation` once per iteration and reports its bus time per iteration. `programWaitMs`
// holds the sleeps the operation asked for (added by the caller's recorder).
void measure(benchmark::State &state, const std::function<void()> &operation, const unsigned long &programWaitMs)
{
    const pelkSim_BusTime before = busTime();
    const unsigned long waitsBefore = programWaitMs;
    for (auto _ : state) {
        operation();
        // The record of requests grows with every report; forgetting it keeps that out of the time.
        if (pelkSim_requestCount(board) >= 4096)
            pelkSim_clearLog();
    }
    const pelkSim_BusTime after = busTime();
    const auto n = static_cast<double>(state.iterations());
    const double frames = static_cast<double>(after.frames - before.frames) / n;
    const double floor = static_cast<double>(after.requests - before.requests + after.replies - before.replies) / n;
    const double waits =
        (static_cast<double>(after.waitedMs - before.waitedMs) + static_cast<double>(programWaitMs - waitsBefore)) / n;
    state.counters["frames"] = frames;
    state.counters["floor"] = floor;
    state.counters["waits_ms"] = waits;
    state.counters["requests"] = static_cast<double>(after.requests - before.requests) / n;
    if (frames > floor + waits + 1)
        state.SkipWithError("more than one frame beyond the floor and the waits asked for");
}

// The program's window on one simulated board, with the message boxes answered by their default
// button (Yes for the read question) and the sleeps recorded instead of slept.
class QuietBoxes final : public MessageBoxes {
public:
    MessageAnswer show(const MessageBoxRequest &request) override { return request.defaultButton; }
};

struct ProgramWindow {
    std::unique_ptr<frmMain> window;
    unsigned long sleptMs = 0;
    pauses::SleepFunction previousSleep;

    ProgramWindow()
    {
        installMessageBoxes(std::make_unique<QuietBoxes>());
        previousSleep = pauses::installSleep([this](unsigned long ms) { sleptMs += ms; });
        pelkSim_reset(1);
        window = std::make_unique<frmMain>();
        window->show();
        window->vscTest[0]->setValue(0x80);
        window->txtTest[0]->setFocus(Qt::MouseFocusReason);
    }
    ~ProgramWindow()
    {
        window.reset();
        pauses::installSleep(previousSleep);
        installMessageBoxes(nullptr);
    }
};

void ProgramLiveSet(benchmark::State &state)
{
    ProgramWindow w;
    measure(
        state, [&] { w.window->writeDcpRegister(); }, w.sleptMs);
}
BENCHMARK(ProgramLiveSet);

void ProgramStore(benchmark::State &state)
{
    ProgramWindow w;
    measure(
        state, [&] { QTest::mouseClick(w.window->cmdWrite, Qt::LeftButton); }, w.sleptMs);
}
BENCHMARK(ProgramStore);

void ProgramRead(benchmark::State &state)
{
    ProgramWindow w;
    measure(
        state, [&] { QTest::mouseClick(w.window->cmdRead, Qt::LeftButton); }, w.sleptMs);
}
BENCHMARK(ProgramRead);

void ProgramKeyStep(benchmark::State &state)
{
    ProgramWindow w;
    bool up = true;
    measure(
        state,
        [&] {
            QTest::keyClick(w.window->txtTest[0], up ? Qt::Key_Up : Qt::Key_Down);
            up = !up;
        },
        w.sleptMs);
}
BENCHMARK(ProgramKeyStep);

// vcxctl's command as the tool runs it, output dropped. Its store's programming pause is the
// calibrator component's, slept for real; `pauseMs` adds it to the waits asked for.
void vcxctlCommand(benchmark::State &state, std::vector<std::string> args, unsigned long pauseMs)
{
    pelkSim_reset(1);
    unsigned long pauses = 0;
    std::ostringstream out, err;
    vcxctl::Console console{out, err, {}};
    measure(
        state,
        [&] {
            if (vcxctl::run(args, console) != 0)
                state.SkipWithError("the command failed");
            pauses += pauseMs;
            out.str({});
            err.str({});
        },
        pauses);
}

void VcxctlSet(benchmark::State &state)
{
    vcxctlCommand(state, {"set", "128"}, 0);
}
BENCHMARK(VcxctlSet);
void VcxctlStore(benchmark::State &state)
{
    vcxctlCommand(state, {"store", "-y", "128"}, static_cast<unsigned long>(vcx5120a::kEepromProgrammingTime.count()));
}
BENCHMARK(VcxctlStore)->Iterations(20);
void VcxctlStoreUnverified(benchmark::State &state)
{
    vcxctlCommand(state, {"store", "-y", "--no-verify", "128"},
                  static_cast<unsigned long>(vcx5120a::kEepromProgrammingTime.count()));
}
BENCHMARK(VcxctlStoreUnverified)->Iterations(20);

// The component's store on a connected board, nothing else: verify 1 recalls the EEPROM after
// the programming pause (recorded, not slept) and compares; verify 0 is the store without it.
void CalibratorStore(benchmark::State &state)
{
    const bool verify = state.range(0) != 0;
    pelkSim_reset(1);
    pelkHID_connect();
    bridgehost::MessageCapture capture(bridgehost::linkedLibraryApi());
    const auto boardNumber = static_cast<std::int16_t>(board);
    bridgehost::LibraryI2cPort port(bridgehost::linkedLibraryApi(), boardNumber, &capture);
    unsigned long pausedMs = 0;
    vcx5120a::Calibrator calibrator(port, vcx5120a::kI2cAddress, [&](std::chrono::milliseconds t) {
        pausedMs += static_cast<unsigned long>(t.count());
    });
    measure(
        state,
        [&] {
            const vcx5120a::CalibratorResult r =
                calibrator.storeEeprom(128, vcx5120a::BitMode::eightBit,
                                       verify ? vcx5120a::StoreCheck::verify : vcx5120a::StoreCheck::noVerify);
            if (!r.ok() || r.verified != verify)
                state.SkipWithError("the store failed");
        },
        pausedMs);
    pelkHID_closeHandles();
}
BENCHMARK(CalibratorStore)->ArgName("verify")->Arg(1)->Arg(0);
void VcxctlGet(benchmark::State &state)
{
    vcxctlCommand(state, {"get"}, 0);
}
BENCHMARK(VcxctlGet);

}  // namespace
