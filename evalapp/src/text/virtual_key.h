// Qt keys as the virtual key codes that the code-box key handling works with (Enter 13, Page Up
// 33, Page Down 34, Up 38, Down 40, ...). Only the keys that step or send the code matter to it;
// every other key has a code of its own that merely shows the "Press ENTER to Send" reminder.
#pragma once

#include <cstdint>

namespace virtualKey {

// The codes the program works with, the only place they are written. Enter and Backspace are
// also the character codes a key press gives for those keys.
inline constexpr int16_t kBackspace = 8;
inline constexpr int16_t kTab = 9;
inline constexpr int16_t kEnter = 13;
inline constexpr int16_t kShift = 16;
inline constexpr int16_t kControl = 17;
inline constexpr int16_t kAlt = 18;
inline constexpr int16_t kEscape = 27;
inline constexpr int16_t kSpace = 32;
inline constexpr int16_t kPageUp = 33;
inline constexpr int16_t kPageDown = 34;
inline constexpr int16_t kEnd = 35;
inline constexpr int16_t kHome = 36;
inline constexpr int16_t kLeft = 37;
inline constexpr int16_t kUp = 38;
inline constexpr int16_t kRight = 39;
inline constexpr int16_t kDown = 40;
inline constexpr int16_t kInsert = 45;
inline constexpr int16_t kDelete = 46;
inline constexpr int16_t kMinus = 189;
inline constexpr int16_t kPeriod = 190;

// The virtual key code of a Qt key (Qt::Key). Enter of the keypad is Enter too. Letters and
// digits are their upper-case character codes; a key without a code of its own gives 0.
int16_t fromQtKey(int qtKey);

}  // namespace virtualKey
