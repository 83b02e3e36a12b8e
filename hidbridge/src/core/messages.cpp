#include "core/messages.h"

#include "core/exchange_lock.h"

#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>

#include "platform/seams.h"
#include "pelkhid.h"

namespace pelkhid {
namespace {

struct HandlerSlot {
    std::mutex mutex;
    pelkHID_MessageHandler handler = nullptr;
    void *context = nullptr;
};

HandlerSlot &slot()
{
    static HandlerSlot s;
    return s;
}

std::string withPlainNewlines(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out.push_back(text[i]);
    }
    return out;
}

// Without a host handler: tell the text on standard error, and ask on the terminal when there
// is one. Without a terminal nobody can answer, so the box is answered OK or Cancel at once.
int32_t defaultHandler(const std::string &text, int32_t buttons)
{
    std::cerr << "pelkhid: " << withPlainNewlines(text) << std::endl;
    const bool retryCancel = buttons == PELKHID_BUTTONS_RETRY_CANCEL;
    if (!standardInputIsTerminal())
        return retryCancel ? PELKHID_ANSWER_CANCEL : PELKHID_ANSWER_OK;
    for (;;) {
        std::cerr << (retryCancel ? "[R]etry or [C]ancel? " : "Press Enter to continue. ") << std::flush;
        std::string line;
        if (!std::getline(std::cin, line))
            return retryCancel ? PELKHID_ANSWER_CANCEL : PELKHID_ANSWER_OK;
        if (!retryCancel)
            return PELKHID_ANSWER_OK;
        if (!line.empty() && (line[0] == 'r' || line[0] == 'R'))
            return PELKHID_ANSWER_RETRY;
        if (!line.empty() && (line[0] == 'c' || line[0] == 'C'))
            return PELKHID_ANSWER_CANCEL;
    }
}

}  // namespace

std::int32_t showMessage(const std::string &text, std::int32_t buttons)
{
    pelkHID_MessageHandler handler = nullptr;
    void *context = nullptr;
    {
        std::lock_guard lock(slot().mutex);
        handler = slot().handler;
        context = slot().context;
    }
    // No board stays locked while the user answers (core/exchange_lock.h).
    ExchangeLockPause pause;
    if (handler == nullptr)
        return defaultHandler(text, buttons);
    return handler(context, text.c_str(), buttons);
}

std::string usbNotFoundText()
{
    return std::string("Please check USB connection.") + kCrLf + "generic" + " Evaluation Board not found.";
}

}  // namespace pelkhid

extern "C" void pelkHID_setMessageHandler(pelkHID_MessageHandler handler, void *context)
{
    std::lock_guard lock(pelkhid::slot().mutex);
    pelkhid::slot().handler = handler;
    pelkhid::slot().context = context;
}
