// VISA resource strings that name a meter this station can open, read as the URL of the transport
// that serves them (VISA's names are case-insensitive):
//   TCPIP[0]::HOST::PORT::SOCKET   scpi-tcp://HOST:PORT (an IPv6 address in brackets)
//   ASRL/dev/ttyUSB0::INSTR        serial:///dev/ttyUSB0 with the default settings (POSIX)
//   ASRL3::INSTR                   serial://COM3 with the default settings (Windows: VISA numbers
//                                  a serial port as its COM port)
// Any other VISA resource (USB0::...::INSTR, GPIB0::..., TCPIP0::host::inst0::INSTR, which is
// VXI-11) is refused, naming the forms that are served.
#include "transport/transport.h"

namespace station {

namespace {

constexpr std::string_view kSocketSuffix = "::SOCKET";
constexpr std::string_view kInstrSuffix = "::INSTR";

// The text after "TCPIP::" or "TCPIP0::"; nothing when it starts otherwise.
std::optional<std::string_view> afterTcpipBoard(std::string_view text)
{
    for (const std::string_view board : {std::string_view("TCPIP::"), std::string_view("TCPIP0::")})
        if (startsWithNoCase(text, board))
            return text.substr(board.size());
    return std::nullopt;
}

bool recognizesSocket(std::string_view text)
{
    return afterTcpipBoard(text) && endsWithNoCase(text, kSocketSuffix);
}

ParsedMeterUrl parseSocket(std::string_view text)
{
    std::string_view rest = *afterTcpipBoard(text);
    rest.remove_suffix(kSocketSuffix.size());
    std::string_view host;
    if (rest.starts_with('[')) {
        const std::size_t close = rest.find(']');
        if (close == std::string_view::npos)
            return refusedBecause("an IPv6 address needs its closing ']'");
        host = rest.substr(1, close - 1);
        rest.remove_prefix(close + 1);
    } else {
        const std::size_t separator = rest.find("::");
        host = rest.substr(0, separator);
        rest.remove_prefix(separator == std::string_view::npos ? rest.size() : separator);
    }
    if (!rest.starts_with("::") || rest.size() == 2)
        return refusedBecause("a VISA socket needs its port, as in TCPIP0::HOST::5025::SOCKET");
    MeterUrl url;
    url.scheme = "scpi-tcp";
    url.host = std::string(host);
    if (!validTcpHost(url.host))
        return refusedBecause("no host name or address");
    const std::optional<int> port = tcpPort(rest.substr(2));
    if (!port)
        return refusedBecause("the port must be 1..65535");
    url.port = *port;
    return {url, {}};
}

#ifdef _WIN32
constexpr std::string_view kSerialForm = "ASRLn::INSTR";

bool recognizesSerial(std::string_view text)
{
    return startsWithNoCase(text, "ASRL") && endsWithNoCase(text, kInstrSuffix);
}

// ASRLn::INSTR names COMn (1..256).
ParsedMeterUrl parseSerial(std::string_view text)
{
    const std::string_view board = text.substr(4, text.size() - 4 - kInstrSuffix.size());
    const bool digits = !board.empty() && board.size() <= 3 && board[0] != '0' &&
                        board.find_first_not_of("0123456789") == std::string_view::npos;
    const int port = digits ? std::stoi(std::string(board)) : 0;
    if (port < 1 || port > 256)
        return refusedBecause("ASRL needs a COM port's number, 1..256, as in ASRL3::INSTR");
    MeterUrl url;
    url.scheme = "serial";
    url.path = "COM" + std::to_string(port);
    return {url, {}};
}
#else
constexpr std::string_view kSerialForm = "ASRL/dev/...::INSTR";

bool recognizesSerial(std::string_view text)
{
    return startsWithNoCase(text, "ASRL/") && endsWithNoCase(text, kInstrSuffix);
}

ParsedMeterUrl parseSerial(std::string_view text)
{
    MeterUrl url;
    url.scheme = "serial";
    url.path = std::string(text.substr(4, text.size() - 4 - kInstrSuffix.size()));
    if (url.path.size() < 2 || url.path.find("::") != std::string::npos)
        return refusedBecause("ASRL needs a device path, as in ASRL/dev/ttyUSB0::INSTR");
    return {url, {}};
}
#endif

// A VISA resource: "INTERFACE[BOARD]::..." (letters, then digits, then "::").
bool recognizesOther(std::string_view text)
{
    const std::size_t separator = text.find("::");
    if (separator == std::string_view::npos || separator == 0)
        return false;
    for (const char c : text.substr(0, separator))
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

ParsedMeterUrl parseOther(std::string_view)
{
    return refusedBecause("a VISA resource this station cannot open; it serves " + servedForms());
}

}  // namespace

TransportRow visaSocketRow()
{
    return {"TCPIP[0]::HOST::PORT::SOCKET", recognizesSocket, parseSocket, {}, nullptr, nullptr};
}

TransportRow visaSerialRow()
{
    return {kSerialForm, recognizesSerial, parseSerial, {}, nullptr, nullptr};
}

TransportRow visaOtherRow()
{
    return {{}, recognizesOther, parseOther, {}, nullptr, nullptr};
}

}  // namespace station
