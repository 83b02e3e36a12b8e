// frmMain's part of the mouse-wheel forwarding: one wheel notification is one Up or Down key step
// of the 8-bit code box, whatever its size, and writes the code.
#include "window/frm_main.h"

#include "text/code_step.h"
#include "text/virtual_key.h"

void frmMain::MouseWheelRolled(int32_t Rotation)
{
    if (Rotation == 0)
        return;
    int16_t index = 0;
    int16_t keyCode = Rotation > 0 ? virtualKey::kUp : virtualKey::kDown;
    processDcpKey(index, keyCode);
}
