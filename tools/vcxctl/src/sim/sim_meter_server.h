// The simulated meter's outside: SCPI over a raw TCP socket, one line per command, as bench meters
// serve it, or over a pseudo-terminal, as a meter on a serial line does. Each client's lines are
// bounded: a TCP client that sends a line longer than kReplyMax is dropped, and on the terminal
// such a line is thrown away.
#pragma once

#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vcxctl {

struct ListenAddress {
    std::string host;  // a numeric IPv4 or IPv6 address
    int port = 0;      // 0: the system picks one
};

// "ADDRESS:PORT" or "[IPv6]:PORT"; nothing for any other text.
std::optional<ListenAddress> parseListenAddress(std::string_view text);

// What the meter answers to a line: the reply without its line end; nothing for a command that
// has no reply (a setting, or a query it does not know).
using ScpiAnswer = std::function<std::optional<std::string>(const std::string &line)>;

class ScpiServer {
public:
    ScpiServer() = default;
    ~ScpiServer();
    ScpiServer(const ScpiServer &) = delete;
    ScpiServer &operator=(const ScpiServer &) = delete;

    // Binds and listens; empty on success, else why not.
    std::string listen(const ListenAddress &address);
    // The address as a meter URL, with the port it got.
    std::string url() const;

    // Serves until `stop` is set (by a signal handler).
    void serve(const ScpiAnswer &answer, const volatile std::sig_atomic_t &stop);

private:
    int listener_ = -1;
    std::string host_;
    int port_ = 0;
};

// The meter on a serial line's stand-in: a pseudo-terminal whose other end (path()) a program opens
// as its serial port (under Wine, a COM port that names it). The server holds that end open too,
// raw, so that the line keeps its settings and never hangs up between two programs.
class PtyScpiServer {
public:
    PtyScpiServer() = default;
    ~PtyScpiServer();
    PtyScpiServer(const PtyScpiServer &) = delete;
    PtyScpiServer &operator=(const PtyScpiServer &) = delete;

    // Makes the terminal; empty on success, else why not.
    std::string open();
    // The terminal as a meter URL: serial:///dev/pts/N.
    std::string url() const;

    // Serves until `stop` is set (by a signal handler).
    void serve(const ScpiAnswer &answer, const volatile std::sig_atomic_t &stop);

private:
    int master_ = -1;
    int line_ = -1;  // the program's end, held open
    std::string path_;
};

}  // namespace vcxctl
