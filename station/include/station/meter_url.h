// Where a meter is, as a URL or as one of the VISA resource strings that name the same thing:
//   scpi-tcp://HOST[:PORT]         SCPI over a raw socket, port 5025 when none is given; an IPv6
//                                  address in brackets. VISA: TCPIP[0]::HOST::PORT::SOCKET.
//   usbtmc:///dev/usbtmcN          the USB test and measurement class device of the Linux driver,
//                                  or another character device that answers the same way.
//   serial:///dev/ttyUSB0[?baud=9600&data=8&parity=none&stop=1&eol=lf]
//                                  a serial line, each setting optional (these are the defaults).
//                                  VISA: ASRL/dev/ttyUSB0::INSTR, with the default settings.
// Each form is one row of the station's table of transports, which both reads the text and opens
// the meter.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace station {

inline constexpr int kScpiPort = 5025;

enum class Parity { none, even, odd };
enum class LineEnd { lf, crlf, cr };

// A serial line's settings; the line end is what ends each line written and read.
struct SerialSettings {
    int baud = 9600;
    int dataBits = 8;
    Parity parity = Parity::none;
    int stopBits = 1;
    LineEnd lineEnd = LineEnd::lf;

    bool operator==(const SerialSettings &) const = default;
};

struct MeterUrl {
    std::string scheme = "scpi-tcp";  // the transport: "scpi-tcp", "usbtmc" or "serial"
    std::string host;                 // scpi-tcp
    int port = kScpiPort;             // scpi-tcp
    std::string path;                 // usbtmc, serial: an absolute path
    SerialSettings serial;            // serial
};

struct ParsedMeterUrl {
    std::optional<MeterUrl> url;
    std::string error;  // why the text is no meter
};

ParsedMeterUrl parseMeterUrl(std::string_view text);

// The meter's URL as its transport writes it, every setting spelled out
// ("scpi-tcp://127.0.0.1:5025", "serial:///dev/ttyUSB0?baud=9600&data=8&parity=none&stop=1&eol=lf");
// empty when no transport has the URL's scheme.
std::string canonicalMeterUrl(const MeterUrl &url);

}  // namespace station
