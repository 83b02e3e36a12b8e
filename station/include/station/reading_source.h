// Where a tune's readings come from: a meter asked its query, the user's measurement command, or a
// host's own function (Python's measure=). The tune asks one reading at a time, after it wrote the
// code and waited for the output to settle, and checks each by the reading rules (reading.h); a
// source only fetches.
#pragma once

#include "station/reading.h"

#include <chrono>
#include <memory>
#include <string>

namespace station {

class Meter;

class ReadingSource {
public:
    virtual ~ReadingSource() = default;
    // One reading at `code`, the code just written.
    virtual Reading read(int code) = 0;
    // What the record names as the meter: its *IDN? answer, or "command: ...".
    virtual std::string identity() const = 0;
    // What the record names as the query: the meter's query, or the command; empty for none.
    virtual std::string condition() const { return {}; }
};

// Readings of `query` from `meter`, which must outlive the source.
std::unique_ptr<ReadingSource> meterReadings(Meter &meter, std::string query);

// Readings from the user's shell command, run with the code in VCX_CODE; each run has `timeout`.
std::unique_ptr<ReadingSource> commandReadings(std::string command, std::chrono::milliseconds timeout);

}  // namespace station
