// Exports: connection.
#include "core/board_table.h"
#include "api/export_args.h"
#include "pelkhid.h"

using namespace pelkhid;

extern "C" {

int16_t pelkHID_connect(void)
{
    return guarded<int16_t>(0, [] { return connectBoards(); });
}

void pelkHID_closeHandles(void)
{
    guardedVoid([] { closeHandles(); });
}

}  // extern "C"
