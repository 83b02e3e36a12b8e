// A simulated bench in a folder, shared by every process that names it: the file "bench" marks
// the folder as a bench and is the lock that each change of a board's state is made under; a
// folder "board<n>" per board holds its state ("state", replaced whole on each change) and the
// files its owner locks, one per plug-in ("owner@<plug count>").
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pelkhid_sim.h"
#include "sim/simulated_bench_board.h"

namespace pelkhid::sim {

inline constexpr int kSimulatedBenchMaxBoards = PELKBENCH_MAX_BOARDS;

// The results of the bench's control functions; simulated_bench_control.cpp checks them against
// pelkBench_Result.
enum class SimulatedBenchResult {
    ok = 0,
    badArgument = -1,
    noBench = -2,
    noBoard = -3,
    fileError = -4,
    exists = -5,
    full = -6
};

struct NumberedSimulatedBenchBoard {
    int number = 0;
    SimulatedBenchBoard board;
};

class SimulatedBench {
public:
    explicit SimulatedBench(const std::filesystem::path &folder);

    const std::filesystem::path &folder() const { return folder_; }
    bool exists() const;
    // True when the folder is missing or holds nothing: a bench may be made there unasked.
    bool vacant() const;
    // A board's device path: its folder and the count of its plug-ins, which changes on each
    // plug-in as the node of a real board that was plugged in again does.
    std::string devicePath(int number, int plugCount) const;
    // The file its owner locks: one per plug-in ("owner@<plugCount>"), so that a board plugged in
    // again is free, as a real board's new device node is, while a dead handle keeps the old lock.
    std::filesystem::path ownerLockFile(int number, int plugCount) const;

    // Makes the bench with boards 1..count plugged in.
    SimulatedBenchResult create(int count);
    // Adds a board under the first free number and sets number to it.
    SimulatedBenchResult addBoard(int &number);
    // Board `number` read under the bench's lock.
    SimulatedBenchResult read(int number, SimulatedBenchBoard &out) const;
    // Every board whose state can be read, by number.
    std::vector<NumberedSimulatedBenchBoard> boards() const;
    // Reads board `number`, lets change() alter it, and writes it back when it changed, all under
    // the bench's lock, so that the changes of processes and threads never overlap.
    SimulatedBenchResult update(int number, const std::function<void(SimulatedBenchBoard &)> &change);

private:
    std::filesystem::path boardFolder(int number) const;
    SimulatedBenchResult load(int number, SimulatedBenchBoard &out) const;
    SimulatedBenchResult save(int number, const SimulatedBenchBoard &board) const;
    SimulatedBenchResult makeBoard(int number) const;
    // The bench's lock, held by the returned object; null with the reason in `why`.
    std::shared_ptr<void> lock(SimulatedBenchResult &why) const;

    std::filesystem::path folder_;
};

}  // namespace pelkhid::sim
