/*
 * Turns a Windows error code into one UTF-8 phrase that callers can put inside their own messages;
 * both entry points share one conversion path.
 */
#include "platform/windows/windows_error.h"

#include <array>

namespace pelkhid {

std::string windowsErrorText(DWORD code)
{
    // The wide text, converted here: the ANSI code page's bytes are not UTF-8 outside English.
    std::array<wchar_t, 512> wide{};
    // No insert arguments are passed, so placeholders such as %1 must stay as text.
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                        wide.data(), static_cast<DWORD>(wide.size()), nullptr);
    std::string text;
    if (length > 0) {
        // The explicit length leaves out the terminating zero, so `bytes` is exactly the string's
        // size.
        const int bytes =
            WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(length), nullptr, 0, nullptr, nullptr);
        if (bytes > 0) {
            text.resize(static_cast<std::size_t>(bytes));
            WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(length), text.data(), bytes, nullptr,
                                nullptr);
        }
    }
    // "Denied.\r\n" loses \n, \r and the full stop in turn.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '.' || text.back() == ' '))
        text.pop_back();
    return text.empty() ? "system error " + std::to_string(code) : text;
}

std::string lastErrorText()
{
    // Read the code first: a later system call on this thread may overwrite it.
    return windowsErrorText(GetLastError());
}

}  // namespace pelkhid
