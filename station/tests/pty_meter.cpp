/*
 * Plays a device at the near end of a pseudo-terminal: answer() starts a thread that cuts the
 * incoming bytes into lines and writes the script's replies. One such thread runs at a time, and
 * the mutex guards the two logs it shares with the readers.
 */
#include "pty_meter.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace stationtest {

PtyMeter::PtyMeter()
{
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ::grantpt(master_);
    ::unlockpt(master_);
    path_ = ::ptsname(master_);
    // Raw both ways until the meter sets the line itself, as a USBTMC stand-in needs.
    termios raw{};
    ::tcgetattr(master_, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(master_, TCSANOW, &raw);
}

PtyMeter::~PtyMeter()
{
    // The thread still uses master_, so it must end before the close.
    wait();
    ::close(master_);
}

void PtyMeter::answer(int count, std::string lineEnd, Script script)
{
    // Assigning to a thread that is still joinable would end the program.
    wait();
    thread_ = std::thread(
        [this, count, lineEnd = std::move(lineEnd), script = std::move(script)] { serve(count, lineEnd, script); });
}

void PtyMeter::wait()
{
    if (thread_.joinable())
        thread_.join();
}

std::vector<std::string> PtyMeter::received() const
{
    const std::lock_guard lock(mutex_);
    return received_;
}

std::string PtyMeter::bytes() const
{
    const std::lock_guard lock(mutex_);
    return bytes_;
}

void PtyMeter::serve(int count, const std::string &lineEnd, const Script &script)
{
    std::string pending;
    for (int answered = 0; answered < count;) {
        pollfd watch{master_, POLLIN, 0};
        if (::poll(&watch, 1, 2000) <= 0)
            return;
        char buffer[256];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        // On Linux the read fails once the far end was opened and closed again, which ends the
        // answering.
        if (n <= 0)
            return;
        pending.append(buffer, static_cast<std::size_t>(n));
        {
            const std::lock_guard lock(mutex_);
            bytes_.append(buffer, static_cast<std::size_t>(n));
        }
        for (std::size_t end; answered < count && (end = pending.find(lineEnd)) != std::string::npos; ++answered) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + lineEnd.size());
            {
                // Logged before the reply, so a caller that has its answer finds the line in
                // received().
                const std::lock_guard lock(mutex_);
                received_.push_back(line);
            }
            const std::string reply = script(line);
            if (!reply.empty() && ::write(master_, reply.data(), reply.size()) < 0)
                return;
        }
    }
}

}  // namespace stationtest
