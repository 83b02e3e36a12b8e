// The standard resistor series and the divider of standard parts nearest to a computed one.
#include "vcx5120a/divider.h"
#include "vcx5120a/e_series.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace vcx5120a;

TEST(ESeries, NearestValueAcrossDecades)
{
    struct Case {
        double ohms;
        ESeries series;
        double nearest;
    };
    // 9.6e3 and 0.0993 have their nearest value in the next decade: 9.6 lies 0.5 above 9.1 but
    // only 0.4 below 10, so a search confined to one decade would return 9.1e3. EXPECT_EQ compares
    // doubles exactly, so the scaled result must equal the literal bit for bit.
    for (const Case c :
         {Case{80313.7, ESeries::e96, 80600}, Case{80313.7, ESeries::e24, 82000}, Case{9.6e3, ESeries::e24, 10e3},
          Case{9.7e3, ESeries::e96, 9.76e3}, Case{4.69, ESeries::e24, 4.7}, Case{1.0e6, ESeries::e96, 1.0e6},
          Case{0.0993, ESeries::e96, 0.1}})
        EXPECT_EQ(nearestInSeries(c.ohms, c.series), c.nearest) << c.ohms;
    // Negative or infinite input yields an empty result instead of a clamped value.
    EXPECT_FALSE(nearestInSeries(-5.0, ESeries::e24));
    EXPECT_FALSE(nearestInSeries(std::numeric_limits<double>::infinity(), ESeries::e96));
    EXPECT_EQ(eSeriesNamed("e96"), ESeries::e96);
    EXPECT_FALSE(eSeriesNamed("E12"));
}

TEST(ESeries, DividerOfStandardPartsGivesItsRangeAndSaysWhetherItCoversTheWantedOne)
{
    // 3..5 V from AVDD 8 V, RSET 10 kohm, 8-bit.
    const ResistorResult exact = resistorsFromRange(8.0, 10000.0, 5.0, 3.0, 0, BitMode::eightBit);
    const auto e96 = dividerInSeries(8.0, 10000.0, exact.r1, exact.r2, 5.0, 3.0, BitMode::eightBit, ESeries::e96);
    // ASSERT ends the test here on an empty result, before the dereferences below.
    ASSERT_TRUE(e96);
    EXPECT_EQ(e96->r1, 80600.0);
    EXPECT_EQ(e96->r2, 133000.0);
    const RangeResult range = rangeFromResistors(8.0, 10000.0, 80600.0, 133000.0, 0, BitMode::eightBit);
    EXPECT_DOUBLE_EQ(e96->voutMax, range.voutMax);
    EXPECT_DOUBLE_EQ(e96->voutMin, range.voutMin);
    // Both ends must reach the wanted range, each with 1 microvolt of slack; the expected flag is
    // computed from the rounded parts, not fixed as true or false.
    EXPECT_EQ(e96->coversWanted, range.voutMax >= 5.0 - 1e-6 && range.voutMin <= 3.0 + 1e-6);
    // E24 moves R1 to 82 kohm: VOUTmin rises above the wanted 3 V.
    const auto e24 = dividerInSeries(8.0, 10000.0, exact.r1, exact.r2, 5.0, 3.0, BitMode::eightBit, ESeries::e24);
    ASSERT_TRUE(e24);
    EXPECT_EQ(e24->r1, 82000.0);
    EXPECT_FALSE(e24->coversWanted);
    // One invalid resistor is enough to refuse the whole divider.
    EXPECT_FALSE(dividerInSeries(8.0, 10000.0, -1.0, exact.r2, 5.0, 3.0, BitMode::eightBit, ESeries::e24));
}

}  // namespace
