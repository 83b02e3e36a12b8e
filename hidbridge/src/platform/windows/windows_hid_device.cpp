#include "platform/windows/windows_hid_device.h"

#include <algorithm>
#include <array>

#include "platform/windows/windows_error.h"

namespace pelkhid {
namespace {

class WindowsHidDevice final : public HidDevice {
public:
    WindowsHidDevice(Handle writer, Handle reader, Handle writeEvent, Handle readEvent, DWORD writeTimeoutMs)
        : writer_(std::move(writer)), reader_(std::move(reader)), writeEvent_(std::move(writeEvent)),
          readEvent_(std::move(readEvent)), writeTimeoutMs_(writeTimeoutMs)
    {}

    bool write(const Report &report) override
    {
        OVERLAPPED overlap{};
        overlap.hEvent = writeEvent_.get();
        ResetEvent(writeEvent_.get());
        if (!WriteFile(writer_.get(), report.data(), static_cast<DWORD>(report.size()), nullptr, &overlap) &&
            GetLastError() != ERROR_IO_PENDING)
            return false;
        if (WaitForSingleObject(writeEvent_.get(), writeTimeoutMs_) != WAIT_OBJECT_0) {
            // The device has not taken the report: abandon the write, and wait until the driver
            // has let go of the buffer. A write that completed meanwhile still counts.
            CancelIo(writer_.get());
        }
        DWORD written = 0;
        return GetOverlappedResult(writer_.get(), &overlap, &written, TRUE) && written == report.size();
    }

    bool read(Report &report, int timeoutMs) override
    {
        // A device whose input report is longer than ours still fills the buffer; its first
        // 64 bytes are the report.
        std::array<std::uint8_t, 512> buffer{};
        OVERLAPPED overlap{};
        overlap.hEvent = readEvent_.get();
        ResetEvent(readEvent_.get());
        DWORD got = 0;
        if (!ReadFile(reader_.get(), buffer.data(), static_cast<DWORD>(buffer.size()), nullptr, &overlap) &&
            GetLastError() != ERROR_IO_PENDING)
            return false;
        if (WaitForSingleObject(readEvent_.get(), static_cast<DWORD>(std::max(timeoutMs, 0))) != WAIT_OBJECT_0) {
            // Nothing came in time: abandon the read, and wait until the driver has let go of the
            // buffer. A report that arrived meanwhile still counts.
            CancelIo(reader_.get());
        }
        if (!GetOverlappedResult(reader_.get(), &overlap, &got, TRUE) || got == 0)
            return false;
        Report incoming{};
        std::copy_n(buffer.begin(), std::min<std::size_t>(got, incoming.size()), incoming.begin());
        report = incoming;  // a shorter report arrives zero-filled
        return true;
    }

private:
    Handle writer_;
    Handle reader_;
    Handle writeEvent_;
    Handle readEvent_;
    DWORD writeTimeoutMs_;
};

}  // namespace

std::unique_ptr<HidDevice> makeWindowsHidDevice(Handle writer, Handle reader, std::string &why, DWORD writeTimeoutMs)
{
    // Manual reset, signalled at first: each write and read resets its own before it starts.
    Handle writeEvent(CreateEventA(nullptr, TRUE, TRUE, nullptr));
    Handle readEvent(CreateEventA(nullptr, TRUE, TRUE, nullptr));
    if (!writeEvent.valid() || !readEvent.valid()) {
        why = lastErrorText();
        return nullptr;
    }
    return std::make_unique<WindowsHidDevice>(std::move(writer), std::move(reader), std::move(writeEvent),
                                              std::move(readEvent), writeTimeoutMs);
}

}  // namespace pelkhid
