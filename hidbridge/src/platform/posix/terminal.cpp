/*
 * Tells whether the process's standard input is attached to a terminal.
 */
#include "platform/seams.h"

#include <unistd.h>

namespace pelkhid {

bool standardInputIsTerminal()
{
    return isatty(STDIN_FILENO) != 0;
}

}  // namespace pelkhid
