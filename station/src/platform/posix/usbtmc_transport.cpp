// A USBTMC device node: the Linux driver's device, or another character device that answers the
// same way (waited on with poll).
#include "platform/posix/character_device.h"
#include "platform/posix/descriptor_transport.h"
#include "platform/seams.h"

#include <fcntl.h>

namespace station {

namespace {

class UsbtmcTransport : public DescriptorTransport {
public:
    UsbtmcTransport(UniqueDescriptor fd, bool driver) : DescriptorTransport(std::move(fd), "\n", driver) {}

    // The driver clears the device, which drops a reply it still holds; another character device
    // gives up what it already has.
    std::string reset(Clock::time_point) override
    {
        dropPending();
        if (!waitsInRead()) {
            drain();
            return {};
        }
        return clearUsbtmc(fd()) ? std::string() : "cannot clear the USBTMC device";
    }
};

}  // namespace

OpenedTransport openUsbtmcTransport(const std::string &path, std::chrono::milliseconds timeout)
{
    OpenedDevice device = openCharacterDevice(path);
    if (!device.fd.valid())
        return {nullptr, device.error};
    // The USBTMC driver's reads wait themselves, up to its own time-out, which is set to the
    // meter's; any other character device stays non-blocking and is waited on with poll.
    const bool driver = setUsbtmcTimeout(device.fd.get(), timeout);
    if (driver)
        ::fcntl(device.fd.get(), F_SETFL, ::fcntl(device.fd.get(), F_GETFL) & ~O_NONBLOCK);
    return {std::make_unique<UsbtmcTransport>(std::move(device.fd), driver), {}};
}

}  // namespace station
