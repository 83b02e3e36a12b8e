// A simulated bench in a folder, shared by every process that names it: the file "bench" marks
// the folder as a bench and is the lock that each change of a board's state is made under; a
// folder "board<n>" per board holds its state ("state", replaced whole on each change) and the
// file its owner locks ("owner").
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sim/simulated_bench_board.h"

namespace pelkhid::sim {

inline constexpr int kBenchMaxBoards = 8;

// The results of the bench's control functions (pelkBench_Result).
enum class BenchResult { ok = 0, badArgument = -1, noBench = -2, noBoard = -3, fileError = -4, exists = -5, full = -6 };

struct NumberedBenchBoard {
    int number = 0;
    BenchBoard board;
};

class Bench {
public:
    explicit Bench(const std::filesystem::path &folder);

    const std::filesystem::path &folder() const { return folder_; }
    bool exists() const;
    // True when the folder is missing or holds nothing: a bench may be made there unasked.
    bool vacant() const;
    // A board's device path: its folder and the count of its plug-ins, which changes on each
    // plug-in as the node of a real board that was plugged in again does.
    std::string devicePath(int number, int plugCount) const;
    std::filesystem::path ownerLockFile(int number) const;

    // Makes the bench with boards 1..count plugged in.
    BenchResult create(int count);
    // Adds a board under the first free number and sets number to it.
    BenchResult addBoard(int &number);
    // Board `number` read under the bench's lock.
    BenchResult read(int number, BenchBoard &out) const;
    // Every board whose state can be read, by number.
    std::vector<NumberedBenchBoard> boards() const;
    // Reads board `number`, lets change() alter it, and writes it back when it changed, all under
    // the bench's lock, so that the changes of processes and threads never overlap.
    BenchResult update(int number, const std::function<void(BenchBoard &)> &change);

private:
    std::filesystem::path boardFolder(int number) const;
    BenchResult load(int number, BenchBoard &out) const;
    BenchResult save(int number, const BenchBoard &board) const;
    BenchResult makeBoard(int number) const;
    // The bench's lock, held by the returned object; null with the reason in `why`.
    std::shared_ptr<void> lock(BenchResult &why) const;

    std::filesystem::path folder_;
};

}  // namespace pelkhid::sim
