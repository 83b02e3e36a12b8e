// What the station's Windows files share: a handle that closes when it goes, and the system's
// words for an error code.
#pragma once

#include <windows.h>

#include <string>
#include <utility>

namespace station {

// A handle closed when it goes; null and INVALID_HANDLE_VALUE both mean none.
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(HANDLE handle) : handle_(handle) {}
    UniqueHandle(UniqueHandle &&other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    UniqueHandle &operator=(UniqueHandle &&) = delete;
    UniqueHandle(const UniqueHandle &) = delete;
    UniqueHandle &operator=(const UniqueHandle &) = delete;
    ~UniqueHandle() { close(); }

    HANDLE get() const { return handle_; }
    // Where a call that opens a handle puts it (CreatePipe).
    HANDLE *out() { return &handle_; }
    bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
    void close()
    {
        if (valid())
            ::CloseHandle(handle_);
        handle_ = nullptr;
    }

private:
    HANDLE handle_ = nullptr;
};

// The system's message for `code`, without its line end and full stop; "error N" without one.
std::string systemError(DWORD code);

}  // namespace station
