/*
 * Words the library's boxes and gets them answered. The text functions only build strings.
 * showMessage copies the installed handler and context from a shared slot, lets the calling
 * thread's exchange lock go, and calls the handler, or defaultHandler when none is installed.
 * defaultHandler works on standard error and standard input. The slot's mutex guards both the copy
 * and pelkHID_setMessageHandler, so a handler can be replaced from another thread.
 */
#include "core/messages.h"

#include "core/exchange_lock.h"

#include <cctype>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>

#include "core/board_table.h"
#include "core/firmware_version.h"
#include "platform/seams.h"
#include "pelkhid.h"

namespace pelkhid {
namespace {

struct HandlerSlot {
    std::mutex mutex;
    pelkHID_MessageHandler handler = nullptr;
    void *context = nullptr;
};

// A function-local static is built on first use, safely across threads, so the slot is ready even
// for a call made while other static objects are still being set up.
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
        // Only a CR directly before an LF is dropped: "a\r\nb" becomes "a\nb", while a lone CR
        // stays.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out.push_back(text[i]);
    }
    return out;
}

// One line of standard input without its newline; nothing at the end of the input. Plain C
// streams, not iostreams: a library that includes <iostream> builds the standard streams and
// their locale when it is loaded, which every program that loads it pays for at its start.
std::optional<std::string> readLine(std::FILE *in)
{
    std::string line;
    for (int c = std::getc(in); c != EOF; c = std::getc(in)) {
        if (c == '\n')
            return line;
        line.push_back(static_cast<char>(c));
    }
    // A last line that ends without a newline still counts as an answer; only an end of input with
    // nothing read gives no line.
    if (line.empty())
        return std::nullopt;
    return line;
}

// Without a host handler: tell the text on standard error, and ask on the terminal when there
// is one. Without a terminal nobody can answer, so the box is answered OK or Cancel at once.
int32_t defaultHandler(const std::string &text, int32_t buttons)
{
    std::fprintf(stderr, "pelkhid: %s\n", withPlainNewlines(text).c_str());
    std::fflush(stderr);
    const bool retryCancel = buttons == PELKHID_BUTTONS_RETRY_CANCEL;
    if (!standardInputIsTerminal())
        return retryCancel ? PELKHID_ANSWER_CANCEL : PELKHID_ANSWER_OK;
    // For Retry/Cancel only the first letter counts, in either case, and an empty or other line
    // asks again. The end of the input must leave the loop, since asking again could never get an
    // answer. With the OK button, whatever line is typed is accepted.
    for (;;) {
        std::fputs(retryCancel ? "[R]etry or [C]ancel? " : "Press Enter to continue. ", stderr);
        std::fflush(stderr);
        const std::optional<std::string> line = readLine(stdin);
        if (!line)
            return retryCancel ? PELKHID_ANSWER_CANCEL : PELKHID_ANSWER_OK;
        if (!retryCancel)
            return PELKHID_ANSWER_OK;
        if (!line->empty() && ((*line)[0] == 'r' || (*line)[0] == 'R'))
            return PELKHID_ANSWER_RETRY;
        if (!line->empty() && ((*line)[0] == 'c' || (*line)[0] == 'C'))
            return PELKHID_ANSWER_CANCEL;
    }
}

}  // namespace

std::int32_t showMessage(const std::string &text, std::int32_t buttons)
{
    pelkHID_MessageHandler handler = nullptr;
    void *context = nullptr;
    {
        // The lock covers only the copy. A handler may therefore call pelkHID_setMessageHandler or
        // cause another box without deadlocking on this mutex.
        std::lock_guard lock(slot().mutex);
        handler = slot().handler;
        context = slot().context;
    }
    // No board stays locked while the user answers (core/exchange_lock.h).
    ExchangeLockPause pause;
    // The answer is obtained before pause is destroyed, so the exchange lock is taken back only
    // after the user has answered.
    if (handler == nullptr)
        return defaultHandler(text, buttons);
    return handler(context, text.c_str(), buttons);
}

std::string describeBoard(std::int64_t hidNumber, const BoardIdentity &identity)
{
    const std::string which = identity.serial.empty() ? identity.path : "serial number " + identity.serial;
    return "board " + std::to_string(hidNumber) + " (" + which + ")";
}

std::string checkUsbText(const std::string &reason)
{
    return std::string("Please check USB connection.") + kCrLf + reason;
}

std::string usbNotFoundText()
{
    return checkUsbText("generic Evaluation Board not found.");
}

std::string checkStatusText()
{
    return checkUsbText("checkStatus");
}

std::string usbTransferErrorText(bool reading)
{
    return checkUsbText(std::string("USB ") + (reading ? "ReadFile" : "WriteFile") + " error.");
}

std::string invalidI2cAddressText()
{
    return "Invalid I2C address. Press Retry to return to GUI and enter valid address or Cancel.";
}

std::string invalidHidNumberText(std::int64_t hidNumber)
{
    return "Invalid HID Number: " + std::to_string(hidNumber);
}

std::string ledNumberText()
{
    return "ledNumber must be 0 or 1";
}

std::string sdaErrorText()
{
    return "SDA error";
}

std::string boardGoneText(std::int64_t hidNumber, const BoardIdentity &identity)
{
    std::string text = describeBoard(hidNumber, identity);
    // describeBoard starts with a lower-case "board" for use inside a sentence; here it opens one.
    // The first character always exists, so the index is valid.
    text[0] = 'B';
    return text + " is not connected any more. The transfer was not repeated.";
}

std::string cannotOpenLine(const std::string &what, const std::string &reason,
                           const std::optional<DeviceHolder> &heldBy)
{
    // Without a known holder the reason is all there is to tell; with one, the holder replaces the
    // reason.
    if (!heldBy)
        return "Cannot open " + what + ": " + reason + ".";
    std::string line = what + " is in use by " + heldBy->program;
    // A pid of 0 means there is no process number to show.
    if (heldBy->pid != 0)
        line += " (process " + std::to_string(heldBy->pid) + ")";
    line += ".";
    // The line now begins with what, so its first letter is raised. The cast is needed because
    // toupper is undefined for negative char values, which UTF-8 bytes can be.
    line[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
    return line;
}

std::string openedElsewhereText(std::int64_t hidNumber, const BoardIdentity &identity, long opener, long self)
{
    std::string text = describeBoard(hidNumber, identity);
    text[0] = 'B';
    return text + " was opened by process " + std::to_string(opener) + ", not by this process (" +
           std::to_string(self) + "); it is not open here and nothing was sent. Connect again in this process.";
}

std::string notFoundText(const std::vector<std::string> &cannotOpenLines)
{
    std::string text = usbNotFoundText();
    for (const std::string &line : cannotOpenLines)
        text += kCrLf + line;
    return text;
}

std::string knownBoardsFailedText(const std::vector<std::string> &cannotOpenLines)
{
    std::string text;
    for (const std::string &line : cannotOpenLines)
        text += line + kCrLf;
    // Each line above ends with CR LF, so the choice starts on a line of its own. One device reads
    // "without it", several read "without them".
    return text + "Retry tries again. Cancel goes on without " + (cannotOpenLines.size() == 1 ? "it" : "them") +
           "; the boards behind move up one number each.";
}

std::string firmwareVersionText(const std::optional<VersionFields> &version)
{
    if (!version)
        return "Firmware Version unknown";
    const VersionFields &v = *version;
    std::string text = "Firmware Version " + std::to_string(v.major) + "." + std::to_string(v.minor) + " - ";
    // A year from 32768 on does not fit the 16-bit signed number the date is made with.
    if (v.month < 1 || v.month > 12 || v.year > 32767)
        return text + "date unknown";
    // For example 1, 2, 2024, 3 and 5 give "Firmware Version 1.2 - 2024/March/5" where the month
    // name is English. Day and month are not padded.
    return text + std::to_string(v.year) + "/" + monthName(v.month) + "/" + std::to_string(v.day);
}

}  // namespace pelkhid

extern "C" void pelkHID_setMessageHandler(pelkHID_MessageHandler handler, void *context)
{
    // Handler and context change together under the lock, so showMessage cannot pair a new handler
    // with an old context. A null handler brings defaultHandler back.
    std::lock_guard lock(pelkhid::slot().mutex);
    pelkhid::slot().handler = handler;
    pelkhid::slot().context = context;
}
