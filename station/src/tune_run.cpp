/*
 * Runs one tune of a panel: it reads the DAC's present code, lets a search try codes, leaves the
 * DAC on the best one, judges it and stores it if asked. A single callback joins the search to the
 * board and the meter; since the search sees only a missing value when a try fails, the callback
 * leaves the cause in variables it shares with the surrounding steps. run() adds the duration and
 * the verdict, and fillRecord copies the outcome into a record. The run relies on settings that
 * check() accepts, for it dereferences the target and uses the code limits without testing them
 * again.
 */
#include "station/tune_run.h"

#include "station/tune_search.h"
#include "vcx5120a/divider.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cmath>
#include <thread>
#include <utility>

namespace station {

namespace {

constexpr int kAverageMax = 1000;
constexpr std::chrono::milliseconds kSettleMax{600000};

std::string codeText(int code)
{
    return "code " + std::to_string(code);
}

// A reading as a person reads it: six significant digits.
std::string numberText(double value)
{
    // The longest text of this form, such as -1.23457e-308, has 13 characters, so it fits.
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.6g", value);
    return text.data();
}

}  // namespace

std::string_view endName(RunEnd end)
{
    switch (end) {
    case RunEnd::done: return "done";
    case RunEnd::failed: return "fail";
    case RunEnd::noMinimum: return "no-minimum";
    case RunEnd::measureFailed: return "measure";
    case RunEnd::boardFailed: return "board";
    case RunEnd::declined: return "declined";
    case RunEnd::storeFailed: return "store";
    case RunEnd::stopped: return "stopped";
    }
    return "done";
}

vcx5120a::CalibratorResult CalibratorBoard::writeDac(int code, vcx5120a::BitMode bits)
{
    return calibrator_.writeDac(code, bits);
}

vcx5120a::CalibratorResult CalibratorBoard::readDac(vcx5120a::BitMode bits)
{
    return calibrator_.readDac(bits);
}

vcx5120a::CalibratorResult CalibratorBoard::storeEeprom(int code, vcx5120a::BitMode bits, vcx5120a::StoreCheck check)
{
    return calibrator_.storeEeprom(code, bits, check);
}

std::string TuneRun::check(const TuneRunSettings &s)
{
    // Returns the first rule the settings break, or an empty string. No board or meter is touched.
    const int top = vcx5120a::topCode(s.bits);
    if (s.mode == RunMode::store)
        return "a tune runs in voltage or flicker mode";
    if (s.mode == RunMode::flicker && (s.target || s.tolerance))
        return "a flicker tune looks for the smallest reading: it takes no target or tolerance";
    if (s.mode == RunMode::voltage && !(s.target && std::isfinite(*s.target)))
        return "a voltage tune needs a finite target in volts";
    // Written as a negated "good" condition so that NaN, for which each comparison is false, is
    // refused as well.
    if (s.tolerance && !(*s.tolerance >= 0.0 && std::isfinite(*s.tolerance)))
        return "the tolerance must be a finite number of volts, not negative";
    if (s.average < 1 || s.average > kAverageMax)
        return "the average takes a count of readings, 1.." + std::to_string(kAverageMax);
    if (s.settle.count() < 0 || s.settle > kSettleMax)
        return "the settle time takes milliseconds, 0.." + std::to_string(kSettleMax.count());
    // A missing limit becomes the end of the full range, so a single given limit is still checked
    // against the other end.
    const int lowest = s.lowestCode.value_or(0);
    const int highest = s.highestCode.value_or(top);
    if (lowest < 0 || highest > top || lowest > highest)
        return "the codes searched must lie within 0.." + std::to_string(top) + ", the lowest first";
    // The code window does not narrow the search; it is applied to the best code afterwards. It is
    // therefore not compared with the range searched here.
    if ((s.codeLow && (*s.codeLow < 0 || *s.codeLow > top)) || (s.codeHigh && (*s.codeHigh < 0 || *s.codeHigh > top)) ||
        (s.codeLow && s.codeHigh && *s.codeLow > *s.codeHigh))
        return "the code window must lie within 0.." + std::to_string(top) + ", its low end first";
    if (s.maxReading && s.mode != RunMode::flicker)
        return "a maximum reading goes with a flicker tune";
    if (s.maxReading && !std::isfinite(*s.maxReading))
        return "the maximum reading must be a finite number";
    if (s.storeOnFail && !s.store)
        return "storing a failed panel goes with storing";
    if (s.mode == RunMode::voltage) {
        // Volts per code from the divider's model: the span divided by the number of steps. With
        // top 127 and a span of 1.27 V that is 0.01 V. Resistor values that give an infinite,
        // undefined, flat or falling range are refused, since the search starts from this slope.
        const vcx5120a::RangeResult range = vcx5120a::rangeFromResistors(s.avdd, s.rset, s.r1, s.r2, top, s.bits);
        const double slope = (range.voutMax - range.voutMin) / top;
        if (!(std::isfinite(slope) && slope > 0.0))
            return "the divider has no finite rising range";
    }
    return {};
}

TuneRun::TuneRun(TuneRunSettings settings, TuneBoard &board, ReadingSource &readings, TuneRunHooks hooks)
    : settings_(std::move(settings)), board_(board), readings_(readings), hooks_(std::move(hooks))
{
    // With a default in place the probe can call pause without a test. A caller's own hook
    // replaces the sleep entirely.
    if (!hooks_.pause)
        hooks_.pause = [](std::chrono::milliseconds wait) { std::this_thread::sleep_for(wait); };
}

double TuneRun::modelSlope() const
{
    const int top = vcx5120a::topCode(settings_.bits);
    const vcx5120a::RangeResult range =
        vcx5120a::rangeFromResistors(settings_.avdd, settings_.rset, settings_.r1, settings_.r2, top, settings_.bits);
    // The same volts per code that check() requires to be finite and positive; it feeds both the
    // search and the default tolerance.
    return (range.voutMax - range.voutMin) / top;
}

int TuneRun::startCode() const
{
    const int top = vcx5120a::topCode(settings_.bits);
    const int code = vcx5120a::nearestCodeForVout(settings_.target.value_or(0.0), settings_.avdd, settings_.rset,
                                                  settings_.r1, settings_.r2, settings_.bits);
    // The model's nearest code may lie outside the range to be searched: code 90 with a range of
    // 20..60 starts at 60. clamp needs the low limit not above the high one, which check()
    // ensures.
    return std::clamp(code, settings_.lowestCode.value_or(0), settings_.highestCode.value_or(top));
}

TuneRunOutcome TuneRun::run()
{
    // A steady clock keeps the duration right when the system time is changed. The span takes in
    // the settling and the wait for the user's answer on storing.
    const auto started = std::chrono::steady_clock::now();
    TuneRunOutcome out = runSteps();
    out.duration = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    // runSteps sets `end` only when something departs from a plain success, and this switch turns
    // it into the verdict. The verdict reason is the finished message, including what restore()
    // appended about the DAC.
    switch (out.end) {
    case RunEnd::done: out.verdict = Verdict::pass; break;
    case RunEnd::failed: break;  // judged with its reason where the limits were checked
    case RunEnd::noMinimum:
        out.verdict = Verdict::fail;
        out.verdictReason = out.message;
        break;
    case RunEnd::measureFailed:
    case RunEnd::boardFailed:
    case RunEnd::storeFailed:
        out.verdict = Verdict::error;
        out.verdictReason = out.message;
        break;
    case RunEnd::declined:
    case RunEnd::stopped:
        out.verdict = Verdict::aborted;
        out.verdictReason = out.message;
        break;
    }
    return out;
}

TuneRunOutcome TuneRun::runSteps()
{
    const TuneRunSettings &s = settings_;
    const vcx5120a::BitMode bits = s.bits;
    const int top = vcx5120a::topCode(bits);
    const int lowest = s.lowestCode.value_or(0);
    const int highest = s.highestCode.value_or(top);
    TuneRunOutcome out;
    if (s.mode == RunMode::voltage) {
        out.target = s.target;
        // Without a given tolerance, half a code step is allowed: if codes are 0.01 V apart in the
        // model, some code in its range comes within 0.005 V of the target.
        out.tolerance = s.tolerance ? *s.tolerance : std::fabs(modelSlope()) / 2.0;
    }

    // The code the DAC holds now, so that a run that cannot finish leaves the panel as it found it.
    const vcx5120a::CalibratorResult before = board_.readDac(bits);
    // Nothing has been written yet, so there is nothing to put back.
    if (!before.ok()) {
        out.end = RunEnd::boardFailed;
        out.boardFailure = before;
        out.message = "the DAC could not be read before the tune: " + vcx5120a::describe(before);
        return out;
    }
    // restore() dereferences this code, so it must be set before the search can fail.
    out.codeBefore = before.code;

    // The last code the board accepted. A failed write leaves it unchanged, and it is empty until
    // the first write succeeds.
    std::optional<int> lastWritten;
    // Set by the probe when it stops the search: how the run ends and why.
    std::optional<RunEnd> failed;
    std::vector<double> values;
    // Called by the search for each code it wants to try. An empty result ends the search, and
    // each path that returns one first sets `failed` and the message.
    const auto probe = [&](int code) -> std::optional<double> {
        // A stop is looked for only before a code is written, so a request made during settling or
        // averaging takes effect at the next code.
        if (hooks_.stopRequested && hooks_.stopRequested()) {
            failed = RunEnd::stopped;
            out.message = "the tune was stopped before " + codeText(code);
            return std::nullopt;
        }
        const vcx5120a::CalibratorResult written = board_.writeDac(code, bits);
        if (!written.ok()) {
            failed = RunEnd::boardFailed;
            out.boardFailure = written;
            out.message = "writing " + codeText(code) + " failed: " + vcx5120a::describe(written);
            return std::nullopt;
        }
        // Noted before the wait and the readings, so that restore() knows the DAC has moved even
        // if measuring then fails.
        lastWritten = code;
        if (s.settle.count() > 0) {
            hooks_.pause(s.settle);
            out.settleWaited += s.settle;
        }
        values.clear();
        for (int i = 0; i < s.average; ++i) {
            const Reading raw = readings_.read(code);
            // Counted before the value is examined, so a failed reading is included in the total.
            ++out.readings;
            // A source's own error passes through unchanged; only a value that arrived is checked
            // further.
            const Reading reading = raw.value ? checkedReading(*raw.value, "the reading") : raw;
            if (!reading.value) {
                failed = RunEnd::measureFailed;
                out.message = reading.error + " at " + codeText(code);
                return std::nullopt;
            }
            values.push_back(*reading.value);
        }
        const Reading mean = meanOf(values, "the readings at " + codeText(code));
        if (!mean.value) {
            failed = RunEnd::measureFailed;
            out.message = mean.error;
            return std::nullopt;
        }
        // A step is recorded only after the whole average succeeded, so the steps hold no partial
        // measurements. The hook gets the step's number counted from 1.
        out.steps.push_back({code, *mean.value});
        if (hooks_.onStep)
            hooks_.onStep(static_cast<int>(out.steps.size()), out.steps.back());
        return mean.value;
    };

    // Puts the DAC back to the code it held before the run; says so in the message.
    const auto restore = [&] {
        // No write is needed when the run never moved the DAC or happens to have ended on the old
        // code.
        if (!lastWritten || *lastWritten == *out.codeBefore) {
            out.restored = true;
        } else {
            const vcx5120a::CalibratorResult back = board_.writeDac(*out.codeBefore, bits);
            out.restored = back.ok();
        }
        // The text is appended, so the cause must already be in the message when this is called.
        out.message += out.restored
                           ? "; nothing stored, the DAC is back at " + codeText(*out.codeBefore)
                           : "; nothing stored, and the DAC could not be put back to " + codeText(*out.codeBefore);
    };

    bool searched = false;
    if (s.mode == RunMode::flicker) {
        const MinimumOutcome minimum = minimizeCode({lowest, highest, s.search}, probe);
        searched = minimum.completed;
        // The search ran to its end without finding a minimum. `end` is set here and acted on
        // below, after the best code so far has been noted for the report.
        if (minimum.completed && !minimum.found) {
            out.end = RunEnd::noMinimum;
            out.message = minimum.refusal;
        }
        // Both assignments hang on this one condition. A search that was cut short still reports
        // its code and reading, while one without a single step leaves both empty.
        if (!minimum.steps.empty())
            out.code = minimum.code, out.reading = minimum.reading;
        out.inTolerance = minimum.found;
    } else {
        // The highest code comes before the slope and the lowest after it, unlike the lowest-first
        // order passed to minimizeCode.
        const TuneSettings search{*s.target, *out.tolerance, startCode(), highest, modelSlope(), lowest};
        const TuneOutcome tuned = searchCode(search, probe);
        searched = tuned.completed;
        if (!tuned.steps.empty())
            out.code = tuned.code, out.reading = tuned.measured;
        // The limit itself counts as within: with a target of 3.0 V and a tolerance of 0.25 V,
        // 3.25 V passes.
        out.inTolerance = tuned.completed && std::fabs(tuned.measured - *s.target) <= *out.tolerance;
    }
    if (!searched) {
        // If the search gave up although no probe failed, `failed` is empty and the run counts as
        // a failed measurement.
        out.end = failed.value_or(RunEnd::measureFailed);
        // After a failed write the DAC is not written again, so the message makes no claim about
        // where it stands.
        if (out.end != RunEnd::boardFailed)
            restore();
        return out;
    }
    if (out.end == RunEnd::noMinimum) {
        restore();
        return out;
    }

    // The DAC keeps the best code.
    if (out.code != lastWritten) {
        // The search need not end on its best code: if it tried 40, 41 and 42 and 41 was best, the
        // DAC holds 42 and 41 is written again. No new reading is taken, so the reported one is
        // from the first visit.
        const vcx5120a::CalibratorResult back = board_.writeDac(*out.code, bits);
        if (!back.ok()) {
            out.end = RunEnd::boardFailed;
            out.boardFailure = back;
            out.message =
                "writing the best code, " + std::to_string(*out.code) + ", back failed: " + vcx5120a::describe(back);
            return out;
        }
    }
    // The verdict on the best code: the tolerance or a minimum below the maximum, then the codes
    // allowed.
    std::string reason;
    // Only the first reason that applies is reported, and the code window comes last. An open end
    // of the window is printed as 0 or the top code: a low end of 30 alone, with top 127, reads
    // "30..127".
    if (s.mode == RunMode::voltage && !out.inTolerance)
        reason = "out of tolerance: the best code, " + std::to_string(*out.code) + ", measured " +
                 numberText(*out.reading) + " V, not within " + numberText(*out.tolerance) + " V of " +
                 numberText(*s.target) + " V";
    else if (s.mode == RunMode::flicker && s.maxReading && *out.reading > *s.maxReading)
        reason = "above the maximum: the minimum reading " + numberText(*out.reading) + " at code " +
                 std::to_string(*out.code) + " is above " + numberText(*s.maxReading);
    else if ((s.codeLow && *out.code < *s.codeLow) || (s.codeHigh && *out.code > *s.codeHigh))
        reason = "outside the code window: code " + std::to_string(*out.code) + " is not within " +
                 std::to_string(s.codeLow.value_or(0)) + ".." + std::to_string(s.codeHigh.value_or(top));
    if (!reason.empty()) {
        out.end = RunEnd::failed;
        out.verdict = Verdict::fail;
        out.verdictReason = reason;
        out.message = reason;
        // A failed panel ends here, with the DAC left on the best code. With storeOnFail the run
        // goes on to store, and `end` stays failed unless the user declines or the store fails.
        if (!s.storeOnFail)
            return out;
    }
    if (!s.store)
        return out;
    // Without a hook the code is stored unasked. When the user declines, the DAC keeps the best
    // code, and run() replaces an earlier fail verdict with aborted.
    if (hooks_.confirmStore && !hooks_.confirmStore(*out.code)) {
        out.end = RunEnd::declined;
        out.message = "not stored: the user declined";
        return out;
    }
    const vcx5120a::CalibratorResult stored = board_.storeEeprom(*out.code, bits, s.check);
    // Copied before the result is tested, so that a store that failed still reports what was read
    // back.
    out.readBack = stored.readBack;
    if (!stored.ok()) {
        out.end = RunEnd::storeFailed;
        out.boardFailure = stored;
        out.message = vcx5120a::describe(stored);
        return out;
    }
    out.stored = true;
    out.verified = stored.verified;
    return out;
}

void fillRecord(CalibrationRecord &record, const TuneRunSettings &settings, const TuneRunOutcome &outcome,
                std::string meter, std::string query)
{
    record.avdd = settings.avdd, record.rset = settings.rset, record.r1 = settings.r1, record.r2 = settings.r2;
    record.bits = settings.bits == vcx5120a::BitMode::sevenBit ? 7 : 8;
    record.mode = settings.mode;
    record.target = outcome.target;
    record.tolerance = outcome.tolerance;
    record.steps = outcome.steps;
    record.finalCode = outcome.code;
    record.finalReading = outcome.reading;
    record.stored = outcome.stored;
    record.verified = outcome.verified;
    record.readBack = outcome.readBack;
    // An empty meter or query leaves what the record already holds.
    if (!meter.empty())
        record.meter = std::move(meter);
    if (!query.empty())
        record.query = std::move(query);
    // check() limits the settle time to 600000 ms, which fits an int.
    record.settleMs = static_cast<int>(settings.settle.count());
    record.average = settings.average;
    record.unit = settings.mode == RunMode::voltage ? std::optional<std::string>("V") : std::nullopt;
    // settings.search is used by the flicker search alone, so a voltage tune is recorded under a
    // fixed name.
    record.search = settings.mode == RunMode::voltage ? "secant" : std::string(searchName(settings.search));
    record.durationMs = static_cast<int>(outcome.duration.count());
    record.verdict = outcome.verdict;
    if (!outcome.verdictReason.empty())
        record.verdictReason = outcome.verdictReason;
    record.codeLow = settings.codeLow;
    record.codeHigh = settings.codeHigh;
    record.maxReading = settings.maxReading;
    // Filled for every end except done, so a panel that failed its limits but was stored on
    // request still carries its reason here.
    if (outcome.end != RunEnd::done && !outcome.message.empty())
        record.failure = outcome.message;
}

}  // namespace station
