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
// Fits after the bracket: each measures a reading on a side that has none, or the vertex and its
// neighbours.
constexpr int kFitsMax = 4;
// A slope at the measured vertex this share of the gentler side's or more: it lies on a side.
constexpr double kSteepShare = 0.45;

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

// Where the falling line through `left` meets the rising one through `right`, and the gentler of
// their slopes (the magnitude).
struct Valley {
    double vertex;
    double slope;
    double misfit;  // the sum of the squared distances of the readings from their lines
};

double misfitOf(const std::vector<Point> &points, const Line &line)
{
    double sum = 0.0;
    for (const Point &p : points) {
        const double off = p.reading - (line.slope * p.code + line.intercept);
        sum += off * off;
    }
    return sum;
}

// The valley of the two lines, when they make one between the last left point and the first
// right one.
std::optional<Valley> vertexOf(const std::vector<Point> &left, const std::vector<Point> &right)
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
    return Valley{vertex, std::min(-falling.slope, rising.slope), misfitOf(left, falling) + misfitOf(right, rising)};
}

// What the readings so far say: where the vertex lies, or which code to measure first because
// every reading lies on one side of the minimum.
struct Estimate {
    std::optional<double> vertex;
    std::optional<int> measureFirst;
    double slope = 0.0;  // with a vertex: the gentler side's slope (magnitude), per code
};

// `onTheLines`: the readings are known to lie on the sides' lines (a vertex measured on a side):
// the split whose lines use the most of them (and of those, fit them best) is taken, and none is
// taken for the floor.
Estimate estimate(const MinimizeSettings &settings, const std::map<int, double> &readings, bool onTheLines)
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
        double slope;  // the gentler side's, as a magnitude
        double misfit;
        int rank;             // 2, 1 or 0 as above
        std::size_t used;     // readings on the lines
        int aloneSide;        // rank 0: -1 when the smallest is alone on the left, +1 on the right
        bool mirrored;        // a side of one reading, its line the other's slope mirrored
        int gapLow, gapHigh;  // the codes either side of the vertex
    };
    std::optional<Candidate> best;
    for (std::size_t split = 1; split < points.size(); ++split) {
        const std::vector<Point> left(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(split));
        const std::vector<Point> right(points.begin() + static_cast<std::ptrdiff_t>(split), points.end());
        const auto consider = [&](const std::vector<Point> &l, const std::vector<Point> &r, bool leavesOut) {
            const std::optional<Valley> valley = vertexOf(l, r);
            if (!valley)
                return;
            const bool aloneLeft = !leavesOut && l.size() == 1 && smallest == split - 1;
            const bool aloneRight = !leavesOut && r.size() == 1 && smallest == split;
            const Candidate candidate{valley->vertex,
                                      valley->slope,
                                      valley->misfit,
                                      leavesOut ? 2 : (aloneLeft || aloneRight ? 0 : 1),
                                      l.size() + r.size(),
                                      aloneLeft ? -1 : +1,
                                      l.size() == 1 || r.size() == 1,
                                      l.back().code,
                                      r.front().code};
            const auto better = [&](const Candidate &than) {
                if (onTheLines)
                    return candidate.used > than.used ||
                           (candidate.used == than.used && candidate.misfit < than.misfit);
                return candidate.rank > than.rank || (candidate.rank == than.rank && candidate.used > than.used);
            };
            if (!best || better(*best))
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
               std::fabs(alone.code - candidate.vertex) < 0.5 * std::fabs(alone.reading / candidate.slope);
    };
    if (best && !onTheLines && onTheFloor(*best)) {
        const Point &alone = points[smallest];
        const double distance = std::max(4.0, 2.0 * std::fabs(alone.reading / best->slope));
        const double out =
            std::clamp(alone.code + best->aloneSide * distance, double(settings.lowest), double(settings.highest));
        const int code = static_cast<int>(std::lround(out));
        if (std::isfinite(distance) && code != alone.code && !readings.count(code))
            return {std::nullopt, code};
    }
    // With the readings on the lines, a side of one reading has no slope of its own: halfway
    // between the codes either side of the vertex is a reading on one side or the other.
    if (best && onTheLines && best->mirrored) {
        const int halfway = (best->gapLow + best->gapHigh) / 2;
        if (!readings.count(halfway))
            return {std::nullopt, halfway};
    }
    if (best)
        return {best->vertex, std::nullopt, best->slope};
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

    bool onTheLines = false;
    for (int fit = 0; fit < kFitsMax; ++fit) {
        const Estimate next = estimate(settings, readings.all(), onTheLines);
        if (next.measureFirst) {
            if (!readings.at(*next.measureFirst))
                return std::nullopt;
            continue;
        }
        const int vertex = std::clamp(static_cast<int>(std::lround(*next.vertex)), lowest, highest);
        if (readings.has(vertex) || vertex == lowest || vertex == highest)
            break;
        // The vertex and its neighbours, which the descent begins with anyway.
        for (const int code : {vertex, vertex - 1, vertex + 1})
            if (!readings.at(code))
                return std::nullopt;
        // Near the optimum the three lie on the floor, and the descent confirms it. A slope there
        // as steep as a side's, or a smaller reading elsewhere, says that the model misplaced the
        // vertex (a panel whose sides differ in slope, so that one side's slope mirrored was wrong
        // for the other): the three lie on their side's line, and a reading halfway to the nearest
        // reading beyond them gives the other side a line of its own.
        const double below = readings.all().at(vertex - 1);
        const double above = readings.all().at(vertex + 1);
        const bool steep = std::fabs(above - below) / 2.0 > kSteepShare * next.slope;
        if (!steep && std::abs(readings.smallest() - vertex) <= 1)
            break;
        onTheLines = true;
        const int towards = above < below ? +1 : -1;
        const std::map<int, double> &all = readings.all();
        std::optional<int> farCode;
        if (const auto after = all.upper_bound(vertex + 1); towards > 0 && after != all.end())
            farCode = after->first;
        if (const auto from = all.lower_bound(vertex - 1); towards < 0 && from != all.begin())
            farCode = std::prev(from)->first;
        if (farCode && !readings.at((vertex + towards + *farCode) / 2))
            return std::nullopt;
    }
    return descend(settings, readings, readings.smallest());
}

}  // namespace station::minimum
