// usbtmc:///dev/usbtmcN: the USB test and measurement class device of the Linux driver, or another
// character device that answers the same way.
#include "platform/seams.h"
#include "transport/transport.h"

namespace station {

namespace {

constexpr std::string_view kPrefix = "usbtmc://";

bool recognizes(std::string_view text)
{
    return text.starts_with(kPrefix);
}

ParsedMeterUrl parse(std::string_view text)
{
    MeterUrl url;
    url.scheme = "usbtmc";
    url.path = std::string(text.substr(kPrefix.size()));
    if (!url.path.starts_with('/') || url.path.size() < 2)
        return refusedBecause("usbtmc:// needs a device path, as in usbtmc:///dev/usbtmc0");
    return {url, {}};
}

std::string canonical(const MeterUrl &url)
{
    return "usbtmc://" + url.path;
}

OpenedTransport open(const MeterUrl &url, std::chrono::milliseconds timeout)
{
    return openUsbtmcTransport(url.path, timeout);
}

}  // namespace

TransportRow usbtmcRow()
{
#ifdef _WIN32
    // Windows has no USBTMC character devices: the URL is read (so that its refusal names the
    // forms served) but not listed among them.
    return {{}, recognizes, parse, "usbtmc", canonical, open};
#else
    return {"usbtmc:///dev/usbtmcN", recognizes, parse, "usbtmc", canonical, open};
#endif
}

}  // namespace station
