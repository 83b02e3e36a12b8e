/*
 * Keeps simulated boards as small text files in one folder that several processes can use at once.
 * create() builds a whole bench in a sibling folder and moves it into place without a lock, as
 * there is no marker to lock yet. After that, addBoard(), read(), count(), boards() and update()
 * first take the lock on the marker file and hold it until they return, while load(), save(),
 * makeBoard() and boardNumbers() take none and rely on their caller for it. Failures pass through
 * fail(), which keeps the text for problem() and hands back the result code.
 */
#include "sim/bench/folder.h"

#include <algorithm>
#include <atomic>
#include <system_error>

#include "platform/seams.h"

namespace fs = std::filesystem;

namespace pelkhid::sim {
namespace {

constexpr const char *kMarkerName = "bench";
// create() writes this text, but exists() looks at the marker's name and file type and never
// compares the contents.
constexpr const char *kMarkerText = "libpelkhid simulated bench, format 1\n";
// A state file is some 500 bytes; anything far larger is no state file.
constexpr std::size_t kStateFileMax = 64 * 1024;
// A bench's folders: the owner writes, everyone may read.
constexpr fs::perms kFolderPerms = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec;

// Falls back to the path as given when the current directory cannot be found. The normalising
// works on the text alone, so "/a/x/../b" becomes "/a/b" even when x is a link. A trailing slash
// survives it, which the constructor deals with.
fs::path absoluteOf(const fs::path &folder)
{
    std::error_code error;
    fs::path full = fs::absolute(folder, error);
    return error ? folder : full.lexically_normal();
}

// The file a board's owner locks in its folder, one per plug-in.
std::string ownerLockName(int plugCount)
{
    return "owner@" + std::to_string(plugCount);
}

// Sets `number` only when it returns true. "board3" gives 3, while "board0" and "board12" are
// refused. One character holds the number, so this scheme works for a maximum of up to 9 boards.
bool isBoardName(const std::string &name, int &number)
{
    // The length is tested first, so that name[5] is read only when it is there.
    if (name.size() != 6 || name.compare(0, 5, "board") != 0 || name[5] < '1' ||
        name[5] > '0' + kSimulatedBenchMaxBoards)
        return false;
    number = name[5] - '0';
    return true;
}

// A folder beside `target` that no other process picks: the target's name, the process and a
// count, made with the bench's permissions.
fs::path makeFolderBeside(const fs::path &target, std::string &why)
{
    // The count keeps threads of one process apart, as the process number keeps processes apart. A
    // folder left by an earlier process with the same number is passed over by trying the next
    // count.
    static std::atomic<unsigned> made{0};
    for (int tries = 0; tries < 100; ++tries) {
        // Built up piece by piece: GCC 12 warns wrongly about "." + a temporary string.
        std::string name(".");
        // For the target "/tmp/b" in process 4711, the first name is "/tmp/.b.new-4711-0". Keeping
        // to the target's parent folder means that the later move normally stays on one file
        // system.
        name += target.filename().string();
        name += ".new-";
        name += std::to_string(processId());
        name += '-';
        name += std::to_string(made++);
        const fs::path folder = target.parent_path() / name;
        std::error_code error;
        if (fs::create_directory(folder, error)) {
            // On POSIX systems the process's umask cuts down what create_directory() grants: a
            // umask of 077 would leave 0700. Setting the permissions afterwards gives 0755
            // whatever the umask is.
            fs::permissions(folder, kFolderPerms, fs::perm_options::replace, error);
            if (!error)
                return folder;
            // The message is taken before the folder is removed, because remove() overwrites
            // `error`.
            why = error.message();
            fs::remove(folder, error);
            return {};
        }
        // A name in use gives either no error (a folder is there) or file_exists, and the loop
        // goes on to the next count. Other errors would most likely come back for the next name
        // too, so they end the search.
        if (error && error != std::errc::file_exists) {
            why = error.message();
            return {};
        }
    }
    why = "no free name for a new folder";
    return {};
}

}  // namespace

// Fixes the path once, so a later change of the working directory does not point the object at
// another bench. Nothing is created here, and the folder need not exist yet.
SimulatedBench::SimulatedBench(const fs::path &folder) : folder_(absoluteOf(folder))
{
    // "/a/b/" and "/a/b" are one bench, and its paths are the same from every process.
    if (!folder_.has_filename() && folder_.has_parent_path() && folder_ != folder_.root_path())
        folder_ = folder_.parent_path();
}

// problem_ is mutable so that the const readers can leave a reason too. A success does not clear
// it, so the text has a meaning only right after a call that failed.
SimulatedBenchResult SimulatedBench::fail(SimulatedBenchResult result, std::string problem) const
{
    problem_ = std::move(problem);
    return result;
}

// The marker's own status is read, so a link named like the marker does not make a bench, whatever
// it points to. A status that cannot be read counts as no bench.
bool SimulatedBench::exists() const
{
    std::error_code error;
    return fs::is_regular_file(fs::symlink_status(folder_ / kMarkerName, error));
}

// A link to an empty folder is not vacant, because the link itself is looked at.
bool SimulatedBench::vacant() const
{
    std::error_code error;
    const fs::file_status status = fs::symlink_status(folder_, error);
    if (status.type() == fs::file_type::not_found)
        return true;
    // is_empty() runs before `error` is tested, so a folder that cannot be listed counts as not
    // vacant.
    return fs::is_directory(status) && fs::is_empty(folder_, error) && !error;
}

fs::path SimulatedBench::boardFolder(int number) const
{
    return folder_ / ("board" + std::to_string(number));
}

fs::path SimulatedBench::stateFile(int number) const
{
    return boardFolder(number) / "state";
}

// Bench "/b", board 2 and plug count 3 give "/b/board2@3". This is a name for the board rather
// than a file; the matching lock file is "/b/board2/owner@3".
std::string SimulatedBench::devicePath(int number, int plugCount) const
{
    return boardFolder(number).string() + "@" + std::to_string(plugCount);
}

fs::path SimulatedBench::ownerLockFile(int number, int plugCount) const
{
    return boardFolder(number) / ownerLockName(plugCount);
}

// Makes board `number` in the bench folder `bench` (the bench's own, or the new one being built).
SimulatedBenchResult SimulatedBench::makeBoard(const fs::path &bench, int number) const
{
    // The path comes from `bench` and not from boardFolder(), because create() passes a folder
    // that is not in place yet.
    const fs::path folder = bench / ("board" + std::to_string(number));
    std::error_code error;
    fs::create_directory(folder, error);
    if (!error)
        fs::permissions(folder, kFolderPerms, fs::perm_options::replace, error);
    if (error)
        return fail(SimulatedBenchResult::fileError, folder.string() + ": " + error.message());
    // Checked after the permissions are set, so that the folder is judged by its final mode.
    if (std::string why = folderProblem(folder); !why.empty())
        return fail(SimulatedBenchResult::unsafe, folder.string() + " " + why);
    SimulatedBenchBoard board;
    board.serial = "BENCH-" + std::to_string(number);
    const fs::path owner = folder / ownerLockName(board.plugCount);
    if (std::string why = makeFileIfMissing(owner); !why.empty())
        return fail(SimulatedBenchResult::fileError, owner.string() + ": " + why);
    // The state file comes last because it is what makes the folder a board for boardNumbers(). If
    // an earlier step fails, the number still counts as free and addBoard() can use it again.
    const fs::path state = folder / "state";
    if (std::string why = writeNewFile(state, formatSimulatedBenchBoard(board)); !why.empty())
        return fail(SimulatedBenchResult::fileError, state.string() + ": " + why);
    return SimulatedBenchResult::ok;
}

SimulatedBenchResult SimulatedBench::create(int count)
{
    if (count < 1 || count > kSimulatedBenchMaxBoards)
        return fail(SimulatedBenchResult::badArgument,
                    "a bench has 1.." + std::to_string(kSimulatedBenchMaxBoards) + " boards");
    // Vacant first, then a bench: another process may move its bench into place between the two
    // looks, and a folder found full then is that bench, not a stranger's files.
    if (!vacant()) {
        if (exists())
            return fail(SimulatedBenchResult::exists, folder_.string() + " is a simulated bench already");
        return fail(SimulatedBenchResult::notEmpty, folder_.string() + " holds files but is not a simulated bench");
    }
    std::error_code error;
    // The error is not looked at here: if the parent folder cannot be made, makeFolderBeside()
    // fails next and gives the reason.
    fs::create_directories(folder_.parent_path(), error);
    std::string why;
    const fs::path building = makeFolderBeside(folder_, why);
    if (building.empty())
        return fail(SimulatedBenchResult::fileError, "no new folder beside " + folder_.string() + ": " + why);
    // The loop ends at the first board that fails, so problem_ still describes that failure when
    // `made` is returned below.
    SimulatedBenchResult made = SimulatedBenchResult::ok;
    for (int n = 1; n <= count && made == SimulatedBenchResult::ok; ++n)
        made = makeBoard(building, n);
    if (made == SimulatedBenchResult::ok) {
        why = writeNewFile(building / kMarkerName, kMarkerText);
        if (!why.empty())
            made = fail(SimulatedBenchResult::fileError, (building / kMarkerName).string() + ": " + why);
    }
    if (made == SimulatedBenchResult::ok && moveFolderIntoPlace(building, folder_))
        return SimulatedBenchResult::ok;
    // Reached when a step or the move failed. The half-built or unwanted bench goes, and trouble
    // in removing it does not change the result.
    fs::remove_all(building, error);
    if (made != SimulatedBenchResult::ok)
        return made;
    // Another process made its bench there first: that one is the bench.
    if (exists())
        return fail(SimulatedBenchResult::exists, folder_.string() + " is a simulated bench already");
    // An empty folder of another user's that cannot be replaced, say.
    if (std::string problem = folderProblem(folder_); !problem.empty() && problem != "does not exist")
        return fail(SimulatedBenchResult::unsafe, "the folder " + folder_.string() + " " + problem);
    if (!vacant()) {
        if (exists())  // moved into place since the look above
            return fail(SimulatedBenchResult::exists, folder_.string() + " is a simulated bench already");
        return fail(SimulatedBenchResult::notEmpty, folder_.string() + " holds files but is not a simulated bench");
    }
    // The target is still missing or empty at this point, so no other bench or stranger's file
    // explains why the move failed.
    return fail(SimulatedBenchResult::fileError, "the bench cannot be moved into " + folder_.string());
}

// The lock is held from the listing until the new state is written, so two processes cannot pick
// the same number. `number` is set before the board is made, so it may have changed even when the
// call fails.
SimulatedBenchResult SimulatedBench::addBoard(int &number)
{
    // lock() sets this on each of its paths, so it needs no first value.
    SimulatedBenchResult why;
    const std::shared_ptr<void> held = lock(why);
    if (!held)
        return why;
    const std::vector<int> taken = boardNumbers();
    // The lowest gap is filled first: with boards 1 and 3 there, the new one is 2.
    for (int n = 1; n <= kSimulatedBenchMaxBoards; ++n) {
        if (std::find(taken.begin(), taken.end(), n) != taken.end())
            continue;
        std::error_code error;
        if (fs::symlink_status(boardFolder(n), error).type() != fs::file_type::not_found)
            fs::remove_all(boardFolder(n), error);  // a board folder left without its state
        number = n;
        return makeBoard(folder_, n);
    }
    return fail(SimulatedBenchResult::full,
                folder_.string() + " has " + std::to_string(kSimulatedBenchMaxBoards) + " boards already");
}

// The caller holds the lock and passes a number in range. `out` is written only on success.
SimulatedBenchResult SimulatedBench::load(int number, SimulatedBenchBoard &out) const
{
    const std::string name = "board " + std::to_string(number) + ": ";
    const fs::path folder = boardFolder(number);
    // This compares the wording that folderProblem() returns, as create() does, so a change of
    // that text must be made in these places too.
    if (std::string why = folderProblem(folder); why == "does not exist")
        return fail(SimulatedBenchResult::noBoard, name + "no such board");
    else if (!why.empty())
        return fail(SimulatedBenchResult::unsafe, name + "the folder " + folder.string() + " " + why);
    const fs::path state = stateFile(number);
    const FileText text = readRegularFile(state, kStateFileMax);
    // A folder without a state file is no board, which agrees with boardNumbers().
    if (text.missing)
        return fail(SimulatedBenchResult::noBoard, name + "no such board");
    if (!text.text)
        return fail(SimulatedBenchResult::fileError, name + "the state file " + state.string() + " " + text.why);
    std::optional<SimulatedBenchBoard> board = parseSimulatedBenchBoard(*text.text);
    if (!board)
        return fail(SimulatedBenchResult::damaged, name + "the state file " + state.string() + " is damaged");
    out = std::move(*board);
    return SimulatedBenchResult::ok;
}

SimulatedBenchResult SimulatedBench::save(int number, const SimulatedBenchBoard &board) const
{
    // Written beside the state under the bench's lock, so a ".new" file found here is left from a
    // run that died: it goes (a link is removed itself, never followed).
    const fs::path state = stateFile(number);
    // The suffix is appended to the file name, giving "state.new" in the same folder. Until
    // replaceFile() succeeds, the old state stays as it was.
    fs::path next = state;
    next += ".new";
    std::error_code error;
    fs::remove(next, error);
    if (std::string why = writeNewFile(next, formatSimulatedBenchBoard(board)); !why.empty())
        return fail(SimulatedBenchResult::fileError, next.string() + ": " + why);
    if (!replaceFile(next, state))
        return fail(SimulatedBenchResult::fileError, state.string() + ": cannot be replaced");
    return SimulatedBenchResult::ok;
}

// Sets `why` in both outcomes and the problem text only on failure. The marker and the folder are
// checked before the lock file is opened, so a folder that is no bench is refused without touching
// it.
std::shared_ptr<void> SimulatedBench::lock(SimulatedBenchResult &why) const
{
    if (!exists()) {
        why = fail(SimulatedBenchResult::noBench, folder_.string() + " is not a simulated bench");
        return nullptr;
    }
    if (std::string problem = folderProblem(folder_); !problem.empty()) {
        why = fail(SimulatedBenchResult::unsafe, "the folder " + folder_.string() + " " + problem);
        return nullptr;
    }
    std::string reason;
    // The marker is locked rather than a state file because save() replaces state files, and a
    // lock on a replaced file would stay with the old one.
    std::shared_ptr<void> held = lockFileExclusively(folder_ / kMarkerName, reason);
    why = held ? SimulatedBenchResult::ok
               : fail(SimulatedBenchResult::fileError,
                      "the bench's lock file " + (folder_ / kMarkerName).string() + " cannot be locked: " + reason);
    return held;
}

SimulatedBenchResult SimulatedBench::read(int number, SimulatedBenchBoard &out) const
{
    if (number < 1 || number > kSimulatedBenchMaxBoards)
        return fail(SimulatedBenchResult::badArgument, "no board number " + std::to_string(number));
    SimulatedBenchResult why;
    const std::shared_ptr<void> held = lock(why);
    // load() finishes before `held` is destroyed, so the whole read happens under the lock.
    return held ? load(number, out) : why;
}

// Takes no lock itself, since its callers here hold it already. A folder that cannot be opened
// gives an empty list.
std::vector<int> SimulatedBench::boardNumbers() const
{
    std::vector<int> numbers;
    std::error_code error;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder_, error)) {
        int number = 0;
        // A state that is there but cannot be examined still counts as a board, so that load() can
        // report why.
        std::error_code missing;
        if (isBoardName(entry.path().filename().string(), number) &&
            fs::symlink_status(entry.path() / "state", missing).type() != fs::file_type::not_found)
            numbers.push_back(number);
    }
    // A directory is listed in no set order.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// `out` stays untouched when the lock is not gained. Boards with a damaged state are counted too,
// as no state is read.
SimulatedBenchResult SimulatedBench::count(int &out) const
{
    SimulatedBenchResult why;
    const std::shared_ptr<void> held = lock(why);
    if (held)
        out = static_cast<int>(boardNumbers().size());
    return why;
}

// One lock covers the whole list, so the boards are all from the same moment. A board that fails
// does not stop the rest: if 2 of boards 1 to 3 is damaged, the result is 1 and 3 with one
// problem.
std::vector<NumberedSimulatedBenchBoard> SimulatedBench::boards(std::vector<std::string> *problems) const
{
    std::vector<NumberedSimulatedBenchBoard> found;
    SimulatedBenchResult why;
    const std::shared_ptr<void> held = lock(why);
    if (!held) {
        if (problems != nullptr)
            problems->push_back(problem_);
        return found;
    }
    for (int n : boardNumbers()) {
        NumberedSimulatedBenchBoard b{n, {}};
        if (load(n, b.board) == SimulatedBenchResult::ok)
            found.push_back(std::move(b));
        else if (problems != nullptr)
            problems->push_back(problem_);
    }
    return found;
}

SimulatedBenchResult SimulatedBench::update(int number, const std::function<void(SimulatedBenchBoard &)> &change)
{
    if (number < 1 || number > kSimulatedBenchMaxBoards)
        return fail(SimulatedBenchResult::badArgument, "no board number " + std::to_string(number));
    SimulatedBenchResult why;
    // Held over reading, changing and writing: two processes that each add 1 to a count of 5 end
    // at 7, never at 6. change() runs under it as well, so a slow one holds up the bench's other
    // users.
    const std::shared_ptr<void> held = lock(why);
    if (!held)
        return why;
    SimulatedBenchBoard board;
    if (SimulatedBenchResult r = load(number, board); r != SimulatedBenchResult::ok)
        return r;
    // The text that would be saved is compared, so a change() that alters nothing in it leaves the
    // file alone.
    const std::string before = formatSimulatedBenchBoard(board);
    change(board);
    if (formatSimulatedBenchBoard(board) == before)
        return SimulatedBenchResult::ok;
    return save(number, board);
}

}  // namespace pelkhid::sim
