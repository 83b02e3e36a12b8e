#include "station/meter.h"

#include "line_io.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/usb/tmc.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace station {

namespace {

// A descriptor that closes when it goes, unless released.
struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int release() { return std::exchange(fd, -1); }
};

struct Connection {
    int fd = -1;
    std::string error;
};

// Connects to one address within the deadline.
Connection connectTo(const addrinfo &address, Clock::time_point deadline)
{
    Descriptor socket{
        ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.ai_protocol)};
    if (socket.fd < 0)
        return {-1, std::string("cannot make a socket: ") + std::strerror(errno)};
    if (::connect(socket.fd, address.ai_addr, address.ai_addrlen) != 0) {
        if (errno != EINPROGRESS)
            return {-1, std::strerror(errno)};
        for (;;) {
            pollfd watch{socket.fd, POLLOUT, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                return {-1, "no connection within the time-out"};
            const int ready = ::poll(&watch, 1, static_cast<int>(std::min<long long>(left, 1000)));
            if (ready < 0 && errno != EINTR)
                return {-1, std::strerror(errno)};
            if (ready > 0)
                break;
        }
        int error = 0;
        socklen_t size = sizeof error;
        ::getsockopt(socket.fd, SOL_SOCKET, SO_ERROR, &error, &size);
        if (error != 0)
            return {-1, std::strerror(error)};
    }
    const int on = 1;
    ::setsockopt(socket.fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return {socket.release(), {}};
}

Connection connectTcp(const MeterUrl &url, std::chrono::milliseconds timeout)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    const std::string port = std::to_string(url.port);
    if (const int error = ::getaddrinfo(url.host.c_str(), port.c_str(), &hints, &found); error != 0)
        return {-1, "cannot find " + url.host + ": " + ::gai_strerror(error)};
    const Clock::time_point deadline = Clock::now() + timeout;
    Connection last{-1, "no address"};
    for (const addrinfo *a = found; a; a = a->ai_next) {
        last = connectTo(*a, deadline);
        if (last.fd >= 0)
            break;
    }
    ::freeaddrinfo(found);
    return last;
}

std::string tcpAddress(const MeterUrl &url)
{
    const bool ipv6 = url.host.find(':') != std::string::npos;
    return "scpi-tcp://" + (ipv6 ? "[" + url.host + "]" : url.host) + ":" + std::to_string(url.port);
}

}  // namespace

Meter::Meter(int fd, bool waitInRead, std::string address, std::chrono::milliseconds timeout)
    : fd_(fd), waitInRead_(waitInRead), address_(std::move(address)), timeout_(timeout)
{}

Meter::~Meter()
{
    ::close(fd_);
}

OpenedMeter Meter::open(const std::string &url, std::chrono::milliseconds timeout)
{
    const ParsedMeterUrl parsed = parseMeterUrl(url);
    if (!parsed.url)
        return {nullptr, parsed.error};
    return open(*parsed.url, timeout);
}

OpenedMeter Meter::open(const MeterUrl &url, std::chrono::milliseconds timeout)
{
    std::unique_ptr<Meter> meter;
    if (url.kind == MeterUrl::Kind::scpiTcp) {
        const std::string address = tcpAddress(url);
        const Connection connection = connectTcp(url, timeout);
        if (connection.fd < 0)
            return {nullptr, "cannot connect to the meter at " + address + ": " + connection.error};
        meter.reset(new Meter(connection.fd, false, address, timeout));
    } else {
        const std::string address = "usbtmc://" + url.path;
        const int fd = ::open(url.path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return {nullptr, "cannot open the meter " + url.path + ": " + std::strerror(errno)};
        // The USBTMC driver's reads wait themselves, up to its own time-out, which is set to the
        // meter's; any other character device (a terminal, a FIFO) is waited on with poll.
        const auto milliseconds = static_cast<unsigned>(timeout.count());
        const bool driverWaits = ::ioctl(fd, USBTMC_IOCTL_SET_TIMEOUT, &milliseconds) == 0;
        if (!driverWaits)
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        meter.reset(new Meter(fd, driverWaits, address, timeout));
    }
    const LineReply identity = meter->ask("*IDN?");
    if (!identity.line)
        return {nullptr, "the meter at " + meter->address() + " did not give its identity (*IDN?): " + identity.error};
    meter->identity_ = *identity.line;
    return {std::move(meter), {}};
}

LineReply Meter::ask(const std::string &query)
{
    const Clock::time_point deadline = Clock::now() + timeout_;
    pending_.clear();  // a late reply to an earlier query is not this one's
    if (std::string error = writeAll(fd_, query + "\n", deadline); !error.empty())
        return {std::nullopt, error};
    LineRead read = readLine(fd_, pending_, deadline, timeout_, waitInRead_);
    if (!read.ok)
        return {std::nullopt, "'" + query + "': " + read.error};
    return {std::move(read.line), {}};
}

std::string Meter::write(const std::string &command)
{
    const Clock::time_point deadline = Clock::now() + timeout_;
    pending_.clear();
    if (std::string error = writeAll(fd_, command + "\n", deadline); !error.empty())
        return "'" + command + "': " + error;
    return {};
}

Reading Meter::read(const std::string &query, int count)
{
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        const LineReply reply = ask(query);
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
