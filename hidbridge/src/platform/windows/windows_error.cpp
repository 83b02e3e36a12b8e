#include "platform/windows/windows_error.h"

#include "platform/windows/windows_text.h"

#include <array>

namespace pelkhid {

std::string windowsErrorText(DWORD code)
{
    // The wide text, converted here: the ANSI code page's bytes are not UTF-8 outside English.
    std::array<wchar_t, 512> wide{};
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                        wide.data(), static_cast<DWORD>(wide.size()), nullptr);
    std::string text = utf8Of(std::wstring_view(wide.data(), length));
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
