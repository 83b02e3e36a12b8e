#include "station/minimize.h"

#include <algorithm>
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
    const int lowest = settings.lowest;
    const int highest = settings.highest;
    MinimumOutcome outcome;
    Measured measured(probe, outcome.steps);
    // The bracket low..high and its two inner points; each narrowing keeps one inner point, whose
    // reading is known, and measures one new point.
    int low = lowest;
    int high = highest;
    const auto inset = [](int span) { return static_cast<int>(std::lround(kGolden * span)); };
    int left = low + inset(high - low);
    int right = high - inset(high - low);
    while (high - low > 2) {
        // Two distinct inner points, in order, strictly inside the bracket.
        left = std::clamp(left, low + 1, high - 1);
        right = std::clamp(right, low + 1, high - 1);
        if (left == right)
            (right + 1 < high ? right : left) += right + 1 < high ? 1 : -1;
        if (left > right)
            std::swap(left, right);
        const std::optional<double> atLeft = measured.at(left);
        if (!atLeft)
            return outcome;
        const std::optional<double> atRight = measured.at(right);
        if (!atRight)
            return outcome;
        // The minimum lies left of `right` when the left point is the smaller, else right of `left`.
        if (*atLeft <= *atRight) {
            high = right;
            right = left;
            left = low + inset(high - low);
        } else {
            low = left;
            left = right;
            right = high - inset(high - low);
        }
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
    outcome.found = true;
    outcome.code = best;
    outcome.reading = *bestReading;
    return outcome;
}

}  // namespace station
