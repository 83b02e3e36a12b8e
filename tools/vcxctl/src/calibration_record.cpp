/*
 * Starts a calibration record from the command line, adds the board's identity, and keeps the
 * record in the database or else in the spool. RecordKeeper expects its calls in order: prepare()
 * opens the store, open() remembers the board, keep() writes the record, and json() tells where it
 * went. The store and the outcome of the last attempt live in the keeper between those calls.
 * Database errors pass through withoutPassword() before they are shown.
 */
#include "calibration_record.h"

#include "bridge_host/board_session.h"
#include "chosen_board.h"
#include "exit_status.h"
#include "station/records_location.h"
#include "station/station_name.h"

namespace vcxctl {

std::string recordsLocation(const Arguments &arguments)
{
    return station::recordsLocation(arguments.records);
}

station::CalibrationRecord beginRecord(const Arguments &arguments, station::RunMode mode)
{
    station::CalibrationRecord record;
    record.uuid = station::newUuid();
    record.time = station::utcNow();
    // An empty station name counts as none given, and this computer's name stands in.
    record.station =
        arguments.station && !arguments.station->empty() ? *arguments.station : station::thisComputersName();
    record.operatorName = arguments.operatorName;
    record.panel = arguments.panel;
    record.recipe = arguments.recipeName;
    record.mode = mode;
    // A top code of 255 is recorded as 8 bits, and every other top code as 7.
    record.bits = vcx5120a::topCode(arguments.bits) == 255 ? 8 : 7;
    record.toolVersion = VCXCTL_VERSION;
    return record;
}

void recordBoard(station::CalibrationRecord &record, const bridgehost::BoardSession &boards, std::int16_t board)
{
    record.serial = boards.serialNumber(board);
    // When the board gives no firmware version, the record's field stays as it was.
    if (const std::optional<bridgehost::FirmwareVersion> firmware = boards.firmwareVersion(board))
        record.firmware = firmware->text();
}

// place_ is computed from location_, so location_ must stay declared first in the class: members
// are initialised in declaration order. Until the store is open, place_ is the location as given,
// less its password.
RecordKeeper::RecordKeeper(const Arguments &arguments)
    : location_(recordsLocation(arguments)), place_(station::withoutPassword(location_))
{}

RecordKeeper::~RecordKeeper() = default;

int RecordKeeper::prepare(Console &console)
{
    // Each refusal goes through here, so all share one kind and one opening phrase. The claim that
    // nothing was sent holds only while commands call prepare() before they open the board.
    const auto refuse = [&](const std::string &why) {
        console.failure.kind = "records";
        console.failure.message = "no record could be written, so nothing was sent to the board: " + why;
        console.err << "vcxctl: " << console.failure.message << '\n';
        return kFailed;
    };
    station::OpenedStore opened = station::RecordStore::open(location_, station::Access::write);
    if (!opened.store)
        return refuse(opened.error);
    store_ = std::move(opened.store);
    place_ = store_->place();
    // Records that an earlier run had to spool go first, so that they keep their order.
    const station::SyncOutcome synced = station::syncSpool(*store_);
    if (synced.sent > 0)
        console.err << "vcxctl: sent " << synced.sent << " spooled record" << (synced.sent == 1 ? "" : "s") << " to "
                    << place_ << '\n';
    // Records left in the spool do not stop the run; whether it may go on is decided by
    // proveWritable() below.
    if (!synced.error.empty())
        console.err << "vcxctl: " << synced.left << " spooled record" << (synced.left == 1 ? "" : "s")
                    << " stay in the spool: " << station::withoutPassword(synced.error) << '\n';
    if (std::string error = store_->proveWritable(); !error.empty())
        return refuse("cannot write to the records at " + place_ + ": " + station::withoutPassword(error));
    return kDone;
}

int RecordKeeper::open(ChosenBoard &session, const Arguments &arguments)
{
    // The board is remembered only after a successful open, so keep() adds no serial number or
    // firmware for a board that was refused. The session is held by pointer and must outlive the
    // last keep().
    const int status = session.open(arguments);
    if (status == kDone)
        board_ = &session;
    return status;
}

int RecordKeeper::keep(station::CalibrationRecord &record, Console &console, int status)
{
    if (board_)
        recordBoard(record, board_->boards(), board_->board());
    // Must run before json() is called below, which reads the outcome that keepIt() stores.
    const int kept = keepIt(record, console, status);
    // A failed command's result, which stands inside its one error object, says where the record went.
    if (kept != kDone) {
        // A result the command has already filled in is kept and gains the "record" entry; an
        // empty one is created only where there is none.
        if (!console.failure.result)
            console.failure.result = JsonObject();
        console.failure.result->object("record", json());
    }
    return kept;
}

int RecordKeeper::keepIt(station::CalibrationRecord &record, Console &console, int status)
{
    // A failure the command wrote into the record itself is left alone. Otherwise the console's
    // message is used, or, when that is empty, a text such as "exit status 3".
    if (status != kDone && !record.failure)
        record.failure =
            console.failure.message.empty() ? "exit status " + std::to_string(status) : console.failure.message;
    if (record.uuid.empty())
        record.uuid = station::newUuid();
    // A verdict set during the run stands; only a missing one is derived from the status.
    if (!record.verdict)
        record.verdict = status == kDone ? station::Verdict::pass : station::Verdict::error;
    // Set before the attempt, so that json() also reports an attempt that ended nowhere, with its
    // error.
    tried_ = true;
    kept_ = station::keepRecord(store_.get(), place_, record);
    uuid_ = record.uuid;
    id_ = record.id;
    // A spooled record counts as kept: the command's own status is returned, just as for the
    // database. Only a record kept nowhere turns a successful run into kFailed.
    switch (kept_.where) {
    case station::KeptIn::database: return status;
    case station::KeptIn::spool:
        console.err << "vcxctl: the records at " << place_
                    << " did not take the record: " << station::withoutPassword(kept_.databaseError)
                    << "; it is kept in the spool " << kept_.spoolPath << " and goes on with the next store, tune or "
                    << "'vcxctl records sync'\n";
        return status;
    case station::KeptIn::nowhere: break;
    }
    const std::string error = "the record was not kept: " + station::withoutPassword(kept_.databaseError) +
                              "; the spool did not take it either: " + kept_.spoolError;
    console.err << "vcxctl: " << error << '\n';
    // A run that had already failed keeps its first failure in the console; the lost record is
    // then told only by the line above and by json().
    if (status == kDone) {
        console.failure.kind = "records";
        console.failure.message = error;
    }
    return kFailed;
}

JsonObject RecordKeeper::json() const
{
    JsonObject json;
    // Before any attempt there is no uuid and no error to show, only the place where the record
    // would go.
    if (!tried_)
        return json.text("kept", "nowhere").null("id").null("uuid").text("place", place_);
    json.text("kept", std::string(station::keptName(kept_.where)));
    if (kept_.where == station::KeptIn::database)
        json.integer("id", id_);
    else
        json.null("id");
    json.text("uuid", uuid_).text("place", place_);
    if (kept_.where == station::KeptIn::spool)
        json.text("spool", kept_.spoolPath);
    // Covers both the spool and nowhere, since in either case the database did not take the
    // record.
    if (kept_.where != station::KeptIn::database)
        json.text("error", station::withoutPassword(kept_.databaseError));
    return json;
}

}  // namespace vcxctl
