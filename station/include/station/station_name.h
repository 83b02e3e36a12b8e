// The name a calibration record gives its station when the user names none: this computer's name,
// as its users know it (the host name on Linux, the computer name on Windows).
#pragma once

#include <string>

namespace station {

// This computer's name; "unknown" when the system gives none.
std::string thisComputersName();

}  // namespace station
