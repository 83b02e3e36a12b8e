// The reading sources the station ships: a meter asked its query, and the user's measurement
// command. Each fetches one reading; the tune run checks and averages them.
#include "station/measure_command.h"
#include "station/meter.h"
#include "station/reading_source.h"

#include <utility>

namespace station {

namespace {

class MeterReadings : public ReadingSource {
public:
    MeterReadings(Meter &meter, std::string query) : meter_(meter), query_(std::move(query)) {}

    Reading read(int) override { return meter_.read(query_, 1); }
    std::string identity() const override { return meter_.identity(); }
    std::string condition() const override { return query_; }

private:
    Meter &meter_;
    std::string query_;
};

class CommandReadings : public ReadingSource {
public:
    CommandReadings(std::string command, std::chrono::milliseconds timeout)
        : command_(std::move(command)), timeout_(timeout)
    {}

    Reading read(int code) override
    {
        Measurement m = measure(command_, code, timeout_);
        return {m.volts, std::move(m.error)};
    }
    std::string identity() const override { return "command: " + command_; }
    std::string condition() const override { return command_; }

private:
    std::string command_;
    std::chrono::milliseconds timeout_;
};

}  // namespace

std::unique_ptr<ReadingSource> meterReadings(Meter &meter, std::string query)
{
    return std::make_unique<MeterReadings>(meter, std::move(query));
}

std::unique_ptr<ReadingSource> commandReadings(std::string command, std::chrono::milliseconds timeout)
{
    return std::make_unique<CommandReadings>(std::move(command), timeout);
}

}  // namespace station
