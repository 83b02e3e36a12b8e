// Where a tune's readings come from: the user's measurement command, or a meter (SCPI over TCP or
// USBTMC) asked its query --average times. Either waits --settle milliseconds after each DAC write
// before it reads.
#pragma once

#include "arguments.h"
#include "station/meter.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace vcxctl {

class TuneMeasuring {
public:
    // Checks the options that choose it; empty when they are sound, else why not.
    static std::string check(const Arguments &arguments);
    // Connects the meter, when one is chosen; empty on success, else why not.
    std::string open(const Arguments &arguments);

    // The reading after `code` was written; nothing with the reason in `error`.
    std::optional<double> readingAt(int code, std::string &error);

    // What the record names as the meter: its *IDN? answer, or the command.
    std::string identity() const;
    // The settle waits so far.
    std::chrono::milliseconds waited() const { return waited_; }

private:
    std::optional<std::string> command_;
    std::unique_ptr<station::Meter> meter_;
    std::string query_ = station::kDefaultQuery;
    int average_ = 1;
    std::chrono::milliseconds settle_{0};
    std::chrono::milliseconds timeout_{0};
    std::chrono::milliseconds waited_{0};
};

}  // namespace vcxctl
