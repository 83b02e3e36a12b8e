// The report's charts as inline SVG, each one <svg> element with its id: nothing fetched, no
// script. Labels are record text, escaped for XML here.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vcxctl {

// A bar of a yield chart: the group, its yield (0..1; none when no run was judged) and the count
// of records shown under it.
struct YieldBar {
    std::string label;
    std::optional<double> yield;
    int count = 0;
};

std::string yieldChart(const std::string &id, const std::string &title, const std::vector<YieldBar> &bars);

// A histogram of whole numbers (codes, readings), one bar per value or per run of values when they
// spread wide; `window`, the codes allowed, is shaded and its ends marked.
std::string histogramChart(const std::string &id, const std::string &title, const std::string &axis,
                           const std::vector<int> &values, std::optional<std::pair<int, int>> window = std::nullopt);

// Points of one station: seconds since the epoch, and the code; those of runs that did not pass
// are also in `notPassed`, to be ringed.
struct DriftSeries {
    std::string name;
    std::vector<std::pair<double, double>> points;
    std::vector<std::pair<double, double>> notPassed;
};

// The code against time, one line of points per series; the time axis is labelled with the
// first and last times (to the minute, UTC) and three between them.
std::string driftChart(const std::string &id, const std::string &title, const std::vector<DriftSeries> &series);

}  // namespace vcxctl
