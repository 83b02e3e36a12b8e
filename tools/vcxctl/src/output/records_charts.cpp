/*
 * Draws three kinds of chart as SVG text: bars of yields, a histogram of whole numbers, and lines
 * of codes over time. Each public function returns a "no records" chart when it has nothing to
 * draw; otherwise it opens the svg element, appends shapes and labels as strings, and closes the
 * element. Shapes appended later are painted over earlier ones, so the order of the calls matters.
 * Much of the look hangs on class names, which need style rules from outside this code.
 */
#include "output/records_charts.h"

#include "output/xml_text.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>

namespace vcxctl {

namespace {

constexpr double kWidth = 540, kHeight = 290;
constexpr double kLeft = 52, kRight = 16, kTop = 40, kBottom = 56;
// The plot area is 472 by 194 units, and its bottom edge lies at y = 234. SVG's y grows downwards,
// so heights are subtracted from kTop + kPlotHeight throughout.
constexpr double kPlotWidth = kWidth - kLeft - kRight, kPlotHeight = kHeight - kTop - kBottom;
constexpr const char *kPalette[] = {"#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd",
                                    "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22", "#17becf"};

std::string at(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string text(double x, double y, const std::string &content, const char *anchor = "middle", const char *extra = "")
{
    // The content goes in as it is, so callers pass outside text through xmlText first. `extra`
    // must begin with a space, since it follows the closing quote of the anchor directly.
    return "<text x=\"" + at(x) + "\" y=\"" + at(y) + "\" text-anchor=\"" + anchor + "\"" + extra + ">" + content +
           "</text>\n";
}

std::string line(double x1, double y1, double x2, double y2, const char *style)
{
    return "<line x1=\"" + at(x1) + "\" y1=\"" + at(y1) + "\" x2=\"" + at(x2) + "\" y2=\"" + at(y2) + "\" " + style +
           "/>\n";
}

std::string rect(double x, double y, double width, double height, const std::string &style)
{
    // SVG does not allow a negative width or height, so those are drawn as zero.
    return "<rect x=\"" + at(x) + "\" y=\"" + at(y) + "\" width=\"" + at(std::max(width, 0.0)) + "\" height=\"" +
           at(std::max(height, 0.0)) + "\" " + style + "/>\n";
}

std::string opening(const std::string &id, const std::string &title)
{
    // The svg element is left open: the caller adds its shapes and then "</svg>". Only the title
    // is escaped here, so `id` must already be fit for an attribute value.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"" + id + "\" class=\"chart\" width=\"" + at(kWidth) +
           "\" height=\"" + at(kHeight) + "\" viewBox=\"0 0 " + at(kWidth) + " " + at(kHeight) +
           "\" role=\"img\">\n<title>" + xmlText(title) + "</title>\n" +
           text(kWidth / 2, 22, xmlText(title), "middle", " class=\"title\"");
}

std::string nothing(const std::string &id, const std::string &title)
{
    return opening(id, title) + text(kWidth / 2, kHeight / 2, "no records", "middle", " class=\"none\"") + "</svg>\n";
}

// A step of 1, 2 or 5 times a power of ten that divides `span` into about `parts`.
double niceStep(double span, int parts)
{
    // The lower limit keeps log10 away from zero when the span is zero. For a span of 7 in 4
    // parts, raw is 1.75 and power is 1, so the step is 2; for a span of 30, raw is 7.5, above all
    // three factors, and the step is 10.
    const double raw = std::max(span / parts, 1e-9);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0})
        if (factor * power >= raw)
            return factor * power;
    return 10.0 * power;
}

std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Horizontal grid lines with their values on the left, from `low` to `high`.
std::string valueAxis(double low, double high, double step, const std::function<std::string(double)> &label)
{
    std::string out;
    // The thousandth of a step lets the top line appear even when repeated addition has drifted
    // slightly past `high`. `high` must be greater than `low`, as their difference is a divisor,
    // and `step` must be positive or the loop would not end.
    for (double value = low; value <= high + step / 1000; value += step) {
        const double y = kTop + kPlotHeight - (value - low) / (high - low) * kPlotHeight;
        out += line(kLeft, y, kLeft + kPlotWidth, y, "class=\"grid\"");
        out += text(kLeft - 6, y + 4, label(value), "end");
    }
    return out;
}

// "12-18 04:30" of seconds since the epoch, UTC.
std::string timeLabel(double seconds)
{
    const std::chrono::sys_seconds time{std::chrono::seconds{static_cast<long long>(seconds)}};
    // Rounding down rather than towards zero puts times before 1970 on the right day and keeps the
    // clock part from being negative.
    const auto day = std::chrono::floor<std::chrono::days>(time);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss clock{time - day};
    char text[32];
    std::snprintf(text, sizeof text, "%02u-%02u %02d:%02d", static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()));
    return text;
}

}  // namespace

std::string yieldChart(const std::string &id, const std::string &title, const std::vector<YieldBar> &bars)
{
    if (bars.empty())
        return nothing(id, title);
    std::string out = opening(id, title);
    out += valueAxis(0, 1, 0.25, [](double v) { return number(100 * v) + "%"; });
    const double slot = kPlotWidth / static_cast<double>(bars.size());
    // A bar takes 70% of its slot but at most 80 units: three bars have slots of about 157 and are
    // 80 wide, ten have slots of 47.2 and are about 33 wide.
    const double width = std::min(slot * 0.7, 80.0);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const YieldBar &bar = bars[i];
        const double middle = kLeft + slot * (static_cast<double>(i) + 0.5);
        // A bar without a yield gets height 0, the tone "none" and the label "-", which tells it
        // apart from a real yield of 0, shown as "poor" and "0.0%".
        const double yield = bar.yield.value_or(0);
        const double height = yield * kPlotHeight;
        // The tone is chosen from the unrounded fraction, so 0.9496 is "fair" although its label
        // reads "95.0%".
        const char *tone = !bar.yield ? "none" : yield >= 0.95 ? "good" : yield >= 0.8 ? "fair" : "poor";
        out += rect(middle - width / 2, kTop + kPlotHeight - height, width, height,
                    std::string("class=\"bar ") + tone + "\"");
        char shown[16] = "-";
        if (bar.yield)
            std::snprintf(shown, sizeof shown, "%.1f%%", 100.0 * yield);
        out += text(middle, kTop + kPlotHeight - height - 5, shown, "middle", " class=\"value\"");
        out += text(middle, kTop + kPlotHeight + 16, xmlText(shortened(bar.label, 14)));
        out += text(middle, kTop + kPlotHeight + 31, std::to_string(bar.count) + " rec.", "middle", " class=\"note\"");
    }
    out += line(kLeft, kTop + kPlotHeight, kLeft + kPlotWidth, kTop + kPlotHeight, "class=\"axis\"");
    return out + "</svg>\n";
}

std::string histogramChart(const std::string &id, const std::string &title, const std::string &axis,
                           const std::vector<int> &values, std::optional<std::pair<int, int>> window)
{
    if (values.empty())
        return nothing(id, title);
    const auto [smallest, largest] = std::minmax_element(values.begin(), values.end());
    int low = *smallest, high = *largest;
    // Widening the range to take in the window keeps both of its edges in the plot, even when the
    // values all lie to one side.
    if (window) {
        low = std::min(low, window->first);
        high = std::max(high, window->second);
    }
    // At most 40 bars: wide spreads take several values per bar.
    const int binWidth = std::max(1, static_cast<int>(std::ceil((high - low + 1) / 40.0)));
    // From 10 to 109 there are 100 values, so binWidth is 3 (2.5 rounded up) and there are 34
    // bins. The last covers 109..111, past `high`, which is why the x scale below uses bins *
    // binWidth and not high - low + 1.
    const int bins = (high - low) / binWidth + 1;
    std::vector<int> counts(static_cast<std::size_t>(bins), 0);
    for (const int value : values)
        ++counts[static_cast<std::size_t>((value - low) / binWidth)];
    const int most = *std::max_element(counts.begin(), counts.end());
    // Counts are whole, so the grid never goes finer than 1. With a tallest bar of 7 the step is 2
    // and the axis ends at 8; `most` is at least 1 here, so `top` cannot be zero when heights are
    // divided by it.
    const double step = std::max(1.0, niceStep(most, 4));
    const double top = std::ceil(most / step) * step;
    const double span = static_cast<double>(bins * binWidth);
    const auto xOf = [&](double value) { return kLeft + (value - low) / span * kPlotWidth; };

    std::string out = opening(id, title);
    if (window) {
        // xOf gives the left edge of a value, so the window has to end at the left edge of the
        // value after its last one. Without the + 1, a window of a single value would have no
        // width.
        const double from = xOf(window->first), to = xOf(window->second + 1);
        out += rect(from, kTop, to - from, kPlotHeight, "class=\"window\"");
        out += line(from, kTop, from, kTop + kPlotHeight, "class=\"window-edge\"");
        out += line(to, kTop, to, kTop + kPlotHeight, "class=\"window-edge\"");
        out += text((from + to) / 2, kTop - 4,
                    "window " + std::to_string(window->first) + ".." + std::to_string(window->second), "middle",
                    " class=\"note\"");
    }
    out += valueAxis(0, top, step, number);
    const double barWidth = kPlotWidth / bins;
    for (int i = 0; i < bins; ++i) {
        const int from = low + i * binWidth;
        const double height = counts[static_cast<std::size_t>(i)] / top * kPlotHeight;
        // A bar counts as outside only when none of the values it covers is in the window. With
        // bins of 3 starting at 10 and a window from 60, the bar for 55..57 is "poor", while
        // 58..60 keeps the plain class.
        const bool outside = window && (from + binWidth - 1 < window->first || from > window->second);
        out += rect(xOf(from) + 0.5, kTop + kPlotHeight - height, barWidth - 1, height,
                    outside ? "class=\"bar poor\"" : "class=\"bar\"");
    }
    // Labels under about every sixth bar, the first and the last (and none crowding the last).
    const int every = std::max(1, bins / 6);
    // With 33 bins, `every` is 5: the bars at 0, 5, up to 25 are labelled and so is 32, but 30 is
    // left out because it is only two bars from the last, under the limit of three.
    for (int i = 0; i < bins; ++i)
        if ((i % every == 0 && (bins - 1 - i >= (every + 1) / 2 || every == 1)) || i == bins - 1)
            out += text(xOf(low + i * binWidth) + barWidth / 2, kTop + kPlotHeight + 16,
                        std::to_string(low + i * binWidth), "middle", " class=\"note\"");
    out += line(kLeft, kTop + kPlotHeight, kLeft + kPlotWidth, kTop + kPlotHeight, "class=\"axis\"");
    out += text(kLeft + kPlotWidth / 2, kHeight - 10, xmlText(axis), "middle", " class=\"note\"");
    return out + "</svg>\n";
}

std::string driftChart(const std::string &id, const std::string &title, const std::vector<DriftSeries> &series)
{
    // Starting from opposite infinities lets the first point set all four limits. If no series has
    // a point, `earliest` stays above `latest`, which is the test for an empty chart. The
    // notPassed entries are not measured here, so they need to be among the points to be sure of
    // landing inside the axes.
    double earliest = INFINITY, latest = -INFINITY, low = INFINITY, high = -INFINITY;
    for (const DriftSeries &s : series)
        for (const auto &[time, code] : s.points) {
            earliest = std::min(earliest, time);
            latest = std::max(latest, time);
            low = std::min(low, code);
            high = std::max(high, code);
        }
    if (earliest > latest)
        return nothing(id, title);
    // A code clear of the plot's edges: one code of room below the lowest and above the highest.
    const double step = niceStep(std::max(high - low + 2, 4.0), 4);
    // Both ends are moved out to multiples of the step, so grid lines fall on round values. Codes
    // 60 to 66 give a step of 2 and an axis from 58 to 68; a single code of 64 gives a step of 1
    // and an axis from 63 to 65.
    low = std::floor((low - 1) / step) * step;
    high = std::max(std::ceil((high + 1) / step) * step, low + step);
    const auto xOf = [&](double time) {
        // When all points share one time, the scale would divide by zero, so they are placed in
        // the middle of the plot.
        return latest > earliest ? kLeft + (time - earliest) / (latest - earliest) * kPlotWidth
                                 : kLeft + kPlotWidth / 2;
    };
    const auto yOf = [&](double code) { return kTop + kPlotHeight - (code - low) / (high - low) * kPlotHeight; };

    std::string out = opening(id, title);
    out += valueAxis(low, high, step, number);
    for (std::size_t i = 0; i < series.size(); ++i) {
        // There are ten colours, so an eleventh series repeats the first one's.
        const std::string colour = kPalette[i % std::size(kPalette)];
        std::vector<std::pair<double, double>> points = series[i].points;
        // The line joins points in the order given, so a copy is sorted by time first; otherwise
        // it would run back and forth. Points with equal times go by code.
        std::sort(points.begin(), points.end());
        std::string path;
        for (const auto &[time, code] : points) {
            if (!path.empty())
                path += ' ';
            path += at(xOf(time));
            path += ',';
            path += at(yOf(code));
        }
        out += "<polyline points=\"" + path + "\" fill=\"none\" stroke=\"" + colour +
               "\" stroke-width=\"1\" stroke-opacity=\"0.8\"/>\n";
        for (const auto &[time, code] : points)
            out += "<circle cx=\"" + at(xOf(time)) + "\" cy=\"" + at(yOf(code)) + "\" r=\"2.6\" fill=\"" + colour +
                   "\"/>\n";
        // The runs that did not pass, ringed.
        for (const auto &[time, code] : series[i].notPassed)
            out += "<circle cx=\"" + at(xOf(time)) + "\" cy=\"" + at(yOf(code)) + "\" r=\"5\" class=\"not-passed\"/>\n";
        // The legend, a row under the plot.
        const double x = kLeft + static_cast<double>(i % 5) * (kPlotWidth / 5);
        // Five names fit in a row, 94.4 units apart, and i / 5 is a whole-number division giving
        // the row. With more than five series the legend moves up by 6: index 6 lands in the
        // second column at y = 275, index 0 at y = 262.
        const double y = kHeight - 22 + static_cast<double>(i / 5) * 13 - (series.size() > 5 ? 6 : 0);
        out += rect(x, y - 8, 9, 9, "fill=\"" + colour + "\"");
        out += text(x + 13, y, xmlText(shortened(series[i].name, 14)), "start", " class=\"note\"");
    }
    out += line(kLeft, kTop + kPlotHeight, kLeft + kPlotWidth, kTop + kPlotHeight, "class=\"axis\"");
    // The time axis: the first and last times, and three between them (month-day hour:minute, UTC).
    if (latest > earliest) {
        for (int i = 0; i <= 4; ++i) {
            const double time = earliest + (latest - earliest) * i / 4;
            if (i > 0 && i < 4)
                out += line(xOf(time), kTop, xOf(time), kTop + kPlotHeight, "class=\"grid\"");
            // The first label starts at the plot's left edge and the last ends at its right edge,
            // so neither sticks out as a centred one would.
            out += text(xOf(time), kTop + kPlotHeight + 14, timeLabel(time),
                        i == 0   ? "start"
                        : i == 4 ? "end"
                                 : "middle",
                        " class=\"note\"");
        }
    } else {
        out += text(xOf(earliest), kTop + kPlotHeight + 14, timeLabel(earliest), "middle", " class=\"note\"");
    }
    return out + "</svg>\n";
}

}  // namespace vcxctl
