// Platforms without the device lock (Windows, macOS): every attempt succeeds and holds nothing,
// so two programs can still open one board there. A platform's own lock goes in a file of its
// own, next to device_lock_linux.cpp.
#include "backend/device_lock.h"

namespace pelkhid {

LockAttempt lockDevice(const std::string &)
{
    return {};
}

}  // namespace pelkhid
