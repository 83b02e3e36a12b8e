#include "core/board_presence.h"

#include <algorithm>
#include <string>

#include "core/backend_selection.h"
#include "core/board_table.h"
#include "core/bridge_ids.h"

namespace pelkhid {

Presence boardPresence(std::int64_t hidNumber)
{
    LibraryState &s = state();
    if (!hidNumberInRange(hidNumber))
        return Presence::notOpen;
    const std::string &path = s.boardPaths[static_cast<std::size_t>(hidNumber)];
    // A board plugged in again gets a new path, and its open handle stays dead: only the same
    // path still listed with the bridge's IDs means the handle still reaches the board.
    const std::vector<DeviceInfo> listed = hidBackend().enumerate();
    const bool found = std::any_of(listed.begin(), listed.end(), [&](const DeviceInfo &d) {
        return d.path == path && d.vendorId == bridgeVendorId && d.productId == bridgeProductId;
    });
    return found ? Presence::present : Presence::gone;
}

int attachedBoardCount()
{
    const std::vector<DeviceInfo> listed = hidBackend().enumerate();
    return static_cast<int>(std::count_if(listed.begin(), listed.end(), [](const DeviceInfo &d) {
        return d.vendorId == bridgeVendorId && d.productId == bridgeProductId;
    }));
}

}  // namespace pelkhid
