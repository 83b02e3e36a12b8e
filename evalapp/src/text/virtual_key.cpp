/*
 * Maps Qt key values to the program's own key codes, by range for letters and digits and by a
 * switch for the rest.
 */
#include "text/virtual_key.h"

#include <Qt>

namespace virtualKey {

int16_t fromQtKey(int qtKey)
{
    // The range test guards the narrowing cast: Qt's special keys lie above 16 bits, so
    // Qt::Key_Backspace, 0x01000003, would be cut to 3. They need the switch.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return static_cast<int16_t>(qtKey);  // Qt uses the character codes for these keys
    switch (qtKey) {
    case Qt::Key_Backspace: return kBackspace;
    case Qt::Key_Tab: return kTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kEnter;
    case Qt::Key_Shift: return kShift;
    case Qt::Key_Control: return kControl;
    case Qt::Key_Alt: return kAlt;
    case Qt::Key_Escape: return kEscape;
    case Qt::Key_Space: return kSpace;
    case Qt::Key_PageUp: return kPageUp;
    case Qt::Key_PageDown: return kPageDown;
    case Qt::Key_End: return kEnd;
    case Qt::Key_Home: return kHome;
    case Qt::Key_Left: return kLeft;
    case Qt::Key_Up: return kUp;
    case Qt::Key_Right: return kRight;
    case Qt::Key_Down: return kDown;
    case Qt::Key_Insert: return kInsert;
    case Qt::Key_Delete: return kDelete;
    case Qt::Key_Minus: return kMinus;
    case Qt::Key_Period: return kPeriod;
    // 0 equals none of the named codes.
    default: return 0;
    }
}

}  // namespace virtualKey
