// The operating system's HID devices on Windows: SetupAPI enumerates the HID device interfaces,
// the HID class driver gives each device's IDs and serial number, and every board is used
// through two overlapped handles, one for writing requests and one for reading replies
// (windows_hid_device.h).
//
// These system calls are thread-safe, so unlike the hidapi backend no process-wide lock is held.
#include "platform/windows/windows_error.h"
#include "platform/windows/windows_text.h"
#include "platform/windows/windows_hid_device.h"

#include <windows.h>

// mingw-w64's hidsdi.h declares the HID class driver's calls without C linkage of its own.
extern "C" {
#include <hidsdi.h>
}
#include <setupapi.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "backend/hid_backend.h"
#include "platform/seams.h"

namespace pelkhid {
namespace {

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
                serialText = utf8Of(serial.data());
            }
            found.push_back({path, attributes.VendorID, attributes.ProductID, serialText});
        }
        return found;
    }

    OpenResult open(const std::string &path) override
    {
        Handle writer = openPath(path, GENERIC_READ | GENERIC_WRITE, FILE_FLAG_OVERLAPPED);
        if (!writer.valid())
            return {nullptr, lastErrorText(), std::nullopt};
        Handle reader = openPath(path, GENERIC_READ | GENERIC_WRITE, FILE_FLAG_OVERLAPPED);
        if (!reader.valid())
            return {nullptr, lastErrorText(), std::nullopt};
        std::string why;
        std::unique_ptr<HidDevice> device = makeWindowsHidDevice(std::move(writer), std::move(reader), why);
        if (!device)
            return {nullptr, why, std::nullopt};
        // No device lock on Windows (backend/device_lock.h): nobody is named as the holder.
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
