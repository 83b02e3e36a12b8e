// The library's message boxes for programs that have no one to click them (the command-line
// tool, the Python binding): while a MessageCapture is alive on a thread, every box the library
// shows from that thread is recorded as text and answered at once, by the capture's answerer or
// else with Cancel where the box has it and OK where it has not. Nothing ever waits for a user.
//
// The library's handler is process-wide; the capture routes each box to the capture of the thread
// that called the library, so threads that each keep their own boards do not see each other's boxes.
//
// A program with a user (the evaluation program) installs a handler of its own, which shows the
// boxes; its captures are made ThroughHostHandler and install nothing, and its handler hands every
// box to answerCaptured() first, so that the boxes of a call made under a capture (the board watch's
// quiet connects) are held as text instead of shown.
#pragma once

#include "bridge_host/library_api.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bridgehost {

// One box as the library showed it: its text (CR LF line breaks turned into LF) and buttons.
struct CapturedMessage {
    std::string text;
    bool retryCancel = false;  // Retry/Cancel; else a box with OK alone
};

class MessageCapture {
public:
    // Decides a box's answer: true for Retry (only asked for Retry/Cancel boxes), false for Cancel.
    using Answerer = std::function<bool(const CapturedMessage &)>;

    // Installs the capture's handler through `api` on first use (the handler is process-wide).
    explicit MessageCapture(const LibraryApi &api, Answerer answerer = {});
    // For a host whose own handler shows the boxes and hands them to answerCaptured() first:
    // installs nothing.
    struct ThroughHostHandler {};
    explicit MessageCapture(ThroughHostHandler, Answerer answerer = {});
    ~MessageCapture();
    MessageCapture(const MessageCapture &) = delete;
    MessageCapture &operator=(const MessageCapture &) = delete;

    // The boxes shown since the last call, oldest first; the record starts empty again.
    std::vector<CapturedMessage> take();

    // The texts of take(), joined by "; " (one line, for an error message).
    std::string takeText();

    // A box of the library (its text and PELKHID_BUTTONS_*) for the capture alive on the calling
    // thread: recorded there, and its answer (PELKHID_ANSWER_*) returned. Nothing when no capture
    // is alive on the thread; a host's own handler shows the box then.
    static std::optional<std::int32_t> answerCaptured(const char *text, std::int32_t buttons);

private:
    Answerer answerer_;
    std::vector<CapturedMessage> messages_;
    MessageCapture *outer_;  // a capture further out on the same thread, restored at the end
};

}  // namespace bridgehost
