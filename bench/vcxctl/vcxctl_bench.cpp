// vcxctl's cost. A process per iteration: `vcxctl --sim 1 set 128` and, as the floor that process
// start alone sets, `true` started the same way (posix_spawn, output to /dev/null, wait). Then the
// library's part of one set inside a process: the calibrator component's live write (the access
// mode, then the data register) through the port over libpelkhid on a simulated board.
#include "bridge_host/message_capture.h"
#include "bridge_host/library_i2c_port.h"
#include "pelkhid.h"
#include "pelkhid_sim.h"
#include "vcx5120a/calibrator.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

void spawnAndWait(benchmark::State &state, std::vector<std::string> args)
{
    std::vector<char *> argv;
    for (std::string &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t child = 0;
        if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the process");
            break;
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the process failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}

void ProcessVcxctlSet(benchmark::State &state)
{
    spawnAndWait(state, {VCXCTL_PATH, "--sim", "1", "set", "128"});
}
BENCHMARK(ProcessVcxctlSet)->UseRealTime()->Unit(benchmark::kMillisecond);

void ProcessTrue(benchmark::State &state)
{
    spawnAndWait(state, {"/bin/true"});
}
BENCHMARK(ProcessTrue)->UseRealTime()->Unit(benchmark::kMillisecond);

void LibrarySet(benchmark::State &state)
{
    pelkSim_reset(1);
    bridgehost::MessageCapture capture(bridgehost::linkedLibraryApi());
    if (pelkHID_connect() != 1) {
        state.SkipWithError("no simulated board");
        return;
    }
    const std::int16_t board = 0;
    bridgehost::LibraryI2cPort port(bridgehost::linkedLibraryApi(), board, &capture);
    vcx5120a::Calibrator calibrator(port);
    std::int64_t n = 0;
    for (auto _ : state) {
        if (!calibrator.writeDac(128, vcx5120a::BitMode::eightBit).ok()) {
            state.SkipWithError("the write failed");
            break;
        }
        // The simulated board records every request; forgetting them now and then keeps the
        // record's growth out of the figure.
        if (++n % 4096 == 0) {
            state.PauseTiming();
            pelkSim_clearLog();
            state.ResumeTiming();
        }
    }
    pelkHID_closeHandles();
}
BENCHMARK(LibrarySet)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
