#include "station/minimize.h"

#include <cmath>
#include <map>

namespace station {

namespace {

// 1 - 1/phi: where the golden section puts its inner points.
constexpr double kGolden = 0.3819660112501051;

// The readings measured so far; each code is measured once.
class Measured {
public:
    explicit Measured(const CodeProbe &probe, std::vector<Step> &steps) : probe_(probe), steps_(steps) {}

    std::optional<double> at(int code)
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

private:
    const CodeProbe &probe_;
    std::vector<Step> &steps_;
    std::map<int, double> readings_;
};

}  // namespace

MinimumOutcome minimizeCode(int lowest, int highest, const CodeProbe &probe)
{
    MinimumOutcome outcome;
    Measured measured(probe, outcome.steps);
    int low = lowest;
    int high = highest;
    while (high - low > 2) {
        const int span = high - low;
        int left = low + static_cast<int>(std::lround(kGolden * span));
        int right = high - static_cast<int>(std::lround(kGolden * span));
        if (left >= right)
            right = left + 1;
        const std::optional<double> atLeft = measured.at(left);
        if (!atLeft)
            return outcome;
        const std::optional<double> atRight = measured.at(right);
        if (!atRight)
            return outcome;
        // The minimum lies left of `right` when the left point is the smaller, else right of `left`.
        if (*atLeft <= *atRight)
            high = right;
        else
            low = left;
    }
    int best = low;
    std::optional<double> bestReading;
    for (int code = low; code <= high; ++code) {
        const std::optional<double> reading = measured.at(code);
        if (!reading)
            return outcome;
        if (!bestReading || *reading < *bestReading)
            best = code, bestReading = reading;
    }
    // The neighbours: walk while one is smaller (at most across the whole range).
    for (int moves = 0; moves <= highest - lowest; ++moves) {
        int next = best;
        double nextReading = *bestReading;
        for (const int neighbour : {best - 1, best + 1}) {
            if (neighbour < lowest || neighbour > highest)
                continue;
            const std::optional<double> reading = measured.at(neighbour);
            if (!reading)
                return outcome;
            if (*reading < nextReading)
                next = neighbour, nextReading = *reading;
        }
        if (next == best)
            break;
        best = next;
        bestReading = nextReading;
    }
    outcome.completed = true;
    outcome.code = best;
    outcome.reading = *bestReading;
    return outcome;
}

}  // namespace station
