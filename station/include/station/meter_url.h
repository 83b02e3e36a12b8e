// Where a meter is: "scpi-tcp://HOST[:PORT]" (SCPI over a raw socket, port 5025 when none is given;
// an IPv6 address in brackets) or "usbtmc:///dev/usbtmcN" (the USB test and measurement class
// device of the Linux driver, or any character device that answers the same way).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace station {

inline constexpr int kScpiPort = 5025;

struct MeterUrl {
    enum class Kind { scpiTcp, usbtmc } kind = Kind::scpiTcp;
    std::string host;  // scpiTcp
    int port = kScpiPort;
    std::string path;  // usbtmc: an absolute path
};

struct ParsedMeterUrl {
    std::optional<MeterUrl> url;
    std::string error;  // why the text is no meter URL
};

ParsedMeterUrl parseMeterUrl(std::string_view text);

}  // namespace station
