/*
 * Keeps a simulated bench as files in a folder, so that several processes can work on the same
 * boards. Reading, listing, changing and adding boards each take an exclusive lock on the marker
 * file first and hold it until they return; the private load, save and makeBoard take none and
 * rely on their caller. Creating a bench runs without the lock, because the marker is written only
 * at its end. No board is cached in memory: each operation loads the state file afresh.
 */
#include "sim/simulated_bench_folder.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "platform/seams.h"

namespace fs = std::filesystem;

namespace pelkhid::sim {
namespace {

constexpr const char *kMarkerName = "bench";
constexpr const char *kMarkerText = "libpelkhid simulated bench, format 1\n";

bool writeWhole(const fs::path &file, const std::string &text)
{
    // Binary mode keeps "\n" as one byte on Windows too; the reader also opens in binary and needs
    // the text to end in exactly "end\n".
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Buffered text may reach the disk only on closing, so the stream is tested after it. A file
    // that could not be opened fails the same test.
    out.close();
    return static_cast<bool>(out);
}

fs::path absoluteOf(const fs::path &folder)
{
    // Made absolute once, so a later change of the working directory does not move the bench. The
    // normal form is found from the text alone: "/a/./x/../b" becomes "/a/b", and links are not
    // followed.
    std::error_code error;
    fs::path full = fs::absolute(folder, error);
    return error ? folder : full.lexically_normal();
}

}  // namespace

SimulatedBench::SimulatedBench(const fs::path &folder) : folder_(absoluteOf(folder))
{
    // "/a/b/" and "/a/b" are one bench, and its paths are the same from every process.
    if (!folder_.has_filename() && folder_.has_parent_path() && folder_ != folder_.root_path())
        folder_ = folder_.parent_path();
}

bool SimulatedBench::exists() const
{
    std::error_code error;
    return fs::is_regular_file(folder_ / kMarkerName, error);
}

bool SimulatedBench::vacant() const
{
    std::error_code error;
    // A missing folder is vacant, but one whose presence could not be determined is not: exists()
    // then returns false with the error set.
    if (!fs::exists(folder_, error))
        return !error;
    return fs::is_directory(folder_, error) && fs::is_empty(folder_, error) && !error;
}

fs::path SimulatedBench::boardFolder(int number) const
{
    return folder_ / ("board" + std::to_string(number));
}

std::string SimulatedBench::devicePath(int number, int plugCount) const
{
    // Board 2 of the bench "/a/b" after its third plug-in has the path "/a/b/board2@3", and its
    // owner's file is "/a/b/board2/owner@3".
    return boardFolder(number).string() + "@" + std::to_string(plugCount);
}

fs::path SimulatedBench::ownerLockFile(int number, int plugCount) const
{
    return boardFolder(number) / ("owner@" + std::to_string(plugCount));
}

SimulatedBenchResult SimulatedBench::makeBoard(int number) const
{
    std::error_code error;
    fs::create_directories(boardFolder(number), error);
    if (error)
        return SimulatedBenchResult::fileError;
    SimulatedBenchBoard board;
    board.serial = "BENCH-" + std::to_string(number);
    if (!writeWhole(ownerLockFile(number, board.plugCount), {}))
        return SimulatedBenchResult::fileError;
    // The state file comes last because it is what makes the board count as present. If an earlier
    // step fails, addBoard still finds the number free and can use the folder again.
    return save(number, board);
}

SimulatedBenchResult SimulatedBench::create(int count)
{
    if (count < 1 || count > kSimulatedBenchMaxBoards)
        return SimulatedBenchResult::badArgument;
    if (exists())
        return SimulatedBenchResult::exists;
    std::error_code error;
    fs::create_directories(folder_, error);
    if (error)
        return SimulatedBenchResult::fileError;
    // When a board fails, the marker is still missing, so the folder is no bench yet and create
    // can be called again.
    for (int n = 1; n <= count; ++n)
        if (SimulatedBenchResult r = makeBoard(n); r != SimulatedBenchResult::ok)
            return r;
    // The mark comes last: a process that finds it finds the boards too.
    return writeWhole(folder_ / kMarkerName, kMarkerText) ? SimulatedBenchResult::ok : SimulatedBenchResult::fileError;
}

SimulatedBenchResult SimulatedBench::addBoard(int &number)
{
    SimulatedBenchResult why;
    const std::shared_ptr<void> held = lock(why);
    if (!held)
        return why;
    // The lowest number without a state file is taken: with boards 1, 2 and 4 present the new one
    // is 3. The lock is held until makeBoard returns, so two processes cannot pick the same
    // number.
    for (int n = 1; n <= kSimulatedBenchMaxBoards; ++n) {
        std::error_code error;
        if (fs::exists(boardFolder(n) / "state", error))
            continue;
        number = n;
        return makeBoard(n);
    }
    return SimulatedBenchResult::full;
}

SimulatedBenchResult SimulatedBench::load(int number, SimulatedBenchBoard &out) const
{
    // A state file that cannot be opened counts as no board, while one that opens but cannot be
    // read or parsed is a file error. In both cases out is left as it was.
    std::ifstream in(boardFolder(number) / "state", std::ios::binary);
    if (!in)
        return SimulatedBenchResult::noBoard;
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::optional<SimulatedBenchBoard> board = parseSimulatedBenchBoard(text);
    if (in.bad() || !board)
        return SimulatedBenchResult::fileError;
    out = std::move(*board);
    return SimulatedBenchResult::ok;
}

SimulatedBenchResult SimulatedBench::save(int number, const SimulatedBenchBoard &board) const
{
    const fs::path state = boardFolder(number) / "state";
    fs::path next = state;
    // The += adds to the file name and gives "state.new", where / would name a child. The old
    // state is replaced only after the new text was written whole, and the one fixed name is
    // enough because writers hold the bench's lock.
    next += ".new";
    if (!writeWhole(next, formatSimulatedBenchBoard(board)) || !replaceFile(next, state))
        return SimulatedBenchResult::fileError;
    return SimulatedBenchResult::ok;
}

// The caller must keep the returned object in a variable for as long as it works on the files,
// since the lock ends with it.
std::shared_ptr<void> SimulatedBench::lock(SimulatedBenchResult &why) const
{
    why = exists() ? SimulatedBenchResult::ok : SimulatedBenchResult::noBench;
    if (why != SimulatedBenchResult::ok)
        return nullptr;
    std::shared_ptr<void> held = lockFileExclusively(folder_ / kMarkerName);
    if (!held)
        why = SimulatedBenchResult::fileError;
    return held;
}

SimulatedBenchResult SimulatedBench::read(int number, SimulatedBenchBoard &out) const
{
    if (number < 1 || number > kSimulatedBenchMaxBoards)
        return SimulatedBenchResult::badArgument;
    SimulatedBenchResult why;
    const std::shared_ptr<void> held = lock(why);
    return held ? load(number, out) : why;
}

std::vector<NumberedSimulatedBenchBoard> SimulatedBench::boards() const
{
    std::vector<NumberedSimulatedBenchBoard> found;
    SimulatedBenchResult why;
    const std::shared_ptr<void> held = lock(why);
    if (!held)
        return found;
    // One lock covers the whole loop, so the list shows the boards at a single moment. Numbers
    // without a readable state are skipped, and an empty list can also mean that there is no
    // bench.
    for (int n = 1; n <= kSimulatedBenchMaxBoards; ++n) {
        NumberedSimulatedBenchBoard b{n, {}};
        if (load(n, b.board) == SimulatedBenchResult::ok)
            found.push_back(std::move(b));
    }
    return found;
}

SimulatedBenchResult SimulatedBench::update(int number, const std::function<void(SimulatedBenchBoard &)> &change)
{
    if (number < 1 || number > kSimulatedBenchMaxBoards)
        return SimulatedBenchResult::badArgument;
    SimulatedBenchResult why;
    const std::shared_ptr<void> held = lock(why);
    if (!held)
        return why;
    SimulatedBenchBoard board;
    if (SimulatedBenchResult r = load(number, board); r != SimulatedBenchResult::ok)
        return r;
    // The texts are compared instead of the members, so a change counts only if forEachField
    // visits the member. If change() throws, nothing is saved and the lock is released as the
    // stack unwinds.
    const std::string before = formatSimulatedBenchBoard(board);
    change(board);
    if (formatSimulatedBenchBoard(board) == before)
        return SimulatedBenchResult::ok;
    return save(number, board);
}

}  // namespace pelkhid::sim
