// How the station talks to a meter: a transport opens the line to it, writes a line, reads a line
// by a deadline, drops input nobody asked for, resets the line after a failed exchange and closes
// when it goes. The meter above it only sends queries and reads replies.
//
// Which transport opens a meter is one table (transport_table.cpp): each row reads one form of
// meter text (a URL scheme or a VISA resource string) into a MeterUrl, and the row of the URL's
// scheme gives its canonical address and opens it. A new transport is a file with its row and one
// line in the table; what it needs of the operating system is a seam (platform/seams.h).
#pragma once

#include "line_io.h"
#include "station/meter_url.h"

#include <chrono>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace station {

class Transport {
public:
    virtual ~Transport() = default;

    // Writes `line` and the transport's line end; empty on success, else why not.
    virtual std::string writeLine(std::string_view line, Clock::time_point deadline) = 0;
    // Reads one line (without its line end) by the deadline; `timeout` names the wait in the error.
    virtual LineRead readLine(Clock::time_point deadline, std::chrono::milliseconds timeout) = 0;
    // Discards the input that is already there, without waiting for more.
    virtual void drain() = 0;
    // Makes the line clean after a failed exchange, so that a reply still on its way to an earlier
    // query is never read as the reply to a later one. Empty on success, else why not.
    virtual std::string reset(Clock::time_point deadline) = 0;
};

struct OpenedTransport {
    std::unique_ptr<Transport> transport;  // null when it could not be opened
    std::string error;
};

struct TransportRow {
    // The form the row reads, for the message that lists what is served ("scpi-tcp://HOST[:PORT]");
    // empty for a row that only refuses.
    std::string_view form;
    // True when `text` is of the row's form (the row then reads it or says why not).
    bool (*recognizes)(std::string_view text);
    // The URL in `text`, or why it is none (without the text itself, which the caller names).
    ParsedMeterUrl (*parse)(std::string_view text);
    // The scheme the row opens, and how; an alias row (a VISA form) has neither and reads its text
    // into a URL of another row's scheme.
    std::string_view scheme;
    std::string (*canonical)(const MeterUrl &url);
    OpenedTransport (*open)(const MeterUrl &url, std::chrono::milliseconds timeout);
};

// The table, in the order its rows are tried on a text.
std::span<const TransportRow> transportTable();

// The row that opens URLs of `scheme`; null when there is none.
const TransportRow *transportFor(std::string_view scheme);

// The forms the table serves, one after the other ("scpi-tcp://HOST[:PORT], usbtmc://...").
std::string servedForms();

// Helpers the rows share.
bool startsWithNoCase(std::string_view text, std::string_view prefix);
bool endsWithNoCase(std::string_view text, std::string_view suffix);
ParsedMeterUrl refusedBecause(std::string why);
// A host name or address as a TCP URL holds it (scpi_tcp.cpp).
bool validTcpHost(std::string_view host);
// A port 1..65535 written in decimal; nothing for any other text (scpi_tcp.cpp).
std::optional<int> tcpPort(std::string_view text);
// The bytes that end a line on a serial line (serial.cpp).
std::string_view lineEndBytes(LineEnd end);

}  // namespace station
