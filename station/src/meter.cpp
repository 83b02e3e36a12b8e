/*
 * Opens a meter from its URL and exchanges text lines with it over a transport. Both ask and write
 * go through prepare first, under a single deadline for the whole exchange. They share
 * needsReset_: a failed exchange sets it, and the next one resets the transport before sending
 * anything. Repeated readings are built on ask.
 */
#include "station/meter.h"

#include "transport/transport.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace station {

Meter::Meter(std::unique_ptr<Transport> transport, std::string address, std::chrono::milliseconds timeout)
    : transport_(std::move(transport)), address_(std::move(address)), timeout_(timeout)
{}

Meter::~Meter() = default;

OpenedMeter Meter::open(const std::string &url, std::chrono::milliseconds timeout)
{
    const ParsedMeterUrl parsed = parseMeterUrl(url);
    if (!parsed.url)
        return {nullptr, parsed.error};
    return open(*parsed.url, timeout);
}

OpenedMeter Meter::open(const MeterUrl &url, std::chrono::milliseconds timeout)
{
    const TransportRow *row = transportFor(url.scheme);
    if (!row)
        return {nullptr, "no transport opens a meter of the scheme '" + url.scheme + "'; give " + servedForms()};
    OpenedTransport opened = row->open(url, timeout);
    if (!opened.transport)
        return {nullptr, std::move(opened.error)};
    std::unique_ptr<Meter> meter(new Meter(std::move(opened.transport), row->canonical(url), timeout));
    // An opened transport does not prove that a meter answers, so the identity query must succeed
    // too. On failure the local pointer destroys the Meter and the transport it owns.
    const LineReply identity = meter->ask("*IDN?");
    if (!identity.line)
        return {nullptr, "the meter at " + meter->address() + " did not give its identity (*IDN?): " + identity.error};
    meter->identity_ = *identity.line;
    return {std::move(meter), {}};
}

std::string Meter::prepare(Clock::time_point deadline)
{
    if (needsReset_) {
        if (std::string error = transport_->reset(deadline); !error.empty())
            return error;
        // Cleared only after a successful reset; when the reset fails, the flag stays set and the
        // next exchange tries again.
        needsReset_ = false;
    }
    transport_->drain();
    return {};
}

LineReply Meter::ask(const std::string &query)
{
    // Reset, write and reply share this deadline: with a 5 s timeout, a reset that takes 2 s
    // leaves 3 s for the rest.
    const Clock::time_point deadline = Clock::now() + timeout_;
    std::string error = prepare(deadline);
    if (error.empty())
        error = transport_->writeLine(query, deadline);
    if (!error.empty()) {
        needsReset_ = true;
        return {std::nullopt, "'" + query + "': " + error};
    }
    LineRead read = transport_->readLine(deadline, timeout_);
    if (!read.ok) {
        // The reply may still arrive after the failure, and the next query could take it for its
        // own answer.
        needsReset_ = true;
        return {std::nullopt, "'" + query + "': " + read.error};
    }
    return {std::move(read.line), {}};
}

std::string Meter::write(const std::string &command)
{
    const Clock::time_point deadline = Clock::now() + timeout_;
    std::string error = prepare(deadline);
    if (error.empty())
        error = transport_->writeLine(command, deadline);
    // No reply is read, so success says only that the transport took the line, not that the meter
    // carried it out.
    if (error.empty())
        return {};
    needsReset_ = true;
    return "'" + command + "': " + error;
}

Reading Meter::read(const std::string &query, int count)
{
    std::vector<double> values;
    // A negative count would become a huge size in the cast; as 0 it reserves nothing, and the
    // loop does not run.
    values.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        const LineReply reply = ask(query);
        // One failed reading ends the series, and the values gathered so far are dropped.
        if (!reply.line)
            return {std::nullopt, "the meter at " + address_ + " gave no reading: " + reply.error};
        Reading reading = readingOf(*reply.line, "the meter replied");
        if (!reading.value)
            return reading;
        values.push_back(*reading.value);
    }
    return meanOf(values, "the meter at " + address_);
}

}  // namespace station
