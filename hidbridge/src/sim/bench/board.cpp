/*
 * Turns a board's state into the text of its state file and back, and resets that state when the
 * board is plugged in. Formatting and parsing both walk the board through forEachField, so one
 * list ties each key to its field. The overloads of text and parse are chosen by the field's type
 * and must stay a pair: what one writes, the other has to read. Parsing gives either a complete
 * board or nothing.
 */
#include "sim/bench/board.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <map>
#include <vector>

namespace pelkhid::sim {
namespace {

// The file's last line: a file without it was not written to its end.
constexpr std::string_view kEndLine = "end\n";

// Calls visit(key, field) for every field of the file, in the order they are written.
template <typename B, typename Visit>
void forEachField(B &b, Visit &&visit)
{
    // The keys are the file format: the parser ignores a key it does not know, so after a rename
    // the value in an existing file is dropped and the field keeps its default. A key must hold no
    // space, because a line is split at its first one.
    visit("plugged", b.plugged);
    visit("plug-count", b.plugCount);
    visit("serial", b.serial);
    visit("firmware", b.bridge.version);
    visit("silent", b.silent);
    visit("unplug-next-request", b.unplugNextRequest);
    visit("no-acknowledge", b.bridge.nackTransfers);
    visit("dac", b.calibrator.dac);
    visit("eeprom", b.calibrator.eeprom);
    visit("access-mode", b.calibrator.mode);
    visit("register-pointer", b.calibrator.pointer);
    visit("eeprom-writes", b.calibrator.eepromWrites);
    visit("ignores-eeprom-writes", b.calibrator.ignoresEepromWrites);
    visit("led", b.bridge.ledByte);
    visit("gpio-configuration", b.bridge.gpioConfiguration);
    visit("gpio-values", b.bridge.gpioValues);
    visit("i2c-options", b.bridge.i2cOptions);
    visit("smbus-khz", b.bridge.smbusFrequencyKhz);
    visit("smbus-timer", b.bridge.smbusTimerCount);
    visit("spi-options", b.bridge.spiOptions);
    visit("spi-divisor", b.bridge.spiDivisor);
    visit("clock-mhz", b.bridge.systemClockMhz);
    visit("sda-error", b.bridge.sdaError);
}

std::string text(bool v)
{
    return v ? "1" : "0";
}
std::string text(int v)
{
    return std::to_string(v);
}
std::string text(std::uint8_t v)
{
    return std::to_string(v);
}
std::string text(const std::string &v)
{
    return v;
}
// Joins the bytes with single spaces: {1, 0, 255} becomes "1 0 255".
template <std::size_t N>
std::string text(const std::array<std::uint8_t, N> &v)
{
    std::string s;
    for (std::uint8_t x : v) {
        if (!s.empty())
            s += ' ';
        s += std::to_string(x);
    }
    return s;
}
std::string text(const SimulatedFirmware &v)
{
    // The largest values the parser accepts give "255.255 65535-255-255", 21 characters and the
    // terminator, which fits.
    char s[32];
    std::snprintf(s, sizeof s, "%u.%u %04u-%02u-%02u", v.major, v.minor, v.year, v.month, v.day);
    return s;
}

// A whole decimal number from min to max; the rest of `in` after it (spaces skipped) in `in`.
template <typename T>
bool takeNumber(std::string_view &in, T &out, long long min, long long max)
{
    while (!in.empty() && in.front() == ' ')
        in.remove_prefix(1);
    long long v = 0;
    const auto [end, error] = std::from_chars(in.data(), in.data() + in.size(), v);
    // The range is checked on the wide value, before the cast to T, so "256" for a byte is refused
    // and does not wrap to 0. On failure `out` is left as it was.
    if (error != std::errc{} || v < min || v > max)
        return false;
    in.remove_prefix(static_cast<std::size_t>(end - in.data()));
    out = static_cast<T>(v);
    return true;
}

bool takeSeparator(std::string_view &in, char c)
{
    if (in.empty() || in.front() != c)
        return false;
    in.remove_prefix(1);
    return true;
}

bool parse(std::string_view in, bool &out)
{
    return takeNumber(in, out, 0, 1) && in.empty();
}
bool parse(std::string_view in, int &out)
{
    return takeNumber(in, out, 0, std::numeric_limits<int>::max()) && in.empty();
}
bool parse(std::string_view in, std::uint8_t &out)
{
    return takeNumber(in, out, 0, 255) && in.empty();
}
bool parse(std::string_view in, std::string &out)
{
    out = std::string(in);
    return true;
}
template <std::size_t N>
bool parse(std::string_view in, std::array<std::uint8_t, N> &out)
{
    for (std::uint8_t &x : out)
        if (!takeNumber(in, x, 0, 255))
            return false;
    // Exactly N numbers are needed. With N = 3, "1 2" fails at the third number, and "1 2 3 4"
    // fails here because " 4" is left over.
    return in.empty();
}
bool parse(std::string_view in, SimulatedFirmware &v)
{
    // "1.2 2024-03-05" is read as 1, '.', 2, 2024, '-', 3, '-', 5. Each '-' has to be taken as a
    // separator first, or the number after it would be read as negative and refused.
    return takeNumber(in, v.major, 0, 255) && takeSeparator(in, '.') && takeNumber(in, v.minor, 0, 255) &&
           takeNumber(in, v.year, 0, 65535) && takeSeparator(in, '-') && takeNumber(in, v.month, 0, 255) &&
           takeSeparator(in, '-') && takeNumber(in, v.day, 0, 255) && in.empty();
}

}  // namespace

std::string formatSimulatedBenchBoard(const SimulatedBenchBoard &board)
{
    std::string out;
    forEachField(board, [&](const char *key, const auto &field) {
        out += key;
        out += ' ';
        out += text(field);
        out += '\n';
    });
    out += kEndLine;
    return out;
}

std::optional<SimulatedBenchBoard> parseSimulatedBenchBoard(std::string_view in)
{
    // A file cut short by a crash or a full disk lacks its last line; nothing may follow it.
    if (in.size() < kEndLine.size() || in.substr(in.size() - kEndLine.size()) != kEndLine)
        return std::nullopt;
    in.remove_suffix(kEndLine.size());
    // The end mark must be a line of its own: "serial weekend\n" also finishes with "end\n", but
    // leaves "serial week" without a line break and is refused.
    if (!in.empty() && in.back() != '\n')
        return std::nullopt;
    std::map<std::string, std::string, std::less<>> values;
    while (!in.empty()) {
        const std::size_t end = std::min(in.find('\n'), in.size());
        std::string_view line = in.substr(0, end);
        in.remove_prefix(std::min(end + 1, in.size()));
        // Every line break's carriage returns go, so that a value read never ends in one (it
        // would not be read back the same once written).
        while (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line == kEndLine.substr(0, kEndLine.size() - 1))
            return std::nullopt;  // an end line before the last one
        const std::size_t space = line.find(' ');
        // An empty serial is written as "serial " with its space, so it passes this test and reads
        // back as empty.
        if (line.empty() || space == std::string_view::npos)
            continue;
        // When a key occurs twice, the later line wins.
        values[std::string(line.substr(0, space))] = std::string(line.substr(space + 1));
    }
    SimulatedBenchBoard board;
    bool good = true;
    forEachField(board, [&](const char *key, auto &field) {
        const auto value = values.find(key);
        // The walk cannot be stopped early, so a bad value only clears `good`; the partly filled
        // board is then discarded.
        if (value != values.end() && !parse(value->second, field))
            good = false;
    });
    if (!good)
        return std::nullopt;
    return board;
}

void plugIn(SimulatedBenchBoard &board)
{
    // Only the firmware version is carried over. The other bridge settings, the refused transfers
    // among them, return to their defaults, while the serial, the EEPROM, its write count and
    // ignoresEepromWrites are not touched.
    const BridgeSettings before = board.bridge;
    board.bridge = BridgeSettings{};
    board.bridge.version = before.version;
    board.calibrator.dac = board.calibrator.eeprom;
    board.calibrator.mode = CalibratorChip::kModeDacOnly;
    board.calibrator.pointer = vcx5120a::kDataRegister;
    board.silent = false;
    board.unplugNextRequest = false;
    board.plugged = true;
    // Handles remember the count they were opened with, so raising it keeps old ones dead after a
    // replug. Going past the largest int would overflow.
    if (board.plugCount < std::numeric_limits<int>::max())
        ++board.plugCount;
}

}  // namespace pelkhid::sim
