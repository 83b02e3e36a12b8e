/*
 * Answers the library's boxes without a user and records them per thread. One process-wide handler
 * finds the calling thread's innermost capture through a thread-local pointer. Captures on a
 * thread nest, each restoring the one it replaced, so they must end in reverse order of their
 * creation.
 */
#include "bridge_host/message_capture.h"

#include <mutex>

namespace bridgehost {

namespace {

thread_local MessageCapture *current = nullptr;

std::string withoutCarriageReturns(const char *text)
{
    std::string out;
    for (const char *c = text; c != nullptr && *c != '\0'; ++c)
        if (*c != '\r')
            out += *c;
    return out;
}

}  // namespace

// The process-wide handler: a box from a thread without a capture is answered the same way, so a
// host thread that calls the library directly never hangs either.
std::int32_t answerBox(void *, const char *text, std::int32_t buttons)
{
    CapturedMessage message{withoutCarriageReturns(text), buttons == PELKHID_BUTTONS_RETRY_CANCEL};
    bool retry = false;
    if (MessageCapture *capture = current) {
        // The answerer sees the message before it is moved into the record.
        if (message.retryCancel && capture->answerer_)
            retry = capture->answerer_(message);
        capture->messages_.push_back(std::move(message));
    }
    if (buttons == PELKHID_BUTTONS_RETRY_CANCEL)
        return retry ? PELKHID_ANSWER_RETRY : PELKHID_ANSWER_CANCEL;
    return PELKHID_ANSWER_OK;
}

MessageCapture::MessageCapture(const LibraryApi &api, Answerer answerer)
    : answerer_(std::move(answerer)), outer_(current)
{
    static std::once_flag installed;
    // Only the first capture in the process installs the handler, through its own table.
    std::call_once(installed, [&api] { api.setMessageHandler(answerBox, nullptr); });
    current = this;
}

MessageCapture::~MessageCapture()
{
    current = outer_;
}

std::vector<CapturedMessage> MessageCapture::take()
{
    std::vector<CapturedMessage> out;
    out.swap(messages_);
    return out;
}

std::string MessageCapture::takeText()
{
    std::string joined;
    for (const CapturedMessage &m : take()) {
        std::string line = m.text;
        // Line breaks become spaces, so each box stays on one line.
        for (char &c : line)
            if (c == '\n')
                c = ' ';
        if (!joined.empty())
            joined += "; ";
        joined += line;
    }
    return joined;
}

}  // namespace bridgehost
