// The boards of a simulated bench shared by processes as a HID backend. Each request is carried
// out on the board's state in the bench's folder, under the bench's lock; the replies wait in
// the input queue of the handle that sent the request, as a real board's go to the process
// that holds it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/seams.h"
#include "core/bridge_ids.h"
#include "core/diagnostics.h"
#include "sim/simulated_bench_folder.h"
#include "sim/bus_time.h"
#include "sim/sim_backend.h"

namespace pelkhid::sim {
namespace {

// Runs one request through the bridge firmware over the board's state.
std::optional<Report> carryOut(SimulatedBenchBoard &state, const Report &request)
{
    Board board;
    static_cast<BridgeSettings &>(board) = state.bridge;
    board.calibrator()->restore(state.calibrator);
    std::optional<Report> reply = board.handle(request);
    state.bridge = static_cast<const BridgeSettings &>(board);
    state.calibrator = board.calibrator()->state();
    return reply;
}

class SimulatedBenchHandle final : public HidDevice {
public:
    SimulatedBenchHandle(SimulatedBench bench, int number, int plugCount, DeviceLock lock)
        : bench_(std::move(bench)), number_(number), plugCount_(plugCount), lock_(std::move(lock))
    {}

    bool write(const Report &report) override
    {
        std::lock_guard guard(mutex_);
        bool reached = false;
        std::optional<Report> reply;
        const SimulatedBenchResult r = bench_.update(number_, [&](SimulatedBenchBoard &b) {
            if (!b.plugged || b.plugCount != plugCount_)
                return;  // unplugged since this handle was opened
            reached = true;
            if (b.unplugNextRequest) {
                b.unplugNextRequest = false;
                b.plugged = false;
                return;
            }
            reply = carryOut(b, report);
            if (b.silent)
                reply.reset();
        });
        if (r != SimulatedBenchResult::ok || !reached)
            return false;
        const std::int64_t outFrame = sendRequest(bus_);
        if (reply)
            queueReply(bus_, pending_, *reply, outFrame);
        return true;
    }

    bool read(Report &report, int timeoutMs) override
    {
        {
            std::lock_guard guard(mutex_);
            if (readReply(bus_, pending_, report, timeoutMs))
                return true;
        }
        // Only this handle's own requests make replies, so none can come: a board that is still
        // there waits the time-out out (one that was unplugged fails at once, as a real one does).
        if (timeoutMs > 0 && stillPlugged())
            std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        return false;
    }

private:
    bool stillPlugged() const
    {
        SimulatedBenchBoard b;
        return bench_.read(number_, b) == SimulatedBenchResult::ok && b.plugged && b.plugCount == plugCount_;
    }

    SimulatedBench bench_;
    int number_;
    int plugCount_;
    DeviceLock lock_;
    std::mutex mutex_;
    BusTime bus_;
    std::deque<QueuedReply> pending_;
};

// Names on standard error, once per folder, why the bench gives no boards.
void reportSimulatedBenchProblem(const SimulatedBench &bench, const char *why)
{
    reportSetting("PELKHID_SIM_BENCH", bench.folder().string(), std::string(": ") + why + "; no boards are simulated");
}

// The bench that PELKHID_SIM_BENCH names, made with one board when the folder is missing or empty.
std::optional<SimulatedBench> simulatedBenchInUse()
{
    const std::optional<std::string> folder = simulatedBenchFolderFromEnvironment();
    if (!folder)
        return std::nullopt;
    SimulatedBench bench(*folder);
    if (!bench.exists()) {
        if (!bench.vacant()) {
            reportSimulatedBenchProblem(bench, "the folder holds files but is not a simulated bench");
            return std::nullopt;
        }
        const SimulatedBenchResult r = bench.create(1);
        if (r != SimulatedBenchResult::ok && r != SimulatedBenchResult::exists) {
            reportSimulatedBenchProblem(bench, "a simulated bench cannot be made there");
            return std::nullopt;
        }
    }
    return bench;
}

class SimulatedBenchBackend final : public HidBackend {
public:
    std::vector<DeviceInfo> enumerate() override
    {
        std::vector<DeviceInfo> found;
        const std::optional<SimulatedBench> bench = simulatedBenchInUse();
        if (!bench)
            return found;
        for (const NumberedSimulatedBenchBoard &b : bench->boards())
            if (b.board.plugged)
                found.push_back(
                    {bench->devicePath(b.number, b.board.plugCount), bridgeVendorId, bridgeProductId, b.board.serial});
        return found;
    }

    OpenResult open(const std::string &path) override
    {
        const std::optional<SimulatedBench> bench = simulatedBenchInUse();
        if (!bench)
            return {nullptr, std::strerror(ENOENT), {}};
        for (const NumberedSimulatedBenchBoard &b : bench->boards()) {
            if (!b.board.plugged || bench->devicePath(b.number, b.board.plugCount) != path)
                continue;
            const std::filesystem::path ownerFile = bench->ownerLockFile(b.number, b.board.plugCount);
            std::ofstream{ownerFile, std::ios::app};  // a bench from an older run may lack it
            LockAttempt owner = lockDevice(ownerFile.string());
            if (!owner.taken())
                return {nullptr, owner.error, owner.heldBy};
            return {std::make_unique<SimulatedBenchHandle>(*bench, b.number, b.board.plugCount, std::move(owner.lock)),
                    {},
                    {}};
        }
        return {nullptr, std::strerror(ENOENT), {}};
    }
};

}  // namespace
}  // namespace pelkhid::sim

namespace pelkhid {

HidBackend &simulatedBenchBackend()
{
    static sim::SimulatedBenchBackend backend;
    return backend;
}

}  // namespace pelkhid
