// Where a file of the user's own lies by default: on Windows in the user's local application data
// (%LOCALAPPDATA%\vcx5120a\NAME, not roamed), elsewhere under the XDG base folder the variable
// names (an absolute path), else under ~/FALLBACK (~/.local/share for data, ~/.local/state for
// state). Empty when the platform's variables for it are unset.
#pragma once

#include <string>

namespace station {

std::string userFilePath(const char *xdgVariable, const char *homeFallback, const char *name);

}  // namespace station
