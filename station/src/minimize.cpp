/*
 * Searches a window of codes for the smallest reading and decides whether it is a real minimum.
 * minimizeCode runs one of two searches, then confirmRises measures outward until both sides rise
 * or the window ends, and judge turns the readings into a result or a refusal. The stages share
 * one Readings object, so a code measured by one stage is not measured again by the next. A failed
 * probe travels back through them as an empty optional and ends the search.
 */
#include "station/minimize.h"

#include "minimum_readings.h"

#include <algorithm>
#include <cmath>

namespace station {

namespace minimum {

// A known code is answered from the map without probing, so steps_ lists each measured code once,
// in the order of measuring. A failed probe is not stored, and asking again would probe again.
std::optional<double> Readings::at(int code)
{
    if (const auto it = readings_.find(code); it != readings_.end())
        return it->second;
    const std::optional<double> reading = probe_(code);
    if (reading) {
        readings_[code] = *reading;
        steps_.push_back({code, *reading});
    }
    return reading;
}

// Needs at least one reading, as the end iterator must not be dereferenced. Among equal readings
// the lowest code wins, because the map is ordered and min_element gives the first.
int Readings::smallest() const
{
    const auto it = std::min_element(readings_.begin(), readings_.end(),
                                     [](const auto &a, const auto &b) { return a.second < b.second; });
    return it->first;
}

bool withinNoise(const MinimizeSettings &settings, double a, double b)
{
    // Written so that equal readings are within their noise even when they are huge (an overload
    // marker such as 9.9e37) and the margin's products could overflow.
    if (a == b)
        return true;
    const double larger = std::max(std::fabs(a), std::fabs(b));
    // With a relative noise of 0.01 and an absolute one of 0.001, readings of 1.00 and 1.01 have a
    // margin of 0.0111 and count as equal.
    return std::fabs(a - b) <= settings.relativeNoise * larger + settings.absoluteNoise;
}

std::optional<int> walkDown(const MinimizeSettings &settings, Readings &readings, int start)
{
    int best = start;
    // The start must have been measured already; at() throws otherwise.
    double bestReading = readings.all().at(start);
    // At most across the whole window: each move is to a strictly smaller reading.
    for (int moves = 0; moves <= settings.highest - settings.lowest; ++moves) {
        int next = best;
        double nextReading = bestReading;
        for (const int neighbour : {best - 1, best + 1}) {
            if (neighbour < settings.lowest || neighbour > settings.highest)
                continue;
            const std::optional<double> reading = readings.at(neighbour);
            if (!reading)
                return std::nullopt;
            // nextReading shrinks with the first neighbour, so the upper one is chosen only when
            // it is smaller than the lower one too. An equal reading causes no move, so the walk
            // stops on a plateau.
            if (*reading < nextReading)
                next = neighbour, nextReading = *reading;
        }
        if (next == best)
            break;
        best = next;
        bestReading = nextReading;
    }
    return best;
}

namespace {

bool risesOnSide(const MinimizeSettings &settings, const Readings &readings, int best, int direction)
{
    const double bestReading = readings.all().at(best);
    // The product is positive only on the side asked for: with best 100 and direction -1, code 90
    // gives 10 and code 110 gives -10.
    for (const auto &[code, reading] : readings.all())
        if ((code - best) * direction > 0 && reading > bestReading && !withinNoise(settings, reading, bestReading))
            return true;
    return false;
}

// Compares the extremes of all the readings, not of neighbours, so a slow drift across the window
// is not taken for flat. There must be at least one reading.
bool flat(const MinimizeSettings &settings, const Readings &readings)
{
    const std::map<int, double> &all = readings.all();
    const auto [lowest, highest] =
        std::minmax_element(all.begin(), all.end(), [](const auto &a, const auto &b) { return a.second < b.second; });
    return withinNoise(settings, lowest->second, highest->second);
}

}  // namespace

std::optional<int> confirmRises(const MinimizeSettings &settings, Readings &readings, int best)
{
    // Flat readings stay flat: no reading further out would make them a minimum.
    if (flat(settings, readings))
        return best;
    // Each pass either ends or moves `best` to a strictly smaller reading, so the passes end.
    for (;;) {
        for (const int direction : {-1, +1}) {
            const int end = direction < 0 ? settings.lowest : settings.highest;
            // The distance doubles, so a far end is reached in few readings. From best 100 with
            // the highest code 110, it tries 102, 104 and 108, then 110 itself, and stops sooner
            // once a reading rises beyond the noise.
            for (int distance = 2; (end - best) * direction > 0 && !risesOnSide(settings, readings, best, direction);
                 distance *= 2) {
                const bool atEnd = (end - best) * direction <= distance;
                if (!readings.at(atEnd ? end : best + direction * distance))
                    return std::nullopt;
                // Without this, a side that never rises would loop forever, since reading the end
                // again changes nothing.
                if (atEnd)
                    break;
            }
        }
        const int smallest = readings.smallest();
        // An equal reading elsewhere keeps the present best. Moving only to a strictly smaller one
        // is what makes the outer loop end.
        if (readings.all().at(smallest) >= readings.all().at(best))
            return best;
        const std::optional<int> walked = walkDown(settings, readings, smallest);
        if (!walked)
            return std::nullopt;
        // Both sides are checked again after a move, because a rise is judged against the best
        // reading, which has changed.
        best = *walked;
    }
}

void judge(const MinimizeSettings &settings, const Readings &readings, int best, MinimumOutcome &outcome)
{
    const std::map<int, double> &all = readings.all();
    const double bestReading = all.at(best);
    // A refusal is still a completed search: the code and its reading are filled in before the
    // checks, and only a pass through all of them sets found.
    outcome.completed = true;
    outcome.code = best;
    outcome.reading = bestReading;
    if (flat(settings, readings)) {
        outcome.refusal = "no minimum found: the readings are flat within their noise";
        return;
    }
    // At an edge one side has no codes inside the window, so a rise there cannot be shown.
    if (best == settings.lowest || best == settings.highest) {
        outcome.refusal = "no minimum found: the smallest reading is at the edge of the code window (code " +
                          std::to_string(best) + ")";
        return;
    }
    if (!risesOnSide(settings, readings, best, -1)) {
        outcome.refusal =
            "no minimum found: the readings below code " + std::to_string(best) + " do not rise beyond their noise";
        return;
    }
    if (!risesOnSide(settings, readings, best, +1)) {
        outcome.refusal =
            "no minimum found: the readings above code " + std::to_string(best) + " do not rise beyond their noise";
        return;
    }
    outcome.found = true;
}

}  // namespace minimum

std::string_view searchName(MinimumSearch search)
{
    return search == MinimumSearch::golden ? "golden" : "model";
}

std::optional<MinimumSearch> searchNamed(std::string_view name)
{
    if (name == "golden")
        return MinimumSearch::golden;
    if (name == "model")
        return MinimumSearch::model;
    return std::nullopt;
}

MinimumOutcome minimizeCode(const MinimizeSettings &settings, const CodeProbe &probe)
{
    MinimumOutcome outcome;
    // An empty window is refused without calling the probe, and as a completed search, so that it
    // does not look like a failed measurement.
    if (settings.highest < settings.lowest) {
        outcome.completed = true;
        outcome.refusal = "no minimum found: the code window " + std::to_string(settings.lowest) + ".." +
                          std::to_string(settings.highest) + " is empty";
        return outcome;
    }
    minimum::Readings readings(probe, outcome.steps);
    std::optional<int> best = settings.search == MinimumSearch::golden ? minimum::goldenSearch(settings, readings)
                                                                       : minimum::modelSearch(settings, readings);
    if (best)
        best = minimum::confirmRises(settings, readings, *best);
    if (!best) {
        // The probe failed: the best code seen so far, if any, and the search stops there.
        if (!readings.all().empty()) {
            // smallest() needs a reading, hence the check above; when the very first probe fails,
            // there is no code to report.
            outcome.code = readings.smallest();
            outcome.reading = readings.all().at(outcome.code);
        }
        return outcome;
    }
    minimum::judge(settings, readings, *best, outcome);
    return outcome;
}

}  // namespace station
