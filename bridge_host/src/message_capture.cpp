/*
 * Answers the library's message boxes without a user by handing each one to the innermost capture
 * on the calling thread. The captures of a thread form a chain through outer_, with its head in a
 * thread_local pointer, so nested captures must end in reverse order on the thread that made them.
 */
#include "bridge_host/message_capture.h"

#include <mutex>

namespace bridgehost {

namespace {

thread_local MessageCapture *current = nullptr;

std::string withoutCarriageReturns(const char *text)
{
    std::string out;
    // A null text gives an empty string.
    for (const char *c = text; c != nullptr && *c != '\0'; ++c)
        if (*c != '\r')
            out += *c;
    return out;
}

}  // namespace

std::optional<std::int32_t> MessageCapture::answerCaptured(const char *text, std::int32_t buttons)
{
    MessageCapture *capture = current;
    if (capture == nullptr)
        return std::nullopt;
    CapturedMessage message{withoutCarriageReturns(text), buttons == PELKHID_BUTTONS_RETRY_CANCEL};
    // The answerer runs before the box is recorded, because recording moves the message away; a
    // take() from inside the answerer would not include this box.
    const bool retry = message.retryCancel && capture->answerer_ && capture->answerer_(message);
    capture->messages_.push_back(std::move(message));
    if (buttons == PELKHID_BUTTONS_RETRY_CANCEL)
        return retry ? PELKHID_ANSWER_RETRY : PELKHID_ANSWER_CANCEL;
    return PELKHID_ANSWER_OK;
}

namespace {

// The process-wide handler: a box from a thread without a capture is answered the same way, so a
// host thread that calls the library directly never hangs either.
std::int32_t answerBox(void *, const char *text, std::int32_t buttons)
{
    const std::int32_t uncaptured = buttons == PELKHID_BUTTONS_RETRY_CANCEL ? PELKHID_ANSWER_CANCEL : PELKHID_ANSWER_OK;
    return MessageCapture::answerCaptured(text, buttons).value_or(uncaptured);
}

}  // namespace

MessageCapture::MessageCapture(const LibraryApi &api, Answerer answerer)
    : MessageCapture(ThroughHostHandler{}, std::move(answerer))
{
    static std::once_flag installed;
    // Done once per process, so the table of the first capture made this way is the one used;
    // later tables install nothing.
    std::call_once(installed, [&api] { api.setMessageHandler(answerBox, nullptr); });
}

MessageCapture::MessageCapture(ThroughHostHandler, Answerer answerer) : answerer_(std::move(answerer)), outer_(current)
{
    current = this;
}

MessageCapture::~MessageCapture()
{
    // Boxes go to the outer capture again, or to none when this was the outermost.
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
        // Keeps the result on one line: boxes "a\nb" and "c" give "a b; c".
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
