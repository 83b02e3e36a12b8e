// SCPI over a TCP socket, with BSD sockets.
#include "platform/posix/descriptor_transport.h"
#include "platform/seams.h"

#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

namespace station {

namespace {

// Opens a TCP connection to a host and port and wraps it as a newline-ended transport. The name is
// resolved to a list of addresses, which are tried in turn until one connects, all against a
// single deadline. Failures travel back as text beside an invalid descriptor, so callers test the
// descriptor and not the text. The transport keeps host and port because its reset goes through
// the same lookup and connect again.
struct Connection {
    UniqueDescriptor fd;
    std::string error;
};

// Connects to one address by the deadline.
Connection connectTo(const addrinfo &address, Clock::time_point deadline)
{
    UniqueDescriptor socket(
        ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.ai_protocol));
    if (!socket.valid())
        return {UniqueDescriptor(), std::string("cannot make a socket: ") + std::strerror(errno)};
    // The socket is non-blocking, so a connect still under way reports EINPROGRESS and is waited
    // for below; one that succeeds at once skips the wait.
    if (::connect(socket.get(), address.ai_addr, address.ai_addrlen) != 0) {
        if (errno != EINPROGRESS)
            return {UniqueDescriptor(), std::strerror(errno)};
        for (;;) {
            pollfd watch{socket.get(), POLLOUT, 0};
            if (Clock::now() >= deadline)
                return {UniqueDescriptor(), "no connection within the time-out"};
            const int ready = ::poll(&watch, 1, pollMilliseconds(deadline));
            // A signal (EINTR) only repeats the loop, which works out the remaining wait anew.
            if (ready < 0 && errno != EINTR)
                return {UniqueDescriptor(), std::strerror(errno)};
            if (ready > 0)
                break;
        }
        // Writable means the attempt has finished, not that it succeeded: SO_ERROR holds the
        // outcome, 0 for a connection.
        int error = 0;
        socklen_t size = sizeof error;
        ::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &error, &size);
        if (error != 0)
            return {UniqueDescriptor(), std::strerror(error)};
    }
    // Turns off Nagle's algorithm, which could hold back a short write until earlier data is
    // acknowledged.
    const int on = 1;
    ::setsockopt(socket.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return {std::move(socket), {}};
}

Connection connectTcp(const std::string &host, int port, Clock::time_point deadline)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    const std::string service = std::to_string(port);
    if (const int error = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found); error != 0)
        return {UniqueDescriptor(), "cannot find " + host + ": " + ::gai_strerror(error)};
    Connection last{UniqueDescriptor(), "no address"};
    for (const addrinfo *a = found; a; a = a->ai_next) {
        // An address that uses up the time leaves none for those after it. When all fail, the
        // caller sees the last one's error.
        last = connectTo(*a, deadline);
        if (last.fd.valid())
            break;
    }
    ::freeaddrinfo(found);
    return last;
}

class TcpTransport : public DescriptorTransport {
public:
    TcpTransport(UniqueDescriptor fd, std::string host, int port)
        : DescriptorTransport(std::move(fd), "\n", false), host_(std::move(host)), port_(port)
    {}

    // A new connection: whatever the meter still sends on the old one is lost with it.
    std::string reset(Clock::time_point deadline) override
    {
        // The old descriptor is given up before connecting, so a failed reset leaves the transport
        // without a connection.
        replaceDescriptor(UniqueDescriptor());
        Connection connection = connectTcp(host_, port_, deadline);
        if (!connection.fd.valid())
            return "cannot connect to the meter again: " + connection.error;
        replaceDescriptor(std::move(connection.fd));
        return {};
    }

private:
    std::string host_;
    int port_;
};

}  // namespace

OpenedTransport openTcpTransport(const std::string &host, int port, std::chrono::milliseconds timeout)
{
    Connection connection = connectTcp(host, port, Clock::now() + timeout);
    if (!connection.fd.valid())
        return {nullptr, connection.error};
    return {std::make_unique<TcpTransport>(std::move(connection.fd), host, port), {}};
}

}  // namespace station
