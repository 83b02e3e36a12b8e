// 1000 live writes of the calibrator component over the library port to a simulated board, from
// C++: the baseline that run_calibrator_set_bench sets the Python binding's cal.set() beside.
// Prints the best of `rounds` (argument, default 10) rounds in milliseconds, timed the way the
// Python side times its rounds.
#include "bridge_host/message_capture.h"
#include "bridge_host/library_i2c_port.h"
#include "pelkhid.h"
#include "pelkhid_sim.h"
#include "vcx5120a/calibrator.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    pelkSim_reset(1);
    bridgehost::MessageCapture capture(bridgehost::linkedLibraryApi());
    if (pelkHID_connect() < 1) {
        std::fprintf(stderr, "no simulated board\n");
        return 1;
    }
    const std::int16_t board = 0;
    bridgehost::LibraryI2cPort port(bridgehost::linkedLibraryApi(), board, &capture);
    vcx5120a::Calibrator calibrator(port);
    double best = std::numeric_limits<double>::infinity();
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 1000; ++i) {
            if (!calibrator.writeDac(i & 0xFF, vcx5120a::BitMode::eightBit).ok()) {
                std::fprintf(stderr, "write %d failed\n", i);
                return 1;
            }
        }
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    pelkHID_closeHandles();
    std::printf("%.4f\n", best);
    return 0;
}
