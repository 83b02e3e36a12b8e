// The part of a transport that every descriptor shares (a socket, a terminal, a USBTMC device):
// lines written and read with the transport's line end, each by a deadline, and input drained
// without waiting. What a reset does is each transport's own.
#pragma once

#include "platform/posix/unique_descriptor.h"
#include "transport/transport.h"

namespace station {

class DescriptorTransport : public Transport {
public:
    // `fd` must be non-blocking unless `waitInRead`: then its read itself waits, bounded by the
    // driver's own time-out (the USBTMC driver's reads, which poll does not announce).
    DescriptorTransport(UniqueDescriptor fd, std::string lineEnd, bool waitInRead);

    std::string writeLine(std::string_view line, Clock::time_point deadline) override;
    LineRead readLine(Clock::time_point deadline, std::chrono::milliseconds timeout) override;
    void drain() override;

protected:
    int fd() const { return fd_.get(); }
    bool waitsInRead() const { return waitInRead_; }
    // Puts `fd` in place of the descriptor in use (a new connection), dropping what was read.
    void replaceDescriptor(UniqueDescriptor fd);
    // Forgets the bytes read past the last line.
    void dropPending() { pending_.clear(); }

private:
    UniqueDescriptor fd_;
    std::string lineEnd_;
    bool waitInRead_;
    std::string pending_;
};

// Milliseconds for poll until `deadline`, at most one second, never below zero.
int pollMilliseconds(Clock::time_point deadline);

}  // namespace station
