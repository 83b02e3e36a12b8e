// tune: the calibrator's code for a measured target voltage, or (--minimize) for the smallest
// reading of a quantity such as flicker. Each step writes a code to the DAC register, waits for the
// output to settle, and reads it from the measurement command or the meter (tune_measuring); the
// searches are the station's (tune_search, minimize). The DAC is left at the best code.
// Only a code measured within the tolerance counts as found: with --store it goes into the EEPROM
// and is read back; a miss stores nothing and fails. Every run, failed or not, leaves a record.
#include "board_session.h"
#include "calibration_record.h"
#include "commands.h"
#include "divider_arguments.h"
#include "exit_status.h"
#include "json_writer.h"
#include "numbers.h"
#include "station/minimize.h"
#include "station/tune_search.h"
#include "tune_measuring.h"

#include <cmath>

namespace vcxctl {

namespace {

using station::searchCode;
using station::TuneOutcome;
using station::TuneSettings;

// What tune() concludes beyond the search's own outcome. Target and tolerance are set together or
// left empty together: resultJson reads the tolerance whenever there is a target.
struct TuneResult {
    bool minimize;
    std::optional<double> target, tolerance;
    std::string serial;
    bool inTolerance = false;
    bool stored = false;
    bool verified = false;
};

// Serves failed runs as well as finished ones, so each field has a value or an explicit null.
JsonObject resultJson(const TuneResult &r, const TuneOutcome &outcome)
{
    std::vector<JsonObject> steps;
    for (const station::Step &step : outcome.steps)
        steps.push_back(JsonObject().integer("code", step.code).number("measured", step.reading));
    JsonObject json;
    json.text("mode", r.minimize ? "flicker" : "voltage");
    if (r.target)
        json.number("target", *r.target).number("tolerance", *r.tolerance);
    else
        json.null("target").null("tolerance");
    json.text("serial", r.serial)
        .objects("steps", steps)
        .boolean("in_tolerance", r.inTolerance)
        .boolean("stored", r.stored)
        .boolean("verified", r.verified);
    // Without a single step the outcome's code and reading come from no measurement, so they are
    // given as null.
    if (outcome.steps.empty())
        json.null("code").null("measured");
    else
        json.integer("code", outcome.code).number("measured", outcome.measured);
    return json;
}

// Brings the minimum search into the shape of the voltage search, so that tune() handles both the
// same way from there on.
TuneOutcome fromMinimum(const station::MinimumOutcome &minimum)
{
    return TuneOutcome{minimum.completed, minimum.code, minimum.reading, minimum.steps};
}

// Gives the first problem found, or an empty string. It runs before a board or meter is opened, so
// a usage error leaves the DAC as it was.
std::string checkOptions(const Arguments &arguments)
{
    std::set<std::string> allowed = kDividerOptions;
    allowed.insert({"--target", "--measure", "--tolerance", "--measure-timeout", "--store", "-y", "--no-verify",
                    "--meter", "--query", "--settle", "--average", "--minimize"});
    allowed.insert(kRecordOptions.begin(), kRecordOptions.end());
    if (std::string error = refuseOtherOptions(arguments, allowed); !error.empty())
        return error;
    if (!arguments.operands.empty())
        return "tune takes no operand";
    if (arguments.minimize && (arguments.target || arguments.tolerance))
        return "--minimize looks for the smallest reading: it takes no --target or --tolerance";
    if (!arguments.minimize && !arguments.target)
        return "tune needs --target VOLTS (or --minimize) and --measure COMMAND or --meter URL";
    if (std::string error = TuneMeasuring::check(arguments); !error.empty())
        return error;
    if (arguments.target && !std::isfinite(*arguments.target))
        return "--target must be a finite number of volts";
    // Written as a negated range so that NaN, which fails every comparison, is refused too; the
    // timeout check below works the same way.
    if (arguments.tolerance && !(*arguments.tolerance >= 0.0 && std::isfinite(*arguments.tolerance)))
        return "--tolerance must be a finite number of volts, not negative";
    if (arguments.measureTimeout && !(*arguments.measureTimeout > 0.0 && *arguments.measureTimeout <= 86400.0))
        return "--measure-timeout must be a number of seconds above 0 (at most a day)";
    if ((arguments.yes || arguments.noVerify) && !arguments.store)
        return std::string(arguments.yes ? "-y" : "--no-verify") + " goes with --store";
    return {};
}

}  // namespace

int tune(const Arguments &arguments, Console &console)
{
    if (std::string error = checkOptions(arguments); !error.empty()) {
        console.err << "vcxctl: " << error << '\n';
        return kUsage;
    }
    // The question would come after the whole search. Without a way to ask it, the run is refused
    // here, before the DAC is touched.
    if (arguments.store && !arguments.yes && !console.ask) {
        console.err << "vcxctl: --store writes the EEPROM; without a terminal to confirm on, give -y\n";
        return kUsage;
    }

    const vcx5120a::BitMode bits = arguments.bits;
    const int top = vcx5120a::topCode(bits);
    const vcx5120a::RangeComputation divider = dividerFromArguments(arguments, top, console);
    if (!dividerHasRange(divider, console))
        return kUsage;
    // The mean change in volts per code. A span of 1.27 V over a top code of 127 gives 0.01 V.
    const double slope = (divider.result.voutMax - divider.result.voutMin) / top;
    const bool minimize = arguments.minimize;
    // Without --tolerance half a code step is allowed: at 0.01 V per code that is 0.005 V, the
    // furthest a target within an evenly stepped range can lie from its nearest code. The voltage
    // search also gets the divider model's nearest code; --minimize has no target and gets 0 for
    // it.
    const TuneSettings settings{
        arguments.target.value_or(0.0),
        arguments.tolerance ? *arguments.tolerance : std::fabs(slope) / 2.0,
        minimize
            ? 0
            : vcx5120a::nearestCodeForVout(*arguments.target, divider.avdd, divider.rset, divider.r1, divider.r2, bits),
        top,
        slope,
    };
    TuneResult result{minimize, std::nullopt, std::nullopt, {}};
    if (!minimize)
        result.target = settings.target, result.tolerance = settings.tolerance;

    station::CalibrationRecord record = beginRecord(arguments, minimize ? "flicker" : "voltage");
    record.avdd = divider.avdd, record.rset = divider.rset, record.r1 = divider.r1, record.r2 = divider.r2;
    record.target = result.target, record.tolerance = result.tolerance;
    // The URL names the meter in the record if the run fails early; once measuring is open, its
    // identity takes the place of the URL.
    if (arguments.meter)
        record.meter = *arguments.meter;
    // The board's serial number and firmware are asked for after the tune's own bus traffic.
    BoardSession session(console);
    bool opened = false;
    // From here on every return goes through finish, so that failed runs are recorded too. It
    // captures by reference and looks at `opened` when called: the board's details are asked for
    // just when the session has a board.
    const auto finish = [&](int status) {
        if (opened)
            recordBoard(record, session.boards(), session.board());
        return keepRecord(record, arguments, console, status);
    };
    if (const int status = session.open(arguments); status != kDone)
        return finish(status);
    opened = true;
    result.serial = session.boards().serialNumber(session.board());

    TuneMeasuring measuring;
    if (std::string error = measuring.open(arguments); !error.empty()) {
        console.failure.kind = "measure";
        console.failure.message = error;
        console.err << "vcxctl: " << error << '\n';
        return finish(kFailed);
    }
    record.meter = measuring.identity();

    int status = kDone;
    // No code equals -1, so before the first write the DAC counts as holding no known code.
    int lastWritten = -1;
    int step = 0;
    // One step of either search: write the code, then take the reading. An empty result tells the
    // search to give up, and `status` must be set before that, because tune() returns it for a
    // search that did not complete.
    const auto probe = [&](int code) -> std::optional<double> {
        const vcx5120a::CalibratorResult written = session.calibrator().writeDac(code, bits);
        if (!written.ok()) {
            status = session.failed(written);
            return std::nullopt;
        }
        // Noted before the reading, since the DAC holds the code whether or not the measurement
        // works.
        lastWritten = code;
        std::string error;
        const std::optional<double> reading = measuring.readingAt(code, error);
        if (!reading) {
            console.failure.kind = "measure";
            console.failure.message =
                error + " at code " + std::to_string(code) + "; the DAC keeps code " + std::to_string(code);
            console.err << "vcxctl: " << console.failure.message << '\n';
            status = kFailed;
            return std::nullopt;
        }
        console.err << "tune: step " << ++step << ": code " << code << (minimize ? " read " : " measured ")
                    << shortestText(*reading)
                    << (minimize ? "\n" : " V (target " + shortestText(settings.target) + " V)\n");
        return reading;
    };
    const TuneOutcome outcome =
        minimize ? fromMinimum(station::minimizeCode({0, top}, probe)) : searchCode(settings, probe);
    // Copied before the outcome is judged, so the record of a failed run keeps the readings it did
    // get.
    for (const station::Step &s : outcome.steps)
        record.steps.push_back({s.code, s.reading});
    if (!outcome.completed) {
        console.failure.result = resultJson(result, outcome);
        return finish(status);
    }
    record.finalCode = outcome.code;
    record.finalReading = outcome.measured;

    // The best code need not be the last one tried. If a search tries 64, then 65, and 64 was
    // closer, the DAC still holds 65 and 64 has to be written again.
    if (outcome.code != lastWritten) {
        const vcx5120a::CalibratorResult back = session.calibrator().writeDac(outcome.code, bits);
        if (!back.ok()) {
            console.failure.result = resultJson(result, outcome);
            return finish(session.failed(back));
        }
    }
    // A minimum has no target to miss, so it counts as found. For a target of 3.3 V and a
    // tolerance of 0.005 V, 3.304 V passes and 3.306 V does not.
    result.inTolerance = minimize || std::fabs(outcome.measured - settings.target) <= settings.tolerance;
    if (!result.inTolerance) {
        console.failure.kind = "measure";
        console.failure.message = "no measurement came within " + readableText(settings.tolerance) + " V of " +
                                  shortestText(settings.target) + " V; the best code, " + std::to_string(outcome.code) +
                                  ", measured " + shortestText(outcome.measured) + " V and stays in the DAC" +
                                  (arguments.store ? "; nothing stored" : "");
        console.failure.result = resultJson(result, outcome);
        console.err << "vcxctl: " << console.failure.message << '\n';
        return finish(kFailed);
    }

    if (arguments.store) {
        // With -y the question is skipped. Otherwise console.ask is known to be set, as the check
        // at the start turned away runs without it.
        const bool confirmed =
            arguments.yes || console.ask("Store code " + std::to_string(outcome.code) + " into the EEPROM of board " +
                                         std::to_string(session.board()) + "? [y/N] ");
        if (confirmed) {
            const vcx5120a::CalibratorResult stored = session.calibrator().storeEeprom(
                outcome.code, bits, arguments.noVerify ? vcx5120a::StoreCheck::noVerify : vcx5120a::StoreCheck::verify);
            // Taken before the result is checked, so that a failed store still leaves in the
            // record what was read back.
            record.readBack = stored.readBack;
            if (!stored.ok()) {
                console.failure.result = resultJson(result, outcome);
                return finish(session.failed(stored));
            }
            result.stored = record.stored = true;
            result.verified = record.verified = stored.verified;
        } else {
            console.err << "vcxctl: not stored\n";
            // Declining is recorded as the reason nothing was stored. The DAC keeps the best code
            // and the result is still printed.
            record.failure = "not stored: the user declined";
        }
    }
    // Progress goes to standard error, which leaves standard output to the result alone.
    console.err << "tune: " << outcome.steps.size() << " steps, " << measuring.waited().count()
                << " ms of settle waits\n";
    // A store that was asked for but declined ends with the usage status. The record is kept
    // before anything is printed, because the JSON gives its id, or null when the id is not above
    // 0.
    const int kept = finish(result.stored || !arguments.store ? kDone : kUsage);
    if (arguments.json) {
        JsonObject json = resultJson(result, outcome);
        if (record.id > 0)
            json.integer("record", static_cast<int>(record.id));
        else
            json.null("record");
        console.out << json.str() << '\n';
    } else {
        console.out << "code " << outcome.code << '\n'
                    << (minimize ? "minimum " + shortestText(outcome.measured)
                                 : "measured " + shortestText(outcome.measured) + " V")
                    << "\nsteps " << outcome.steps.size() << "\nstored " << (result.stored ? "yes" : "no") << '\n';
    }
    return kept;
}

}  // namespace vcxctl
