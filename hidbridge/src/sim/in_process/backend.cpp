// The simulated HID backend: enumeration and handles over the simulated devices.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <utility>

#include "platform/seams.h"
#include "core/bridge_ids.h"
#include "sim/simulation.h"
#include "sim/in_process/devices.h"

namespace pelkhid::sim {

World &world()
{
    static World *w = [] {
        static World instance;
        const int boards = simBoardsFromEnvironment().value_or(0);
        std::lock_guard lock(instance.mutex);
        resetLocked(instance, boards);
        return &instance;
    }();
    return *w;
}

std::string serialOf(int id)
{
    return "SIM" + std::to_string(1000 + id);
}

std::string newPathLocked(World &w, int id)
{
    return "/sim/hidraw" + std::to_string(w.pathCounter++) + "/device" + std::to_string(id);
}

void resetLocked(World &w, int boards)
{
    w.devices.clear();
    w.enumerationOrder.clear();
    w.handleEvents.clear();
    ++w.epoch;

    w.unansweredWaits = 0;
    w.lastUnansweredWaitMs = 0;
    for (int i = 0; i < boards; ++i) {
        Device d;
        d.id = i;
        d.path = newPathLocked(w, i);
        d.serial = serialOf(i);
        d.vendorId = bridgeVendorId;
        d.productId = bridgeProductId;
        d.board.emplace();
        w.devices.push_back(std::move(d));
        w.enumerationOrder.push_back(i);
    }
}

Device *findLocked(World &w, int id)
{
    if (id < 0 || id >= static_cast<int>(w.devices.size()))
        return nullptr;
    return &w.devices[static_cast<std::size_t>(id)];
}

namespace {

// The file that stands for a simulated board in the device lock: <folder>/<serial>.lock in the
// folder PELKHID_SIM_LOCKS names, made when missing. Without that variable simulated boards are
// not locked, so each test process keeps its own boards to itself.
std::string lockPathOf(const Device &d)
{
    const char *folder = std::getenv("PELKHID_SIM_LOCKS");
    if (folder == nullptr || *folder == '\0')
        return {};
    const std::string name = d.serial.empty() ? "device" + std::to_string(d.id) : d.serial;
    return std::string(folder) + "/" + name + ".lock";
}

// Makes the lock file when missing, in a folder of the user's own that nobody else may write to;
// the reason when it cannot be used.
std::string prepareLockFile(const std::string &path)
{
    const std::filesystem::path file(path);
    if (std::string why = sim::folderProblem(file.parent_path()); !why.empty())
        return "the lock folder " + file.parent_path().string() + " " + why;
    if (std::string why = sim::makeFileIfMissing(file); !why.empty())
        return "the lock file " + path + " " + why;
    return {};
}

class SimHandle final : public HidDevice {
public:
    SimHandle(int id, int generation, int epoch, DeviceLock lock)
        : id_(id), generation_(generation), epoch_(epoch), lock_(std::move(lock))
    {}
    ~SimHandle() override
    {
        World &w = world();
        std::lock_guard lock(w.mutex);
        // A handle from before a reset closes a device that no longer exists.
        if (w.epoch != epoch_)
            return;
        if (Device *d = findLocked(w, id_)) {
            ++d->closes;
            --d->openNow;
        }
        w.handleEvents.push_back({2, id_});
    }
    SimHandle(const SimHandle &) = delete;
    SimHandle &operator=(const SimHandle &) = delete;

    bool write(const Report &report) override
    {
        World &w = world();
        std::lock_guard lock(w.mutex);
        Device *d = liveLocked(w);
        if (d == nullptr || d->writeFails)
            return false;
        d->requests.push_back(report);
        const std::int64_t outFrame = sendRequest(d->bus);
        if (d->unplugAfterNextRequest) {
            d->unplugAfterNextRequest = false;
            d->present = false;
            ++d->generation;
            d->pending.clear();
            return true;
        }
        if (!d->board)
            return true;  // a foreign device swallows the report
        std::optional<Report> reply = d->board->handle(report);
        if (reply && d->nextReplyOverride) {
            reply = d->nextReplyOverride;
            d->nextReplyOverride.reset();
        }
        if (reply && !d->silent)
            queueReply(d->bus, d->pending, *reply, outFrame);
        return true;
    }

    bool read(Report &report, int timeoutMs) override
    {
        World &w = world();
        {
            std::lock_guard lock(w.mutex);
            Device *d = liveLocked(w);
            if (d != nullptr && readReply(d->bus, d->pending, report, timeoutMs))
                return true;
            // A look at what is queued, without waiting, is no wait.
            if (timeoutMs <= 0)
                return false;
            ++w.unansweredWaits;
            w.lastUnansweredWaitMs = timeoutMs;
            if (!w.realWaits)
                return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        return false;
    }

private:
    Device *liveLocked(World &w) const
    {
        Device *d = findLocked(w, id_);
        if (w.epoch != epoch_)
            return nullptr;
        return (d != nullptr && d->present && d->generation == generation_) ? d : nullptr;
    }

    int id_;
    int generation_;
    int epoch_;
    DeviceLock lock_;
};

class SimBackend final : public HidBackend {
public:
    std::vector<DeviceInfo> enumerate() override
    {
        World &w = world();
        std::lock_guard lock(w.mutex);
        std::vector<DeviceInfo> found;
        for (int id : w.enumerationOrder) {
            const Device &d = w.devices[static_cast<std::size_t>(id)];
            if (d.present)
                found.push_back({d.path, d.vendorId, d.productId, d.serial});
        }
        return found;
    }

    OpenResult open(const std::string &path) override
    {
        World &w = world();
        std::lock_guard lock(w.mutex);
        for (Device &d : w.devices) {
            if (!d.present || d.path != path)
                continue;
            if (d.openError != 0)
                return {nullptr, std::strerror(d.openError), {}};
            if (d.openFailuresLeft > 0) {
                --d.openFailuresLeft;
                return {nullptr, std::strerror(d.openFailureErrno), {}};
            }
            // The same lock as a real device's, so that two processes on one folder of locks
            // see each other.
            const std::string lockPath = lockPathOf(d);
            if (!lockPath.empty())
                if (std::string why = prepareLockFile(lockPath); !why.empty())
                    return {nullptr, why, {}};
            LockAttempt owner = lockDevice(lockPath, LockTarget::lockFile);
            if (!owner.taken())
                return {nullptr, owner.error, owner.heldBy};
            ++d.opens;
            ++d.openNow;
            w.handleEvents.push_back({1, d.id});
            return {std::make_unique<SimHandle>(d.id, d.generation, w.epoch, std::move(owner.lock)), {}, {}};
        }
        return {nullptr, std::strerror(ENOENT), {}};
    }

    // The in-memory boards fail to open only as scripted, so nothing is gained by waiting between
    // tries, unless the test asked for real waits.
    std::chrono::milliseconds openRetryPause() const override
    {
        World &w = world();
        std::lock_guard lock(w.mutex);
        return w.realWaits ? HidBackend::openRetryPause() : std::chrono::milliseconds(0);
    }
};

}  // namespace
}  // namespace pelkhid::sim

namespace pelkhid {

HidBackend &simBackend()
{
    static sim::SimBackend backend;
    return backend;
}

}  // namespace pelkhid
