// Month names of the user's language on Windows: the user's default locale, read with
// GetLocaleInfoEx as UTF-16 and converted to UTF-8.
#include "platform/seams.h"

#include <windows.h>

#include <array>

namespace pelkhid {

std::optional<std::string> localMonthName(int month)
{
    if (month < 1 || month > 12)
        return std::nullopt;
    // LOCALE_SMONTHNAME1 .. LOCALE_SMONTHNAME12 are consecutive.
    const LCTYPE item = LOCALE_SMONTHNAME1 + static_cast<LCTYPE>(month - 1);
    std::array<wchar_t, 80> wide{};
    const int wideLength = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, item, wide.data(), static_cast<int>(wide.size()));
    if (wideLength <= 1)
        return std::nullopt;  // the length counts the terminating zero
    std::array<char, 4 * 80> utf8{};
    const int length = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), wideLength - 1, utf8.data(),
                                           static_cast<int>(utf8.size()), nullptr, nullptr);
    if (length <= 0)
        return std::nullopt;
    return std::string(utf8.data(), static_cast<std::size_t>(length));
}

}  // namespace pelkhid
