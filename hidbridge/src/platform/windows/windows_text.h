// Text between the library's UTF-8 and the wide (UTF-16) text of the Windows API.
#pragma once

#include <string>
#include <string_view>

namespace pelkhid {

// `utf8` as wide text.
std::wstring wideOf(std::string_view utf8);

// `wide` as UTF-8.
std::string utf8Of(std::wstring_view wide);

}  // namespace pelkhid
