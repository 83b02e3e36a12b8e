// serial:///dev/ttyUSB0?baud=9600&data=8&parity=none&stop=1&eol=lf: a meter on a serial line. Every
// setting is optional (those are the defaults); an unknown one, one given twice or a value the
// line cannot have is refused, naming the setting.
#include "platform/seams.h"
#include "transport/transport.h"

#include <array>
#include <charconv>

namespace station {

namespace {

constexpr std::string_view kPrefix = "serial://";

// The rates every serial line offers.
constexpr std::array kBauds{300, 600, 1200, 1800, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400};

// Ties a word of the URL to an enum's number, so that one table serves both directions: named()
// for reading, nameOf() for the canonical text. An enum value without a row here could not be
// given in a URL, and would be written as "?".
struct Named {
    std::string_view name;
    int value;
};
constexpr std::array<Named, 3> kParities{{{"none", static_cast<int>(Parity::none)},
                                          {"even", static_cast<int>(Parity::even)},
                                          {"odd", static_cast<int>(Parity::odd)}}};
constexpr std::array<Named, 3> kLineEnds{{{"lf", static_cast<int>(LineEnd::lf)},
                                          {"crlf", static_cast<int>(LineEnd::crlf)},
                                          {"cr", static_cast<int>(LineEnd::cr)}}};

std::optional<int> number(std::string_view text)
{
    // from_chars takes no leading blank or plus sign but does take a minus, so "-5" gives -5 and
    // the callers check the range.
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "9600x" stops at the x and gives nothing, as do an empty
    // text and a number too large for int.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

template <std::size_t N>
std::optional<int> named(const std::array<Named, N> &names, std::string_view text)
{
    // The match is exact, case included: "even" is found, "Even" is not.
    for (const Named &n : names)
        if (n.name == text)
            return n.value;
    return std::nullopt;
}

template <std::size_t N>
std::string_view nameOf(const std::array<Named, N> &names, int value)
{
    for (const Named &n : names)
        if (n.value == value)
            return n.name;
    return "?";
}

// Reads one setting into `settings`; empty when it is good, else why not.
std::string applySetting(std::string_view key, std::string_view value, SerialSettings &settings)
{
    // Appended piece by piece: GCC 12 warns wrongly (-Wrestrict) on "literal" + std::string here.
    std::string quoted = "'";
    quoted.append(value).append("'");
    if (key == "baud") {
        const std::optional<int> baud = number(value);
        // An empty optional equals no rate, so text that is no number falls through to the same
        // refusal as a number outside the list.
        for (const int rate : kBauds)
            if (baud == rate) {
                settings.baud = rate;
                return {};
            }
        return "baud " + quoted +
               " is no serial rate (give 300, 600, 1200, 1800, 2400, 4800, 9600, 19200, 38400, "
               "57600, 115200 or 230400)";
    }
    if (key == "data") {
        const std::optional<int> bits = number(value);
        if (!bits || *bits < 5 || *bits > 8)
            return "data " + quoted + " must be 5, 6, 7 or 8 bits";
        settings.dataBits = *bits;
        return {};
    }
    if (key == "parity") {
        const std::optional<int> parity = named(kParities, value);
        if (!parity)
            return "parity " + quoted + " must be none, even or odd";
        settings.parity = static_cast<Parity>(*parity);
        return {};
    }
    if (key == "stop") {
        const std::optional<int> bits = number(value);
        // An empty optional differs from both 1 and 2, so unreadable text is refused here too and
        // the dereference below has a value.
        if (bits != 1 && bits != 2)
            return "stop " + quoted + " must be 1 or 2 bits";
        settings.stopBits = *bits;
        return {};
    }
    if (key == "eol") {
        const std::optional<int> end = named(kLineEnds, value);
        if (!end)
            return "eol " + quoted + " must be lf, crlf or cr";
        settings.lineEnd = static_cast<LineEnd>(*end);
        return {};
    }
    return "unknown setting '" + std::string(key) + "' (give baud, data, parity, stop, eol)";
}

bool recognizes(std::string_view text)
{
    return text.starts_with(kPrefix);
}

#ifdef _WIN32
// COM1 .. COM256, in any case: the serial ports Windows names.
bool isComPort(std::string_view name)
{
    // The length is tested before name[3] is read. Four to six characters leave one to three
    // digits, and the '0' test refuses spellings such as COM03, so a port has one number.
    if (!startsWithNoCase(name, "COM") || name.size() < 4 || name.size() > 6 || name[3] == '0')
        return false;
    const std::optional<int> port = number(name.substr(3));
    return port && *port >= 1 && *port <= 256;
}
#endif

ParsedMeterUrl parse(std::string_view text)
{
    // The text must already have passed recognizes(), because the prefix is cut off by length
    // without a second look. Settings the query leaves out keep the values a new MeterUrl starts
    // with.
    MeterUrl url;
    url.scheme = "serial";
    std::string_view rest = text.substr(kPrefix.size());
    const std::size_t question = rest.find('?');
    // Without a '?' the length is npos, and substr takes all the rest as the path.
    url.path = std::string(rest.substr(0, question));
#ifdef _WIN32
    if (!isComPort(url.path))
        return refusedBecause("serial:// needs a COM port, as in serial://COM3");
#else
    if (!url.path.starts_with('/') || url.path.size() < 2)
        return refusedBecause("serial:// needs a device path, as in serial:///dev/ttyUSB0");
#endif
    if (question == std::string_view::npos)
        return {url, {}};
    // A '?' with nothing after it leaves an empty query, which the loop refuses as no setting.
    std::string_view query = rest.substr(question + 1);
    std::string given;  // the settings read so far, each between '&'
    while (true) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        const std::size_t equals = pair.find('=');
        // Only the first '=' splits the pair, and the name must not be empty. An empty value
        // passes here and is left to applySetting to refuse.
        if (equals == std::string_view::npos || equals == 0)
            return refusedBecause(std::string("'").append(pair).append("' is no setting (give NAME=VALUE)"));
        const std::string_view key = pair.substr(0, equals);
        // The '&' on both sides makes the search match whole names. After baud and data, `given`
        // is "&baud&&data&": "&data&" is found, but "&dat&" is not.
        const std::string marked = std::string("&").append(key).append("&");
        if (given.find(marked) != std::string::npos)
            return refusedBecause(std::string(key) + " is given twice");
        given += marked;
        // Settings go straight into url.serial, but a refusal returns no URL, so a half-read set
        // never reaches the caller.
        if (std::string why = applySetting(key, pair.substr(equals + 1), url.serial); !why.empty())
            return refusedBecause(std::move(why));
        if (amp == std::string_view::npos)
            break;
        // A '&' at the end of the text leaves an empty query for the next round, which is refused
        // there.
        query.remove_prefix(amp + 1);
    }
    return {url, {}};
}

std::string canonical(const MeterUrl &url)
{
    // All five settings are written in a fixed order, so URLs that differ only in the order of
    // settings or in defaults left out get the same text. The path is copied as given: com3 and
    // COM3 stay different.
    const SerialSettings &s = url.serial;
    std::string text = "serial://" + url.path;
    text.append("?baud=").append(std::to_string(s.baud));
    text.append("&data=").append(std::to_string(s.dataBits));
    text.append("&parity=").append(nameOf(kParities, static_cast<int>(s.parity)));
    text.append("&stop=").append(std::to_string(s.stopBits));
    text.append("&eol=").append(nameOf(kLineEnds, static_cast<int>(s.lineEnd)));
    return text;
}

OpenedTransport open(const MeterUrl &url, std::chrono::milliseconds timeout)
{
    return openSerialTransport(url.path, url.serial, timeout);
}

}  // namespace

std::string_view lineEndBytes(LineEnd end)
{
    switch (end) {
    case LineEnd::lf: return "\n";
    case LineEnd::crlf: return "\r\n";
    case LineEnd::cr: return "\r";
    }
    // Reached only by a value outside the enum; it then counts as lf.
    return "\n";
}

TransportRow serialRow()
{
#ifdef _WIN32
    constexpr std::string_view kForm = "serial://COM3[?baud=9600&data=8&parity=none&stop=1&eol=lf]";
#else
    constexpr std::string_view kForm = "serial:///dev/ttyUSB0[?baud=9600&data=8&parity=none&stop=1&eol=lf]";
#endif
    // The values follow the order of TransportRow's fields. recognizes must come true before parse
    // is called.
    return {kForm, recognizes, parse, "serial", canonical, open};
}

}  // namespace station
