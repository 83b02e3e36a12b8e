// tune: the calibrator's code for a measured target voltage. Each step writes a code to the DAC
// register, runs the user's measurement command and reads its voltage; the search itself is in
// tune_loop. The DAC is left at the best code; with --store it goes into the EEPROM.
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

int tune(const Arguments &arguments, Console &console)
{
    const auto usage = [&](const std::string &message) {
        console.err << "vcxctl: " << message << '\n';
        return kUsage;
    };
    std::set<std::string> allowed = kDividerOptions;
    allowed.insert({"--target", "--measure", "--tolerance", "--store", "-y"});
    if (std::string error = refuseOtherOptions(arguments, allowed); !error.empty())
        return usage(error);
    if (!arguments.operands.empty())
        return usage("tune takes no operand");
    if (!arguments.target || !arguments.measure)
        return usage("tune needs --target VOLTS and --measure COMMAND");
    if (arguments.tolerance && *arguments.tolerance < 0.0)
        return usage("--tolerance must not be negative");
    if (arguments.yes && !arguments.store)
        return usage("-y goes with --store");
    if (arguments.store && !arguments.yes && !console.ask)
        return usage("--store writes the EEPROM; without a terminal to confirm on, give -y");

    const vcx5120a::BitMode bits = arguments.bits;
    const int top = vcx5120a::topCode(bits);
    const vcx5120a::RangeComputation divider = dividerFromArguments(arguments, top, console);
    const double slope = (divider.result.voutMax - divider.result.voutMin) / top;
    const TuneSettings settings{
        *arguments.target,
        arguments.tolerance ? *arguments.tolerance : std::fabs(slope) / 2.0,
        vcx5120a::nearestCodeForVout(*arguments.target, divider.avdd, divider.rset, divider.r1, divider.r2, bits),
        top,
        slope,
    };

    BoardSession session(console);
    if (const int status = session.open(arguments); status != kDone)
        return status;

    int status = kDone;
    int lastWritten = -1;
    int step = 0;
    const Probe probe = [&](int code) -> std::optional<double> {
        const vcx5120a::CalibratorResult written = session.calibrator().writeDac(code, bits);
        if (!written.ok()) {
            status = session.failed(written);
            return std::nullopt;
        }
        lastWritten = code;
        const Measurement m = measure(*arguments.measure, code);
        if (!m.volts) {
            console.err << "vcxctl: " << m.error << " at code " << code << "; the DAC keeps code " << code << '\n';
            status = kFailed;
            return std::nullopt;
        }
        console.err << "tune: step " << ++step << ": code " << code << " measured " << shortestText(*m.volts)
                    << " V (target " << shortestText(settings.target) << " V)\n";
        return m.volts;
    };
    const TuneOutcome outcome = searchCode(settings, probe);
    if (!outcome.completed)
        return status;

    if (std::fabs(outcome.measured - settings.target) > settings.tolerance)
        console.err << "vcxctl: warning: the best code, " << outcome.code << ", measured "
                    << shortestText(outcome.measured) << " V, outside the tolerance of the target\n";
    if (outcome.code != lastWritten) {
        const vcx5120a::CalibratorResult back = session.calibrator().writeDac(outcome.code, bits);
        if (!back.ok())
            return session.failed(back);
    }
    bool stored = false;
    if (arguments.store) {
        const bool confirmed =
            arguments.yes || console.ask("Store code " + std::to_string(outcome.code) + " into the EEPROM of board " +
                                         std::to_string(session.board()) + "? [y/N] ");
        if (confirmed) {
            const vcx5120a::CalibratorResult result = session.calibrator().storeEeprom(outcome.code, bits);
            if (!result.ok())
                return session.failed(result);
            stored = true;
        } else {
            console.err << "vcxctl: not stored\n";
        }
    }
    if (arguments.json) {
        console.out << JsonObject()
                           .integer("code", outcome.code)
                           .number("measured", outcome.measured)
                           .integer("steps", static_cast<long long>(outcome.steps.size()))
                           .boolean("stored", stored)
                           .str()
                    << '\n';
    } else {
        console.out << "code " << outcome.code << "\nmeasured " << shortestText(outcome.measured) << " V\nsteps "
                    << outcome.steps.size() << "\nstored " << (stored ? "yes" : "no") << '\n';
    }
    return stored || !arguments.store ? kDone : kUsage;
}

}  // namespace vcxctl
