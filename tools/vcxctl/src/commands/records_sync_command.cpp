// records sync: sends the records that waited in the spool, because their database could not take
// them, to the records they were meant for, each once.
#include "calibration_record.h"
#include "commands.h"
#include "exit_status.h"
#include "station/records.h"
#include "station/spool.h"

namespace vcxctl {

int syncRecords(const Arguments &arguments, Console &console)
{
    if (arguments.operands.size() > 1) {
        console.err << "vcxctl: records sync takes no operand\n";
        return kUsage;
    }
    const auto fail = [&](const std::string &message) {
        console.failure.kind = "records";
        console.failure.message = message;
        console.err << "vcxctl: " << message << '\n';
        return kFailed;
    };
    const std::string spool = station::spoolPathFromEnvironment();
    if (spool.empty())
        return fail("no place for the spool: set XDG_STATE_HOME or HOME, or PELKHID_SPOOL");
    station::OpenedStore opened = station::RecordStore::open(recordsLocation(arguments), station::Access::write);
    if (!opened.store)
        return fail(opened.error);
    const station::SyncOutcome outcome = station::syncSpool(*opened.store, spool);
    JsonObject result;
    result.integer("sent", outcome.sent)
        .integer("left", outcome.left)
        .integer("other_places", outcome.otherPlaces)
        .text("spool", spool)
        .text("records", opened.store->place());
    if (arguments.json && outcome.error.empty() && outcome.left == 0) {
        console.out << result.str() << '\n';
        return kDone;
    }
    if (!arguments.json) {
        console.out << "sent " << outcome.sent << (outcome.sent == 1 ? " record" : " records") << " from " << spool
                    << " to " << opened.store->place() << "; " << outcome.left << " left\n";
        if (outcome.otherPlaces > 0)
            console.out << outcome.otherPlaces << (outcome.otherPlaces == 1 ? " record waits" : " records wait")
                        << " in the spool for other records\n";
    }
    if (outcome.error.empty() && outcome.left == 0)
        return kDone;
    // With --json the result goes out with the error inside it.
    console.failure.result = result;
    // A record spooled while this sync ran is left for the next one.
    return fail(!outcome.error.empty()
                    ? outcome.error
                    : std::to_string(outcome.left) + " more were spooled while the sync ran; sync again");
}

}  // namespace vcxctl
