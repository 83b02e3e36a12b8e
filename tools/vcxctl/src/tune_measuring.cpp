/*
 * Supplies the voltage readings of a tune from one of two sources, a user's command or a network
 * meter. check() validates the options without opening anything, open() stores them and picks the
 * source, and readingAt() then waits for the output to settle and returns one averaged value per
 * code. open() relies on check() having passed, and readingAt() on open() having succeeded.
 */
#include "tune_measuring.h"

#include "measurement.h"
#include "numbers.h"

#include <cmath>
#include <thread>

namespace vcxctl {

namespace {

constexpr int kAverageMax = 1000;
// Ten minutes.
constexpr int kSettleMaxMs = 600000;

std::chrono::milliseconds timeoutOf(const Arguments &arguments, std::chrono::milliseconds fallback)
{
    return arguments.measureTimeout ? std::chrono::milliseconds(std::llround(*arguments.measureTimeout * 1000.0))
                                    : fallback;
}

}  // namespace

std::string TuneMeasuring::check(const Arguments &arguments)
{
    // Equal means both given or neither, and both cases are refused.
    if (arguments.measure.has_value() == arguments.meter.has_value())
        return "tune needs one of --measure COMMAND and --meter URL";
    if (arguments.query && !arguments.meter)
        return "--query goes with --meter";
    if (arguments.query && arguments.query->find_first_of("\r\n") != std::string::npos)
        return "--query must be one line";
    // Only the form of the URL is tested here; the connection is left to open().
    if (arguments.meter)
        if (const station::ParsedMeterUrl url = station::parseMeterUrl(*arguments.meter); !url.url)
            return "--meter: " + url.error;
    if (arguments.average) {
        const std::optional<int> count = parseInteger(*arguments.average);
        if (!count || *count < 1 || *count > kAverageMax)
            return "--average takes a count of readings, 1.." + std::to_string(kAverageMax);
    }
    if (arguments.settle) {
        const std::optional<int> ms = parseInteger(*arguments.settle);
        if (!ms || *ms < 0 || *ms > kSettleMaxMs)
            return "--settle takes milliseconds, 0.." + std::to_string(kSettleMaxMs);
    }
    return {};
}

std::string TuneMeasuring::open(const Arguments &arguments)
{
    // Dereferenced without a test, because check() has already refused text that does not parse.
    if (arguments.average)
        average_ = *parseInteger(*arguments.average);
    if (arguments.settle)
        settle_ = std::chrono::milliseconds(*parseInteger(*arguments.settle));
    if (arguments.query)
        query_ = *arguments.query;
    if (arguments.measure) {
        command_ = arguments.measure;
        timeout_ = timeoutOf(arguments, kDefaultMeasureTimeout);
        return {};
    }
    timeout_ = timeoutOf(arguments, station::kDefaultMeterTimeout);
    station::OpenedMeter opened = station::Meter::open(*arguments.meter, timeout_);
    meter_ = std::move(opened.meter);
    return opened.error;
}

std::optional<double> TuneMeasuring::readingAt(int code, std::string &error)
{
    // Waits once per code, not once per averaged reading. waited_ adds up the pauses: three codes
    // at 500 ms make 1500 ms.
    if (settle_.count() > 0) {
        std::this_thread::sleep_for(settle_);
        waited_ += settle_;
    }
    if (command_) {
        // The command is run --average times too, and its readings averaged.
        double sum = 0.0;
        for (int i = 0; i < average_; ++i) {
            const Measurement m = measure(*command_, code, timeout_);
            // One failed run discards the sum, so a mean never comes from fewer readings than
            // asked for.
            if (!m.volts) {
                error = m.error;
                return std::nullopt;
            }
            sum += *m.volts;
        }
        // check() refuses a count below 1, so this does not divide by zero.
        return sum / average_;
    }
    const station::Reading reading = meter_->read(query_, average_);
    if (!reading.value)
        error = reading.error;
    return reading.value;
}

std::string TuneMeasuring::identity() const
{
    // meter_ is empty when a command is the source, and before open() both are, which gives an
    // empty text.
    if (meter_)
        return meter_->identity();
    return command_ ? "command: " + *command_ : std::string();
}

}  // namespace vcxctl
