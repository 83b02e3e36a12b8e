// The tool's exit statuses, which scripts branch on.
#pragma once

namespace vcxctl {

enum ExitStatus : int {
    kDone = 0,     // the command did what it was asked
    kFailed = 1,   // the board or the calibrator failed (not acknowledged, USB error), or a tune's measurement
    kUsage = 2,    // the command line was wrong, or a store was refused or declined: nothing stored
    kNoBoard = 3,  // no bridge board found, or none with the number asked for
};

}  // namespace vcxctl
