/*
 * Checks the options that choose where a tune's readings come from, then builds that source from a
 * command or an opened meter. check() has to pass first, because settle(), average() and open()
 * read the same options again without testing them. source() may be used only after open() has
 * returned an empty text.
 */
#include "commands/tune_measuring.h"

#include "numbers.h"
#include "station/measure_command.h"

#include <cmath>

namespace vcxctl {

namespace {

constexpr int kAverageMax = 1000;
constexpr int kSettleMaxMs = 600000;

std::chrono::milliseconds timeoutOf(const Arguments &arguments, std::chrono::milliseconds fallback)
{
    // Rounds the seconds to whole milliseconds: 2.5 becomes 2500.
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
    // SCPI ends a message at a line feed, so a break inside the query would split it in two.
    if (arguments.query && arguments.query->find_first_of("\r\n") != std::string::npos)
        return "--query must be one line";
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

std::chrono::milliseconds TuneMeasuring::settle(const Arguments &arguments)
{
    return std::chrono::milliseconds(arguments.settle ? *parseInteger(*arguments.settle) : 0);
}

int TuneMeasuring::average(const Arguments &arguments)
{
    return arguments.average ? *parseInteger(*arguments.average) : 1;
}

std::string TuneMeasuring::open(const Arguments &arguments)
{
    if (arguments.measure) {
        source_ = station::commandReadings(*arguments.measure, timeoutOf(arguments, station::kDefaultMeasureTimeout));
        return {};
    }
    station::OpenedMeter opened =
        station::Meter::open(*arguments.meter, timeoutOf(arguments, station::kDefaultMeterTimeout));
    if (!opened.meter)
        return opened.error;
    // The source is built on a reference to the meter, so the meter moves into its member first.
    // Being declared before source_, it is also destroyed after it.
    meter_ = std::move(opened.meter);
    source_ = station::meterReadings(*meter_, arguments.query.value_or(station::kDefaultQuery));
    return {};
}

}  // namespace vcxctl
