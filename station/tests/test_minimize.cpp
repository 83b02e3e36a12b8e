// The minimum search over quantities shaped as a flicker sensor reports them: a valley anywhere in
// the range (ends included), a flat bottom, a shallow valley with noise, and a failing probe.
#include "station/minimize.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

TEST(Minimize, FindsTheValleyWithFewMeasurements)
{
    for (const int optimum : {0, 1, 37, 127, 128, 200, 254, 255}) {
        const station::MinimumOutcome found = station::minimizeCode({0, 255}, [&](int code) -> std::optional<double> {
            return 0.3 + 0.001 * (code - optimum) * (code - optimum);
        });
        ASSERT_TRUE(found.completed) << optimum;
        EXPECT_EQ(found.code, optimum);
        EXPECT_DOUBLE_EQ(found.reading, 0.3);
        std::set<int> codes;
        for (const station::Step &step : found.steps)
            EXPECT_TRUE(codes.insert(step.code).second) << "code " << step.code << " measured twice";
        EXPECT_LE(found.steps.size(), 16u) << optimum;
    }
}

TEST(Minimize, AsymmetricValleyAndSevenBitRange)
{
    const station::MinimumOutcome found = station::minimizeCode(
        {0, 127}, [](int code) -> std::optional<double> { return code < 90 ? (90 - code) * 0.5 : (code - 90) * 0.01; });
    EXPECT_EQ(found.code, 90);
}

TEST(Minimize, NoisyShallowBottomEndsNearTheOptimum)
{
    unsigned state = 12345;
    const station::MinimumOutcome found = station::minimizeCode({0, 255}, [&](int code) -> std::optional<double> {
        state = state * 1103515245u + 12345u;
        const double noise = ((state >> 16) % 1000) / 1000.0 * 0.002;
        return std::fabs(code - 150) * 0.01 + noise;
    });
    EXPECT_NEAR(found.code, 150, 1);
}

TEST(Minimize, AFailingProbeStopsTheSearch)
{
    int probes = 0;
    const station::MinimumOutcome found = station::minimizeCode({0, 255}, [&](int code) -> std::optional<double> {
        if (++probes == 4)
            return std::nullopt;
        return code;
    });
    EXPECT_FALSE(found.completed);
    EXPECT_EQ(found.steps.size(), 3u);
}

}  // namespace
