// A bench meter that speaks SCPI, over any transport of the station's table (a raw TCP socket, a
// USBTMC device, a serial line; meter_url.h lists the forms). Opening it asks its identity once
// (*IDN?), which the calibration record keeps. Each reading sends the query and takes one reply
// line of at most kReplyMax bytes within the meter's time-out; a reply is read by the same rules
// as a measurement command's output. After an exchange that failed (no reply in time, a reply cut
// short) the transport is reset before the next one, and input nobody asked for is drained
// before each query, so that a late reply is never taken for the reply to a later query.
#pragma once

#include "station/meter_url.h"
#include "station/reading.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace station {

inline constexpr std::chrono::milliseconds kDefaultMeterTimeout{5000};
inline constexpr const char *kDefaultQuery = "MEAS:VOLT:DC?";

class Meter;
class Transport;

struct LineReply {
    std::optional<std::string> line;  // the reply without its line end
    std::string error;
};

struct OpenedMeter {
    std::unique_ptr<Meter> meter;  // null when it could not be opened
    std::string error;
};

class Meter {
public:
    // Opens the meter through the transport of the URL's scheme (a TCP connection within
    // `timeout`, a device node, a serial line) and asks *IDN?.
    static OpenedMeter open(const MeterUrl &url, std::chrono::milliseconds timeout = kDefaultMeterTimeout);
    static OpenedMeter open(const std::string &url, std::chrono::milliseconds timeout = kDefaultMeterTimeout);

    ~Meter();
    Meter(const Meter &) = delete;
    Meter &operator=(const Meter &) = delete;

    const std::string &identity() const { return identity_; }
    // The meter's URL as its transport writes it (canonicalMeterUrl).
    const std::string &address() const { return address_; }
    std::chrono::milliseconds timeout() const { return timeout_; }

    // Sends `query` and reads its reply line; nothing with the reason when the meter did not answer
    // in time, closed, or answered with a reply that ends never or too late.
    LineReply ask(const std::string &query);
    // Sends `command`, which has no reply ("CONF:VOLT:DC 10"); empty on success, else why not.
    std::string write(const std::string &command);
    // The mean of `count` readings of `query` (each asked and read on its own, each reply read by
    // readingOf and the mean taken by meanOf); the first that fails ends it.
    Reading read(const std::string &query, int count = 1);

private:
    Meter(std::unique_ptr<Transport> transport, std::string address, std::chrono::milliseconds timeout);

    // Resets the transport when the last exchange failed, then drains it; empty when the line is
    // ready for a query, else why not.
    std::string prepare(std::chrono::steady_clock::time_point deadline);

    std::unique_ptr<Transport> transport_;
    std::string address_;
    std::chrono::milliseconds timeout_;
    std::string identity_;
    bool needsReset_ = false;
};

}  // namespace station
