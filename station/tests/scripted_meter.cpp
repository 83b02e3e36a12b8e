/*
 * Runs a small line server on a thread of its own, which polls, reads, logs each line and sends
 * the script's reply. It serves one client at a time: a new connection waits in the listen queue
 * until the current client has closed. The script runs on the server's thread, so what it captures
 * by reference must outlive the meter object.
 */
#include "scripted_meter.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace stationtest {

namespace {

int listenOnLoopback(int &port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname then reads back.
    address.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    ::listen(fd, 4);
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size);
    port = ntohs(address.sin_port);
    return fd;
}

}  // namespace

ScriptedMeter::ScriptedMeter(Script script) : script_(std::move(script))
{
    listener_ = listenOnLoopback(port_);
    thread_ = std::thread([this] { serve(); });
}

ScriptedMeter::~ScriptedMeter()
{
    stop_ = true;
    thread_.join();
    ::close(listener_);
}

std::vector<std::string> ScriptedMeter::received() const
{
    const std::lock_guard lock(mutex_);
    return received_;
}

void ScriptedMeter::serve()
{
    int client = -1;
    std::string pending;
    while (!stop_) {
        pollfd watch{client >= 0 ? client : listener_, POLLIN, 0};
        // The short wait lets an idle loop see stop_ within about 20 ms.
        if (::poll(&watch, 1, 20) <= 0)
            continue;
        if (client < 0) {
            client = ::accept(listener_, nullptr, nullptr);
            pending.clear();
            continue;
        }
        char buffer[512];
        const ssize_t n = ::read(client, buffer, sizeof buffer);
        if (n <= 0) {
            ::close(client);
            client = -1;
            continue;
        }
        pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            // One read may bring half a line or several; the rest stays in `pending`. A carriage
            // return is kept in the line.
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            {
                const std::lock_guard lock(mutex_);
                received_.push_back(line);
            }
            const std::string reply = script_(line);
            // A client that has gone (the meter connected again) takes no reply: the next read
            // sees it closed.
            for (std::size_t sent = 0; sent < reply.size() && !stop_;) {
                // Without blocking, a full socket buffer gives EAGAIN and the loop can check
                // stop_. MSG_NOSIGNAL turns the SIGPIPE of a closed client into an error.
                const ssize_t w = ::send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
                if (w > 0)
                    sent += static_cast<std::size_t>(w);
                else if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                    break;
                else
                    ::usleep(1000);
            }
        }
    }
    if (client >= 0)
        ::close(client);
}

int closedPort()
{
    int port = 0;
    // The kernel picked this port as free, so after the close a connection is refused unless
    // something takes the number meanwhile.
    const int fd = listenOnLoopback(port);
    ::close(fd);
    return port;
}

}  // namespace stationtest
