// The E24 and E96 series of preferred resistor values (IEC 60063): the values one can order, and
// the divider built from them: the nearest standard R1 and R2 to a computed pair and the output
// range they really give.
#pragma once

#include "vcx5120a/dcp_code.h"

#include <optional>
#include <string_view>

namespace vcx5120a {

enum class ESeries { e24, e96 };

// "E24" or "E96" (either case); nothing for any other name.
std::optional<ESeries> eSeriesNamed(std::string_view name);

// The value of the series nearest to `ohms` (by absolute difference, across decade boundaries);
// nothing for a value that is not a positive finite number.
std::optional<double> nearestInSeries(double ohms, ESeries series);

// The divider of standard parts nearest to R1 and R2, with the range it gives, and whether that
// range still covers the wanted one (VOUTmax at or above the wanted maximum and VOUTmin at or
// below the wanted minimum, within a microvolt). Nothing when R1 or R2 has no nearest value.
struct SeriesDivider {
    double r1;
    double r2;
    double voutMax;
    double voutMin;
    bool coversWanted;
};
std::optional<SeriesDivider> dividerInSeries(double avdd, double rset, double r1, double r2, double wantedMax,
                                             double wantedMin, BitMode mode, ESeries series);

}  // namespace vcx5120a
