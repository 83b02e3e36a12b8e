// The passwords a location holds, and a text with them masked wherever they show.
#pragma once

#include <string>
#include <vector>

namespace station {

// The passwords in `location`: its user information's, and those of password=... parameters.
std::vector<std::string> passwordsIn(const std::string &location);

// `text` through withoutPassword, with the passwords of `location` (as written and decoded, and
// each of their parts between URL delimiters) masked wherever they appear, as they may in libpq's
// own messages about the location.
std::string withoutPasswordsOf(const std::string &text, const std::string &location);

}  // namespace station
