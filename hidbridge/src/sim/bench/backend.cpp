// The boards of a simulated bench shared by processes as a HID backend. Each request is carried
// out on the board's state in the bench's folder, under the bench's lock; the replies wait in
// the input queue of the handle that sent the request, as a real board's go to the process
// that holds it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/seams.h"
#include "core/bridge_ids.h"
#include "core/diagnostics.h"
#include "sim/bench/folder.h"
#include "sim/bus_time.h"
#include "sim/simulation.h"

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

// Names on standard error, once per folder, why the bench gives no boards, or fewer.
void reportSimulatedBenchProblem(const SimulatedBench &bench, const std::string &why)
{
    reportSetting("PELKHID_SIM_BENCH", bench.folder().string(), ": " + why);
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
        if (r != SimulatedBenchResult::ok) {
            // A bench that cannot be locked or written, or a board whose state is damaged: the
            // write fails as a real board's does, and the reason is named.
            if (r != SimulatedBenchResult::noBoard)
                reportSimulatedBenchProblem(bench_, bench_.problem());
            return false;
        }
        if (!reached)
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

// The bench that PELKHID_SIM_BENCH names, made with one board when the folder is missing or empty.
// Of processes that start together on a new bench, each builds one and one of them wins; the
// others use the winner's.
std::optional<SimulatedBench> simulatedBenchInUse()
{
    const std::optional<std::string> folder = simulatedBenchFolderFromEnvironment();
    if (!folder)
        return std::nullopt;
    SimulatedBench bench(*folder);
    if (!bench.exists()) {
        const SimulatedBenchResult r = bench.create(1);
        if (r != SimulatedBenchResult::ok && r != SimulatedBenchResult::exists) {
            reportSimulatedBenchProblem(bench, bench.problem() + "; no boards are simulated");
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
        std::vector<std::string> problems;
        const std::vector<NumberedSimulatedBenchBoard> boards = bench->boards(&problems);
        if (!problems.empty())
            reportSimulatedBenchProblem(*bench, problems.front() + (boards.empty() ? "; no boards are simulated" : ""));
        for (const NumberedSimulatedBenchBoard &b : boards)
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
            // Made at each plug-in's first open, never through a link.
            if (std::string why = makeFileIfMissing(ownerFile); !why.empty())
                return {nullptr, "the lock file " + ownerFile.string() + " " + why, {}};
            LockAttempt owner = lockDevice(ownerFile.string(), LockTarget::lockFile);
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
