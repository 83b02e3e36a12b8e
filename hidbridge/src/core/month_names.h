// Month names in the user's language, from the operating system: one implementation per platform
// (month_names_posix.cpp, month_names_windows.cpp).
#pragma once

#include <optional>
#include <string>

namespace pelkhid {

// The full name of month 1..12 as UTF-8 text, read without touching the process's own locale.
// POSIX: the locale the environment gives for dates (LC_ALL, else LC_TIME, else LANG).
// Windows: the user's default locale. Nothing when the month is out of range, that locale is not
// installed, or its name cannot be converted to UTF-8.
std::optional<std::string> localMonthName(int month);

}  // namespace pelkhid
