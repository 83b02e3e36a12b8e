// records: the calibration records, filtered by panel, station and time, for people or as JSON
// or CSV.
#include "calibration_record.h"
#include "commands.h"
#include "exit_status.h"
#include "records_export.h"
#include "station/records.h"

namespace vcxctl {

// Checks the options, opens the store, queries it and prints the result in one format. Wrong usage
// returns kUsage before the store is touched; a store that cannot be opened or read returns
// kFailed.
int listRecords(const Arguments &arguments, Console &console)
{
    // Must come before the checks below, which would refuse "sync" as an operand.
    if (!arguments.operands.empty() && arguments.operands[0] == "sync")
        return syncRecords(arguments, console);
    const auto usage = [&](const std::string &message) {
        console.err << "vcxctl: " << message << '\n';
        return kUsage;
    };
    if (std::string error = refuseOtherOptions(arguments, {"--panel", "--since", "--station", "--records", "--csv"});
        !error.empty())
        return usage(error);
    if (!arguments.operands.empty())
        return usage("records takes no operand");
    if (arguments.csv && arguments.json)
        return usage("give --json or --csv, not both");
    if (arguments.since && !station::isIsoTime(*arguments.since))
        return usage("--since takes a UTC date or time, as 2026-12-18 or 2026-12-18T04:30:00Z");

    station::OpenedStore opened = station::RecordStore::open(recordsLocation(arguments));
    // The failure is put both in console.failure and on the error stream, here and after the
    // query.
    if (!opened.store) {
        console.failure.kind = "records";
        console.failure.message = opened.error;
        console.err << "vcxctl: " << opened.error << '\n';
        return kFailed;
    }
    // The filter is filled by position: panel, station, since. Swapping two of them would filter
    // on the wrong field.
    const station::QueriedRecords found = opened.store->query({arguments.panel, arguments.station, arguments.since});
    // Tested before anything is printed, so a failed read leaves no partial listing on the output.
    if (!found.error.empty()) {
        console.failure.kind = "records";
        console.failure.message = "cannot read the records at " + opened.store->place() + ": " + found.error;
        console.err << "vcxctl: " << console.failure.message << '\n';
        return kFailed;
    }
    if (arguments.json)
        console.out << recordsJson(found.records);
    else if (arguments.csv)
        console.out << recordsCsv(found.records);
    else
        console.out << recordsText(found.records);
    return kDone;
}

}  // namespace vcxctl
