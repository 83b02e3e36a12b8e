// tune: the calibrator's code for a measured target voltage. Each step writes a code to the DAC
// register, runs the user's measurement command and reads its voltage; the search itself is in
// tune_loop. The DAC is left at the best code. Only a code measured within the tolerance counts as
// found: with --store it goes into the EEPROM and is read back; a miss stores nothing and fails.
#include "board_session.h"
#include "commands.h"
#include "divider_arguments.h"
#include "exit_status.h"
#include "json_writer.h"
#include "measurement.h"
#include "numbers.h"
#include "tune_loop.h"

#include <cmath>

namespace vcxctl {

namespace {

// Builds the same object for success and failure, so a caller finds the steps taken and the flags
// in either case. verified defaults to false because the failing paths never reach a verified
// store.
JsonObject resultJson(const TuneSettings &settings, const TuneOutcome &outcome, const std::string &serial,
                      bool inTolerance, bool stored, bool verified = false)
{
    std::vector<JsonObject> steps;
    for (const TuneStep &step : outcome.steps)
        steps.push_back(JsonObject().integer("code", step.code).number("measured", step.measured));
    JsonObject json;
    json.number("target", settings.target)
        .number("tolerance", settings.tolerance)
        .text("serial", serial)
        .objects("steps", steps)
        .boolean("in_tolerance", inTolerance)
        .boolean("stored", stored)
        .boolean("verified", verified);
    // With no step measured, as when the first write or measurement fails, there is no best code,
    // and null keeps that apart from a real code 0.
    if (outcome.steps.empty())
        json.null("code").null("measured");
    else
        json.integer("code", outcome.code).number("measured", outcome.measured);
    return json;
}

}  // namespace

// Checks every option before the board is opened, so a usage error leaves the DAC untouched. After
// that the order is search, return to the best code, judge the tolerance, and only then store.
int tune(const Arguments &arguments, Console &console)
{
    const auto usage = [&](const std::string &message) {
        console.err << "vcxctl: " << message << '\n';
        return kUsage;
    };
    std::set<std::string> allowed = kDividerOptions;
    allowed.insert({"--target", "--measure", "--tolerance", "--measure-timeout", "--store", "-y", "--no-verify"});
    if (std::string error = refuseOtherOptions(arguments, allowed); !error.empty())
        return usage(error);
    if (!arguments.operands.empty())
        return usage("tune takes no operand");
    if (!arguments.target || !arguments.measure)
        return usage("tune needs --target VOLTS and --measure COMMAND");
    if (!std::isfinite(*arguments.target))
        return usage("--target must be a finite number of volts");
    // Written as a negated comparison so that NaN, which fails every ordering test, is refused
    // too; the timeout check below does the same.
    if (arguments.tolerance && !(*arguments.tolerance >= 0.0 && std::isfinite(*arguments.tolerance)))
        return usage("--tolerance must be a finite number of volts, not negative");
    if (arguments.measureTimeout && !(*arguments.measureTimeout > 0.0 && *arguments.measureTimeout <= 86400.0))
        return usage("--measure-timeout must be a number of seconds above 0 (at most a day)");
    if ((arguments.yes || arguments.noVerify) && !arguments.store)
        return usage(std::string(arguments.yes ? "-y" : "--no-verify") + " goes with --store");
    // Asked before the tune starts, so that a long search does not end at a question nobody can
    // answer. It also guarantees that console.ask is callable at the prompt further down.
    if (arguments.store && !arguments.yes && !console.ask)
        return usage("--store writes the EEPROM; without a terminal to confirm on, give -y");

    const vcx5120a::BitMode bits = arguments.bits;
    const int top = vcx5120a::topCode(bits);
    const vcx5120a::RangeComputation divider = dividerFromArguments(arguments, top, console);
    if (!dividerHasRange(divider, console))
        return kUsage;
    // Volts per code, averaged over the whole range: with voutMin 3.0, voutMax 4.27 and top 127 it
    // is 0.01 V.
    const double slope = (divider.result.voutMax - divider.result.voutMin) / top;
    const TuneSettings settings{
        *arguments.target,
        arguments.tolerance ? *arguments.tolerance : std::fabs(slope) / 2.0,
        vcx5120a::nearestCodeForVout(*arguments.target, divider.avdd, divider.rset, divider.r1, divider.r2, bits),
        top,
        slope,
    };
    const auto timeout = arguments.measureTimeout
                             ? std::chrono::milliseconds(std::llround(*arguments.measureTimeout * 1000.0))
                             : kDefaultMeasureTimeout;

    BoardSession session(console);
    if (const int status = session.open(arguments); status != kDone)
        return status;
    const std::string serial = session.boards().serialNumber(session.board());

    // The probe can only return a voltage or nothing, so it leaves the exit status of its failure
    // here for the return after the search.
    int status = kDone;
    // No code is -1, so this stands for a DAC not yet written by the tune.
    int lastWritten = -1;
    int step = 0;
    // One step of the search: the code is written first, then the measurement command runs against
    // it. An empty result means that the write or the measurement failed and that status and the
    // console already hold the reason.
    const Probe probe = [&](int code) -> std::optional<double> {
        const vcx5120a::CalibratorResult written = session.calibrator().writeDac(code, bits);
        if (!written.ok()) {
            status = session.failed(written);
            return std::nullopt;
        }
        // Set before measuring, because the DAC holds this code even when the measurement then
        // fails.
        lastWritten = code;
        const Measurement m = measure(*arguments.measure, code, timeout);
        if (!m.volts) {
            console.failure.kind = "measure";
            console.failure.message =
                m.error + " at code " + std::to_string(code) + "; the DAC keeps code " + std::to_string(code);
            console.err << "vcxctl: " << console.failure.message << '\n';
            status = kFailed;
            return std::nullopt;
        }
        // Progress goes to the error stream, which leaves standard output to the final result.
        console.err << "tune: step " << ++step << ": code " << code << " measured " << shortestText(*m.volts)
                    << " V (target " << shortestText(settings.target) << " V)\n";
        return m.volts;
    };
    const TuneOutcome outcome = searchCode(settings, probe);
    if (!outcome.completed) {
        console.failure.result = resultJson(settings, outcome, serial, false, false);
        return status;
    }

    // The best code need not be the last one tried: after 60, 61 and 62 with 61 the closest, the
    // DAC still holds 62 and 61 is written again. It is not measured a second time; the voltage
    // from the search stands.
    if (outcome.code != lastWritten) {
        const vcx5120a::CalibratorResult back = session.calibrator().writeDac(outcome.code, bits);
        if (!back.ok()) {
            console.failure.result = resultJson(settings, outcome, serial, false, false);
            return session.failed(back);
        }
    }
    // The limit itself counts as a hit. For a target of 3.3 V and a tolerance of 0.005 V, 3.304 V
    // passes and 3.306 V does not.
    const bool inTolerance = std::fabs(outcome.measured - settings.target) <= settings.tolerance;
    if (!inTolerance) {
        console.failure.kind = "measure";
        console.failure.message = "no measurement came within " + readableText(settings.tolerance) + " V of " +
                                  shortestText(settings.target) + " V; the best code, " + std::to_string(outcome.code) +
                                  ", measured " + shortestText(outcome.measured) + " V and stays in the DAC" +
                                  (arguments.store ? "; nothing stored" : "");
        console.failure.result = resultJson(settings, outcome, serial, false, false);
        console.err << "vcxctl: " << console.failure.message << '\n';
        // Leaving here keeps a code outside the tolerance from ever reaching the EEPROM.
        return kFailed;
    }

    bool stored = false;
    bool verified = false;
    if (arguments.store) {
        // With -y the prompt is skipped by short-circuit, so console.ask may be empty in that
        // case.
        const bool confirmed =
            arguments.yes || console.ask("Store code " + std::to_string(outcome.code) + " into the EEPROM of board " +
                                         std::to_string(session.board()) + "? [y/N] ");
        if (confirmed) {
            const vcx5120a::CalibratorResult result = session.calibrator().storeEeprom(
                outcome.code, bits, arguments.noVerify ? vcx5120a::StoreCheck::noVerify : vcx5120a::StoreCheck::verify);
            if (!result.ok()) {
                // The measurement did succeed, so in_tolerance stays true while stored is false.
                console.failure.result = resultJson(settings, outcome, serial, true, false);
                return session.failed(result);
            }
            stored = true;
            verified = result.verified;
        } else {
            console.err << "vcxctl: not stored\n";
        }
    }
    if (arguments.json) {
        console.out << resultJson(settings, outcome, serial, true, stored, verified).str() << '\n';
    } else {
        console.out << "code " << outcome.code << "\nmeasured " << shortestText(outcome.measured) << " V\nsteps "
                    << outcome.steps.size() << "\nstored " << (stored ? "yes" : "no") << '\n';
    }
    // A declined prompt still prints the result and leaves the code in the DAC, but the exit
    // status is kUsage, so a script that asked for --store can tell that nothing was stored.
    return stored || !arguments.store ? kDone : kUsage;
}

}  // namespace vcxctl
