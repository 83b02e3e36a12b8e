/*
 * Sends and receives whole lines over one descriptor. Received bytes gather in pending_, which
 * outlives a readLine call, so what arrives past one line counts towards the next. Writing tries
 * first and polls only when nothing was taken, while reading polls first unless waitInRead_ leaves
 * the waiting to the read itself.
 */
#include "platform/posix/descriptor_transport.h"

#include "station/reading.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <poll.h>

namespace station {

namespace {

// The most that a drain discards, so that a device that never stops sending cannot hold it.
constexpr std::size_t kDrainMax = 1 << 20;

}  // namespace

int pollMilliseconds(Clock::time_point deadline)
{
    // With 2500 ms left this gives 1000, and the caller's loop polls again; a deadline already
    // past gives 0, so poll returns at once.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 1000));
}

DescriptorTransport::DescriptorTransport(UniqueDescriptor fd, std::string lineEnd, bool waitInRead)
    : fd_(std::move(fd)), lineEnd_(std::move(lineEnd)), waitInRead_(waitInRead)
{}

void DescriptorTransport::replaceDescriptor(UniqueDescriptor fd)
{
    fd_ = std::move(fd);
    // Bytes left from the old descriptor would otherwise be taken as the start of the new one's
    // first reply.
    pending_.clear();
}

std::string DescriptorTransport::writeLine(std::string_view line, Clock::time_point deadline)
{
    std::string text(line);
    text += lineEnd_;
    std::string_view rest = text;
    while (!rest.empty()) {
        const ssize_t n = ::write(fd_.get(), rest.data(), rest.size());
        if (n > 0) {
            rest.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return std::string("cannot send: ") + std::strerror(errno);
        // Reached when the write took nothing. The deadline is checked after the attempt, so even
        // one already past gets a first write.
        if (Clock::now() >= deadline)
            return "cannot send: the meter takes no more";
        pollfd watch{fd_.get(), POLLOUT, 0};
        ::poll(&watch, 1, pollMilliseconds(deadline));
    }
    return {};
}

LineRead DescriptorTransport::readLine(Clock::time_point deadline, std::chrono::milliseconds timeout)
{
    std::array<char, 1024> buffer{};
    for (;;) {
        // Buffered bytes come before the deadline check, so a line that has already arrived is
        // returned even when time is up.
        if (std::optional<LineRead> read = takeLine(pending_, lineEnd_))
            return std::move(*read);
        if (Clock::now() >= deadline)
            return lineTooLate(pending_, timeout);
        pollfd watch{fd_.get(), POLLIN, 0};
        if (!waitInRead_) {
            const int ready = ::poll(&watch, 1, pollMilliseconds(deadline));
            if (ready < 0 && errno != EINTR)
                return {false, {}, std::string("cannot wait for the reply: ") + std::strerror(errno)};
            if (ready <= 0)
                continue;
        }
        // Keeps pending_ within kReplyMax. takeLine must give a result before that limit is
        // reached, since a read with no room returns 0, which counts as a closed connection below.
        const std::size_t room = std::min(buffer.size(), kReplyMax - pending_.size());
        const ssize_t n = ::read(fd_.get(), buffer.data(), room);
        if (n > 0)
            pending_.append(buffer.data(), static_cast<std::size_t>(n));
        else if (n == 0 || (watch.revents & POLLHUP) != 0)
            return {false, {}, "the meter closed the connection"};
        else if (waitInRead_ && errno == ETIMEDOUT)
            return lineTooLate(pending_, timeout);
        else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)
            return {false, {}, std::string("cannot read the reply: ") + std::strerror(errno)};
    }
}

void DescriptorTransport::drain()
{
    pending_.clear();
    // A driver whose reads wait cannot be read without waiting; its reset clears it instead.
    if (waitInRead_)
        return;
    std::array<char, 1024> buffer{};
    // Stops at the first read that is empty or fails, except for an interrupted one, or after
    // 1048576 bytes, which is 1024 full buffers.
    for (std::size_t dropped = 0; dropped < kDrainMax;) {
        const ssize_t n = ::read(fd_.get(), buffer.data(), buffer.size());
        if (n > 0)
            dropped += static_cast<std::size_t>(n);
        else if (!(n < 0 && errno == EINTR))
            return;
    }
}

}  // namespace station
