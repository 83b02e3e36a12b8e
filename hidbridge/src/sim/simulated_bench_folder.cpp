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
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

fs::path absoluteOf(const fs::path &folder)
{
    std::error_code error;
    fs::path full = fs::absolute(folder, error);
    return error ? folder : full.lexically_normal();
}

}  // namespace

Bench::Bench(const fs::path &folder) : folder_(absoluteOf(folder))
{
    // "/a/b/" and "/a/b" are one bench, and its paths are the same from every process.
    if (!folder_.has_filename() && folder_.has_parent_path() && folder_ != folder_.root_path())
        folder_ = folder_.parent_path();
}

bool Bench::exists() const
{
    std::error_code error;
    return fs::is_regular_file(folder_ / kMarkerName, error);
}

bool Bench::vacant() const
{
    std::error_code error;
    if (!fs::exists(folder_, error))
        return !error;
    return fs::is_directory(folder_, error) && fs::is_empty(folder_, error) && !error;
}

fs::path Bench::boardFolder(int number) const
{
    return folder_ / ("board" + std::to_string(number));
}

std::string Bench::devicePath(int number, int plugCount) const
{
    return boardFolder(number).string() + "@" + std::to_string(plugCount);
}

fs::path Bench::ownerLockFile(int number) const
{
    return boardFolder(number) / "owner";
}

BenchResult Bench::makeBoard(int number) const
{
    std::error_code error;
    fs::create_directories(boardFolder(number), error);
    if (error)
        return BenchResult::fileError;
    BenchBoard board;
    board.serial = "BENCH-" + std::to_string(number);
    if (!writeWhole(ownerLockFile(number), {}))
        return BenchResult::fileError;
    return save(number, board);
}

BenchResult Bench::create(int count)
{
    if (count < 1 || count > kBenchMaxBoards)
        return BenchResult::badArgument;
    if (exists())
        return BenchResult::exists;
    std::error_code error;
    fs::create_directories(folder_, error);
    if (error)
        return BenchResult::fileError;
    for (int n = 1; n <= count; ++n)
        if (BenchResult r = makeBoard(n); r != BenchResult::ok)
            return r;
    // The mark comes last: a process that finds it finds the boards too.
    return writeWhole(folder_ / kMarkerName, kMarkerText) ? BenchResult::ok : BenchResult::fileError;
}

BenchResult Bench::addBoard(int &number)
{
    BenchResult why;
    const std::shared_ptr<void> held = lock(why);
    if (!held)
        return why;
    for (int n = 1; n <= kBenchMaxBoards; ++n) {
        std::error_code error;
        if (fs::exists(boardFolder(n) / "state", error))
            continue;
        number = n;
        return makeBoard(n);
    }
    return BenchResult::full;
}

BenchResult Bench::load(int number, BenchBoard &out) const
{
    std::ifstream in(boardFolder(number) / "state", std::ios::binary);
    if (!in)
        return BenchResult::noBoard;
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::optional<BenchBoard> board = parseBenchBoard(text);
    if (in.bad() || !board)
        return BenchResult::fileError;
    out = std::move(*board);
    return BenchResult::ok;
}

BenchResult Bench::save(int number, const BenchBoard &board) const
{
    const fs::path state = boardFolder(number) / "state";
    fs::path next = state;
    next += ".new";
    if (!writeWhole(next, formatBenchBoard(board)) || !replaceFile(next, state))
        return BenchResult::fileError;
    return BenchResult::ok;
}

std::shared_ptr<void> Bench::lock(BenchResult &why) const
{
    why = exists() ? BenchResult::ok : BenchResult::noBench;
    if (why != BenchResult::ok)
        return nullptr;
    std::shared_ptr<void> held = lockFileExclusively(folder_ / kMarkerName);
    if (!held)
        why = BenchResult::fileError;
    return held;
}

BenchResult Bench::read(int number, BenchBoard &out) const
{
    if (number < 1 || number > kBenchMaxBoards)
        return BenchResult::badArgument;
    BenchResult why;
    const std::shared_ptr<void> held = lock(why);
    return held ? load(number, out) : why;
}

std::vector<NumberedBenchBoard> Bench::boards() const
{
    std::vector<NumberedBenchBoard> found;
    BenchResult why;
    const std::shared_ptr<void> held = lock(why);
    if (!held)
        return found;
    for (int n = 1; n <= kBenchMaxBoards; ++n) {
        NumberedBenchBoard b{n, {}};
        if (load(n, b.board) == BenchResult::ok)
            found.push_back(std::move(b));
    }
    return found;
}

BenchResult Bench::update(int number, const std::function<void(BenchBoard &)> &change)
{
    if (number < 1 || number > kBenchMaxBoards)
        return BenchResult::badArgument;
    BenchResult why;
    const std::shared_ptr<void> held = lock(why);
    if (!held)
        return why;
    BenchBoard board;
    if (BenchResult r = load(number, board); r != BenchResult::ok)
        return r;
    const std::string before = formatBenchBoard(board);
    change(board);
    if (formatBenchBoard(board) == before)
        return BenchResult::ok;
    return save(number, board);
}

}  // namespace pelkhid::sim
