#include "core/board_table.h"

namespace pelkhid {

LibraryState &state()
{
    thread_local LibraryState s;
    return s;
}

}  // namespace pelkhid
