// The operating system's HID devices through hidapi (hidraw on Linux).
#include <hidapi.h>

#include <cerrno>
#include <cstring>
#include <cwchar>
#include <mutex>

#include "hid_backend.h"

namespace pelkhid {
namespace {

// Threads that arrive together wait here until the first one's hid_init has returned, so none goes
// on to hidapi during it.
void initHidapiOnce() {
    static std::once_flag once;
    std::call_once(once, [] { hid_init(); });
}

class HidapiDevice final : public HidDevice {
public:
    // Takes over the open handle and closes it on destruction; copying is deleted because two
    // owners would close it twice.
    explicit HidapiDevice(hid_device* device) : device_(device) {}
    ~HidapiDevice() override { hid_close(device_); }
    HidapiDevice(const HidapiDevice&) = delete;
    HidapiDevice& operator=(const HidapiDevice&) = delete;

    bool write(const Report& report) override {
        // hid_write gives the number of bytes sent or -1, so a partial write counts as failure
        // too.
        return hid_write(device_, report.data(), report.size()) == static_cast<int>(report.size());
    }

    bool read(Report& report, int timeoutMs) override {
        // Read into a local first: on a time-out (0) or an error (-1) the caller's report keeps
        // its old contents.
        Report incoming{};
        const int got = hid_read_timeout(device_, incoming.data(), incoming.size(), timeoutMs);
        if (got <= 0) return false;
        report = incoming;  // a shorter report arrives zero-filled
        return true;
    }

private:
    hid_device* device_;
};

class HidapiBackend final : public HidBackend {
public:
    std::vector<DeviceInfo> enumerate() override {
        initHidapiOnce();
        std::vector<DeviceInfo> found;
        // Zero for vendor and product matches every device.
        hid_device_info* list = hid_enumerate(0, 0);
        for (const hid_device_info* d = list; d != nullptr; d = d->next) {
            if (d->path == nullptr) continue;
            found.push_back({d->path, d->vendor_id, d->product_id});
        }
        hid_free_enumeration(list);
        return found;
    }

    OpenResult open(const std::string& path) override {
        initHidapiOnce();
        // Cleared so that a failed open cannot report an errno left by an earlier call; if it is
        // still 0 afterwards, the general text is used.
        errno = 0;
        hid_device* device = hid_open_path(path.c_str());
        if (device == nullptr) {
            const int err = errno;
            std::string reason = err != 0 ? std::strerror(err) : "the device could not be opened";
            return {nullptr, reason};
        }
        return {std::make_unique<HidapiDevice>(device), {}};
    }
};

}  // namespace

HidBackend& hidapiBackend() {
    static HidapiBackend backend;
    return backend;
}

}  // namespace pelkhid
