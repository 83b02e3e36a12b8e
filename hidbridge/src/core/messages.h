// The library's message boxes, shown through the host's handler (pelkHID_setMessageHandler).
#pragma once

#include <cstdint>
#include <string>

namespace pelkhid {

// Shows text with the buttons (PELKHID_BUTTONS_*) and returns the answer (PELKHID_ANSWER_*).
std::int32_t showMessage(const std::string &text, std::int32_t buttons);

// Box texts the library shows.
inline constexpr const char *kCrLf = "\r\n";
std::string usbNotFoundText();

}  // namespace pelkhid
