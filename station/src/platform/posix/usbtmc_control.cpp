// A POSIX system without the Linux USBTMC driver: no descriptor is a USBTMC device, so a usbtmc://
// meter is a character device that is waited on with poll and drained on a reset.
#include "platform/seams.h"

namespace station {

bool setUsbtmcTimeout(int, std::chrono::milliseconds)
{
    return false;
}

bool clearUsbtmc(int)
{
    return false;
}

}  // namespace station
