// scpi-tcp://HOST[:PORT]: SCPI over a raw TCP socket (port 5025 when none is given; an IPv6
// address in brackets).
#include "platform/seams.h"
#include "transport/transport.h"

#include <charconv>

namespace station {

namespace {

constexpr std::string_view kPrefix = "scpi-tcp://";

bool recognizes(std::string_view text)
{
    return text.starts_with(kPrefix);
}

ParsedMeterUrl parse(std::string_view text)
{
    MeterUrl url;
    url.scheme = "scpi-tcp";
    // Cuts the prefix by length alone, so the text must have passed recognizes first.
    std::string_view rest = text.substr(kPrefix.size());
    // One closing slash is forgiven; a second stays in the host or port and is refused there.
    if (!rest.empty() && rest.back() == '/')
        rest.remove_suffix(1);
    std::string_view port;
    if (rest.starts_with('[')) {
        const std::size_t close = rest.find(']');
        if (close == std::string_view::npos)
            return refusedBecause("an IPv6 address needs its closing ']'");
        url.host = std::string(rest.substr(1, close - 1));
        const std::string_view after = rest.substr(close + 1);
        if (!after.empty() && !after.starts_with(':'))
            return refusedBecause("text after the address");
        port = after.empty() ? std::string_view() : after.substr(1);
        if (!after.empty() && port.empty())
            return refusedBecause("':' without a port");
    } else {
        // An IPv6 address without brackets is split at its first colon and then refused: "::1"
        // leaves an empty host, "fe80::1" the port ":1".
        const std::size_t colon = rest.find(':');
        url.host = std::string(rest.substr(0, colon));
        if (colon != std::string_view::npos) {
            port = rest.substr(colon + 1);
            if (port.empty())
                return refusedBecause("':' without a port");
        }
    }
    if (!validTcpHost(url.host))
        return refusedBecause("no host name or address");
    // Without a port in the text, url.port keeps the value MeterUrl starts with.
    if (!port.empty()) {
        const std::optional<int> number = tcpPort(port);
        if (!number)
            return refusedBecause("the port must be 1..65535");
        url.port = *number;
    }
    return {url, {}};
}

std::string canonical(const MeterUrl &url)
{
    const bool ipv6 = url.host.find(':') != std::string::npos;
    return "scpi-tcp://" + (ipv6 ? "[" + url.host + "]" : url.host) + ":" + std::to_string(url.port);
}

OpenedTransport open(const MeterUrl &url, std::chrono::milliseconds timeout)
{
    OpenedTransport opened = openTcpTransport(url.host, url.port, timeout);
    if (!opened.transport)
        opened.error = "cannot connect to the meter at " + canonical(url) + ": " + opened.error;
    return opened;
}

}  // namespace

bool validTcpHost(std::string_view host)
{
    // The colon is let through for IPv6 addresses; the listed characters would blur where the host
    // ends.
    return !host.empty() && host.find_first_of("/?#@ []") == std::string_view::npos;
}

std::optional<int> tcpPort(std::string_view text)
{
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be the number: "80x" stops early, "99999999999" overflows, and "0" and
    // "-1" fall below the range.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || number < 1 || number > 65535)
        return std::nullopt;
    return number;
}

TransportRow scpiTcpRow()
{
    return {"scpi-tcp://HOST[:PORT]", recognizes, parse, "scpi-tcp", canonical, open};
}

}  // namespace station
