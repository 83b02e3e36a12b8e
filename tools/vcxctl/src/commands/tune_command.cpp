// tune: the calibrator's code for a measured target voltage, or (--minimize) for the smallest
// reading of a quantity such as flicker, through the station's tune run: each step writes a code to
// the DAC register, waits for the output to settle, and reads it from the measurement command or the
// meter (tune_measuring). The DAC is left at the best code; a run that cannot finish (a failed
// reading, no minimum) puts it back to the code it held before and stores nothing.
// Only a code measured within the tolerance counts as found: with --store it goes into the EEPROM
// and is read back; a miss stores nothing and fails. Every run, failed or not, leaves a record.
#include "chosen_board.h"
#include "calibration_record.h"
#include "commands.h"
#include "divider_arguments.h"
#include "exit_status.h"
#include "output/json_writer.h"
#include "numbers.h"
#include "station/tune_run.h"
#include "commands/tune_measuring.h"

#include <cmath>

namespace vcxctl {

namespace {

using station::RunEnd;
using station::TuneRunOutcome;

// Serves both the success output and the error object, so it has to cope with a run that broke off
// early. Members without a value are written as null instead of being left out, which gives
// scripts the same set of keys whatever the ending.
JsonObject resultJson(const station::TuneRunSettings &settings, const TuneRunOutcome &outcome,
                      const std::string &serial)
{
    std::vector<JsonObject> steps;
    for (const station::Step &step : outcome.steps)
        steps.push_back(JsonObject().integer("code", step.code).number("measured", step.reading));
    JsonObject json;
    json.text("mode", std::string(station::modeName(settings.mode)));
    // Only the target is tested, so an outcome that sets it must set the tolerance too; code and
    // reading below are paired in the same way.
    if (outcome.target)
        json.number("target", *outcome.target).number("tolerance", *outcome.tolerance);
    else
        json.null("target").null("tolerance");
    json.text("serial", serial)
        .objects("steps", steps)
        .boolean("in_tolerance", outcome.inTolerance)
        .boolean("stored", outcome.stored)
        .boolean("verified", outcome.verified)
        .text("verdict", std::string(station::verdictName(outcome.verdict)));
    if (outcome.verdictReason.empty())
        json.null("verdict_reason");
    else
        json.text("verdict_reason", outcome.verdictReason);
    if (outcome.code)
        json.integer("code", *outcome.code).number("measured", *outcome.reading);
    else
        json.null("code").null("measured");
    return json;
}

// "LO..HI": two codes as the bit mode takes them (decimal or 0x hex), the low one first.
std::optional<std::pair<int, int>> codeWindowOf(const std::string &text, vcx5120a::BitMode bits)
{
    // The first ".." splits the text: "0x100..0x1ff" gives "0x100" and "0x1ff", each parsed on its
    // own, so one end may be decimal and the other hex.
    const std::size_t dots = text.find("..");
    if (dots == std::string::npos)
        return std::nullopt;
    const CodeParse low = parseCode(text.substr(0, dots), bits);
    const CodeParse high = parseCode(text.substr(dots + 2), bits);
    // The codes are compared only after both have parsed. Equal ends pass, so "512..512" is a
    // window of a single code if the bit mode has that code.
    if (!low.code || !high.code || *low.code > *high.code)
        return std::nullopt;
    return std::pair{*low.code, *high.code};
}

// Returns the first complaint, or an empty text when the options fit together. It must see the
// options after the recipe is merged in, and tune() relies on it: the target and the code window
// are dereferenced there without another test.
std::string checkOptions(const Arguments &arguments)
{
    if (!arguments.operands.empty())
        return "tune takes no operand";
    if (arguments.minimize && (arguments.target || arguments.tolerance))
        return "--minimize looks for the smallest reading: it takes no --target or --tolerance";
    // Past this test exactly one of --minimize and --target is given, since the test before it
    // refused both together.
    if (!arguments.minimize && !arguments.target)
        return "tune needs --target VOLTS (or --minimize) and --measure COMMAND or --meter URL";
    if (std::string error = TuneMeasuring::check(arguments); !error.empty())
        return error;
    if (arguments.target && !std::isfinite(*arguments.target))
        return "--target must be a finite number of volts";
    if (arguments.tolerance && !(*arguments.tolerance >= 0.0 && std::isfinite(*arguments.tolerance)))
        return "--tolerance must be a finite number of volts, not negative";
    // Written as a negated range so that NaN is refused too: every comparison with NaN is false. 0
    // is refused and 86400 passes.
    if (arguments.measureTimeout && !(*arguments.measureTimeout > 0.0 && *arguments.measureTimeout <= 86400.0))
        return "--measure-timeout must be a number of seconds above 0 (at most a day)";
    // These three only change how a store is done. The message names the first one given, so -y
    // together with --no-verify complains about -y.
    if ((arguments.yes || arguments.noVerify || arguments.storeOnFail) && !arguments.store)
        return std::string(arguments.yes        ? "-y"
                           : arguments.noVerify ? "--no-verify"
                                                : "--store-on-fail") +
               " goes with --store";
    // The window is parsed here only to test it; tune() parses the same text with the same bit
    // mode again and takes the result as present.
    if (arguments.codeWindow && !codeWindowOf(*arguments.codeWindow, arguments.bits))
        return "--code-window takes LO..HI, two codes of the bit mode with the low one first, not '" +
               *arguments.codeWindow + "'";
    if (arguments.maxReading && !arguments.minimize)
        return "--max-reading goes with --minimize";
    if (arguments.search && !arguments.minimize)
        return "--search goes with --minimize";
    if (arguments.maxReading && !std::isfinite(*arguments.maxReading))
        return "--max-reading must be a finite number";
    return {};
}

}  // namespace

// Works in two stages. Until the record keeper is prepared, a problem returns directly and leaves
// no record; after that every return goes through finish, so failed runs are recorded as well. A
// new exit added below the keeper must do the same.
int tune(const Arguments &commandLine, Console &console)
{
    // A recipe fills in what the command line leaves out.
    Arguments arguments = commandLine;
    // Merging comes before the checks, so a value from the recipe is held to the same rules as one
    // typed on the command line.
    if (std::string error = withRecipe(arguments); !error.empty()) {
        console.err << "vcxctl: " << error << '\n';
        return kUsage;
    }
    if (std::string error = checkOptions(arguments); !error.empty()) {
        console.err << "vcxctl: " << error << '\n';
        return kUsage;
    }
    // Tested before the board is touched, because the question comes only at the end of the run.
    // With no terminal console.ask is empty, and calling an empty std::function throws.
    if (arguments.store && !arguments.yes && !console.ask) {
        console.err << "vcxctl: --store writes the EEPROM; without a terminal to confirm on, give -y\n";
        return kUsage;
    }

    const vcx5120a::BitMode bits = arguments.bits;
    const int top = vcx5120a::topCode(bits);
    // Only the four inputs of this computation are used below, so the run and the record get the
    // values after defaults and repairs, not those typed.
    const vcx5120a::RangeComputation divider = dividerFromArguments(arguments, top, console);
    if (!dividerHasRange(divider, console))
        return kUsage;
    const bool minimize = arguments.minimize;
    station::TuneRunSettings settings;
    settings.bits = bits;
    settings.avdd = divider.avdd, settings.rset = divider.rset, settings.r1 = divider.r1, settings.r2 = divider.r2;
    settings.mode = minimize ? station::RunMode::flicker : station::RunMode::voltage;
    settings.target = arguments.target;
    settings.tolerance = arguments.tolerance;
    // settle() and average() dereference their parsed numbers, which is sound only because
    // checkOptions has already run TuneMeasuring::check.
    settings.settle = TuneMeasuring::settle(arguments);
    settings.average = TuneMeasuring::average(arguments);
    settings.store = arguments.store;
    settings.storeOnFail = arguments.storeOnFail;
    if (arguments.search)
        settings.search = *station::searchNamed(*arguments.search);
    settings.maxReading = arguments.maxReading;
    if (arguments.codeWindow) {
        // Has a value for certain: checkOptions refused any window that does not parse. Without
        // the option both ends keep the defaults of the settings.
        const auto window = codeWindowOf(*arguments.codeWindow, bits);
        settings.codeLow = window->first, settings.codeHigh = window->second;
    }
    settings.check = arguments.noVerify ? vcx5120a::StoreCheck::noVerify : vcx5120a::StoreCheck::verify;
    // The last refusal that counts as a usage error, made on the assembled settings and still
    // ahead of the record and the board.
    if (std::string error = station::TuneRun::check(settings); !error.empty()) {
        console.err << "vcxctl: " << error << '\n';
        return kUsage;
    }

    station::CalibrationRecord record = beginRecord(arguments, settings.mode);
    record.avdd = divider.avdd, record.rset = divider.rset, record.r1 = divider.r1, record.r2 = divider.r2;
    // The meter as the user gave it stands in the record until the opened source replaces it with
    // its identity, so a run that fails before then still shows which meter was asked for.
    if (arguments.meter)
        record.meter = *arguments.meter;
    // The records must take a record before anything reaches the board. The board's serial number
    // and firmware are asked for after the tune's own bus traffic.
    RecordKeeper keeper(arguments);
    // Returns without finish, since a keeper that could not prepare has nowhere to put a record.
    if (keeper.prepare(console) != kDone)
        return kFailed;
    ChosenBoard session(console);
    // Captures the record by reference, so it stores whatever has been filled in by the time it is
    // called. The status to exit with is the one keep() returns, not the one passed in.
    const auto finish = [&](int status) { return keeper.keep(record, console, status); };
    if (const int status = keeper.open(session, arguments); status != kDone)
        return finish(status);
    const std::string serial = session.boards().serialNumber(session.board());

    TuneMeasuring measuring;
    // The options were already checked, so a failure here is a measurement failure with status 1,
    // not a usage error.
    if (std::string error = measuring.open(arguments); !error.empty()) {
        console.failure.kind = "measure";
        console.failure.message = error;
        console.err << "vcxctl: " << error << '\n';
        return finish(kFailed);
    }
    record.meter = measuring.source().identity();

    station::TuneRunHooks hooks;
    // Progress goes to standard error, which leaves standard output to the result alone. The
    // target is dereferenced only in voltage mode, where checkOptions made sure of it.
    hooks.onStep = [&](int number, const station::Step &step) {
        console.err << "tune: step " << number << ": code " << step.code << (minimize ? " read " : " measured ")
                    << shortestText(step.reading)
                    << (minimize ? "\n" : " V (target " + shortestText(*settings.target) + " V)\n");
    };
    // Meant to be called for a storing run only: there the test near the top ensures console.ask
    // is set, while a run without --store may get here with it empty.
    if (!arguments.yes)
        hooks.confirmStore = [&](int code) {
            return console.ask("Store code " + std::to_string(code) + " into the EEPROM of board " +
                               std::to_string(session.board()) + "? [y/N] ");
        };
    station::CalibratorBoard board(session.calibrator());
    station::TuneRun run(settings, board, measuring.source(), hooks);
    const TuneRunOutcome outcome = run.run();
    // Filled before the ending is looked at, so that the record holds the run's outcome on the
    // failure paths too.
    station::fillRecord(record, settings, outcome, measuring.source().identity(), measuring.source().condition());

    // Fills the error object, with the steps taken so far as its result, prints the message and
    // keeps the record, in that order.
    const auto failedWith = [&](const std::string &kind, const std::string &message) {
        console.failure.kind = kind;
        console.failure.message = message;
        console.failure.result = resultJson(settings, outcome, serial);
        console.err << "vcxctl: " << message << '\n';
        return finish(kFailed);
    };
    switch (outcome.end) {
    case RunEnd::measureFailed:
    case RunEnd::noMinimum:
    case RunEnd::stopped: return failedWith("measure", outcome.message);
    case RunEnd::boardFailed:
    case RunEnd::storeFailed:
        // Only the result is added here; the exit status comes from session.failed.
        console.failure.result = resultJson(settings, outcome, serial);
        return finish(session.failed(outcome.boardFailure));
    case RunEnd::failed: {
        // Three cases: stored in spite of the verdict, a store asked for but not made, and no
        // --store at all, where storing is not mentioned.
        const std::string stored = outcome.stored    ? "; stored all the same (--store-on-fail)"
                                   : arguments.store ? "; nothing stored"
                                                     : "";
        // A missed target gets a message with its numbers, for which the outcome must hold
        // tolerance, target, code and reading. Other failed verdicts, such as those of a
        // --minimize run, are told by their own reason.
        if (!minimize && !outcome.inTolerance)
            return failedWith("measure", "no measurement came within " + readableText(*outcome.tolerance) + " V of " +
                                             shortestText(*outcome.target) + " V; the best code, " +
                                             std::to_string(*outcome.code) + ", measured " +
                                             shortestText(*outcome.reading) + " V and stays in the DAC" + stored);
        return failedWith("measure", outcome.verdictReason + "; the code stays in the DAC" + stored);
    }
    // Declining is no measurement failure: the run goes on to its summary and result, and only the
    // status passed to finish becomes kUsage.
    case RunEnd::declined: console.err << "vcxctl: not stored\n"; break;
    case RunEnd::done: break;
    }
    console.err << "tune: " << outcome.steps.size() << " steps, " << outcome.readings << " readings, "
                << outcome.settleWaited.count() << " ms of settle waits\n";
    JsonObject json = resultJson(settings, outcome, serial);
    // Set ahead of finish, so that the error object already carries the result if the status turns
    // out to be other than kDone. It is a copy made before the "record" member is added, and it is
    // dropped again on success.
    console.failure.result = json;
    const int kept = finish(outcome.end == RunEnd::declined ? kUsage : kDone);
    // With --json a failed command's result stands inside its one error object.
    if (arguments.json) {
        if (kept == kDone) {
            console.failure.result.reset();
            console.out << json.object("record", keeper.json()).str() << '\n';
        }
    } else {
        // The plain form is printed whatever the status, so a declined store still shows its code,
        // with "stored no".
        console.out << "code " << *outcome.code << '\n'
                    << (minimize ? "minimum " + shortestText(*outcome.reading)
                                 : "measured " + shortestText(*outcome.reading) + " V")
                    << "\nsteps " << outcome.steps.size() << "\nstored " << (outcome.stored ? "yes" : "no")
                    << "\nverdict " << station::verdictName(outcome.verdict) << '\n';
    }
    return kept;
}

}  // namespace vcxctl
