// The operating system's HID devices on Windows: SetupAPI enumerates the HID device interfaces,
// the HID class driver gives each device's IDs and serial number, and every board is used
// through two handles: a synchronous one for writing requests and an overlapped one whose reads
// wait on an event with a time-out and are cancelled when nothing came.
//
// These system calls are thread-safe, so unlike the hidapi backend no process-wide lock is held.
#include "platform/windows/windows_error.h"

#include <windows.h>

// mingw-w64's hidsdi.h declares the HID class driver's calls without C linkage of its own.
extern "C" {
#include <hidsdi.h>
}
#include <setupapi.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "backend/hid_backend.h"
#include "platform/seams.h"

namespace pelkhid {
namespace {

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

std::string utf8(const wchar_t *text)
{
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1)
        return {};
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), length, nullptr, nullptr);
    out.resize(static_cast<std::size_t>(length - 1));
    return out;
}

Handle openPath(const std::string &path, DWORD access, DWORD flags)
{
    return Handle(
        CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, flags, nullptr));
}

// The device interface paths of every present HID device, in SetupAPI's member order.
std::vector<std::string> hidInterfacePaths()
{
    GUID hidGuid{};
    HidD_GetHidGuid(&hidGuid);
    const HDEVINFO set = SetupDiGetClassDevsA(&hidGuid, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (set == INVALID_HANDLE_VALUE)
        return {};
    std::vector<std::string> paths;
    SP_DEVICE_INTERFACE_DATA member{};
    member.cbSize = sizeof member;
    for (DWORD index = 0; SetupDiEnumDeviceInterfaces(set, nullptr, &hidGuid, index, &member); ++index) {
        DWORD required = 0;
        SetupDiGetDeviceInterfaceDetailA(set, &member, nullptr, 0, &required, nullptr);
        if (required < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A))
            continue;
        // The detail record is variable-length; DWORD elements keep it aligned.
        std::vector<DWORD> storage((required + sizeof(DWORD) - 1) / sizeof(DWORD));
        auto *detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A *>(storage.data());
        detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
        if (SetupDiGetDeviceInterfaceDetailA(set, &member, detail, required, nullptr, nullptr))
            paths.emplace_back(detail->DevicePath);
    }
    SetupDiDestroyDeviceInfoList(set);
    return paths;
}

class WindowsHidDevice final : public HidDevice {
public:
    WindowsHidDevice(Handle writer, Handle reader, Handle event)
        : writer_(std::move(writer)), reader_(std::move(reader)), event_(std::move(event))
    {}

    bool write(const Report &report) override
    {
        DWORD written = 0;
        return WriteFile(writer_.get(), report.data(), static_cast<DWORD>(report.size()), &written, nullptr) != 0 &&
               written == report.size();
    }

    bool read(Report &report, int timeoutMs) override
    {
        // A device whose input report is longer than ours still fills the buffer; its first
        // 64 bytes are the report.
        std::array<std::uint8_t, 512> buffer{};
        OVERLAPPED overlap{};
        overlap.hEvent = event_.get();
        ResetEvent(event_.get());
        DWORD got = 0;
        if (!ReadFile(reader_.get(), buffer.data(), static_cast<DWORD>(buffer.size()), nullptr, &overlap) &&
            GetLastError() != ERROR_IO_PENDING)
            return false;
        if (WaitForSingleObject(event_.get(), static_cast<DWORD>(std::max(timeoutMs, 0))) != WAIT_OBJECT_0) {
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
    Handle event_;
};

class WindowsHidBackend final : public HidBackend {
public:
    std::vector<DeviceInfo> enumerate() override
    {
        std::vector<DeviceInfo> found;
        for (const std::string &path : hidInterfacePaths()) {
            // No access asked: the IDs can be read even from devices that the system holds
            // exclusively (keyboards, mice).
            const Handle device = openPath(path, 0, 0);
            if (!device.valid())
                continue;
            HIDD_ATTRIBUTES attributes{};
            attributes.Size = sizeof attributes;
            if (!HidD_GetAttributes(device.get(), &attributes))
                continue;
            std::array<wchar_t, 128> serial{};
            std::string serialText;
            if (HidD_GetSerialNumberString(device.get(), serial.data(), sizeof serial)) {
                serial.back() = L'\0';
                serialText = utf8(serial.data());
            }
            found.push_back({path, attributes.VendorID, attributes.ProductID, serialText});
        }
        return found;
    }

    OpenResult open(const std::string &path) override
    {
        Handle writer = openPath(path, GENERIC_READ | GENERIC_WRITE, 0);
        if (!writer.valid())
            return {nullptr, lastErrorText(), std::nullopt};
        Handle reader = openPath(path, GENERIC_READ | GENERIC_WRITE, FILE_FLAG_OVERLAPPED);
        if (!reader.valid())
            return {nullptr, lastErrorText(), std::nullopt};
        // Manual reset, signalled at first: each read resets it before it starts.
        Handle event(CreateEventA(nullptr, TRUE, TRUE, nullptr));
        if (!event.valid())
            return {nullptr, lastErrorText(), std::nullopt};
        // No device lock on Windows (backend/device_lock.h): nobody is named as the holder.
        auto device = std::make_unique<WindowsHidDevice>(std::move(writer), std::move(reader), std::move(event));
        return {std::move(device), {}, std::nullopt};
    }
};

}  // namespace

HidBackend &systemBackend()
{
    static WindowsHidBackend backend;
    return backend;
}

}  // namespace pelkhid
