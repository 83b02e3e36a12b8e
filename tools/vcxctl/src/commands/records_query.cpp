/*
 * Turns the command line's filter options into a record filter, works out which shifts apply, and
 * reads the records that the filter chooses. A caller runs recordFilterOf first and passes its
 * filter to readRecords only when the error is empty. Mistakes in options come back as text for
 * the caller to print, while readRecords prints its own failure and fills in console.failure.
 */
#include "commands/records_query.h"

#include "calibration_record.h"

#include <cstdlib>

namespace vcxctl {

namespace {

// A time of --since or --until in UTC, as the records keep theirs.
std::string readTime(const char *option, const std::optional<std::string> &given, std::optional<std::string> &into)
{
    // An option that was not given is no error: `into` stays empty, and so does the returned
    // message.
    if (!given)
        return {};
    into = station::utcTimeOf(*given);
    if (into)
        return {};
    return std::string(option) + ": '" + *given +
           "' is no date or time (2026-12-18, 2026-12-18T04:30:00Z, 2026-12-18T06:30:00+02:00)";
}

}  // namespace

ParsedFilter recordFilterOf(const Arguments &arguments)
{
    ParsedFilter parsed;
    station::RecordFilter &filter = parsed.filter;
    filter.panel = arguments.panel;
    filter.station = arguments.station;
    filter.serial = arguments.serial;
    filter.operatorName = arguments.operatorName;
    // Success assigns an empty string, so one error field serves both times, and the first bad
    // option is the one reported.
    if (parsed.error = readTime("--since", arguments.since, filter.since); !parsed.error.empty())
        return parsed;
    if (parsed.error = readTime("--until", arguments.until, filter.until); !parsed.error.empty())
        return parsed;
    if (arguments.mode && !(filter.mode = station::modeNamed(*arguments.mode))) {
        parsed.error = "--mode: '" + *arguments.mode + "' is none of voltage, flicker, store";
        return parsed;
    }
    if (arguments.verdict && !(filter.verdict = station::verdictNamed(*arguments.verdict)))
        parsed.error = "--verdict: '" + *arguments.verdict + "' is none of pass, fail, error, aborted";
    return parsed;
}

station::ParsedShifts shiftsOf(const Arguments &arguments)
{
    // A --shifts that does not parse is returned as an error; it does not fall back to the
    // environment or the default.
    if (arguments.shifts) {
        station::ParsedShifts parsed = station::parseShifts(*arguments.shifts);
        if (!parsed.shifts)
            parsed.error = "--shifts: " + parsed.error;
        return parsed;
    }
    if (const char *fromEnvironment = std::getenv("PELKHID_SHIFTS"); fromEnvironment && *fromEnvironment) {
        station::ParsedShifts parsed = station::parseShifts(fromEnvironment);
        if (!parsed.shifts)
            parsed.error = "PELKHID_SHIFTS: " + parsed.error;
        return parsed;
    }
    return station::parseShifts(station::kDefaultShifts);
}

std::optional<ChosenRecords> readRecords(const Arguments &arguments, const station::RecordFilter &filter,
                                         Console &console)
{
    const auto fail = [&](const std::string &message) {
        console.failure.kind = "records";
        console.failure.message = message;
        console.err << "vcxctl: " << message << '\n';
    };
    station::OpenedStore opened = station::RecordStore::open(recordsLocation(arguments), station::Access::read);
    if (!opened.store) {
        fail(opened.error);
        return std::nullopt;
    }
    station::QueriedRecords found = opened.store->query(filter);
    if (!found.error.empty()) {
        fail("cannot read the records at " + opened.store->place() + ": " + found.error);
        return std::nullopt;
    }
    // The place is taken while the store is still open, because `opened` is destroyed when this
    // function returns.
    return ChosenRecords{std::move(found.records), opened.store->place()};
}

}  // namespace vcxctl
