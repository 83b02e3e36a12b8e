// The tune's searches over simulated panels, as a Markdown table: for the flicker minimum (golden
// and model searches side by side) the readings per panel, the share of panels whose code is
// within one code of the true optimum, and the wall time a line spends per panel; for the voltage
// tune the readings per panel. Every panel has its own optimum (anywhere inside the code window
// but its two end codes), divider gain and offset errors, and 0.2 % noise on each flicker reading,
// all from a seeded generator: the same seed (argument 1, default 2027) gives the same table.
// Run: build/bin/bench_tune_search [SEED]
#include "sim/sim_divider.h"
#include "station/minimize.h"
#include "station/tune_search.h"
#include "vcx5120a/divider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kPanels = 1000;
// A line's cost of one reading: the calibrator's output settles, then the meter integrates.
constexpr double kSettleMs = 50.0;
constexpr double kIntegrationMs = 100.0;
constexpr double kGainError = 0.03;   // each board's gain: 1 +- this, uniform
constexpr double kOffsetError = 0.1;  // each board's offset: +- this many volts, uniform

struct Window {
    const char *name;
    vcx5120a::BitMode bits;
    int lowest, highest;
};

struct Tally {
    std::vector<int> readings;
    int withinOneCode = 0;
    int refused = 0;
};

double mean(const std::vector<int> &values)
{
    double sum = 0.0;
    for (const int value : values)
        sum += value;
    return sum / static_cast<double>(values.size());
}

int percentile(std::vector<int> values, double share)
{
    std::sort(values.begin(), values.end());
    // Nearest rank.
    const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size())));
    return values[std::max<std::size_t>(rank, 1) - 1];
}

vcxctl::SimDivider boardWithErrors(std::mt19937 &random)
{
    vcxctl::SimDivider divider = vcxctl::defaultSimDivider();
    divider.gain = std::uniform_real_distribution<double>(1.0 - kGainError, 1.0 + kGainError)(random);
    divider.offset = std::uniform_real_distribution<double>(-kOffsetError, kOffsetError)(random);
    return divider;
}

// The flicker searches over one window: each panel is tuned by both searches, each with its own
// draws of the noise.
void flickerRows(const Window &window, std::mt19937 &random)
{
    Tally golden, model;
    for (int panel = 0; panel < kPanels; ++panel) {
        const vcxctl::SimDivider divider = boardWithErrors(random);
        // The optimum VCOM: where VOUT is at a code (not a whole one) inside the window.
        const double optimumCode =
            std::uniform_real_distribution<double>(window.lowest + 1.0, window.highest - 1.0)(random);
        const int below = static_cast<int>(std::floor(optimumCode));
        const double share = optimumCode - below;
        const double optimumVout = (1.0 - share) * vcxctl::simulatedVout(divider, below, window.bits) +
                                   share * vcxctl::simulatedVout(divider, below + 1, window.bits);
        const vcxctl::SimPanel simulated{optimumVout};
        // The true optimum: the code of the smallest flicker without noise.
        int best = window.lowest;
        for (int code = window.lowest; code <= window.highest; ++code)
            if (vcxctl::simulatedFlickerAtCode(simulated, divider, code, window.bits) <
                vcxctl::simulatedFlickerAtCode(simulated, divider, best, window.bits))
                best = code;
        for (const station::MinimumSearch search : {station::MinimumSearch::golden, station::MinimumSearch::model}) {
            station::MinimizeSettings settings;
            settings.lowest = window.lowest;
            settings.highest = window.highest;
            settings.search = search;
            const station::MinimumOutcome outcome =
                station::minimizeCode(settings, [&](int code) -> std::optional<double> {
                    return vcxctl::flickerReading(
                        simulated, vcxctl::simulatedFlickerAtCode(simulated, divider, code, window.bits), random);
                });
            Tally &tally = search == station::MinimumSearch::golden ? golden : model;
            tally.readings.push_back(static_cast<int>(outcome.steps.size()));
            if (!outcome.found)
                ++tally.refused;
            else if (std::abs(outcome.code - best) <= 1)
                ++tally.withinOneCode;
        }
    }
    for (const auto &[name, tally] : {std::pair{"golden", &golden}, std::pair{"model", &model}}) {
        const int median = percentile(tally->readings, 0.5);
        const int p95 = percentile(tally->readings, 0.95);
        std::printf("| %s | %s | %d | %.2f | %d | %.1f %% | %d | %.2f s | %.2f s |\n", window.name, name, median,
                    mean(tally->readings), p95, 100.0 * tally->withinOneCode / kPanels, tally->refused,
                    median * (kSettleMs + kIntegrationMs) / 1000.0, p95 * (kSettleMs + kIntegrationMs) / 1000.0);
    }
}

// The voltage tune with a board whose output is 1 % high and 60 mV up: readings per panel for
// targets anywhere in the divider's range.
void voltageRow(const Window &window, std::mt19937 &random)
{
    vcxctl::SimDivider divider = vcxctl::defaultSimDivider();
    divider.gain = 1.01;
    divider.offset = 0.06;
    const int top = vcx5120a::topCode(window.bits);
    const vcx5120a::RangeResult range =
        vcx5120a::rangeFromResistors(divider.avdd, divider.rset, divider.r1, divider.r2, top, window.bits);
    const double slope = (range.voutMax - range.voutMin) / top;
    std::vector<int> readings;
    int inTolerance = 0;
    for (int panel = 0; panel < kPanels; ++panel) {
        // A target the board can reach within half a code step.
        const double lowestVout = vcxctl::simulatedVout(divider, 0, window.bits);
        const double highestVout = vcxctl::simulatedVout(divider, top, window.bits);
        const double target = std::uniform_real_distribution<double>(lowestVout, highestVout)(random);
        const station::TuneSettings settings{
            target,
            slope / 2.0,
            vcx5120a::nearestCodeForVout(target, divider.avdd, divider.rset, divider.r1, divider.r2, window.bits),
            top,
            slope,
        };
        const station::TuneOutcome outcome = station::searchCode(settings, [&](int code) -> std::optional<double> {
            return vcxctl::simulatedVout(divider, code, window.bits);
        });
        readings.push_back(static_cast<int>(outcome.steps.size()));
        if (std::fabs(outcome.measured - target) <= settings.tolerance)
            ++inTolerance;
    }
    const int median = percentile(readings, 0.5);
    const int p95 = percentile(readings, 0.95);
    std::printf("| %s | %d | %.2f | %d | %.1f %% | %.2f s | %.2f s |\n", window.name, median, mean(readings), p95,
                100.0 * inTolerance / kPanels, median * (kSettleMs + kIntegrationMs) / 1000.0,
                p95 * (kSettleMs + kIntegrationMs) / 1000.0);
}

}  // namespace

int main(int argc, char **argv)
{
    const unsigned seed = argc > 1 ? static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10)) : 2027u;
    std::mt19937 random(seed);
    const Window windows[] = {
        {"8-bit 0..255", vcx5120a::BitMode::eightBit, 0, 255},
        {"7-bit 0..127", vcx5120a::BitMode::sevenBit, 0, 127},
        {"8-bit 60..200", vcx5120a::BitMode::eightBit, 60, 200},
    };
    std::printf("Flicker minimum, %d panels per window (seed %u): gain 1 +- %.0f %%, offset +- %.0f mV, flicker "
                "noise %.1f %% of the reading, floor %.1f.\n"
                "Wall time per panel = readings x (%.0f ms settle + %.0f ms integration), computed, not timed.\n\n",
                kPanels, seed, 100.0 * kGainError, 1000.0 * kOffsetError, 100.0 * vcxctl::kSimFlickerNoise,
                vcxctl::kSimFlickerFloor, kSettleMs, kIntegrationMs);
    std::printf("| window | search | median readings | mean readings | 95th pct readings | within +-1 code | refused | "
                "median wall time | 95th pct wall time |\n|---|---|---|---|---|---|---|---|---|\n");
    for (const Window &window : windows)
        flickerRows(window, random);
    std::printf(
        "\nVoltage tune (station::searchCode), %d targets per mode: gain 1.01, offset 60 mV, tolerance half "
        "a code step.\n\n| window | median readings | mean readings | 95th pct readings | in tolerance | median wall "
        "time | 95th pct wall time |\n|---|---|---|---|---|---|---|\n",
        kPanels);
    for (const Window &window : {windows[0], windows[1]})
        voltageRow(window, random);
    return 0;
}
