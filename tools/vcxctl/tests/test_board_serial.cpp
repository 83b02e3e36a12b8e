// The real vcxctl choosing its board by USB serial number (--serial) rather than by number: the
// board it reaches, the statuses when no open board has the serial number, and a shared bench
// whose board numbers shift when a board is pulled, where a serial number must not hit the wrong
// board.
#include "tool_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace vcxctltest;

// The board numbers of the requests in the trace ("<board> > <hex>" lines).
std::set<std::string> boardsRequested(const ToolProcess &tool)
{
    std::set<std::string> boards;
    std::istringstream lines(tool.traceText());
    std::string board, direction, hex;
    while (lines >> board >> direction >> hex)
        if (direction == ">")
            boards.insert(board);
    return boards;
}

TEST(ToolSerial, ChoosesTheBoardWithThatSerialNumber)
{
    ToolProcess tool;
    const ToolRun run = tool.run({"--sim", "2", "--json", "--serial", "SIM1001", "set", "7"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "{\"board\":1,\"code\":7,\"bits\":8}\n");
    EXPECT_EQ(tool.requests(),
              (std::vector<Report>{i2cRequest(0x50, 2, {0x02, 0x80}), i2cRequest(0x50, 2, {0x00, 0x83})}));
    EXPECT_EQ(boardsRequested(tool), std::set<std::string>{"1"});

    const ToolRun first = tool.run({"--sim", "2", "--serial=SIM1000", "get"});
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(boardsRequested(tool), (std::set<std::string>{"0", "1"}));
}

TEST(ToolSerial, UnknownSerialNumberNamesTheOnesFoundAndSendsNothing)
{
    ToolProcess tool;
    const ToolRun run = tool.run({"--sim", "2", "--serial", "SIM100", "store", "-y", "9"});
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("no board with serial number SIM100 (serial numbers found: SIM1000, SIM1001)"),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(tool.requests().empty());
}

// Bench board 1 is pulled: board number 0 is now BENCH-2. A script that names BENCH-1 must stop,
// not store into BENCH-2's EEPROM.
TEST(ToolSerial, PulledBoardsSerialNumberNeverReachesTheBoardThatTookItsNumber)
{
    ToolProcess tool;
    const std::string bench = (tool.folder() / "bench").string();
    const auto onBench = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"--bench", bench});
        return tool.run(args);
    };
    ASSERT_EQ(onBench({"sim", "create", "2"}).status, 0);
    ASSERT_EQ(onBench({"sim", "unplug", "1"}).status, 0);

    const ToolRun store = onBench({"--serial", "BENCH-1", "store", "-y", "9"});
    EXPECT_EQ(store.status, 3);
    EXPECT_NE(store.err.find("no board with serial number BENCH-1 (serial numbers found: BENCH-2)"), std::string::npos)
        << store.err;
    EXPECT_TRUE(tool.requests().empty());
    const std::string shown = onBench({"sim", "show", "2"}).out;
    EXPECT_NE(shown.find("EEPROM         0x00 "), std::string::npos) << shown;
    EXPECT_NE(shown.find("EEPROM writes  0\n"), std::string::npos) << shown;

    // BENCH-2 itself is reached by its serial number, as board 0.
    const ToolRun get = onBench({"--json", "--serial", "BENCH-2", "get"});
    EXPECT_EQ(get.status, 0) << get.err;
    EXPECT_EQ(get.out, "{\"board\":0,\"code\":0,\"bits\":8}\n");
}

// Boards of one batch may carry one serial number: --serial refuses to guess, names the boards
// by path, and sends nothing to either of them, whether both are free or one is held.
TEST(ToolSerial, ASerialNumberTwoBoardsShareIsRefused)
{
    ToolProcess tool;
    const std::string bench = (tool.folder() / "bench").string();
    const auto onBench = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"--bench", bench});
        return tool.run(args);
    };
    ASSERT_EQ(onBench({"sim", "create", "3"}).status, 0);
    // Board 3 gets board 1's serial number, as a second board of the batch would carry it.
    const std::filesystem::path state = std::filesystem::path(bench) / "board3" / "state";
    std::ifstream in(state);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::size_t at = text.find("serial BENCH-3");
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, 14, "serial BENCH-1");
    std::ofstream(state) << text;

    const ToolRun store = onBench({"--serial", "BENCH-1", "store", "-y", "42"});
    EXPECT_EQ(store.status, 3);
    EXPECT_NE(store.err.find("serial number BENCH-1 is carried by 2 boards"), std::string::npos) << store.err;
    EXPECT_NE(store.err.find("board 0 at " + bench + "/board1@1"), std::string::npos) << store.err;
    EXPECT_NE(store.err.find("board 2 at " + bench + "/board3@1"), std::string::npos) << store.err;
    EXPECT_TRUE(tool.requests().empty()) << tool.traceText();
    for (const char *board : {"1", "3"}) {
        const std::string shown = onBench({"sim", "show", board}).out;
        EXPECT_NE(shown.find("EEPROM writes  0\n"), std::string::npos) << shown;
    }
    // The other serial number still picks its one board.
    EXPECT_EQ(onBench({"--serial", "BENCH-2", "get"}).status, 0);
}

TEST(ToolSerial, NoBoardAtAllEndsWithStatusThree)
{
    ToolProcess tool;
    // A folder of other files is no bench, and gives no board.
    const std::filesystem::path folder = tool.folder() / "papers";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "notes.txt") << "mine\n";
    for (const char *command : {"get", "list"}) {
        const ToolRun run = tool.run({"--bench", folder.string(), command});
        EXPECT_EQ(run.status, 3) << run.err;
        EXPECT_NE(run.err.find("no bridge board found"), std::string::npos) << run.err;
    }
    EXPECT_TRUE(tool.requests().empty());
}

TEST(ToolSerial, SimulationWithoutBoardsIsRefusedNamingTheRange)
{
    ToolProcess tool;
    for (const char *count : {"0", "9"}) {
        const ToolRun run = tool.run({"--sim", count, "store", "5", "-y"});
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("simulated boards must be 1..8"), std::string::npos) << run.err;
    }
    EXPECT_TRUE(tool.requests().empty());
}

}  // namespace
