// A simulated bench in a folder, shared by every process that names it: the file "bench" marks
// the folder as a bench and is the lock that each change of a board's state is made under; a
// folder "board<n>" per board holds its state ("state", replaced whole on each change) and the
// files its owner locks, one per plug-in ("owner@<plug count>"). The bench is used only in a
// folder that is the user's own and that nobody else may write to; its files are never opened
// through links, and a state file that is no regular file, too large, or damaged is refused with
// its reason.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pelkhid_sim.h"
#include "sim/bench/board.h"

namespace pelkhid::sim {

inline constexpr int kSimulatedBenchMaxBoards = PELKBENCH_MAX_BOARDS;

// The results of the bench's control functions; bench/control.cpp checks them against
// pelkBench_Result.
enum class SimulatedBenchResult {
    ok = 0,
    badArgument = -1,
    noBench = -2,
    noBoard = -3,
    fileError = -4,
    exists = -5,
    full = -6,
    damaged = -7,
    unsafe = -8,
    notEmpty = -9
};

struct NumberedSimulatedBenchBoard {
    int number = 0;
    SimulatedBenchBoard board;
};

class SimulatedBench {
public:
    explicit SimulatedBench(const std::filesystem::path &folder);

    const std::filesystem::path &folder() const { return folder_; }
    // What went wrong in the last call that failed, naming the folder or file (and board).
    const std::string &problem() const { return problem_; }
    bool exists() const;
    // True when the folder is missing or holds nothing: a bench may be made there unasked.
    bool vacant() const;
    // A board's device path: its folder and the count of its plug-ins, which changes on each
    // plug-in as the node of a real board that was plugged in again does.
    std::string devicePath(int number, int plugCount) const;
    // The file its owner locks: one per plug-in ("owner@<plugCount>"), so that a board plugged in
    // again is free, as a real board's new device node is, while a dead handle keeps the old lock.
    std::filesystem::path ownerLockFile(int number, int plugCount) const;

    // Makes the bench with boards 1..count plugged in: built in a new folder beside the target
    // and moved into place in one step, so that a process sees no bench or a whole one. `exists`
    // when the folder is a bench already (another process may have just made it), `notEmpty`
    // (nothing written) when it holds anything else.
    SimulatedBenchResult create(int count);
    // Adds a board under the first free number and sets number to it.
    SimulatedBenchResult addBoard(int &number);
    // Board `number` read under the bench's lock.
    SimulatedBenchResult read(int number, SimulatedBenchBoard &out) const;
    // The number of boards there are, read under the bench's lock.
    SimulatedBenchResult count(int &out) const;
    // The numbers of the boards there are (those with a state file), in order.
    std::vector<int> boardNumbers() const;
    // Every board whose state can be read, by number; why the others (or the bench) cannot be
    // read, in `problems` when given.
    std::vector<NumberedSimulatedBenchBoard> boards(std::vector<std::string> *problems = nullptr) const;
    // Reads board `number`, lets change() alter it, and writes it back when it changed, all under
    // the bench's lock, so that the changes of processes and threads never overlap.
    SimulatedBenchResult update(int number, const std::function<void(SimulatedBenchBoard &)> &change);

private:
    std::filesystem::path boardFolder(int number) const;
    std::filesystem::path stateFile(int number) const;
    SimulatedBenchResult load(int number, SimulatedBenchBoard &out) const;
    SimulatedBenchResult save(int number, const SimulatedBenchBoard &board) const;
    SimulatedBenchResult makeBoard(const std::filesystem::path &bench, int number) const;
    // Sets the problem and returns the result.
    SimulatedBenchResult fail(SimulatedBenchResult result, std::string problem) const;
    // The bench's lock, held by the returned object; null with the reason in `why`.
    std::shared_ptr<void> lock(SimulatedBenchResult &why) const;

    std::filesystem::path folder_;
    mutable std::string problem_;
};

}  // namespace pelkhid::sim
