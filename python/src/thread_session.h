// What the binding keeps per thread, as the library keeps its board table per thread: the board
// session (whose capture answers the library's message boxes), the host's optional on_message
// callable, and the count of connects and closes that tells a Board whether it still belongs to
// the open connection.
//
// Every bus exchange runs through exchange(): the GIL is released while the library works, the
// boxes shown meanwhile are recorded (Retry/Cancel boxes go to on_message, which runs with the GIL
// taken back), and an exception raised by on_message is raised again once the library returned.
#pragma once

#include "bridge_host/board_session.h"

#include <pybind11/pybind11.h>

#include <cstdint>
#include <optional>
#include <string>

namespace pelkhidpy {

class ThreadSession {
public:
    // The calling thread's session, made on its first use.
    static ThreadSession &current();

    ThreadSession();
    ~ThreadSession();
    ThreadSession(const ThreadSession &) = delete;
    ThreadSession &operator=(const ThreadSession &) = delete;

    bridgehost::BoardSession &boards() { return boards_; }
    bridgehost::MessageCapture &capture() { return *boards_.capture(); }

    // None: every Retry/Cancel box is answered Cancel. Otherwise called with the box's text;
    // a true result answers Retry.
    void setOnMessage(pybind11::object callable);

    // Connects and closes each start a new connection; boards of an earlier one are stale. The
    // number is unique within the process, not only within the thread: thread ids are reused, and
    // a Board of an ended thread must not match the connection of a new one.
    std::uint64_t connection() const { return connection_; }
    void startConnection();

    // Runs `work` with the GIL released and returns the text of the boxes it left unread.
    template <class Work>
    std::string exchange(Work &&work)
    {
        capture().take();
        {
            pybind11::gil_scoped_release unlocked;
            work();
        }
        raiseCallbackError();
        return capture().takeText();
    }

private:
    bool answer(const bridgehost::CapturedMessage &message);
    void raiseCallbackError();

    pybind11::object onMessage_;
    std::optional<pybind11::error_already_set> callbackError_;
    std::uint64_t connection_ = 0;  // 0: none yet (never given out)
    bridgehost::BoardSession boards_;
};

}  // namespace pelkhidpy
