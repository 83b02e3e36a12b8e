/*
 * Parses a meter's URL into a device path, or into a host and an optional port. The scheme picks
 * the branch, and each part is checked as it is cut out, so the first fault found is the one
 * reported, with the text quoted. Nothing is opened or looked up here.
 */
#include "station/meter_url.h"

#include <charconv>

namespace station {

namespace {

constexpr std::string_view kTcpScheme = "scpi-tcp://";
constexpr std::string_view kUsbtmcScheme = "usbtmc://";

ParsedMeterUrl refused(std::string_view text, const std::string &why)
{
    // Appended piece by piece: GCC 12 warns wrongly (-Wrestrict) on "literal" + std::string here.
    std::string message = "'";
    message.append(text).append("' is no meter: ").append(why);
    return {std::nullopt, std::move(message)};
}

}  // namespace

ParsedMeterUrl parseMeterUrl(std::string_view text)
{
    MeterUrl url;
    if (text.starts_with(kUsbtmcScheme)) {
        url.kind = MeterUrl::Kind::usbtmc;
        url.path = std::string(text.substr(kUsbtmcScheme.size()));
        if (!url.path.starts_with('/') || url.path.size() < 2)
            return refused(text, "usbtmc:// needs a device path, as in usbtmc:///dev/usbtmc0");
        return {url, {}};
    }
    if (!text.starts_with(kTcpScheme))
        return refused(text, "give scpi-tcp://HOST[:PORT] or usbtmc:///dev/usbtmcN");
    std::string_view rest = text.substr(kTcpScheme.size());
    // Only one closing slash is forgiven; a second one stays in the text and is refused by the
    // later checks.
    if (!rest.empty() && rest.back() == '/')
        rest.remove_suffix(1);
    std::string_view port;
    if (rest.starts_with('[')) {
        const std::size_t close = rest.find(']');
        if (close == std::string_view::npos)
            return refused(text, "an IPv6 address needs its closing ']'");
        url.host = std::string(rest.substr(1, close - 1));
        // The brackets keep the address's own colons apart from the port's: "[::1]:5025" gives the
        // host "::1" and leaves ":5025" here.
        const std::string_view after = rest.substr(close + 1);
        if (!after.empty() && !after.starts_with(':'))
            return refused(text, "text after the address");
        port = after.empty() ? std::string_view() : after.substr(1);
        if (!after.empty() && port.empty())
            return refused(text, "':' without a port");
    } else {
        const std::size_t colon = rest.find(':');
        // Without a colon the count is npos, and substr then takes all of the rest.
        url.host = std::string(rest.substr(0, colon));
        if (colon != std::string_view::npos) {
            port = rest.substr(colon + 1);
            if (port.empty())
                return refused(text, "':' without a port");
        }
    }
    if (url.host.empty() || url.host.find_first_of("/?#@ ") != std::string::npos)
        return refused(text, "no host name or address");
    if (!port.empty()) {
        int number = 0;
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
        // from_chars stops quietly at the first character that is no digit, so "50x" parses as 50
        // and only the end check refuses it. A number too large for int comes back as an error.
        if (error != std::errc{} || end != port.data() + port.size() || number < 1 || number > 65535)
            return refused(text, "the port must be 1..65535");
        url.port = number;
    }
    return {url, {}};
}

}  // namespace station
