/*
 * Turns lines of text into replies from one ScpiAnswer callback, over TCP or a pseudo-terminal.
 * Both servers gather bytes in a pending string, let answerLines cut out the whole lines and send
 * back what the callback returned, while an unfinished line waits for the next read. listen() or
 * open() has to succeed before url() and serve() are of use. serve() stays on the caller's thread,
 * so a callback that sleeps holds up the other clients too, and it checks the stop flag between
 * rounds.
 */
#include "sim/sim_meter_server.h"

#include "numbers.h"
#include "station/reading.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace vcxctl {

namespace {

// One TCP connection and the bytes received from it that do not yet end in a line feed. An fd of
// -1 marks it as closed, to be erased at the end of the round.
struct Client {
    int fd;
    std::string pending;
};

// Sends all of `text` to a client, or gives up on it; false when it is gone.
bool sendAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it
        // SIGPIPE would end the whole process.
        const ssize_t n = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        // send may take just part of the text, so the loop goes on with the rest.
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Answers every whole line in `pending` (its line end LF, a CR before it dropped) and takes it
// out; gives the replies, each with its LF.
std::string answerLines(std::string &pending, const ScpiAnswer &answer)
{
    std::string replies;
    // One read can hold several lines or part of one. With "*IDN?\r\nMEAS" pending, the callback
    // gets "*IDN?" and "MEAS" stays for the next call.
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
        std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (const std::optional<std::string> reply = answer(line))
            replies += *reply + "\n";
    }
    return replies;
}

}  // namespace

std::optional<ListenAddress> parseListenAddress(std::string_view text)
{
    ListenAddress address;
    std::string_view port;
    if (text.starts_with('[')) {
        const std::size_t close = text.find("]:");
        if (close == std::string_view::npos)
            return std::nullopt;
        address.host = std::string(text.substr(1, close - 1));
        port = text.substr(close + 2);
    } else {
        // The last colon is the one that separates the port.
        const std::size_t colon = text.rfind(':');
        if (colon == std::string_view::npos)
            return std::nullopt;
        address.host = std::string(text.substr(0, colon));
        port = text.substr(colon + 1);
    }
    // A port with a 0x prefix is refused before parseInteger sees it.
    const std::optional<int> number = port.starts_with("0x") ? std::nullopt : parseInteger(port);
    if (!number || *number < 0 || *number > 65535)
        return std::nullopt;
    address.port = *number;
    in6_addr v6{};
    in_addr v4{};
    if (::inet_pton(AF_INET, address.host.c_str(), &v4) != 1 && ::inet_pton(AF_INET6, address.host.c_str(), &v6) != 1)
        return std::nullopt;
    return address;
}

ScpiServer::~ScpiServer()
{
    if (listener_ >= 0)
        ::close(listener_);
}

// Expects a host that parseListenAddress accepted, as the results of inet_pton are not looked at
// again here. A colon in the host selects IPv6.
std::string ScpiServer::listen(const ListenAddress &address)
{
    sockaddr_storage storage{};
    socklen_t size = 0;
    const bool v6 = address.host.find(':') != std::string::npos;
    if (v6) {
        auto &a = reinterpret_cast<sockaddr_in6 &>(storage);
        a.sin6_family = AF_INET6;
        a.sin6_port = htons(static_cast<std::uint16_t>(address.port));
        ::inet_pton(AF_INET6, address.host.c_str(), &a.sin6_addr);
        size = sizeof a;
    } else {
        auto &a = reinterpret_cast<sockaddr_in &>(storage);
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<std::uint16_t>(address.port));
        ::inet_pton(AF_INET, address.host.c_str(), &a.sin_addr);
        size = sizeof a;
    }
    listener_ = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr *>(&storage), size) != 0 ||
        ::listen(listener_, 8) != 0)
        return std::string("cannot listen on ") + address.host + ":" + std::to_string(address.port) + ": " +
               std::strerror(errno);
    ::getsockname(listener_, reinterpret_cast<sockaddr *>(&storage), &size);
    // getsockname has overwritten the storage with the bound address, so a requested port 0
    // becomes the port the system picked.
    port_ = ntohs(v6 ? reinterpret_cast<sockaddr_in6 &>(storage).sin6_port
                     : reinterpret_cast<sockaddr_in &>(storage).sin_port);
    // An IPv6 host gets its brackets back, so that its colons stay apart from the port's in the
    // URL.
    host_ = v6 ? "[" + address.host + "]" : address.host;
    return {};
}

std::string ScpiServer::url() const
{
    return "scpi-tcp://" + host_ + ":" + std::to_string(port_);
}

void ScpiServer::serve(const ScpiAnswer &answer, const volatile std::sig_atomic_t &stop)
{
    std::vector<Client> clients;
    while (!stop) {
        std::vector<pollfd> watched{{listener_, POLLIN, 0}};
        for (const Client &c : clients)
            watched.push_back({c.fd, POLLIN, 0});
        // The 200 ms limit bounds how long a quiet server takes to notice the stop flag. A poll
        // interrupted by a signal also lands in the continue and has the flag checked at once.
        if (::poll(watched.data(), watched.size(), 200) <= 0)
            continue;
        if (watched[0].revents & POLLIN)
            if (const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC); fd >= 0)
                clients.push_back({fd, {}});
        // Entry i of watched belongs to clients[i - 1]. A client accepted in this round sits past
        // the end of watched and is first read in the next one.
        for (std::size_t i = 1; i < watched.size(); ++i) {
            if (watched[i].revents == 0)
                continue;
            Client &client = clients[i - 1];
            char buffer[1024];
            const ssize_t n = ::recv(client.fd, buffer, sizeof buffer, 0);
            // Zero means the client closed its end, a negative count an error; both drop it.
            bool keep = n > 0;
            if (keep) {
                client.pending.append(buffer, static_cast<std::size_t>(n));
                keep = sendAll(client.fd, answerLines(client.pending, answer));
            }
            // Whole lines are already taken out, so this measures just the unfinished one.
            if (client.pending.size() > station::kReplyMax)
                keep = false;
            if (!keep) {
                ::close(client.fd);
                // Erasing here would shift the clients behind this one and break the match with
                // watched, so the entry is marked and removed after the loop.
                client.fd = -1;
            }
        }
        std::erase_if(clients, [](const Client &c) { return c.fd < 0; });
    }
    for (const Client &c : clients)
        ::close(c.fd);
}

// Each descriptor is checked on its own, because a failed open() can leave the master open without
// the line.
PtyScpiServer::~PtyScpiServer()
{
    if (line_ >= 0)
        ::close(line_);
    if (master_ >= 0)
        ::close(master_);
}

std::string PtyScpiServer::open()
{
    // O_NOCTTY keeps the new terminal from becoming this process's controlling terminal.
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
        return std::string("cannot make a pseudo-terminal: ") + std::strerror(errno);
    path_ = ::ptsname(master_);
    line_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (line_ < 0)
        return "cannot open " + path_ + ": " + std::strerror(errno);
    // Raw: no echo of the queries back to the program, no line editing, bytes as they are.
    termios raw{};
    ::tcgetattr(line_, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(line_, TCSANOW, &raw);
    return {};
}

std::string PtyScpiServer::url() const
{
    return "serial://" + path_;
}

void PtyScpiServer::serve(const ScpiAnswer &answer, const volatile std::sig_atomic_t &stop)
{
    std::string pending;
    while (!stop) {
        pollfd watched{master_, POLLIN, 0};
        if (::poll(&watched, 1, 200) <= 0 || !(watched.revents & POLLIN))
            continue;
        char buffer[1024];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0)
            continue;
        pending.append(buffer, static_cast<std::size_t>(n));
        const std::string replies = answerLines(pending, answer);
        if (pending.size() > station::kReplyMax)
            pending.clear();
        for (std::string_view rest = replies; !rest.empty();) {
            const ssize_t written = ::write(master_, rest.data(), rest.size());
            if (written < 0 && errno == EINTR)
                continue;
            // A failed write gives up the rest of these replies, and the server goes on with the
            // next query.
            if (written <= 0)
                break;
            rest.remove_prefix(static_cast<std::size_t>(written));
        }
    }
}

}  // namespace vcxctl
