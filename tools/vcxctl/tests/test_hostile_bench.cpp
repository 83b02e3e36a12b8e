// The real vcxctl on a simulated bench whose folder holds what another user or a damaged run put
// there: links to a victim's files, pipes, devices, files cut short, counters at their largest
// value, missing boards, control characters in names, a bench it cannot lock, and processes that
// make one bench together. The tool runs as a user without privileges: nobody when the tests run
// as root (through setpriv), else the tests' own user.
#include "tool_process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace vcxctltest;

constexpr uid_t kNobody = 65534;
// A run that would hang is ended after this many seconds; status 124 then.
constexpr int kHangSeconds = 20;

std::string quoted(const std::string &text)
{
    std::string out = "'";
    for (const char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string readFile(const fs::path &path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void writeFile(const fs::path &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

class HostileBench : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The arena is shared as /tmp is: anyone may make files there, only their owner removes them.
        fs::permissions(tool.folder(), fs::perms(0755));
        fs::create_directory(arena);
        fs::permissions(arena, fs::perms(01777));
        if (::geteuid() == 0) {
            if (std::system("setpriv --reuid=65534 --regid=65534 --clear-groups true >/dev/null 2>&1") != 0)
                GTEST_SKIP() << "running as root and setpriv cannot drop to nobody: the tool would run privileged";
            dropTo = "setpriv --reuid=65534 --regid=65534 --clear-groups -- ";
        }
    }

    // vcxctl ARGS as the unprivileged user, in the arena, ended when it hangs.
    ToolRun run(const std::vector<std::string> &args, const std::string &environment = "") const
    {
        // Appended piece by piece: one long concatenation makes GCC 12 warn wrongly (-Wrestrict).
        std::string line = "cd " + quoted(arena.string());
        line += " && ";
        line += dropTo;
        line += "env PELKHID_SIM= PELKHID_TRACE= PELKHID_RECORDS=";
        line += quoted((arena / "records.sqlite").string());
        line += " ";
        line += environment;
        line += " timeout ";
        line += std::to_string(kHangSeconds);
        line += " ";
        line += quoted(VCXCTL_PATH);
        for (const std::string &arg : args) {
            line += " ";
            line += quoted(arg);
        }
        line += " >";
        line += quoted((tool.folder() / "out").string());
        line += " 2>";
        line += quoted((tool.folder() / "err").string());
        line += " </dev/null";
        const int result = std::system(line.c_str());
        ToolRun r;
        r.status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
        r.out = readFile(tool.folder() / "out");
        r.err = readFile(tool.folder() / "err");
        return r;
    }
    ToolRun onBench(std::vector<std::string> args) const
    {
        args.insert(args.begin(), {"--bench", bench.string()});
        return run(args);
    }
    void sim(std::vector<std::string> args) const
    {
        args.insert(args.begin(), "sim");
        const ToolRun r = onBench(args);
        ASSERT_EQ(r.status, 0) << r.err;
    }
    // A file of the unprivileged user's (made by the test, handed over when it runs as root).
    void ownedFile(const fs::path &path, const std::string &text, fs::perms mode) const
    {
        writeFile(path, text);
        fs::permissions(path, mode);
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
        }
    }
    // The state file of board n with the line of `key` replaced.
    void setStateLine(int board, const std::string &key, const std::string &value) const
    {
        const fs::path state = stateFile(board);
        std::string text = readFile(state);
        const std::size_t at = text.find(key + " ");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, text.find('\n', at) - at, key + " " + value);
        writeFile(state, text);
    }
    fs::path stateFile(int board) const { return bench / ("board" + std::to_string(board)) / "state"; }

    ToolProcess tool;
    fs::path arena = tool.folder() / "arena";
    fs::path bench = arena / "bench";
    std::string dropTo;
};

// Case 1: links planted in the user's own bench are removed or refused, never written through.
TEST_F(HostileBench, LinksInTheBenchAreNeverFollowed)
{
    sim({"create", "1"});
    const std::string secret = "the victim's own text\n";
    ownedFile(arena / "victim.txt", secret, fs::perms(0600));
    ownedFile(arena / "victim2.txt", secret, fs::perms(0600));
    fs::create_symlink("../../victim.txt", bench / "board1" / "state.new");
    const ToolRun set = onBench({"set", "5"});
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(readFile(arena / "victim.txt"), secret);
    EXPECT_EQ(onBench({"get"}).out, "5\n");

    fs::remove(bench / "board1" / "owner@1");
    fs::create_symlink("../../victim2.txt", bench / "board1" / "owner@1");
    const ToolRun get = onBench({"get"});
    EXPECT_EQ(get.status, 3) << get.err;
    EXPECT_NE(get.err.find("owner@1 is a link"), std::string::npos) << get.err;
    EXPECT_EQ(readFile(arena / "victim2.txt"), secret);

    fs::remove(stateFile(1));
    fs::create_symlink("../../victim.txt", stateFile(1));
    const ToolRun show = onBench({"sim", "show", "1"});
    EXPECT_EQ(show.status, 1);
    EXPECT_NE(show.err.find("state is a link"), std::string::npos) << show.err;
    EXPECT_EQ(readFile(arena / "victim.txt"), secret);
}

// Case 1: another user (the test, or the user itself) makes the folder first, with links to the
// victim's files where the board's files go: the victim's tool refuses it and writes nothing.
TEST_F(HostileBench, AFolderMadeFirstByAnotherIsRefused)
{
    const std::string secret = "mode 600, the victim's\n";
    ownedFile(arena / "secret1", secret, fs::perms(0600));
    ownedFile(arena / "secret2", secret, fs::perms(0600));
    fs::create_directories(bench / "board1");
    fs::create_symlink(arena / "secret1", bench / "board1" / "owner@1");
    fs::create_symlink(arena / "secret2", bench / "board1" / "state.new");

    const ToolRun create = onBench({"sim", "create", "1"});
    EXPECT_EQ(create.status, 2) << create.err;
    EXPECT_NE(create.err.find("holds files but is not a simulated bench"), std::string::npos) << create.err;
    const ToolRun get = onBench({"get"});
    EXPECT_EQ(get.status, 3) << get.err;
    EXPECT_NE(get.err.find("holds files but is not a simulated bench"), std::string::npos) << get.err;
    EXPECT_EQ(readFile(arena / "secret1"), secret);
    EXPECT_EQ(readFile(arena / "secret2"), secret);
    EXPECT_FALSE(fs::exists(fs::symlink_status(bench / "bench")));

    // An empty folder of another user's in the shared arena cannot be taken over.
    if (dropTo.empty())
        return;  // the tests' own user made it
    const fs::path empty = arena / "empty";
    fs::create_directory(empty);
    const ToolRun taken = run({"--bench", empty.string(), "sim", "create"});
    EXPECT_EQ(taken.status, 1) << taken.err;
    EXPECT_NE(taken.err.find(empty.string() + " belongs to another user"), std::string::npos) << taken.err;
    EXPECT_TRUE(fs::is_empty(empty));
}

// Case 2: a pipe, a device or a huge file where a bench's file goes is refused at once; a second
// process is never kept waiting on the bench's lock.
TEST_F(HostileBench, PipesDevicesAndHugeFilesAreRefusedWithoutWaiting)
{
    sim({"create", "2"});
    fs::remove(stateFile(2));
    ASSERT_EQ(::mkfifo(stateFile(2).c_str(), 0644), 0);
    if (::geteuid() == 0) {
        ASSERT_EQ(::lchown(stateFile(2).c_str(), kNobody, kNobody), 0);
    }
    const ToolRun show = onBench({"sim", "show", "2"});
    EXPECT_EQ(show.status, 1) << show.err;
    EXPECT_NE(show.err.find("state is not a regular file"), std::string::npos) << show.err;
    const ToolRun get = onBench({"get"});  // board 1 still answers
    EXPECT_EQ(get.status, 0) << get.err;
    EXPECT_NE(get.err.find("board 2: the state file"), std::string::npos) << get.err;

    fs::remove(bench / "board1" / "owner@1");
    ASSERT_EQ(::mkfifo((bench / "board1" / "owner@1").c_str(), 0644), 0);
    const ToolRun held = onBench({"get"});
    EXPECT_EQ(held.status, 3) << held.err;
    EXPECT_NE(held.err.find("owner@1 is not a regular file"), std::string::npos) << held.err;

    fs::remove(stateFile(1));
    fs::create_symlink("/dev/zero", stateFile(1));
    EXPECT_EQ(onBench({"sim", "show", "1"}).status, 1);
    fs::remove(stateFile(1));
    std::ofstream(stateFile(1)).close();
    fs::resize_file(stateFile(1), 1024 * 1024 * 1024);  // sparse: nothing is stored
    const ToolRun huge = onBench({"sim", "show", "1"});
    EXPECT_EQ(huge.status, 1);
    EXPECT_NE(huge.err.find("is larger than"), std::string::npos) << huge.err;
}

TEST_F(HostileBench, APipeAsASimulatedBoardsLockFileIsRefused)
{
    const fs::path locks = arena / "locks";
    fs::create_directory(locks);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(locks.c_str(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(::mkfifo((locks / "SIM1000.lock").c_str(), 0644), 0);
    const ToolRun get = run({"--sim", "1", "get"}, "PELKHID_SIM_LOCKS=" + quoted(locks.string()));
    EXPECT_EQ(get.status, 3) << get.err;
    EXPECT_NE(get.err.find("SIM1000.lock is not a regular file"), std::string::npos) << get.err;
}

// Case 3: a state file cut short, or empty, is damaged: named with its file, never a fresh board.
TEST_F(HostileBench, ADamagedStateIsNamedNeverReadAsFresh)
{
    for (const std::size_t keep : {std::size_t{60}, std::size_t{0}}) {
        sim({"create", "1"});
        ASSERT_EQ(onBench({"store", "77", "-y"}).status, 0);
        writeFile(stateFile(1), readFile(stateFile(1)).substr(0, keep));
        const std::string named = "board 1: the state file " + stateFile(1).string() + " is damaged\n";
        const ToolRun recall = onBench({"recall"});
        EXPECT_EQ(recall.status, 1) << recall.out;
        EXPECT_NE(recall.err.find(named), std::string::npos) << recall.err;
        EXPECT_EQ(recall.out, "");
        const ToolRun show = onBench({"sim", "show"});
        EXPECT_EQ(show.status, 1);
        EXPECT_NE(show.err.find(named), std::string::npos) << show.err;
        fs::remove_all(bench);
    }
}

// Case 4: processes that start together on a new bench all use the one that is made (only one
// of them may hold its board at a time; that refusal is no failure here).
TEST_F(HostileBench, ProcessesThatMakeTheBenchTogetherAllUseIt)
{
    for (int round = 0; round < 10; ++round) {
        std::string line = "cd " + quoted(arena.string()) + " && for i in 1 2 3; do " + dropTo +
                           "env PELKHID_SIM= PELKHID_SIM_BENCH=" + quoted(bench.string()) + " " + quoted(VCXCTL_PATH) +
                           " list >/dev/null 2>>" + quoted((tool.folder() / "race").string()) + " & done; wait";
        ASSERT_EQ(std::system(line.c_str()), 0);
        const std::string said = readFile(tool.folder() / "race");
        EXPECT_EQ(said.find("libpelkhid: PELKHID_SIM_BENCH"), std::string::npos) << "round " << round << ": " << said;
        const ToolRun show = onBench({"sim", "show"});
        EXPECT_EQ(show.status, 0) << show.err;
        fs::remove_all(bench);
        fs::remove(tool.folder() / "race");
    }
    EXPECT_TRUE(fs::is_empty(arena)) << "a folder was left beside the bench";
}

// Case 5: counters at their largest value stay there and stay readable.
TEST_F(HostileBench, CountersStopAtTheirLargestValue)
{
    sim({"create", "1"});
    setStateLine(1, "eeprom-writes", "2147483647");
    ASSERT_EQ(onBench({"store", "5", "-y"}).status, 0);
    const ToolRun get = onBench({"get"});
    EXPECT_EQ(get.status, 0) << get.err;
    const ToolRun show = onBench({"sim", "show", "1"});
    EXPECT_EQ(show.status, 0) << show.err;
    EXPECT_NE(show.out.find("EEPROM writes  2147483647\n"), std::string::npos) << show.out;

    setStateLine(1, "plug-count", "2147483647");
    sim({"unplug", "1"});
    sim({"plug", "1"});
    EXPECT_NE(onBench({"sim", "show", "1"}).out.find("plugged in 2147483647 times"), std::string::npos);
    EXPECT_EQ(onBench({"get"}).status, 0);
}

// Case 6: show lists the boards there are, whatever their numbers.
TEST_F(HostileBench, ShowListsTheBoardsThatExist)
{
    sim({"create", "3"});
    fs::remove_all(bench / "board1");
    const ToolRun show = onBench({"sim", "show"});
    EXPECT_EQ(show.status, 0) << show.err;
    EXPECT_EQ(show.out.find("board 1\n"), std::string::npos);
    EXPECT_NE(show.out.find("board 2\n"), std::string::npos);
    EXPECT_NE(show.out.find("board 3\n"), std::string::npos);
}

// Case 8: a bench the user cannot use is named with its reason.
TEST_F(HostileBench, AnUnusableBenchIsNamedWithItsReason)
{
    sim({"create", "1"});
    fs::permissions(bench, fs::perms(0777));
    const ToolRun open = onBench({"get"});
    EXPECT_EQ(open.status, 3);
    EXPECT_NE(open.err.find(bench.string() + " can be written by other users"), std::string::npos) << open.err;
    const ToolRun show = onBench({"sim", "show"});
    EXPECT_EQ(show.status, 1);
    EXPECT_NE(show.err.find("can be written by other users"), std::string::npos) << show.err;

    fs::permissions(bench, fs::perms(0755));
    fs::permissions(bench / "bench", fs::perms(0));
    if (dropTo.empty() && ::geteuid() == 0)
        return;  // root opens any file
    const ToolRun locked = onBench({"get"});
    EXPECT_EQ(locked.status, 3);
    EXPECT_NE(
        locked.err.find("the bench's lock file " + (bench / "bench").string() + " cannot be locked: Permission denied"),
        std::string::npos)
        << locked.err;
}

// Case 9: names and lines from outside are shown with their control characters escaped, JSON is
// always valid UTF-8, and trace reads regular files only.
TEST_F(HostileBench, ControlCharactersAreEscapedAndTraceReadsRegularFilesOnly)
{
    sim({"create", "1"});
    setStateLine(1, "serial", "\x1b]0;owned\x07\x9b");
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"list"}, std::vector<std::string>{"sim", "show", "1"}}) {
        const ToolRun r = onBench(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("\\x1b]0;owned\\x07\\x9b"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
    }

    // JSON stays UTF-8: a byte of another encoding is U+FFFD, control characters are escapes.
    const ToolRun json = onBench({"list", "--json"});
    EXPECT_EQ(json.status, 0) << json.err;
    const std::string replacement = "\xef\xbf\xbd";  // U+FFFD in UTF-8
    EXPECT_NE(json.out.find("\"\\u001b]0;owned\\u0007" + replacement + "\""), std::string::npos) << json.out;
    const ToolRun named = run({"--bench", (arena / "bench\xff").string(), "sim", "create", "--json"});
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_NE(named.out.find("bench" + replacement + "\""), std::string::npos) << named.out;
    EXPECT_EQ(named.out.find('\xff'), std::string::npos);

    writeFile(tool.folder() / "trace.txt", "\x1b[2Jnot a trace line\n");
    fs::permissions(tool.folder() / "trace.txt", fs::perms(0644));
    const ToolRun decoded = run({"trace", (tool.folder() / "trace.txt").string()});
    EXPECT_EQ(decoded.status, 0) << decoded.err;
    EXPECT_NE(decoded.out.find("\\x1b[2J"), std::string::npos) << decoded.out;
    EXPECT_EQ(decoded.out.find('\x1b'), std::string::npos);

    ASSERT_EQ(::mkfifo((arena / "fifo").c_str(), 0644), 0);
    for (const fs::path &notRegular : {arena, arena / "fifo"}) {
        const ToolRun refused = run({"trace", notRegular.string()});
        EXPECT_EQ(refused.status, 2) << notRegular;
        EXPECT_NE(refused.err.find("not a regular file"), std::string::npos) << refused.err;
    }
}

}  // namespace
