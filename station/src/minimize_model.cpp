// The model minimum search, for a quantity that near its optimum grows in proportion to the
// distance from it (a panel's flicker grows with |VCOM - Vopt|, and VCOM is linear in the code)
// above a floor. Three readings bracket the minimum; a line through each side's readings (least
// squares where a side has two or more, else the other side's slope mirrored) meets the other
// side's at the vertex, which is measured; a descent to the code whose neighbours are both larger
// confirms it.
#include "minimum_readings.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace station::minimum {

namespace {

// The outer bracket readings stand this share of the window in from its ends: far enough in that
// most optima lie between them, far enough out that both sides' lines have some length.
constexpr double kBracketInset = 0.1;
// Windows this narrow are measured code by code.
constexpr int kNarrowWindow = 6;
// Fits after the bracket: each measures a reading on a side that has none, or the vertex, after
// which the descent goes on.
constexpr int kFitsMax = 4;

struct Point {
    int code;
    double reading;
};

// reading = slope x code + intercept.
struct Line {
    double slope;
    double intercept;
};

Line leastSquares(const std::vector<Point> &points)
{
    double meanCode = 0.0, meanReading = 0.0;
    for (const Point &p : points)
        meanCode += p.code, meanReading += p.reading;
    meanCode /= static_cast<double>(points.size());
    meanReading /= static_cast<double>(points.size());
    double spread = 0.0, together = 0.0;
    for (const Point &p : points) {
        spread += (p.code - meanCode) * (p.code - meanCode);
        together += (p.code - meanCode) * (p.reading - meanReading);
    }
    const double slope = together / spread;
    return {slope, meanReading - slope * meanCode};
}

Line throughWithSlope(const Point &point, double slope)
{
    return {slope, point.reading - slope * point.code};
}

// Where the falling line through `left` meets the rising one through `right`, when the two make a
// valley between the last left point and the first right one.
std::optional<double> vertexOf(const std::vector<Point> &left, const std::vector<Point> &right)
{
    if (left.empty() || right.empty() || (left.size() < 2 && right.size() < 2))
        return std::nullopt;
    const bool fitLeft = left.size() >= 2;
    const bool fitRight = right.size() >= 2;
    const Line fittedLeft = fitLeft ? leastSquares(left) : Line{0.0, 0.0};
    const Line fittedRight = fitRight ? leastSquares(right) : Line{0.0, 0.0};
    if ((fitLeft && !(fittedLeft.slope < 0.0)) || (fitRight && !(fittedRight.slope > 0.0)))
        return std::nullopt;
    const Line falling = fitLeft ? fittedLeft : throughWithSlope(left.front(), -fittedRight.slope);
    const Line rising = fitRight ? fittedRight : throughWithSlope(right.front(), -fittedLeft.slope);
    const double vertex = (rising.intercept - falling.intercept) / (falling.slope - rising.slope);
    if (!std::isfinite(vertex) || vertex < left.back().code || vertex > right.front().code)
        return std::nullopt;
    return vertex;
}

// What the readings so far say: where the vertex lies, or which code to measure first because
// every reading lies on one side of the minimum.
struct Estimate {
    std::optional<double> vertex;
    std::optional<int> measureFirst;
};

Estimate estimate(const MinimizeSettings &settings, const std::map<int, double> &readings)
{
    std::vector<Point> points;
    for (const auto &[code, reading] : readings)
        points.push_back({code, reading});
    const auto smallest = static_cast<std::size_t>(
        std::min_element(points.begin(), points.end(),
                         [](const Point &a, const Point &b) { return a.reading < b.reading; }) -
        points.begin());
    // Every split of the codes into a falling left side and a rising right one that makes a valley
    // between them. The smallest reading may lie near the floor, off both lines: a split that
    // leaves it out is taken first, then one that has it on a side with other readings, then one
    // that has it alone on a side, whose line is only the other side's slope through it.
    struct Candidate {
        double vertex;
        int rank;          // 2, 1 or 0 as above
        std::size_t used;  // readings on the lines
        int aloneSide;     // rank 0: -1 when the smallest is alone on the left, +1 on the right
        double otherSlope;
    };
    std::optional<Candidate> best;
    for (std::size_t split = 1; split < points.size(); ++split) {
        const std::vector<Point> left(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(split));
        const std::vector<Point> right(points.begin() + static_cast<std::ptrdiff_t>(split), points.end());
        const auto consider = [&](const std::vector<Point> &l, const std::vector<Point> &r, bool leavesOut) {
            const std::optional<double> vertex = vertexOf(l, r);
            if (!vertex)
                return;
            const bool aloneLeft = !leavesOut && l.size() == 1 && smallest == split - 1;
            const bool aloneRight = !leavesOut && r.size() == 1 && smallest == split;
            const Candidate candidate{*vertex, leavesOut ? 2 : (aloneLeft || aloneRight ? 0 : 1), l.size() + r.size(),
                                      aloneLeft ? -1 : +1,
                                      aloneLeft    ? leastSquares(r).slope
                                      : aloneRight ? leastSquares(l).slope
                                                   : 0.0};
            if (!best || candidate.rank > best->rank || (candidate.rank == best->rank && candidate.used > best->used))
                best = candidate;
        };
        consider(left, right, false);
        if (smallest == split - 1)
            consider({left.begin(), left.end() - 1}, right, true);
        if (smallest == split)
            consider(left, {right.begin() + 1, right.end()}, true);
    }
    // The smallest alone on its side, and nearer the vertex than half the distance its reading
    // stands for at the other side's slope: it lies on the floor rather than on its side's line.
    // A reading further out on that side, twice that distance (at least a few codes), is on it.
    const auto onTheFloor = [&](const Candidate &candidate) {
        const Point &alone = points[smallest];
        return candidate.rank == 0 &&
               std::fabs(alone.code - candidate.vertex) < 0.5 * std::fabs(alone.reading / candidate.otherSlope);
    };
    if (best && onTheFloor(*best)) {
        const Point &alone = points[smallest];
        const double distance = std::max(4.0, 2.0 * std::fabs(alone.reading / best->otherSlope));
        const int code = std::clamp(static_cast<int>(std::lround(alone.code + best->aloneSide * distance)),
                                    settings.lowest, settings.highest);
        if (std::isfinite(distance) && code != alone.code && !readings.count(code))
            return {std::nullopt, code};
    }
    if (best)
        return {best->vertex, std::nullopt};
    // No valley: when the readings fall towards an end of the window, that end shows the other
    // side of the minimum (or is the minimum itself); else the walk goes on from the smallest.
    if (smallest == 0 && points.front().code > settings.lowest)
        return {std::nullopt, settings.lowest};
    if (smallest == points.size() - 1 && points.back().code < settings.highest)
        return {std::nullopt, settings.highest};
    return {double(points[smallest].code), std::nullopt};
}

// From `start` (measured) downhill: a step to a smaller reading in the direction of the last one
// doubles the next step, a step that finds none halves it; it ends where neither neighbour is
// smaller, as the walk does, but crosses a long way off in a few readings when the model misled
// the estimate (a curve that is no V, or a panel whose sides differ much in slope).
std::optional<int> descend(const MinimizeSettings &settings, Readings &readings, int start)
{
    int at = start;
    int step = 1;
    int lastDirection = 0;
    for (;;) {
        bool moved = false;
        for (const int direction :
             {lastDirection == 0 ? -1 : lastDirection, lastDirection == 0 ? +1 : -lastDirection}) {
            const int code = std::clamp(at + direction * step, settings.lowest, settings.highest);
            if (code == at)
                continue;
            const std::optional<double> reading = readings.at(code);
            if (!reading)
                return std::nullopt;
            if (*reading < readings.all().at(at)) {
                if (direction == lastDirection)
                    step *= 2;
                at = code;
                lastDirection = direction;
                moved = true;
                break;
            }
        }
        if (!moved) {
            if (step == 1)
                return at;
            step /= 2;
        }
    }
}

}  // namespace

std::optional<int> modelSearch(const MinimizeSettings &settings, Readings &readings)
{
    const int lowest = settings.lowest;
    const int highest = settings.highest;
    const int span = highest - lowest;
    if (span < kNarrowWindow) {
        for (int code = lowest; code <= highest; ++code)
            if (!readings.at(code))
                return std::nullopt;
        return readings.smallest();
    }
    // The bracket: two readings in from the ends, then one in the middle of the longer part of
    // the window on either side of where a V through those two would put its vertex, so that it
    // lies on a side of the valley, away from its floor.
    const int inset = std::max(1, static_cast<int>(std::lround(kBracketInset * span)));
    const int first = lowest + inset;
    const int last = highest - inset;
    const std::optional<double> atFirst = readings.at(first);
    if (!atFirst)
        return std::nullopt;
    const std::optional<double> atLast = readings.at(last);
    if (!atLast)
        return std::nullopt;
    double guess = (first + last) / 2.0;
    if (*atFirst > 0.0 && *atLast > 0.0 && std::isfinite(*atFirst + *atLast))
        guess = first + (last - first) * (*atFirst / (*atFirst + *atLast));
    const double middle = guess - first >= last - guess ? (first + guess) / 2.0 : (guess + last) / 2.0;
    const int third = std::clamp(static_cast<int>(std::lround(middle)), first + 1, last - 1);
    const std::optional<double> atThird = readings.at(third);
    if (!atThird)
        return std::nullopt;
    // Three readings the same within their noise: a flat curve, which no further reading explains.
    const double lowestReading = std::min({*atFirst, *atLast, *atThird});
    const double highestReading = std::max({*atFirst, *atLast, *atThird});
    if (withinNoise(settings, lowestReading, highestReading))
        return readings.smallest();

    for (int fit = 0; fit < kFitsMax; ++fit) {
        const Estimate next = estimate(settings, readings.all());
        int code = 0;
        if (next.measureFirst) {
            code = *next.measureFirst;
        } else {
            code = std::clamp(static_cast<int>(std::lround(*next.vertex)), lowest, highest);
            if (readings.has(code))
                break;
        }
        if (!readings.at(code))
            return std::nullopt;
        // One vertex: near the optimum the descent confirms it in two readings; where the model
        // misled, the descent is the quicker way on.
        if (!next.measureFirst)
            break;
    }
    return descend(settings, readings, readings.smallest());
}

}  // namespace station::minimum
