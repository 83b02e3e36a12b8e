// The Windows system's words for an error, for the messages that name why a device or a file
// could not be used.
#pragma once

#include <windows.h>

#include <string>

namespace pelkhid {

// FormatMessageW's text for the error in the user's language, as UTF-8, without its trailing line
// break and full stop; "system error <n>" when the system has no text for it.
std::string windowsErrorText(DWORD code);

// The same for GetLastError().
std::string lastErrorText();

}  // namespace pelkhid
