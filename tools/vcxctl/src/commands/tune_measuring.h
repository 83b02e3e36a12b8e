// Where a tune's readings come from: the user's measurement command, or a meter (SCPI over one of
// the station's transports) asked its query. The tune run waits --settle milliseconds after each
// DAC write and takes --average readings from it.
#pragma once

#include "arguments.h"
#include "station/meter.h"
#include "station/reading_source.h"

#include <chrono>
#include <memory>
#include <string>

namespace vcxctl {

class TuneMeasuring {
public:
    // Checks the options that choose it; empty when they are sound, else why not.
    static std::string check(const Arguments &arguments);
    // The --settle wait and the --average count, once check() passed.
    static std::chrono::milliseconds settle(const Arguments &arguments);
    static int average(const Arguments &arguments);

    // Connects the meter, when one is chosen, and makes the source; empty on success, else why not.
    std::string open(const Arguments &arguments);

    station::ReadingSource &source() { return *source_; }

private:
    std::unique_ptr<station::Meter> meter_;
    std::unique_ptr<station::ReadingSource> source_;
};

}  // namespace vcxctl
