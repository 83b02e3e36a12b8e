/*
 * Gives each thread its own LibraryState, and the calling process's id.
 */
#include "core/board_table.h"

#include <unistd.h>

namespace pelkhid {

LibraryState &state()
{
    thread_local LibraryState s;
    return s;
}

long currentProcessId()
{
    return static_cast<long>(::getpid());
}

}  // namespace pelkhid
