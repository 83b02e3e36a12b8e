// The Linux USBTMC driver's controls (linux/usb/tmc.h).
#include "platform/seams.h"

#include <linux/usb/tmc.h>
#include <sys/ioctl.h>

namespace station {

bool setUsbtmcTimeout(int fd, std::chrono::milliseconds timeout)
{
    // The ioctl reads a 32-bit unsigned value through the pointer, so the wider count is narrowed
    // into a local variable first.
    const auto milliseconds = static_cast<unsigned>(timeout.count());
    return ::ioctl(fd, USBTMC_IOCTL_SET_TIMEOUT, &milliseconds) == 0;
}

bool clearUsbtmc(int fd)
{
    return ::ioctl(fd, USBTMC_IOCTL_CLEAR) == 0;
}

}  // namespace station
