/*
 * Turns a Windows error code into text that can stand inside a longer message, falling back to the
 * number when the system has no message for it.
 */
#include "windows_support.h"

namespace station {

std::string systemError(DWORD code)
{
    char *text = nullptr;
    const DWORD length =
        ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, code, 0, reinterpret_cast<char *>(&text), 0, nullptr);
    std::string message = length > 0 && text ? std::string(text, length) : "error " + std::to_string(code);
    ::LocalFree(text);
    // Trimming from the back turns "Access is denied." and its line break into "Access is denied".
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    return message;
}

}  // namespace station
