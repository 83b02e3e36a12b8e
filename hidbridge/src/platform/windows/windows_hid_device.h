// A HID device on Windows used through two overlapped handles: requests are written on one, each
// write waited for with a time-out and cancelled with CancelIo when the device has not taken the
// report by then (a board that stops taking OUT reports must not hang the caller, or the
// program, for good); replies are read on the other, each read waited for with the caller's
// time-out and cancelled when nothing came.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <utility>

#include "backend/hid_backend.h"

namespace pelkhid {

// How long a write may wait for the device to take the report. A board takes one OUT report per
// 1 ms USB frame; a second is far beyond any board that still works.
inline constexpr DWORD kWriteTimeoutMs = 1000;

// Closes a handle when it leaves scope.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() { reset(); }
    Handle(Handle &&other) noexcept : h_(std::exchange(other.h_, INVALID_HANDLE_VALUE)) {}
    Handle &operator=(Handle &&other) noexcept
    {
        if (this != &other) {
            reset();
            h_ = std::exchange(other.h_, INVALID_HANDLE_VALUE);
        }
        return *this;
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    HANDLE get() const { return h_; }
    bool valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }

private:
    void reset()
    {
        if (valid())
            CloseHandle(h_);
        h_ = INVALID_HANDLE_VALUE;
    }
    HANDLE h_ = INVALID_HANDLE_VALUE;
};

// The device over `writer` and `reader`, both opened with FILE_FLAG_OVERLAPPED; a write that the
// device has not taken within writeTimeoutMs fails (the USB write failure). Null, with the
// reason in `why`, when its events cannot be made.
std::unique_ptr<HidDevice> makeWindowsHidDevice(Handle writer, Handle reader, std::string &why,
                                                DWORD writeTimeoutMs = kWriteTimeoutMs);

}  // namespace pelkhid
