// The operating system's HID devices through hidapi (hidraw on Linux).
//
// hidapi is not thread-safe: hid_enumerate re-runs its own initialisation and frees a global,
// and hid_open_path and hid_error share a global error string. Every call into hidapi therefore
// runs under one process-wide lock. The lock is held for the call only: a read that waits for a
// reply holds it for at most one poll slice, so other threads' boards keep going.
#include <hidapi.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <utility>

#include "backend/hid_backend.h"
#include "platform/seams.h"

namespace pelkhid {
namespace {

// hidapi gives the serial number as a wide string; the board table keeps UTF-8.
std::string utf8(const wchar_t *text)
{
    std::string out;
    for (; text != nullptr && *text != L'\0'; ++text) {
        const auto c = static_cast<std::uint32_t>(*text);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x110000) {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::mutex &hidapiMutex()
{
    static std::mutex mutex;
    return mutex;
}

// hid_init once, with the lock held. hid_exit is never called: another thread may still be
// inside hidapi at exit, and the process's exit releases what hidapi holds.
void initHidapiLocked()
{
    static bool done = false;
    if (!done)
        done = hid_init() == 0;
}

// The longest a read holds the lock for one poll of its device.
constexpr int kReadSliceMs = 10;

class HidapiDevice final : public HidDevice {
public:
    HidapiDevice(hid_device *device, DeviceLock lock) : device_(device), lock_(std::move(lock)) {}
    ~HidapiDevice() override
    {
        std::lock_guard lock(hidapiMutex());
        hid_close(device_);
    }
    HidapiDevice(const HidapiDevice &) = delete;
    HidapiDevice &operator=(const HidapiDevice &) = delete;

    bool write(const Report &report) override
    {
        std::lock_guard lock(hidapiMutex());
        return hid_write(device_, report.data(), report.size()) == static_cast<int>(report.size());
    }

    bool read(Report &report, int timeoutMs) override
    {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            const int sliceMs = static_cast<int>(std::clamp<long long>(left.count(), 0, kReadSliceMs));
            Report incoming{};
            int got = 0;
            {
                std::lock_guard lock(hidapiMutex());
                got = hid_read_timeout(device_, incoming.data(), incoming.size(), sliceMs);
            }
            if (got > 0) {
                report = incoming;  // a shorter report arrives zero-filled
                return true;
            }
            if (got < 0 || Clock::now() >= deadline)
                return false;
        }
    }

private:
    hid_device *device_;
    DeviceLock lock_;  // released after hid_close, when the members go
};

class HidapiBackend final : public HidBackend {
public:
    std::vector<DeviceInfo> enumerate() override
    {
        std::lock_guard lock(hidapiMutex());
        initHidapiLocked();
        std::vector<DeviceInfo> found;
        hid_device_info *list = hid_enumerate(0, 0);
        for (const hid_device_info *d = list; d != nullptr; d = d->next) {
            if (d->path == nullptr)
                continue;
            found.push_back({d->path, d->vendor_id, d->product_id, utf8(d->serial_number)});
        }
        hid_free_enumeration(list);
        return found;
    }

    OpenResult open(const std::string &path) override
    {
        hid_device *device = nullptr;
        {
            std::lock_guard lock(hidapiMutex());
            initHidapiLocked();
            errno = 0;
            device = hid_open_path(path.c_str());
            if (device == nullptr) {
                const int err = errno;
                std::string reason = err != 0 ? std::strerror(err) : "the device could not be opened";
                return {nullptr, reason, {}};
            }
        }
        // On Linux the path is the hidraw node, which stands for the device in the lock. A device
        // that another process holds is closed again before a report went either way.
        LockAttempt owner = lockDevice(path);
        if (!owner.taken()) {
            std::lock_guard lock(hidapiMutex());
            hid_close(device);
            return {nullptr, owner.error, owner.heldBy};
        }
        return {std::make_unique<HidapiDevice>(device, std::move(owner.lock)), {}, {}};
    }
};

}  // namespace

HidBackend &systemBackend()
{
    static HidapiBackend backend;
    return backend;
}

}  // namespace pelkhid
