// modGeneric's program flags: plain state of the user-interface thread that the window's
// handlers share across events (set at start-up; the code entry owns their rules).
#pragma once

namespace modGeneric {

// Codes are shown and read in hexadecimal (true) or decimal (false).
inline bool displayInHex = true;
// The program itself is rewriting the code boxes (no typing pause then).
inline bool programIsUpdating = false;
// A change of the slider writes the code to the calibrator.
inline bool sendOnSliderChange = true;

} // namespace modGeneric
