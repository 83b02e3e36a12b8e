// SCPI over a TCP socket, with Winsock: a non-blocking socket waited on with select, each line by
// its deadline, as the POSIX transport does with poll.
#include "platform/seams.h"
#include "station/reading.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <array>
#include <utility>
#include <mutex>

namespace station {

namespace {

// The most that a drain discards, so that a meter that never stops sending cannot hold it.
constexpr std::size_t kDrainMax = 1 << 20;

// Winsock is started once for the process and stays started: the transports may be opened and
// closed from any thread at any time.
bool winsockStarted()
{
    // Callers that arrive together wait in call_once until the first has set started. The lambda
    // returns normally even when WSAStartup fails, so it is not run again and a failed start stays
    // failed for the process.
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [] {
        WSADATA data{};
        started = ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    });
    return started;
}

std::string socketError(int code)
{
    char *text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and writes its address
    // through the buffer argument, hence the cast of &text. The buffer goes back with LocalFree
    // once it is copied.
    const DWORD length =
        ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<char *>(&text), 0, nullptr);
    std::string message = length > 0 && text ? std::string(text, length) : "Winsock error " + std::to_string(code);
    ::LocalFree(text);
    // System messages usually end in a full stop and a line break; both go, so that the text can
    // stand inside a longer message.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    return message;
}

// A socket that closes when it goes.
class UniqueSocket {
public:
    UniqueSocket() = default;
    explicit UniqueSocket(SOCKET socket) : socket_(socket) {}
    // The source is left at INVALID_SOCKET, so that its destructor does not close the handle that
    // now belongs here.
    UniqueSocket(UniqueSocket &&other) noexcept : socket_(std::exchange(other.socket_, INVALID_SOCKET)) {}
    UniqueSocket &operator=(UniqueSocket &&other) noexcept
    {
        // Without this test a self-move would close the very socket it is meant to keep.
        if (this != &other) {
            close();
            socket_ = std::exchange(other.socket_, INVALID_SOCKET);
        }
        return *this;
    }
    UniqueSocket(const UniqueSocket &) = delete;
    UniqueSocket &operator=(const UniqueSocket &) = delete;
    ~UniqueSocket() { close(); }

    SOCKET get() const { return socket_; }
    bool valid() const { return socket_ != INVALID_SOCKET; }

private:
    void close()
    {
        if (socket_ != INVALID_SOCKET)
            ::closesocket(socket_);
        socket_ = INVALID_SOCKET;
    }
    SOCKET socket_ = INVALID_SOCKET;
};

// Waits until the socket can be read (or written) or the deadline, at most one second at a time;
// the number of ready sockets, or SOCKET_ERROR.
int waitFor(SOCKET socket, bool forWriting, Clock::time_point deadline)
{
    // A deadline 2500 ms away gives a wait of 1 s, one 250 ms away gives 0 s and 250000
    // microseconds, and one already past gives 0, which makes select look once and return. A
    // result of 0 therefore does not mean that the deadline has passed: the callers loop and look
    // at the clock themselves.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    const long milliseconds = static_cast<long>(std::clamp<long long>(left, 0, 1000));
    timeval wait{milliseconds / 1000, (milliseconds % 1000) * 1000};
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(socket, &ready);
    fd_set failed;
    FD_ZERO(&failed);
    FD_SET(socket, &failed);
    // The first argument is ignored by Winsock; a failed connect shows in the exception set.
    return ::select(0, forWriting ? nullptr : &ready, forWriting ? &ready : nullptr, &failed, &wait);
}

// Either a valid socket with an empty error, or no socket and the reason in error; callers test
// the socket.
struct Connection {
    UniqueSocket socket;
    std::string error;
};

// Connects to one address by the deadline.
Connection connectTo(const addrinfo &address, Clock::time_point deadline)
{
    // Child processes do not inherit the socket, so a child cannot keep the connection open after
    // this side closes it.
    UniqueSocket socket(::WSASocketW(address.ai_family, address.ai_socktype, address.ai_protocol, nullptr, 0,
                                     WSA_FLAG_NO_HANDLE_INHERIT));
    if (!socket.valid())
        return {UniqueSocket(), "cannot make a socket: " + socketError(::WSAGetLastError())};
    u_long nonBlocking = 1;
    ::ioctlsocket(socket.get(), FIONBIO, &nonBlocking);
    // On a non-blocking socket connect normally fails with WSAEWOULDBLOCK, which means that the
    // attempt is still going on; other codes are real failures. A connect that succeeds at once
    // skips the wait.
    if (::connect(socket.get(), address.ai_addr, static_cast<int>(address.ai_addrlen)) != 0) {
        if (const int error = ::WSAGetLastError(); error != WSAEWOULDBLOCK)
            return {UniqueSocket(), socketError(error)};
        for (;;) {
            if (Clock::now() >= deadline)
                return {UniqueSocket(), "no connection within the time-out"};
            const int ready = waitFor(socket.get(), true, deadline);
            if (ready == SOCKET_ERROR)
                return {UniqueSocket(), socketError(::WSAGetLastError())};
            if (ready > 0)
                break;
        }
        // A ready socket may be connected or refused, since waitFor watches the exception set as
        // well; SO_ERROR tells which, with 0 for connected.
        int error = 0;
        int size = sizeof error;
        ::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, reinterpret_cast<char *>(&error), &size);
        if (error != 0)
            return {UniqueSocket(), socketError(error)};
    }
    // This turns Nagle's algorithm off: a short command goes out at once instead of waiting for
    // earlier data to be acknowledged.
    const BOOL on = TRUE;
    ::setsockopt(socket.get(), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char *>(&on), sizeof on);
    return {std::move(socket), {}};
}

Connection connectTcp(const std::string &host, int port, Clock::time_point deadline)
{
    if (!winsockStarted())
        return {UniqueSocket(), "cannot start Winsock"};
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo *found = nullptr;
    const std::string service = std::to_string(port);
    // On Windows getaddrinfo returns Winsock error codes, so socketError can word them.
    if (const int error = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found); error != 0)
        return {UniqueSocket(), "cannot find " + host + ": " + socketError(error)};
    // The addresses share one deadline, and the first that connects wins. When none does, the
    // caller gets the error of the last one tried.
    Connection last{UniqueSocket(), "no address"};
    for (const addrinfo *a = found; a; a = a->ai_next) {
        last = connectTo(*a, deadline);
        if (last.socket.valid())
            break;
    }
    ::freeaddrinfo(found);
    return last;
}

// Sends and receives lines over one non-blocking socket that it owns. The host and port are kept
// so that reset can connect again.
class TcpTransport : public Transport {
public:
    TcpTransport(UniqueSocket socket, std::string host, int port)
        : socket_(std::move(socket)), host_(std::move(host)), port_(port)
    {}

    std::string writeLine(std::string_view line, Clock::time_point deadline) override
    {
        std::string text(line);
        text += '\n';
        // The view of what is still to be sent, since send may take only a part: of the 6 bytes of
        // *IDN? and its line feed, a send of 4 leaves the question mark and the line feed.
        std::string_view rest = text;
        while (!rest.empty()) {
            const int n = ::send(socket_.get(), rest.data(), static_cast<int>(rest.size()), 0);
            if (n > 0) {
                rest.remove_prefix(static_cast<std::size_t>(n));
                continue;
            }
            // WSAEWOULDBLOCK means that the send buffer is full. The deadline is looked at only
            // then, so a line that the socket takes at once goes out even after its deadline.
            if (const int error = ::WSAGetLastError(); error != WSAEWOULDBLOCK)
                return "cannot send: " + socketError(error);
            if (Clock::now() >= deadline)
                return "cannot send: the meter takes no more";
            waitFor(socket_.get(), true, deadline);
        }
        return {};
    }

    LineRead readLine(Clock::time_point deadline, std::chrono::milliseconds timeout) override
    {
        std::array<char, 1024> buffer{};
        for (;;) {
            // What has already arrived is tried before the clock and the socket, so a line left
            // over from an earlier recv needs no wait and is returned even past the deadline.
            if (std::optional<LineRead> read = takeLine(pending_, "\n"))
                return std::move(*read);
            if (Clock::now() >= deadline)
                return lineTooLate(pending_, timeout);
            const int ready = waitFor(socket_.get(), false, deadline);
            if (ready == SOCKET_ERROR)
                return {false, {}, "cannot wait for the reply: " + socketError(::WSAGetLastError())};
            // Only this slice of at most one second has run out; the next round checks the
            // deadline itself.
            if (ready == 0)
                continue;
            // The read is limited to the space left below kReplyMax, so pending_ cannot grow past
            // it however much arrives without a line end.
            const std::size_t room = std::min(buffer.size(), kReplyMax - pending_.size());
            const int n = ::recv(socket_.get(), buffer.data(), static_cast<int>(room), 0);
            // A result of 0 is an orderly close by the other side. WSAEWOULDBLOCK, possible even
            // after select has reported the socket ready, falls through to another round.
            if (n > 0)
                pending_.append(buffer.data(), static_cast<std::size_t>(n));
            else if (n == 0)
                return {false, {}, "the meter closed the connection"};
            else if (const int error = ::WSAGetLastError(); error == WSAECONNRESET || error == WSAECONNABORTED)
                return {false, {}, "the meter closed the connection"};
            else if (error != WSAEWOULDBLOCK)
                return {false, {}, "cannot read the reply: " + socketError(error)};
        }
    }

    void drain() override
    {
        pending_.clear();
        std::array<char, 1024> buffer{};
        for (std::size_t dropped = 0; dropped < kDrainMax;) {
            // The socket does not block, so recv fails as soon as nothing is waiting, and that
            // ends the drain without any wait.
            const int n = ::recv(socket_.get(), buffer.data(), static_cast<int>(buffer.size()), 0);
            if (n <= 0)
                return;
            dropped += static_cast<std::size_t>(n);
        }
    }

    // A new connection: whatever the meter still sends on the old one is lost with it.
    std::string reset(Clock::time_point deadline) override
    {
        // The old socket is closed before the new connection is tried. If that fails, the
        // transport has no socket, and sends and reads return errors until a later reset succeeds.
        socket_ = UniqueSocket();
        pending_.clear();
        Connection connection = connectTcp(host_, port_, deadline);
        if (!connection.socket.valid())
            return "cannot connect to the meter again: " + connection.error;
        socket_ = std::move(connection.socket);
        return {};
    }

private:
    UniqueSocket socket_;
    std::string host_;
    int port_;
    // Bytes received but not yet handed out as a line; they belong to the current connection, so
    // reset clears them.
    std::string pending_;
};

}  // namespace

OpenedTransport openTcpTransport(const std::string &host, int port, std::chrono::milliseconds timeout)
{
    // The time-out becomes a fixed point in time here, so that several addresses do not each get
    // the full span.
    Connection connection = connectTcp(host, port, Clock::now() + timeout);
    if (!connection.socket.valid())
        return {nullptr, connection.error};
    return {std::make_unique<TcpTransport>(std::move(connection.socket), host, port), {}};
}

}  // namespace station
