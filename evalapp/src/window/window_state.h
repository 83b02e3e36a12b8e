// The state that the window's concerns share across events: how codes are shown, whether the
// program itself is rewriting the code boxes, whether the slider writes, and the board the
// program talks to. frmMain owns it and hands it to the parts that need it; the code entry owns
// the rules of the first three.
#pragma once

#include <cstdint>

struct WindowState {
    // Codes are shown and read in hexadecimal (true) or decimal (false).
    bool displayInHex = true;
    // The program itself is rewriting the code boxes (no typing pause then).
    bool programIsUpdating = false;
    // A change of the slider writes the code to the calibrator.
    bool sendOnSliderChange = true;
    // The program is showing a code the chip holds: nothing it sets writes anything.
    bool showingChipCode = false;
    // The program's board as the board session chose it: board 0 at start, another one when the
    // user chooses it from the Board menu.
    int16_t boardNumber = 0;
};
