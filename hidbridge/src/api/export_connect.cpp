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

// A null pointer gets the same answer as a number that names no board, and claimBoard is then not
// called.
int16_t pelkHID_claimBoard(const int16_t *HIDnumber)
{
    return guarded<int16_t>(PELKHID_CLAIM_FAILED, [&]() -> int16_t {
        if (!allPresent(HIDnumber))
            return PELKHID_CLAIM_NO_BOARD;
        switch (claimBoard(*HIDnumber)) {
        case Claim::owned: return PELKHID_CLAIM_OWNED;
        case Claim::heldElsewhere: return PELKHID_CLAIM_IN_USE;
        case Claim::noBoard: return PELKHID_CLAIM_NO_BOARD;
        // Leaves the switch for the final return, so a failed claim gives the same result as the
        // one handed to guarded.
        case Claim::failed: break;
        }
        return PELKHID_CLAIM_FAILED;
    });
}

}  // extern "C"
