// What the two minimum searches share: the readings taken so far (each code measured once, every
// measurement kept in order), the walk to a smaller neighbour that ends both, and the verdict on
// the readings of a run: a minimum found, or why none was.
#pragma once

#include "station/minimize.h"

#include <map>
#include <optional>
#include <vector>

namespace station::minimum {

class Readings {
public:
    Readings(const CodeProbe &probe, std::vector<Step> &steps) : probe_(probe), steps_(steps) {}

    // The reading at `code`, measured on first use; nothing when the probe failed.
    std::optional<double> at(int code);
    bool has(int code) const { return readings_.count(code) > 0; }
    const std::map<int, double> &all() const { return readings_; }
    // The code of the smallest reading taken (the lowest such code when several are equal).
    int smallest() const;

private:
    const CodeProbe &probe_;
    std::vector<Step> &steps_;
    std::map<int, double> readings_;
};

// Whether a and b are the same within their noise (minimize.h, "Noise").
bool withinNoise(const MinimizeSettings &settings, double a, double b);

// From `start` (measured), moves to the smaller of its neighbours inside the window while one is
// smaller; the code it stops at, or nothing when the probe failed.
std::optional<int> walkDown(const MinimizeSettings &settings, Readings &readings, int start);

// Makes sure each side of `best` shows whether the readings rise beyond their noise: where the
// readings taken on a side do not, codes further out on it are measured (2, 4, 8, ... codes away,
// then the window's end) until one does. A smaller reading found so is walked down from. Gives the
// code the search ends at, or nothing when the probe failed.
std::optional<int> confirmRises(const MinimizeSettings &settings, Readings &readings, int best);

// The outcome of a completed search that ended at `best`: found, or refused with the reason.
void judge(const MinimizeSettings &settings, const Readings &readings, int best, MinimumOutcome &outcome);

// The searches: each returns the code it ends at, or nothing when the probe failed.
std::optional<int> goldenSearch(const MinimizeSettings &settings, Readings &readings);
std::optional<int> modelSearch(const MinimizeSettings &settings, Readings &readings);

}  // namespace station::minimum
