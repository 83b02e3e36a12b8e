// Fuzzes the parser of a simulated bench's state file with arbitrary file contents. Findings: a
// crash or sanitizer report, and a file that is accepted but whose board, written again, is not
// read back as the same board (a state the next process would refuse or read otherwise).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sim/bench/board.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace pelkhid::sim;
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const std::optional<SimulatedBenchBoard> board = parseSimulatedBenchBoard(text);
    if (!board)
        return 0;
    const std::string written = formatSimulatedBenchBoard(*board);
    const std::optional<SimulatedBenchBoard> again = parseSimulatedBenchBoard(written);
    if (!again || formatSimulatedBenchBoard(*again) != written)
        std::abort();
    // What the next store writes after a plug-in is read back too (the counters stay in range).
    SimulatedBenchBoard plugged = *again;
    plugIn(plugged);
    if (!parseSimulatedBenchBoard(formatSimulatedBenchBoard(plugged)))
        std::abort();
    return 0;
}
