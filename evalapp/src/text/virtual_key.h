// Qt keys as the virtual key codes that the code-box key handling works with (Enter 13, Page Up
// 33, Page Down 34, Up 38, Down 40, ...). Only the keys that step or send the code matter to it;
// every other key has a code of its own that merely shows the "Press ENTER to Send" reminder.
#pragma once

#include <cstdint>

namespace virtualKey {

// The virtual key code of a Qt key (Qt::Key). Enter of the keypad is Enter too. Letters and
// digits are their upper-case character codes; a key without a code of its own gives 0.
int16_t fromQtKey(int qtKey);

}  // namespace virtualKey
