/*
 * Turns the text that a meter or another source printed into a reading in volts, or into an error
 * that begins with the source's name. Only the first line counts: it is split at blanks, the first
 * token with a digit must be a number, and a unit attached to it or standing next to it sets the
 * scale. Single values and means both end in one check that refuses not-a-number, infinity and the
 * huge values that SCPI meters send in place of a reading. The functions share no state, so their
 * order does not matter.
 */
#include "station/reading.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <vector>

namespace station {

namespace {

// The cast matters: std::isdigit is undefined for negative values, which a plain char can hold for
// bytes from 0x80 up.
bool isDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The length of the number at the start of `text`: [+-] digits [. digits] [e [+-] digits], with at
// least one digit before the exponent; 0 when it does not start with one.
std::size_t numberLength(std::string_view text)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    // Digits on both sides of the point are counted together, so ".5" and "5." are numbers while
    // "." and "+" are not.
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // The exponent is taken only if a digit follows: "1.5E-3V" gives 6, leaving "V", while
        // "5e" gives 1 and leaves the "e" to be refused as a unit.
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

// The factor of a volt unit as meters print it; nothing for any other text.
std::optional<double> voltUnit(std::string_view unit)
{
    if (unit == "V" || unit == "v")
        return 1.0;
    // Only the V may be in either case: "MV" is not accepted, as a capital M would mean mega.
    if (unit == "mV" || unit == "mv")
        return 1e-3;
    // "µV" with the micro sign or the Greek small mu, in UTF-8.
    if (unit == "uV" || unit == "uv" || unit == "\xC2\xB5V" || unit == "\xCE\xBCV")
        return 1e-6;
    return std::nullopt;
}

// The tokens are views into the line, which must outlive them. Runs of blanks and tabs give no
// empty tokens.
std::vector<std::string_view> tokensOf(std::string_view line)
{
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

std::string quoted(std::string_view text)
{
    std::string out = "'";
    // Control characters become "?", so that a reply cannot disturb the message; bytes from 0x80
    // up are kept, which leaves UTF-8 such as the micro sign whole.
    for (const char c : text)
        out += std::isprint(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80 ? c : '?';
    return out + "'";
}

// Expects a value already known to be a marker. The limit lies between SCPI's 9.9e37 for infinity
// and 9.91e37 for not-a-number, and fabs covers negative overload.
std::string markerName(double value)
{
    return std::fabs(value) >= 9.905e37 ? "the meter's not-a-number marker, no reading"
                                        : "the meter's overload marker, no reading";
}

}  // namespace

Reading checkedReading(double value, std::string_view source)
{
    // Needs its own test, because every ordering comparison with a NaN is false and the marker
    // test would let it through.
    if (std::isnan(value))
        return {std::nullopt, std::string(source) + ": not a number, no reading"};
    if (!std::isfinite(value))
        return {std::nullopt, std::string(source) + ": an infinite value, no reading"};
    if (std::fabs(value) >= kScpiMarkerMagnitude)
        return {std::nullopt, std::string(source) + ": " + markerName(value)};
    return {value, {}};
}

Reading meanOf(std::span<const double> values, std::string_view source)
{
    // Without this the loop would not run and an empty set would pass as a reading of 0 V.
    if (values.empty())
        return {std::nullopt, std::string(source) + ": no reading to average"};
    // Each term is divided first, so that the sum of finite readings stays finite.
    const double count = static_cast<double>(values.size());
    double mean = 0.0;
    for (const double value : values)
        mean += value / count;
    // A NaN or infinite term carries through to the mean and is caught here; the error then names
    // the count instead of a single value.
    Reading checked = checkedReading(mean, source);
    if (!checked.value)
        checked.error = std::string(source) + ": the mean of " + std::to_string(values.size()) +
                        " readings is no reading";
    return checked;
}

Reading readingOf(std::string_view output, std::string_view source)
{
    // Without a line feed, find gives npos and substr takes the whole output.
    std::string_view line = output.substr(0, output.find('\n'));
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    const std::string printed = std::string(source) + " " + quoted(line);
    const std::vector<std::string_view> tokens = tokensOf(line);
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        const std::string_view token = tokens[t];
        // Words without a digit are passed over, so "DC 1.25 V" is read from its second token.
        if (!std::any_of(token.begin(), token.end(), isDigit))
            continue;
        const std::size_t length = numberLength(token);
        const std::string_view rest = token.substr(length);
        // For "12.5mV" the length is 4 and the rest "mV", so the factor is 1e-3 and the reading
        // 0.0125.
        std::optional<double> factor = rest.empty() ? std::optional<double>(1.0) : voltUnit(rest);
        // The first token with a digit decides: "CH1 1.25" is refused at "CH1" instead of
        // searching on for something that fits.
        if (length == 0 || !factor)
            return {std::nullopt, printed + ": " + quoted(token) + " is no number in volts"};
        // Only a bare number looks at the next token for its unit: "12.5 mV" also gives 0.0125,
        // and without a volt unit there the factor stays 1.
        if (rest.empty() && t + 1 < tokens.size())
            if (const std::optional<double> unit = voltUnit(tokens[t + 1]))
                factor = unit;
        // std::from_chars accepts a leading minus but no plus, so the plus is skipped.
        const std::size_t sign = token[0] == '+' ? 1 : 0;
        const std::string_view digits = token.substr(sign, length - sign);
        double value = 0.0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        const double scaled = value * *factor;
        if (error != std::errc{} || end != digits.data() + digits.size() || !std::isfinite(scaled))
            return {std::nullopt, printed + ": " + quoted(token) + " is not a finite number"};
        // The marker is tested before scaling: 9.9e37 with the unit mV would become 9.9e34 and
        // pass the check below as a reading.
        if (std::fabs(value) >= kScpiMarkerMagnitude)
            return {std::nullopt, printed + ": " + quoted(token) + " is " + markerName(value)};
        return checkedReading(scaled, printed);
    }
    return {std::nullopt,
            std::string(source) + " no number" + (line.empty() ? std::string() : " (" + quoted(line) + ")")};
}

}  // namespace station
