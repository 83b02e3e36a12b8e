// The library's trace (one line per report: "<board> <direction> <128 hex digits>") turned into
// what each report means: the command and its fields, and for a reply what it answered (read by
// the request that went before it on the same board). I2C transfers to the calibrator are named
// by its registers and access modes. Direction markers: ">" request written, "<" reply read,
// "!" request not written (the write failed); any other marker is shown as it is, undecoded.
// Used by `vcxctl trace` and by the program's bus log, so both read the bus the same way.
#pragma once

#include <pelkhid_report.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace bridgehost {

class TraceDecoder {
public:
    using Report = std::array<std::uint8_t, PELKHID_REPORT_SIZE>;

    // The meaning of one trace line; a line that is no trace line is said to be one.
    std::string decode(std::string_view line);
    // The meaning of one report as a host sees it go by (the library's exchange observer), with
    // the same direction markers as the trace file: the same text as its trace line gives.
    std::string decode(int board, char marker, const Report &report);

private:
    std::map<int, Report> lastRequest_;  // by board
};

}  // namespace bridgehost
