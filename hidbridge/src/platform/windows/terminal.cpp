#include "platform/seams.h"

#include <windows.h>

namespace pelkhid {

// GetConsoleMode succeeds for a console input only; _isatty would also call the NUL device a
// terminal, and a host reading from NUL has nobody to answer.
bool standardInputIsTerminal()
{
    DWORD mode = 0;
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    return input != nullptr && input != INVALID_HANDLE_VALUE && GetConsoleMode(input, &mode) != 0;
}

}  // namespace pelkhid
