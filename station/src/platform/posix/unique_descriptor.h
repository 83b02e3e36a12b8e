// A file descriptor that closes when it goes, unless released.
#pragma once

#include <unistd.h>
#include <utility>

namespace station {

// Owns one descriptor, with -1 for none; moving hands it over and empties the source, so two
// owners never close the same one.
class UniqueDescriptor {
public:
    UniqueDescriptor() = default;
    explicit UniqueDescriptor(int fd) : fd_(fd) {}
    ~UniqueDescriptor() { reset(); }
    UniqueDescriptor(UniqueDescriptor &&other) noexcept : fd_(other.release()) {}
    UniqueDescriptor &operator=(UniqueDescriptor &&other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    UniqueDescriptor(const UniqueDescriptor &) = delete;
    UniqueDescriptor &operator=(const UniqueDescriptor &) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // The caller must close what this returns.
    int release() { return std::exchange(fd_, -1); }
    void reset(int fd = -1)
    {
        // The held descriptor is closed before `fd` is taken, so `fd` must not be that same one.
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

}  // namespace station
