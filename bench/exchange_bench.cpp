// Cost of the library's exchanges against one simulated board, beside a raw write-and-read on
// the same simulated transport. The simulated board answers at once, so the figures are the
// library's own overhead (board selection, drain, report building, status handling).
#include <benchmark/benchmark.h>

#include "core/board_table.h"
#include "core/exchange.h"
#include "backend/hid_backend.h"
#include "sim/simulation.h"
#include "pelkhid.h"
#include "pelkhid_sim.h"
#include "vcx5120a/registers.h"

using namespace pelkhid;

namespace {

std::int32_t answerCancel(void *, const char *, std::int32_t)
{
    return PELKHID_ANSWER_CANCEL;
}

// The simulated board records every request; forgetting them now and then keeps the record's
// growth out of the figures.
void trimRecord(benchmark::State &st, std::int64_t &n)
{
    if (++n % 4096 != 0)
        return;
    st.PauseTiming();
    pelkSim_clearLog();
    st.ResumeTiming();
}

void connectOneBoard()
{
    pelkHID_setMessageHandler(&answerCancel, nullptr);
    pelkSim_reset(1);
    if (pelkHID_connect() != 1)
        std::abort();
}

// A raw request and reply on the simulated transport, without the library's exchange.
void RawWriteRead(benchmark::State &st)
{
    pelkSim_reset(1);
    OpenResult opened = simBackend().open(simBackend().enumerate().at(0).path);
    Report request{};
    request[report::kRequestId] = kReportId;
    request[report::kCommand] = kCmdLed;
    request[report::kSubcommand] = kGet;
    Report reply{};
    std::int64_t n = 0;
    for (auto _ : st) {
        trimRecord(st, n);
        opened.device->write(request);
        opened.device->read(reply, kReplyWaitMs);
        benchmark::DoNotOptimize(reply);
    }
    pelkSim_clearLog();
}
BENCHMARK(RawWriteRead);

// One try of the drain on an empty input queue: the simulated board answers "nothing waiting" at
// once; on real hardware this is the fixed 1 ms wait.
void DrainTry(benchmark::State &st)
{
    connectOneBoard();
    selectBoard(0);
    Report buffer{};
    std::int64_t n = 0;
    for (auto _ : st) {
        trimRecord(st, n);
        drainInput(buffer);
        benchmark::DoNotOptimize(buffer);
    }
    pelkSim_clearLog();
}
BENCHMARK(DrainTry);

// A get command exchange: select, drain, request, reply.
void CommandExchange(benchmark::State &st)
{
    connectOneBoard();
    Report reply{};
    std::int64_t n = 0;
    for (auto _ : st) {
        trimRecord(st, n);
        getCommand(0, kCmdLed, {}, reply);
        benchmark::DoNotOptimize(reply);
    }
    pelkSim_clearLog();
}
BENCHMARK(CommandExchange);

// An I2C exchange: a two-byte write to the calibrator (request, reply, status check).
void I2CExchange(benchmark::State &st)
{
    connectOneBoard();
    const std::uint8_t data[] = {vcx5120a::kControlRegister, static_cast<std::uint8_t>(vcx5120a::AccessMode::dacOnly)};
    Report reply{};
    const I2CTransfer transfer{vcx5120a::kI2cAddress << 1, 2, 0, 0, data, 0, false};
    std::int64_t n = 0;
    for (auto _ : st) {
        trimRecord(st, n);
        benchmark::DoNotOptimize(i2cExchangeWithRetry(transfer, reply));
    }
    pelkSim_clearLog();
}
BENCHMARK(I2CExchange);

}  // namespace

BENCHMARK_MAIN();
