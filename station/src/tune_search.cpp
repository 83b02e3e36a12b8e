/*
 * Finds the code whose reading comes closest to a target by narrowing a bracket of codes, one
 * probe at a time. Each reading replaces one end of the bracket, and the next code comes from a
 * slope, or from halving when the slope leads outside. The search relies on readings that rise
 * with the code.
 */
#include "station/tune_search.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace station {

namespace {

// The measured code nearest to the target among `candidates`.
Step nearest(const std::map<int, double> &measured, std::initializer_list<int> candidates, double target)
{
    std::optional<Step> best;
    for (const int code : candidates) {
        const auto it = measured.find(code);
        if (it == measured.end())
            continue;
        if (!best || std::fabs(it->second - target) < std::fabs(best->reading - target))
            best = Step{code, it->second};
    }
    // At least one candidate must have been measured; the search has just measured one end when it
    // asks. On a tie the first candidate stays, here the lower code.
    return *best;
}

}  // namespace

TuneOutcome searchCode(const TuneSettings &settings, const Probe &probe)
{
    TuneOutcome outcome;
    std::map<int, double> measured;
    // Codes known to lie below (`below`) and above (`above`) the target; the ends stand outside
    // the code range until a measurement moves them.
    int below = settings.lowestCode - 1;
    int above = settings.topCode + 1;
    int code = std::clamp(settings.startCode, settings.lowestCode, settings.topCode);
    std::optional<Step> previous;
    for (;;) {
        const std::optional<double> volts = probe(code);
        if (!volts)
            return outcome;
        outcome.steps.push_back({code, *volts});
        measured[code] = *volts;
        if (std::fabs(*volts - settings.target) <= settings.tolerance) {
            outcome = {true, code, *volts, std::move(outcome.steps)};
            return outcome;
        }
        if (*volts < settings.target)
            below = code;
        else
            above = code;
        if (above - below <= 1) {
            const Step best = nearest(measured, {below, above}, settings.target);
            outcome = {true, best.code, best.reading, std::move(outcome.steps)};
            return outcome;
        }

        double slope = settings.modelSlope;
        // Two readings give a secant: 4.40 at code 200 and 4.50 at 210 make 0.01 per code, so a
        // target of 4.53 leads to 213.
        if (previous && previous->code != code)
            slope = (*volts - previous->reading) / (code - previous->code);
        previous = Step{code, *volts};

        // The ends are at least 2 apart here, so the middle lies strictly between them and the
        // bracket keeps shrinking.
        const int bisection = below + (above - below) / 2;
        int next = bisection;
        if (std::isfinite(slope) && slope > 0.0) {
            const double step = (settings.target - *volts) / slope;
            // The clamp keeps the huge quotient of a tiny slope within what the conversion to int
            // can hold.
            next = code + static_cast<int>(std::lround(std::clamp(step, -1024.0, 1024.0)));
            if (next == code)
                next += *volts < settings.target ? 1 : -1;
        }
        if (next <= below || next >= above)
            next = bisection;
        code = next;
    }
}

}  // namespace station
