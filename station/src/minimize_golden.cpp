// The golden-section minimum search: narrows the code window to three codes by golden sections,
// measures them, and walks on to a smaller neighbour of the best.
#include "minimum_readings.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace station::minimum {

namespace {

// 1 - 1/phi: where the golden section puts its inner points.
constexpr double kGolden = 0.3819660112501051;

}  // namespace

std::optional<int> goldenSearch(const MinimizeSettings &settings, Readings &measured)
{
    // The bracket low..high and its two inner points; each narrowing keeps one inner point, whose
    // reading is known, and measures one new point.
    int low = settings.lowest;
    int high = settings.highest;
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
            return std::nullopt;
        const std::optional<double> atRight = measured.at(right);
        if (!atRight)
            return std::nullopt;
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
            return std::nullopt;
        if (!bestReading || *reading < *bestReading)
            best = code, bestReading = reading;
    }
    return walkDown(settings, measured, best);
}

}  // namespace station::minimum
