// A serial line through termios: raw mode, the URL's rate and framing, held by this process alone
// (TIOCEXCL against other opens, and an exclusive flock against programs that lock the line).
#include "platform/posix/character_device.h"
#include "platform/posix/descriptor_transport.h"
#include "platform/seams.h"

#include <cerrno>
#include <cstring>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>

namespace station {

namespace {

std::optional<speed_t> speedOf(int baud)
{
    switch (baud) {
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 1800: return B1800;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return std::nullopt;
    }
}

tcflag_t sizeOf(int dataBits)
{
    switch (dataBits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
    }
}

// The line's settings from `settings`, in raw mode: every byte passes as it is, nothing is echoed,
// and a read returns what has arrived (the descriptor is non-blocking; poll waits).
termios lineSettings(termios line, const SerialSettings &settings, speed_t speed)
{
    ::cfmakeraw(&line);
    ::cfsetispeed(&line, speed);
    ::cfsetospeed(&line, speed);
    line.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    line.c_cflag |= sizeOf(settings.dataBits) | CLOCAL | CREAD;
    if (settings.parity != Parity::none)
        line.c_cflag |= PARENB;
    if (settings.parity == Parity::odd)
        line.c_cflag |= PARODD;
    if (settings.stopBits == 2)
        line.c_cflag |= CSTOPB;
    line.c_iflag &= ~(IXON | IXOFF | IXANY);
    line.c_cc[VMIN] = 1;
    line.c_cc[VTIME] = 0;
    return line;
}

// The first setting the line does not have as asked; empty when it has them all.
std::string settingNotTaken(const termios &asked, const termios &taken)
{
    if (::cfgetospeed(&taken) != ::cfgetospeed(&asked) || ::cfgetispeed(&taken) != ::cfgetispeed(&asked))
        return "baud";
    if ((taken.c_cflag & CSIZE) != (asked.c_cflag & CSIZE))
        return "data";
    if ((taken.c_cflag & (PARENB | PARODD)) != (asked.c_cflag & (PARENB | PARODD)))
        return "parity";
    if ((taken.c_cflag & CSTOPB) != (asked.c_cflag & CSTOPB))
        return "stop";
    if ((taken.c_lflag & (ICANON | ECHO)) != 0 || (taken.c_oflag & OPOST) != 0)
        return "raw mode";
    return {};
}

class SerialTransport : public DescriptorTransport {
public:
    SerialTransport(UniqueDescriptor fd, LineEnd lineEnd)
        : DescriptorTransport(std::move(fd), std::string(lineEndBytes(lineEnd)), false)
    {}

    // Discards what the line holds both ways: the rest of a late reply, and a query not yet sent.
    std::string reset(Clock::time_point) override
    {
        dropPending();
        if (::tcflush(fd(), TCIOFLUSH) != 0)
            return std::string("cannot flush the serial line: ") + std::strerror(errno);
        drain();
        return {};
    }
};

}  // namespace

OpenedTransport openSerialTransport(const std::string &path, const SerialSettings &settings, std::chrono::milliseconds)
{
    const std::optional<speed_t> speed = speedOf(settings.baud);
    if (!speed)
        return {nullptr, "the serial line cannot run at " + std::to_string(settings.baud) + " baud"};
    OpenedDevice device = openCharacterDevice(path);
    if (!device.fd.valid())
        return {nullptr, device.error};
    const int fd = device.fd.get();
    const std::string line = "the serial line " + path;
    termios current{};
    if (::tcgetattr(fd, &current) != 0)
        return {nullptr, line + " is no terminal: " + std::strerror(errno)};
    if (::ioctl(fd, TIOCEXCL) != 0)
        return {nullptr, "cannot hold " + line + " alone: " + std::strerror(errno)};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return {nullptr, errno == EWOULDBLOCK ? line + " is in use by another program"
                                              : "cannot lock " + line + ": " + std::strerror(errno)};
    const termios asked = lineSettings(current, settings, *speed);
    if (::tcsetattr(fd, TCSANOW, &asked) != 0)
        return {nullptr, "cannot set " + line + ": " + std::strerror(errno)};
    termios taken{};
    if (::tcgetattr(fd, &taken) != 0)
        return {nullptr, "cannot read back the settings of " + line + ": " + std::strerror(errno)};
    if (const std::string setting = settingNotTaken(asked, taken); !setting.empty())
        return {nullptr, line + " did not take the setting " + setting};
    ::tcflush(fd, TCIOFLUSH);
    return {std::make_unique<SerialTransport>(std::move(device.fd), settings.lineEnd), {}};
}

}  // namespace station
