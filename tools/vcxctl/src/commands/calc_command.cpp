// calc: the divider calculator without a board. From the resistors: IOUT, VRSET and VOUT at the
// code and the range the code spans. From a wanted range: R1 and R2, then the same at the code,
// and with --series the nearest resistors one can order and the range they really give.
#include "commands.h"
#include "divider_arguments.h"
#include "vcx5120a/e_series.h"
#include "exit_status.h"
#include "output/json_writer.h"
#include "numbers.h"

#include <iomanip>

namespace vcxctl {

using vcx5120a::ESeries;
using vcx5120a::eSeriesNamed;
using vcx5120a::nearestInSeries;

namespace {

using vcx5120a::ESeries;
using vcx5120a::eSeriesNamed;
using vcx5120a::nearestInSeries;

// The figures both ways of calculating end in, so that printText and printJson need not know which
// way was taken. The nine doubles are always filled. The optionals stay empty unless a series was
// asked for, and the two voltages of the series are set only when both of its resistors were
// found.
struct CalcResult {
    double ioutMa, vrset, vout, vmax, vmin, r1, r2, avdd, rset;
    std::optional<ESeries> series;
    std::optional<double> r1Series, r2Series, vmaxSeries, vminSeries;
};

// Prints one figure per line and leaves out the code and the bit mode, which only printJson shows.
void printText(const CalcResult &r, Console &console)
{
    // The width of 12 leaves at least one space after the longest label: "VOUTmax E24" has 11
    // characters.
    const auto line = [&](const char *name, double value, const char *unit) {
        console.out << std::left << std::setw(12) << name << readableText(value) << unit << '\n';
    };
    line("IOUT", r.ioutMa, " mA");
    line("VRSET", r.vrset, " V");
    line("VOUT", r.vout, " V");
    line("VOUTmax", r.vmax, " V");
    line("VOUTmin", r.vmin, " V");
    line("R1", r.r1, " ohm");
    line("R2", r.r2, " ohm");
    line("AVDD", r.avdd, " V");
    line("RSET", r.rset, " ohm");
    if (!r.series)
        return;
    const char *name = *r.series == ESeries::e24 ? "E24" : "E96";
    // Testing the two resistors is enough before all four values are dereferenced, because
    // calculate sets the series voltages exactly when both resistors exist. If just one was found,
    // the text shows neither, while the JSON still gives the one.
    if (r.r1Series && r.r2Series) {
        line((std::string("R1 ") + name).c_str(), *r.r1Series, " ohm");
        line((std::string("R2 ") + name).c_str(), *r.r2Series, " ohm");
        line((std::string("VOUTmax ") + name).c_str(), *r.vmaxSeries, " V");
        line((std::string("VOUTmin ") + name).c_str(), *r.vminSeries, " V");
    } else {
        console.out << "no " << name << " resistors for these values\n";
    }
}

void printJson(const CalcResult &r, int code, int bits, Console &console)
{
    JsonObject json;
    json.number("iout_ma", r.ioutMa)
        .number("vrset", r.vrset)
        .number("vout", r.vout)
        .number("vmax", r.vmax)
        .number("vmin", r.vmin)
        .number("r1", r.r1)
        .number("r2", r.r2)
        .number("avdd", r.avdd)
        .number("rset", r.rset)
        .integer("code", code)
        .integer("bits", bits);
    // The series keys appear only when a series was asked for. A value that could not be found is
    // then null rather than absent, so a reader can tell "not asked" from "no such resistor".
    if (r.series) {
        const auto put = [&](const char *key, const std::optional<double> &value) {
            if (value)
                json.number(key, *value);
            else
                json.null(key);
        };
        put("r1_series", r.r1Series);
        put("r2_series", r.r2Series);
        put("vmax_series", r.vmaxSeries);
        put("vmin_series", r.vminSeries);
    }
    console.out << json.str() << '\n';
}

}  // namespace

// Refuses contradictory options first, then settles the code and the series, and computes last, so
// a usage error leaves nothing on the output.
int calculate(const Arguments &arguments, Console &console)
{
    const auto usage = [&](const std::string &message) {
        console.err << "vcxctl: " << message << '\n';
        return kUsage;
    };
    if (!arguments.operands.empty())
        return usage("calc takes no operand");
    // One end of the range is enough to choose this way; computeResistors gets both options as
    // they were given, set or not.
    const bool fromRange = arguments.vmax || arguments.vmin;
    if (fromRange && (arguments.r1 || arguments.r2))
        return usage("give either the resistors (--r1, --r2) or the range (--vmax, --vmin), not both");
    if (arguments.series && !fromRange)
        return usage("--series goes with a range (--vmax, --vmin)");

    // Without --code the figures are those at the top code of the chosen bit mode.
    int code = vcx5120a::topCode(arguments.bits);
    if (arguments.code) {
        const CodeParse parsed = parseCode(*arguments.code, arguments.bits);
        if (!parsed.code)
            return usage(parsed.error);
        code = *parsed.code;
    }
    std::optional<ESeries> series;
    if (arguments.series) {
        series = eSeriesNamed(*arguments.series);
        if (!series)
            return usage("--series must be E24 or E96, not '" + *arguments.series + "'");
    }

    CalcResult r{};
    if (fromRange) {
        const vcx5120a::ResistorComputation c = vcx5120a::computeResistors(
            {arguments.avdd, arguments.rset, arguments.vmax, arguments.vmin}, code, arguments.bits);
        reportAdjustments(c.adjustments, console);
        // Only a warning: the computed values are still printed and the command ends with kDone.
        // The inner choice names both resistors when both are out of limits, otherwise the one
        // that is.
        if (c.r1OutOfLimits || c.r2OutOfLimits)
            console.err << "vcxctl: warning: no real resistor has the value of "
                        << (c.r1OutOfLimits ? (c.r2OutOfLimits ? "R1 or R2" : "R1") : "R2") << '\n';
        if (c.avddOutOfLimits)
            console.err << "vcxctl: warning: AVDD lies above the part's supply rating of "
                        << readableText(vcx5120a::kAvddLimit) << " V\n";
        // The values are matched to the members of CalcResult by position alone. As the first nine
        // are all doubles, a swapped pair would still compile, so a change to the struct's order
        // has to be repeated here and in the other branch.
        r = {c.result.current.milliamps,
             c.result.current.vrset,
             c.result.vout,
             c.voutMax,
             c.voutMin,
             c.result.r1,
             c.result.r2,
             c.avdd,
             c.rset,
             series,
             {},
             {},
             {},
             {}};
        if (series) {
            // Each resistor is rounded to the series on its own, which shifts the range. The range
            // is therefore computed again from the rounded pair, with the AVDD and RSET that
            // computeResistors returned and not those of the command line.
            r.r1Series = nearestInSeries(r.r1, *series);
            r.r2Series = nearestInSeries(r.r2, *series);
            if (r.r1Series && r.r2Series) {
                const vcx5120a::RangeResult real =
                    vcx5120a::rangeFromResistors(r.avdd, r.rset, *r.r1Series, *r.r2Series, code, arguments.bits);
                r.vmaxSeries = real.voutMax;
                r.vminSeries = real.voutMin;
            }
        }
    } else {
        // From resistors, the ends of the range come out of c.result, whereas the other branch
        // takes them from c itself.
        const vcx5120a::RangeComputation c = dividerFromArguments(arguments, code, console);
        if (!dividerHasRange(c, console))
            return kUsage;
        r = {c.result.current.milliamps,
             c.result.current.vrset,
             c.result.vout,
             c.result.voutMax,
             c.result.voutMin,
             c.r1,
             c.r2,
             c.avdd,
             c.rset,
             std::nullopt,
             {},
             {},
             {},
             {}};
    }
    if (arguments.json)
        printJson(r, code, arguments.bits == vcx5120a::BitMode::sevenBit ? 7 : 8, console);
    else
        printText(r, console);
    return kDone;
}

}  // namespace vcxctl
