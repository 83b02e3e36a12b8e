/*
 * Converts text between UTF-8 and UTF-16 by calling the Windows conversion function twice, first
 * with no output buffer to learn the length, then to fill a string of that length.
 */
#include "platform/windows/windows_text.h"

#include <windows.h>

namespace pelkhid {

std::wstring wideOf(std::string_view utf8)
{
    // Windows treats a zero input length as an error, so empty text is answered before the call.
    if (utf8.empty())
        return {};
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    if (size <= 0)
        return {};
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), size);
    return text;
}

std::string utf8Of(std::wstring_view wide)
{
    if (wide.empty())
        return {};
    const int size =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return {};
    std::string text(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size, nullptr, nullptr);
    return text;
}

}  // namespace pelkhid
