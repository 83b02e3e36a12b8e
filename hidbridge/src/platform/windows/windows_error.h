// The Windows system's words for the calling thread's last error, for the messages that name why a
// device or a file could not be used.
#pragma once

#include <string>

namespace pelkhid {

// FormatMessage's text for GetLastError(), without its trailing line break and full stop;
// "system error <n>" when the system has no text for it.
std::string lastErrorText();

}  // namespace pelkhid
