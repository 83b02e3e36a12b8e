// records: the calibration records, filtered by time span, station, operator, panel, board, mode
// and verdict, for people or as JSON or CSV; `records summary` and `records report` read the same.
#include "commands.h"
#include "exit_status.h"
#include "output/records_export.h"
#include "output/printable.h"
#include "commands/records_query.h"

namespace vcxctl {

int listRecords(const Arguments &arguments, Console &console)
{
    if (!arguments.operands.empty() && arguments.operands[0] == "sync")
        return syncRecords(arguments, console);
    if (!arguments.operands.empty() && arguments.operands[0] == "summary")
        return summarizeRecords(arguments, console);
    if (!arguments.operands.empty() && arguments.operands[0] == "report")
        return reportRecords(arguments, console);
    const auto usage = [&](const std::string &message) {
        console.err << "vcxctl: " << message << '\n';
        return kUsage;
    };
    if (!arguments.operands.empty())
        return usage("records takes no operand but summary, report or sync, not '" +
                     printable(arguments.operands.front()) + "'");
    if (arguments.csv && arguments.json)
        return usage("give --json or --csv, not both");
    const ParsedFilter parsed = recordFilterOf(arguments);
    if (!parsed.error.empty())
        return usage(parsed.error);

    const std::optional<ChosenRecords> chosen = readRecords(arguments, parsed.filter, console);
    if (!chosen)
        return kFailed;
    const std::vector<station::CalibrationRecord> &records = chosen->records;
    if (arguments.json)
        console.out << recordsJson(records);
    else if (arguments.csv)
        console.out << recordsCsv(records);
    else
        console.out << recordsText(records);
    return kDone;
}

}  // namespace vcxctl
