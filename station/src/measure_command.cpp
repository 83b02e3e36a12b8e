// What every platform's measurement command shares: its output read as a reading in volts. The
// running of the command itself is a seam (platform/<platform>/measure_command.cpp).
#include "station/measure_command.h"

namespace station {

Measurement readingInVolts(std::string_view output)
{
    Reading reading = readingOf(output, "the measurement command printed");
    return {reading.value, std::move(reading.error)};
}

}  // namespace station
