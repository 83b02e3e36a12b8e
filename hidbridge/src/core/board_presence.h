// Whether an open board is still plugged in, told from the device list alone (no report is sent,
// so it can be asked every second while another program or thread uses the board).
#pragma once

#include <cstdint>

namespace pelkhid {

enum class Presence { notOpen, present, gone };

// The open board hidNumber of the calling thread's table: present while a bridge board is listed
// under its device path, gone when none is; notOpen for a number that names no open board.
Presence boardPresence(std::int64_t hidNumber);

// The bridge boards the device list holds now (by their IDs), open or not; nothing is opened.
int attachedBoardCount();

}  // namespace pelkhid
