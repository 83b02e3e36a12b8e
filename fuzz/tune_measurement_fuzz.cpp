// Fuzzes the parser of tune's measurement output (a meter's first line) with arbitrary output.
// Findings: a crash or sanitizer report, a reading that is not finite, and a result that has a
// reading and a reason, or neither.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "station/measure_command.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const station::Measurement m =
        station::readingInVolts(std::string_view(reinterpret_cast<const char *>(data), size));
    if (m.volts.has_value() == !m.error.empty())
        std::abort();
    if (m.volts && !std::isfinite(*m.volts))
        std::abort();
    return 0;
}
