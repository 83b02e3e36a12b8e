// The minimum searches, golden and model, over curves shaped as a flicker sensor reports them: a
// V with a rounded floor and noise (8- and 7-bit windows, a narrower window), a noiseless
// parabola, an asymmetric valley; and the curves that have no minimum: flat readings (zeros, an
// overload marker, noise alone) and a smallest reading at an edge of the window. Every run is
// checked for what the outcome promises of its steps: each probe call is a step, in order, and
// no code is probed twice.
#include "station/minimize.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using station::MinimumSearch;

constexpr MinimumSearch kSearches[] = {MinimumSearch::golden, MinimumSearch::model};

station::MinimizeSettings window(MinimumSearch search, int lowest, int highest)
{
    station::MinimizeSettings settings;
    settings.lowest = lowest;
    settings.highest = highest;
    settings.search = search;
    return settings;
}

// Runs the search with a probe that records each call, and checks the steps against the calls.
station::MinimumOutcome run(const station::MinimizeSettings &settings, const std::function<double(int)> &curve)
{
    std::vector<station::Step> calls;
    const station::MinimumOutcome outcome = station::minimizeCode(settings, [&](int code) -> std::optional<double> {
        EXPECT_GE(code, settings.lowest);
        EXPECT_LE(code, settings.highest);
        calls.push_back({code, curve(code)});
        return calls.back().reading;
    });
    std::set<int> codes;
    EXPECT_EQ(outcome.steps.size(), calls.size());
    for (std::size_t i = 0; i < calls.size() && i < outcome.steps.size(); ++i) {
        EXPECT_EQ(outcome.steps[i].code, calls[i].code) << "step " << i;
        EXPECT_EQ(outcome.steps[i].reading, calls[i].reading) << "step " << i;
        EXPECT_TRUE(codes.insert(calls[i].code).second) << "code " << calls[i].code << " probed twice";
    }
    return outcome;
}

// A panel's flicker: sqrt(floor^2 + (slope x distance)^2), each reading off by 0.2 % noise.
struct Flicker {
    double optimum;
    double slope;        // per code
    double aboveFactor;  // the slope above the optimum is this times `slope`
    std::mt19937 random{20270104u};
    double operator()(int code)
    {
        const double distance = code < optimum ? code - optimum : aboveFactor * (code - optimum);
        const double clean = std::hypot(0.5, slope * distance);
        return clean * (1.0 + std::normal_distribution<double>(0.0, 0.002)(random));
    }
};

TEST(Minimize, FindsTheOptimumOfANoisyRoundedV)
{
    struct Case {
        int lowest, highest;
        double optimum, slope;
        double aboveFactor = 1.0;
    };
    const Case cases[] = {
        {0, 255, 2.4, 0.16},
        {0, 255, 37.0, 0.16},
        {0, 255, 127.6, 0.16},
        {0, 255, 200.2, 0.08},
        {0, 255, 252.7, 0.16},
        {0, 127, 3.0, 0.32},
        {0, 127, 64.5, 0.32},
        {0, 127, 123.8, 0.32},
        {60, 200, 61.9, 0.16},
        {60, 200, 140.0, 0.16},
        {60, 200, 198.3, 0.16},
        // Sides whose slopes differ: the model search's mirrored slope is wrong for one of them.
        {0, 255, 125.7, 0.28, 2.0},
        {0, 255, 71.0, 0.16, 0.5},
    };
    for (const MinimumSearch search : kSearches) {
        for (const Case &c : cases) {
            const std::string name = std::string(station::searchName(search)) + " optimum " + std::to_string(c.optimum);
            const station::MinimumOutcome outcome =
                run(window(search, c.lowest, c.highest), Flicker{c.optimum, c.slope, c.aboveFactor});
            ASSERT_TRUE(outcome.completed) << name;
            EXPECT_TRUE(outcome.found) << name << ": " << outcome.refusal;
            EXPECT_LE(std::fabs(outcome.code - c.optimum), 1.0) << name << ": code " << outcome.code;
            EXPECT_LE(outcome.steps.size(), search == MinimumSearch::model && c.aboveFactor == 1.0 ? 10u : 16u) << name;
        }
    }
}

TEST(Minimize, FindsTheExactOptimumOfNoiselessValleys)
{
    for (const MinimumSearch search : kSearches) {
        // Noiseless readings: any difference is a rise.
        station::MinimizeSettings settings = window(search, 0, 255);
        settings.relativeNoise = 0.0;
        for (const int optimum : {1, 37, 127, 128, 200, 254}) {
            const station::MinimumOutcome outcome =
                run(settings, [&](int code) { return 0.3 + 0.001 * (code - optimum) * (code - optimum); });
            EXPECT_TRUE(outcome.found) << optimum << ": " << outcome.refusal;
            EXPECT_EQ(outcome.code, optimum);
            EXPECT_DOUBLE_EQ(outcome.reading, 0.3);
            // A parabola is no V: the model search's lines miss, and its descent finds the optimum.
            EXPECT_LE(outcome.steps.size(), search == MinimumSearch::model ? 20u : 16u)
                << station::searchName(search) << ' ' << optimum;
        }
        const station::MinimumOutcome asymmetric =
            run(window(search, 0, 127), [](int code) { return code < 90 ? (90 - code) * 0.5 : (code - 90) * 0.01; });
        EXPECT_TRUE(asymmetric.found) << asymmetric.refusal;
        EXPECT_EQ(asymmetric.code, 90) << station::searchName(search);
    }
}

TEST(Minimize, RefusesReadingsThatDoNotFallAndRise)
{
    struct Case {
        const char *name;
        int lowest, highest;
        std::function<double(int)> curve;
        std::string refusal;
    };
    const std::string flat = "no minimum found: the readings are flat within their noise";
    const std::string edge = "no minimum found: the smallest reading is at the edge of the code window (code ";
    std::mt19937 random(7);
    const Case cases[] = {
        {"zeros", 0, 255, [](int) { return 0.0; }, flat},
        {"overload", 0, 255, [](int) { return 9.9e37; }, flat},
        {"noise alone", 0, 255,
         [&](int) { return 3.0 * (1.0 + std::uniform_real_distribution<double>(-0.002, 0.002)(random)); }, flat},
        // A valley whose optimum lies at or beyond an end of the window.
        {"at code 0", 0, 255, [](int code) { return std::hypot(0.5, 0.16 * code); }, edge + "0)"},
        {"at code 255", 0, 255, [](int code) { return 0.3 + 0.001 * (code - 255) * (code - 255); }, edge + "255)"},
        {"below the window", 60, 200, [](int code) { return std::hypot(0.5, 0.16 * (code - 30)); }, edge + "60)"},
        {"above the 7-bit window", 0, 127, [](int code) { return std::hypot(0.5, 0.32 * (code - 140)); },
         edge + "127)"},
    };
    for (const MinimumSearch search : kSearches) {
        for (const Case &c : cases) {
            const station::MinimumOutcome outcome = run(window(search, c.lowest, c.highest), c.curve);
            const std::string name = std::string(station::searchName(search)) + ", " + c.name;
            EXPECT_TRUE(outcome.completed) << name;
            EXPECT_FALSE(outcome.found) << name << ": code " << outcome.code;
            EXPECT_EQ(outcome.refusal, c.refusal) << name;
        }
    }
}

TEST(Minimize, AFailingProbeStopsTheSearch)
{
    for (const MinimumSearch search : kSearches) {
        int probes = 0;
        const station::MinimumOutcome outcome =
            station::minimizeCode(window(search, 0, 255), [&](int code) -> std::optional<double> {
                if (++probes == 4)
                    return std::nullopt;
                return std::hypot(0.5, 0.16 * (code - 100));
            });
        EXPECT_FALSE(outcome.completed) << station::searchName(search);
        EXPECT_FALSE(outcome.found);
        EXPECT_EQ(outcome.steps.size(), 3u);
        EXPECT_EQ(probes, 4);
    }
}

}  // namespace
