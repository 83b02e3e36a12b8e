// Opens a meter's device node so that nothing else is ever opened in its place: a path that is (or
// links to) a regular file, pipe, folder or socket is refused before a byte is written to it, and a
// pipe cannot make the open wait.
#pragma once

#include "platform/posix/unique_descriptor.h"

#include <string>

namespace station {

struct OpenedDevice {
    UniqueDescriptor fd;  // read-write, non-blocking, close-on-exec; invalid when refused
    std::string error;    // "cannot open the meter PATH: ...", "the meter PATH is not a character device ..."
};

// Resolves the links in `path`, opens the character device it names without following a link at
// the last step (so a link put there after the resolving is refused too) and checks the open
// descriptor again.
OpenedDevice openCharacterDevice(const std::string &path);

}  // namespace station
