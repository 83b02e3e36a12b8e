/*
 * Runs the shift's checks and tunes on one thread. checkShift() and tune() queue closures under
 * the mutex and wake run(), which takes them in order and calls each with the Bench that lives on
 * its stack. The closures hand their answers to the event callbacks on that same thread. The mutex
 * guards the queue and the two flags that go with it, while the stop request is an atomic, so that
 * it can be set without waiting for the lock. Bench opens records, board and meter for a check,
 * and before a tune opens again what it finds missing.
 */
#include "core/station_worker.h"

#include "bridge_host/board_session.h"
#include "bridge_host/library_api.h"
#include "station/meter.h"
#include "station/reading_source.h"
#include "station/records.h"
#include "station/spool.h"
#include "station/tune_run.h"

#include <cmath>
#include <memory>

namespace operatorstation {

// What the worker's thread holds for the shift: the board session (made on that thread), the
// meter and the records.
class StationWorker::Bench {
public:
    explicit Bench(const StationSetup &setup) : setup_(setup), boards_(bridgehost::linkedLibraryApi()) {}

    // Tries all three parts even when an earlier one fails, so that one answer can name several
    // problems. Each part is opened afresh, also when it was open before.
    ShiftCheck check()
    {
        ShiftCheck check;
        // The records first: no panel is tuned without its record.
        if (std::string error = openRecords(); !error.empty())
            check.problems.push_back({ShiftFault::records, error});
        check.recordsPlace = place_;
        if (std::string error = openBoard(); !error.empty())
            check.problems.push_back({ShiftFault::board, error});
        else
            check.boardName = boards_.nameOf(boards_.chosen());
        if (std::string error = openMeter(); !error.empty())
            check.problems.push_back({ShiftFault::meter, error});
        else
            check.meterIdentity = meter_->identity();
        return check;
    }

    // Works in a fixed order: records, board, meter, run, record. A refusal for the records
    // returns without keep(), so its result has no record id or uuid; one for the board or the
    // meter goes through keep(), so that the attempt is recorded although no tune ran.
    PanelResult tune(const PanelJob &job, std::atomic<bool> &stopRequested,
                     const std::function<void(int, const station::Step &)> &onStep)
    {
        PanelResult result;
        result.panel = job.panel;
        station::CalibrationRecord record = beginRecord(job);
        // The records must take a record before anything reaches the board.
        if (!store_ || !store_->proveWritable().empty()) {
            if (std::string error = openRecords(); !error.empty())
                return refused(result, ErrorSource::records, error);
        }
        // The board is looked for again only when it is no longer ready, so one that has come back
        // between panels is found without a new shift check.
        if (!boardReady() && !openBoard().empty()) {
            const std::string error = boardProblem_;
            return keep(record, refused(result, ErrorSource::board, error));
        }
        // Null after a failed measurement or a failed opening, and then opened anew here.
        if (!meter_ && !openMeter().empty()) {
            const std::string error = meterProblem_;
            return keep(record, refused(result, ErrorSource::meter, error));
        }
        record.meter = meter_->identity();

        const station::TuneRunSettings settings = settingsFor();
        std::unique_ptr<station::ReadingSource> readings =
            station::meterReadings(*meter_, setup_.recipe.meter.query.value_or(station::kDefaultQuery));
        station::TuneRunHooks hooks;
        hooks.onStep = onStep;
        // Loads the atomic on each call, so that a stop() from another thread reaches a run
        // already under way.
        hooks.stopRequested = [&stopRequested] { return stopRequested.load(); };
        station::CalibratorBoard board(boards_.calibrator());
        station::TuneRun run(settings, board, *readings, hooks);
        const station::TuneRunOutcome outcome = run.run();
        // Filled while the meter is still open, as readings was made from *meter_, which the
        // switch below may reset.
        station::fillRecord(record, settings, outcome, readings->identity(), readings->condition());
        record.serial = boards_.serialNumber(boards_.chosen());
        if (const std::optional<bridgehost::FirmwareVersion> firmware = boards_.firmwareVersion(boards_.chosen()))
            record.firmware = firmware->text();

        result.ran = true;
        result.verdict = outcome.verdict;
        // The verdict's reason comes first and the run's message stands in when there is none. For
        // an error with a known source the message takes over again below.
        result.reason = outcome.verdictReason.empty() ? outcome.message : outcome.verdictReason;
        result.code = outcome.code;
        result.reading = outcome.reading;
        result.stored = outcome.stored;
        result.restored = outcome.restored;
        switch (outcome.end) {
        case station::RunEnd::measureFailed:
            result.source = ErrorSource::meter;
            // The meter is opened afresh for the next panel.
            meter_.reset();
            break;
        case station::RunEnd::boardFailed: result.source = ErrorSource::board; break;
        case station::RunEnd::storeFailed:
            // A store that failed because the read-back differs counts as verification, another
            // failed store as the board's.
            result.source = outcome.boardFailure.failure == vcx5120a::CalibratorFailure::readBackDiffers
                                ? ErrorSource::verification
                                : ErrorSource::board;
            break;
        default: break;
        }
        if (result.source != ErrorSource::none && !outcome.message.empty())
            result.reason = outcome.message;
        return keep(record, result);
    }

private:
    station::CalibrationRecord beginRecord(const PanelJob &job) const
    {
        station::CalibrationRecord record;
        record.uuid = station::newUuid();
        record.time = station::utcNow();
        record.station = setup_.stationName;
        record.operatorName = job.operatorName;
        record.panel = job.panel;
        record.recipe = setup_.recipe.name;
        record.supersedes = job.supersedes;
        record.mode = setup_.recipe.mode;
        record.bits = vcx5120a::topCode(setup_.recipe.bits) == 255 ? 8 : 7;
        record.avdd = setup_.recipe.avdd, record.rset = setup_.recipe.rset;
        record.r1 = setup_.recipe.r1, record.r2 = setup_.recipe.r2;
        record.toolVersion = setup_.toolVersion;
        return record;
    }

    station::TuneRunSettings settingsFor() const
    {
        station::TuneRunSettings settings = setup_.recipe.settings();
        // A panel that passes is programmed; one that fails keeps its EEPROM.
        settings.store = true;
        return settings;
    }

    static PanelResult refused(PanelResult result, ErrorSource source, const std::string &why)
    {
        result.verdict = station::Verdict::error;
        result.source = source;
        result.reason = why;
        return result;
    }

    // Keeps the record in the database, else in the spool; a record kept nowhere is an error.
    PanelResult keep(station::CalibrationRecord &record, PanelResult result)
    {
        // Fields already set are left alone; these lines fill the gaps in the record of a tune
        // that was refused before it ran.
        if (!record.verdict)
            record.verdict = result.verdict;
        if (!record.verdictReason && !result.reason.empty())
            record.verdictReason = result.reason;
        if (result.verdict != station::Verdict::pass && !record.failure && result.source != ErrorSource::none)
            record.failure = result.reason;
        const station::KeptRecord kept = station::keepRecord(store_.get(), place_, record);
        result.recordUuid = record.uuid;
        switch (kept.where) {
        // The id is read in this case only; in the others recordId keeps its 0.
        case station::KeptIn::database: result.recordId = record.id; break;
        case station::KeptIn::spool:
            result.recordSpooled = true;
            result.recordNote = station::withoutPassword(kept.databaseError);
            break;
        // Overrides the tune's own verdict: a panel that passed is reported as an error here, so
        // that it does not join the shift's passes. recordNote is built first because the reason
        // quotes it.
        case station::KeptIn::nowhere:
            result.recordNote = station::withoutPassword(kept.databaseError) + "; " + kept.spoolError;
            result.reason = "the record was kept nowhere: " + result.recordNote;
            result.verdict = station::Verdict::error;
            result.source = ErrorSource::records;
            break;
        }
        return result;
    }

    std::string openRecords()
    {
        // Dropped first, so that a failed opening leaves store_ null and the next tune tries
        // again.
        store_.reset();
        station::OpenedStore opened = station::RecordStore::open(setup_.recordsLocation, station::Access::write);
        if (!opened.store) {
            place_ = station::withoutPassword(setup_.recordsLocation);
            return station::withoutPassword(opened.error);
        }
        place_ = opened.store->place();
        // Records an earlier run had to spool go first, so that they keep their order.
        station::syncSpool(*opened.store);
        if (std::string error = opened.store->proveWritable(); !error.empty())
            return "cannot write to the records at " + place_ + ": " + station::withoutPassword(error);
        // Set only after the store has proved writable; on the return above, the opened store is
        // dropped and store_ stays null.
        store_ = std::move(opened.store);
        return {};
    }

    bool boardReady() const { return boardOpen_ && boards_.presence() == bridgehost::Presence::present; }

    std::string openBoard()
    {
        // Cleared first and then set from the outcome, so that boardReady() can be true only after
        // a findBoard() that ended without a problem.
        boardOpen_ = false;
        boardProblem_ = findBoard();
        boardOpen_ = boardProblem_.empty();
        return boardProblem_;
    }

    std::string findBoard()
    {
        const std::int16_t count = boards_.connect();
        const std::string boxes = boards_.capture()->takeText();
        if (count <= 0)
            return "no bridge board found" + (boxes.empty() ? std::string() : " (" + boxes + ")");
        std::int16_t number = 0;
        // A serial number must match exactly one board: none or several are refused rather than
        // one being picked. Without a serial number, board 0 is used.
        if (setup_.serial) {
            const std::vector<std::int16_t> matching = boards_.findSerial(*setup_.serial);
            if (matching.empty())
                return "no board with serial number " + *setup_.serial;
            if (matching.size() > 1)
                return "serial number " + *setup_.serial + " is carried by " + std::to_string(matching.size()) +
                       " boards; none of them is used";
            number = matching.front();
        }
        // Claimed before it is chosen, so that a board held by another program does not become the
        // chosen one.
        if (boards_.claim(number) != PELKHID_CLAIM_OWNED) {
            const std::string holder = boards_.capture()->takeText();
            return "board " + boards_.nameOf(number) + " is held by another program" +
                   (holder.empty() ? std::string() : ": " + holder);
        }
        boards_.choose(number);
        boards_.capture()->take();
        return {};
    }

    std::string openMeter()
    {
        meter_.reset();
        if (!setup_.recipe.meter.url)
            return meterProblem_ = "the recipe " + setup_.recipe.name + " names no meter (/meter/url)";
        // Seconds from the recipe become whole milliseconds, rounded: 2.5 s gives 2500 ms. The
        // default is divided by 1000 first, so that both values value_or() can give are in
        // seconds.
        const auto timeout = std::chrono::milliseconds(std::llround(
            setup_.recipe.meter.timeoutS.value_or(station::kDefaultMeterTimeout.count() / 1000.0) * 1000.0));
        station::OpenedMeter opened = station::Meter::open(*setup_.recipe.meter.url, timeout);
        if (!opened.meter)
            return meterProblem_ =
                       "the meter at " + *setup_.recipe.meter.url + " does not answer *IDN?: " + opened.error;
        meter_ = std::move(opened.meter);
        meterProblem_.clear();
        return {};
    }

    // Refers to the worker's setup_, which outlives the Bench because the thread is joined before
    // the worker's members are destroyed.
    const StationSetup &setup_;
    bridgehost::BoardSession boards_;
    bool boardOpen_ = false;
    std::string boardProblem_, meterProblem_;
    std::unique_ptr<station::Meter> meter_;
    std::unique_ptr<station::RecordStore> store_;
    std::string place_;
};

StationWorker::StationWorker(StationSetup setup, StationEvents events)
    : setup_(std::move(setup)), events_(std::move(events)), thread_([this] { run(); })
{}

// Queued jobs are dropped and never report. A running one still finishes and calls its event
// before join() returns, so what the callbacks use must still exist then.
StationWorker::~StationWorker()
{
    {
        // ending_ changes under the lock, so that run() cannot miss it between testing its
        // condition and going to sleep.
        std::lock_guard lock(mutex_);
        ending_ = true;
        jobs_.clear();
    }
    stopRequested_ = true;
    wake_.notify_all();
    thread_.join();
}

void StationWorker::checkShift()
{
    {
        std::lock_guard lock(mutex_);
        jobs_.emplace_back([this](Bench &bench) {
            const ShiftCheck check = bench.check();
            if (events_.shiftChecked)
                events_.shiftChecked(check);
        });
    }
    wake_.notify_all();
}

void StationWorker::tune(PanelJob job)
{
    {
        std::lock_guard lock(mutex_);
        // A stop left from an earlier tune must not end this one. The flag is cleared when the job
        // is queued, not when it starts, so that a stop() coming in between still counts.
        stopRequested_ = false;
        jobs_.emplace_back([this, job = std::move(job)](Bench &bench) {
            const PanelResult result = bench.tune(job, stopRequested_, events_.step);
            if (events_.tuned)
                events_.tuned(result);
        });
    }
    wake_.notify_all();
}

bool StationWorker::busy() const
{
    // running_ falls only after the job's callback has returned, so busy() is still true inside
    // the tuned and shiftChecked events.
    std::lock_guard lock(mutex_);
    return running_ || !jobs_.empty();
}

void StationWorker::run()
{
    // Made here, so that the library's boards belong to this thread; closed here at the end.
    Bench bench(setup_);
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return ending_ || !jobs_.empty(); });
        if (ending_)
            return;
        std::function<void(Bench &)> job = std::move(jobs_.front());
        jobs_.pop_front();
        running_ = true;
        // The job runs unlocked, so that other threads can queue work or ask busy() during a long
        // tune.
        lock.unlock();
        job(bench);
        lock.lock();
        running_ = false;
    }
}

}  // namespace operatorstation
