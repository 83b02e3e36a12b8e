// Soak: 100,000 I2C writes and reads against a simulated board with faults interleaved at
// random (unplugging, silence, failing writes, stale and garbage replies, a missing device).
// Reports calls per second, the failures the library handled, and resident memory at the start
// and the end, which must not grow with the number of calls.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <random>

#include "pelkhid.h"
#include "pelkhid_sim.h"
#include "vcx5120a/registers.h"

namespace {

long residentKb()
{
    long pages = 0, resident = 0;
    if (std::FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int boxes = 0;

// A user who answers Retry half the time; a Retry loop ends because the board comes back.
std::int32_t answer(void *context, const char *, std::int32_t buttons)
{
    ++boxes;
    auto &rng = *static_cast<std::mt19937 *>(context);
    if (buttons != PELKHID_BUTTONS_RETRY_CANCEL)
        return PELKHID_ANSWER_OK;
    pelkSim_replug(0);
    pelkSim_setSilent(0, 0);
    pelkSim_setWriteFails(0, 0);
    return (rng() & 1) ? PELKHID_ANSWER_RETRY : PELKHID_ANSWER_CANCEL;
}

void injectFault(std::mt19937 &rng)
{
    std::uint8_t report[64] = {1};
    switch (rng() % 6) {
    case 0: pelkSim_unplug(0); break;
    case 1: pelkSim_setSilent(0, 1); break;
    case 2: pelkSim_setWriteFails(0, 1); break;
    case 3: pelkSim_queueReply(0, report); break;
    case 4:
        for (auto &b : report)
            b = static_cast<std::uint8_t>(rng());
        pelkSim_overrideNextReply(0, report);
        break;
    case 5: pelkSim_unplugAfterNextRequest(0); break;
    }
}

void Soak(benchmark::State &st)
{
    constexpr int kCalls = 100000;
    std::mt19937 rng(12345);
    pelkHID_setMessageHandler(&answer, &rng);
    pelkSim_reset(1);
    if (pelkHID_connect() != 1)
        std::abort();
    const long rssStart = residentKb();
    long failures = 0;
    boxes = 0;
    for (auto _ : st) {
        const std::uint8_t address = vcx5120a::kI2cAddress, reg = 0, two = 2, one = 1;
        const std::int16_t board = 0, silent = PELKHID_FALSE;
        pelkHID_ByteArray data{};
        pelkHID_ByteArray registers{};
        for (int i = 0; i < kCalls; ++i) {
            if (rng() % 50 == 0)
                injectFault(rng);
            std::int16_t r;
            if (i % 2 == 0) {
                data.count = 2;
                data.data[0] = vcx5120a::kControlRegister;
                data.data[1] = static_cast<std::uint8_t>(vcx5120a::AccessMode::dacOnly);
                r = pelkHID_doI2CWrite(&address, &reg, &two, &data, &registers, &board, &silent);
            } else {
                r = pelkHID_doI2CRead(&address, &reg, &one, &data, &registers, &board, &silent);
            }
            if (r != PELKHID_DONE) {
                // The engineer plugs the board back in and reconnects.
                ++failures;
                pelkSim_replug(0);
                pelkSim_setSilent(0, 0);
                pelkSim_setWriteFails(0, 0);
                if (pelkHID_connect() != 1)
                    std::abort();
            }
        }
    }
    const long rssEnd = residentKb();
    st.counters["calls_per_s"] =
        benchmark::Counter(static_cast<double>(kCalls) * st.iterations(), benchmark::Counter::kIsRate);
    st.counters["failures"] = static_cast<double>(failures);
    st.counters["boxes"] = static_cast<double>(boxes);
    st.counters["rss_start_kb"] = static_cast<double>(rssStart);
    st.counters["rss_end_kb"] = static_cast<double>(rssEnd);
}
BENCHMARK(Soak)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
