/*
 * Rounds resistor values to the E24 or E96 preferred values and works out what a divider built
 * from them can reach. nearestInSeries scans the chosen table over three neighbouring decades.
 * dividerInSeries rounds both resistors with it, feeds them back through rangeFromResistors, and
 * reports whether the resulting range still covers the wanted one.
 */
#include "vcx5120a/e_series.h"

#include "vcx5120a/divider.h"

#include <array>
#include <cmath>
#include <span>

namespace vcx5120a {

namespace {

// One decade of each series, as values from 100 to 999.
constexpr std::array<int, 24> kE24 = {100, 110, 120, 130, 150, 160, 180, 200, 220, 240, 270, 300,
                                      330, 360, 390, 430, 470, 510, 560, 620, 680, 750, 820, 910};
constexpr std::array<int, 96> kE96 = {100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137, 140, 143,
                                      147, 150, 154, 158, 162, 165, 169, 174, 178, 182, 187, 191, 196, 200, 205, 210,
                                      215, 221, 226, 232, 237, 243, 249, 255, 261, 267, 274, 280, 287, 294, 301, 309,
                                      316, 324, 332, 340, 348, 357, 365, 374, 383, 392, 402, 412, 422, 432, 442, 453,
                                      464, 475, 487, 499, 511, 523, 536, 549, 562, 576, 590, 604, 619, 634, 649, 665,
                                      681, 698, 715, 732, 750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976};

// The span points at namespace-scope arrays, so it stays valid after the return.
std::span<const int> decadeOf(ESeries series)
{
    if (series == ESeries::e24)
        return kE24;
    return kE96;
}

}  // namespace

std::optional<ESeries> eSeriesNamed(std::string_view name)
{
    if (name == "E24" || name == "e24")
        return ESeries::e24;
    if (name == "E96" || name == "e96")
        return ESeries::e96;
    return std::nullopt;
}

std::optional<double> nearestInSeries(double ohms, ESeries series)
{
    // Also keeps log10 below within its domain, and rejects the infinite R2 that
    // resistorsFromRange gives when VOUTmax equals the supply.
    if (!std::isfinite(ohms) || ohms <= 0.0)
        return std::nullopt;
    // The decade of `ohms` scaled to 100..999, and its neighbours, hold the nearest value.
    const int exponent = static_cast<int>(std::floor(std::log10(ohms))) - 2;
    std::optional<double> best;
    // The decade above is needed near the top of a table: 9600 ohm in E24 is 500 away from 9100
    // but only 400 from 10000.
    for (int decade = exponent - 1; decade <= exponent + 1; ++decade) {
        const double scale = std::pow(10.0, decade);
        for (const int mantissa : decadeOf(series)) {
            // Rounded to the series' significant digits, so that 4.7 kohm is 4700 and not 4699.999...
            const double value = decade >= 0 ? mantissa * scale : mantissa / std::pow(10.0, -decade);
            // Candidates rise in value, so the strict comparison settles a tie on the lower one:
            // 105 ohm in E24 gives 100, not 110.
            if (!best || std::fabs(value - ohms) < std::fabs(*best - ohms))
                best = value;
        }
    }
    return best;
}

std::optional<SeriesDivider> dividerInSeries(double avdd, double rset, double r1, double r2, double wantedMax,
                                             double wantedMin, BitMode mode, ESeries series)
{
    const std::optional<double> r1Series = nearestInSeries(r1, series);
    const std::optional<double> r2Series = nearestInSeries(r2, series);
    if (!r1Series || !r2Series)
        return std::nullopt;
    // Code 0 affects only the current and vout, which are not used here; voutMin and voutMax do
    // not depend on it.
    const RangeResult range = rangeFromResistors(avdd, rset, *r1Series, *r2Series, 0, mode);
    constexpr double kTolerance = 1e-6;
    // Each resistor is rounded on its own, so coverage can be lost. For 5 V to 3 V from 8 V with
    // 10000 ohm, E96 turns 80314 and 133856 ohm into 80600 and 133000, whose maximum is about
    // 4.981 V: the last field is false.
    return SeriesDivider{*r1Series, *r2Series, range.voutMax, range.voutMin,
                         range.voutMax >= wantedMax - kTolerance && range.voutMin <= wantedMin + kTolerance};
}

}  // namespace vcx5120a
