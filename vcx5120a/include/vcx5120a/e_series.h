// The E24 and E96 series of preferred resistor values (IEC 60063): the values one can order.
#pragma once

#include <optional>
#include <string_view>

namespace vcx5120a {

enum class ESeries { e24, e96 };

// "E24" or "E96" (either case); nothing for any other name.
std::optional<ESeries> eSeriesNamed(std::string_view name);

// The value of the series nearest to `ohms` (by absolute difference, across decade boundaries);
// nothing for a value that is not a positive finite number.
std::optional<double> nearestInSeries(double ohms, ESeries series);

}  // namespace vcx5120a
