// The real vcxctl on a simulated bench of its own (a fresh folder per test, so parallel runs never
// meet): the sim command's actions and what it shows, a store by one process read back by the
// next and kept across an unplug and plug, the tool's statuses for a pulled board and armed
// faults, and the sim command's usage errors.
#include "tool_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace vcxctltest;

// Runs the tool as separate processes and checks the exit status, standard output and standard
// error of each run. What one run leaves for the next lives in the bench folder, so the order of
// calls matters: a bench is created first, then changed through the sim command, then used by
// ordinary commands such as get and store. The fixture builds the command lines and the expected
// text of a board. Two table-driven suites reuse it for runs that must fail, one for faults on a
// board and one for refused command lines.
class SimBench : public ::testing::Test {
protected:
    // `vcxctl --bench <bench> ARGS`.
    ToolRun onBench(std::vector<std::string> args) const
    {
        // The vector is taken by value, so the insertion leaves the caller's arguments as they
        // were, which matters for the shared parameter tables below.
        args.insert(args.begin(), {"--bench", bench});
        return tool.run(args);
    }
    // `vcxctl --bench <bench> sim ARGS`, which must succeed.
    std::string sim(std::vector<std::string> args) const
    {
        // With onBench adding its part in front, {"create", "2"} ends up as --bench <bench> sim
        // create 2.
        args.insert(args.begin(), "sim");
        const ToolRun run = onBench(args);
        // args[1] is the first argument after "sim", so callers must pass at least one. EXPECT is
        // used because ASSERT cannot stand in a function that returns a value; after a failure the
        // test goes on with whatever was printed.
        EXPECT_EQ(run.status, 0) << args[1] << ": " << run.err;
        EXPECT_TRUE(run.err.empty()) << run.err;
        return run.out;
    }
    // One board as `sim show` prints it, every field as its default but those given.
    static std::string boardText(int number, const std::string &plugged, const std::string &firmware,
                                 const std::string &dac, const std::string &eeprom, const std::string &access,
                                 int eepromWrites, const std::string &faults)
    {
        // The spacing must match the tool's byte for byte. Serial number and LEDs are not
        // parameters: the first follows from the board number, the second stays 0x00. The text
        // ends in one newline, so a caller that joins two boards adds another for the blank line
        // between them.
        return "board " + std::to_string(number) + "\n  plugged        " + plugged + "\n  serial         BENCH-" +
               std::to_string(number) + "\n  firmware       " + firmware + "\n  DAC            " + dac +
               "\n  EEPROM         " + eeprom + "\n  access mode    " + access + "\n  EEPROM writes  " +
               std::to_string(eepromWrites) + "\n  LEDs           0x00\n  faults         " + faults + "\n";
    }

    // Must stay declared before bench, whose initializer calls tool.folder(); members are
    // initialized in the order of their declaration.
    ToolProcess tool;
    // Only the path is formed here. The folder appears with the first sim create, and some usage
    // cases rely on there being no bench yet.
    std::string bench = (tool.folder() / "bench").string();
};

constexpr const char *kFirmware = "1.3 (2026-03-15)";
constexpr const char *kZero = "0x00 (8-bit code 0, 7-bit code 0)";

TEST_F(SimBench, CreatesShowsPlugsAndArmsFaults)
{
    const std::string made = sim({"create", "2"});
    EXPECT_NE(made.find("export PELKHID_SIM_BENCH=" + bench + "\n"), std::string::npos) << made;
    EXPECT_EQ(sim({"show"}),
              boardText(1, "yes (plugged in 1 time)", kFirmware, kZero, kZero, "DAC only (0x80)", 0, "none") + "\n" +
                  boardText(2, "yes (plugged in 1 time)", kFirmware, kZero, kZero, "DAC only (0x80)", 0, "none"));

    // The number in brackets counts plug-ins, so pulling the board leaves it at 1.
    EXPECT_EQ(sim({"unplug", "2"}),
              boardText(2, "no (plugged in 1 time)", kFirmware, kZero, kZero, "DAC only (0x80)", 0, "none"));
    // Each fault command adds to those already armed, which is why the third one shows all three;
    // the board is still plugged in because unplug-next has only been armed.
    sim({"fault", "1", "nack", "3"});
    sim({"fault", "1", "silent"});
    EXPECT_EQ(sim({"fault", "1", "unplug-next"}), boardText(1, "yes (plugged in 1 time)", kFirmware, kZero, kZero,
                                                            "DAC only (0x80)", 0, "nack 3, silent, unplug-next"));
    // The whole JSON text is compared, so a new, renamed or reordered field has to be changed here
    // too. The access mode is decimal here: 128 is the 0x80 of the plain text.
    EXPECT_EQ(sim({"--json", "show"}),
              "{\"bench\":\"" + bench +
                  "\",\"bits\":8,\"boards\":[{\"board\":1,\"plugged\":true,\"plug_count\":1,\"serial\":\"BENCH-1\","
                  "\"firmware\":\"1.3 "
                  "(2026-03-15)\",\"dac\":0,\"dac_code\":0,\"eeprom\":0,\"eeprom_code\":0,\"access_mode\":128,"
                  "\"access\":\"DAC "
                  "only\",\"eeprom_writes\":0,\"leds\":0,\"nack\":3,\"silent\":true,\"unplug_next\":true,\"ignore_"
                  "eeprom\":false},"
                  "{\"board\":2,\"plugged\":false,\"plug_count\":1,\"serial\":\"BENCH-2\","
                  "\"firmware\":\"1.3 "
                  "(2026-03-15)\",\"dac\":0,\"dac_code\":0,\"eeprom\":0,\"eeprom_code\":0,\"access_mode\":128,"
                  "\"access\":\"DAC "
                  "only\",\"eeprom_writes\":0,\"leds\":0,\"nack\":0,\"silent\":false,\"unplug_next\":false,\"ignore_"
                  "eeprom\":false}]}\n");
    EXPECT_NE(sim({"fault", "1", "clear"}).find("faults         none\n"), std::string::npos);

    // Prints just the new board's number, the next after the two that were created.
    EXPECT_EQ(sim({"add"}), "3\n");
    // This second plug-in of board 2 is what makes its device path end in @2 in the list below.
    sim({"plug", "2"});
    EXPECT_NE(sim({"firmware", "2", "1.4", "2027-01-02"}).find("firmware       1.4 (2027-01-02)\n"), std::string::npos);
    // The library's boards are the bench's plugged-in ones, with what the bench says they report.
    sim({"unplug", "1"});
    // The list counts from 0 over plugged-in boards: with board 1 pulled, bench board 2 is listed
    // as 0 and bench board 3 as 1.
    const ToolRun list = onBench({"list"});
    EXPECT_EQ(list.status, 0) << list.err;
    // A board's device path names the board and its plug-in, so a replugged board is a new device.
    EXPECT_EQ(list.out, "0  BENCH-2  " + bench + "/board2@2  firmware 1.4 (2027-01-02)\n1  BENCH-3  " + bench +
                            "/board3@1  firmware " + kFirmware + "\n");
}

TEST_F(SimBench, StoreByOneProcessIsReadByTheNextAndLoadedAgainAtPlugIn)
{
    sim({"create"});
    ToolRun stored = onBench({"store", "77", "-y"});
    ASSERT_EQ(stored.status, 0) << stored.err;
    EXPECT_EQ(onBench({"get"}).out, "77\n");
    // Changes the DAC only. The EEPROM keeps 77 and its write count stays 1, as the JSON below
    // shows.
    EXPECT_EQ(onBench({"set", "5"}).out, "5\n");
    EXPECT_EQ(onBench({"get"}).out, "5\n");
    // The registers hold the rotated code bytes: 5 as 0x82, 77 as 0xa6 (7-bit codes 2 and 38).
    EXPECT_EQ(sim({"--json", "--bits", "7", "show", "1"}),
              "{\"bench\":\"" + bench +
                  "\",\"bits\":7,\"boards\":[{\"board\":1,\"plugged\":true,\"plug_count\":1,\"serial\":\"BENCH-1\","
                  "\"firmware\":\"1.3 (2026-03-15)\",\"dac\":130,\"dac_code\":2,\"eeprom\":166,\"eeprom_code\":38,"
                  "\"access_mode\":128,\"access\":\"DAC only\",\"eeprom_writes\":1,\"leds\":0,\"nack\":0,"
                  "\"silent\":false,\"unplug_next\":false,\"ignore_eeprom\":false}]}\n");

    sim({"unplug", "1"});
    const std::string k77 = "0xa6 (8-bit code 77, 7-bit code 38)";
    // Plugging in loads the DAC from the EEPROM, so the 5 set before is gone and both registers
    // show 77. Loading is no write, so the write count is still 1.
    EXPECT_EQ(sim({"plug", "1"}),
              boardText(1, "yes (plugged in 2 times)", kFirmware, k77, k77, "DAC only (0x80)", 1, "none"));
    const ToolRun afterReplug = onBench({"get"});
    EXPECT_EQ(afterReplug.status, 0) << afterReplug.err;
    EXPECT_EQ(afterReplug.out, "77\n");
}

TEST_F(SimBench, ABoardFileThatCannotBeReadIsAFailure)
{
    sim({"create"});
    // The board's state file (board1/state) replaced by a folder: no process can read it.
    const std::filesystem::path state = std::filesystem::path(bench) / "board1" / "state";
    // The file has to go first, since a folder cannot be created under a name that a file holds.
    std::filesystem::remove(state);
    std::filesystem::create_directory(state);
    const ToolRun run = onBench({"sim", "show", "1"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err,
              "vcxctl: bench " + bench + ", board 1: the state file " + state.string() + " is not a regular file\n");
}

struct FailureCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, as GoogleTest requires.
    const char *name;
    std::vector<std::string> simArgs;  // what is done to board 1 first
    std::vector<std::string> args;
    int status;
    const char *saying;  // part of the tool's standard error
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FailureCase; without it a failing case would be printed as raw bytes.
void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.name;
}

// SimBench already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SimBenchFailures : public SimBench, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SimBenchFailures, EndWithTheToolsStatus)
{
    const FailureCase &c = GetParam();
    sim({"create"});
    sim(c.simArgs);
    const ToolRun run = onBench(c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
    // A failed command must leave standard output empty, so that a script reading it does not take
    // part of an answer for a value.
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_NE(run.err.find(c.saying), std::string::npos) << run.err;
}

// A pulled board is not found at all, which gives status 3; a board that is found but fails a
// request gives 1. The messages name board 0, the tool's own numbering, for bench board 1.
INSTANTIATE_TEST_SUITE_P(
    Faults, SimBenchFailures,
    ::testing::Values(FailureCase{"unplugged", {"unplug", "1"}, {"get"}, 3, "vcxctl: no bridge board found"},
                      FailureCase{"not_acknowledged",
                                  {"fault", "1", "nack"},
                                  {"set", "128"},
                                  1,
                                  "board 0 (BENCH-1): selecting the access mode failed"},
                      // The library waits its whole reply time-out for a silent board: one case only.
                      FailureCase{"silent", {"fault", "1", "silent"}, {"get"}, 1, "board 0 (BENCH-1): "}),
    [](const auto &info) { return std::string(info.param.name); });

struct UsageCase {
    const char *name;
    bool benchMade;                 // a bench of one board in the folder first
    std::vector<std::string> args;  // "{bench}" stands for the test's folder
    int status;
    const char *saying;
};

void PrintTo(const UsageCase &c, std::ostream *os)
{
    *os << c.name;
}

class SimUsage : public SimBench, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(SimUsage, IsRefusedWithItsStatus)
{
    const UsageCase &c = GetParam();
    if (c.benchMade)
        sim({"create"});
    // Taken only when a bench exists, because sim show fails without one and the helper would
    // report that as a test failure.
    const std::string before = c.benchMade ? sim({"show"}) : "";
    // A copy, because the parameter is const. The table cannot hold the real path, as the folder
    // is known only once the fixture exists; only an argument that is exactly the placeholder is
    // replaced.
    std::vector<std::string> args = c.args;
    for (std::string &arg : args)
        if (arg == "{bench}")
            arg = bench;
    // Runs the tool directly instead of through onBench, since the cases themselves decide whether
    // and where --bench is given.
    const ToolRun run = tool.run(args);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_NE(run.err.find(c.saying), std::string::npos) << run.err;
    if (c.benchMade) {  // and nothing on the bench changed
        EXPECT_EQ(sim({"show"}), before);
    }
}

// Status 2 marks a command line that is refused, 3 a bench or board that is not there. Board 9 is
// outside 1..8 and gives 2, while board 2 is a valid number absent from a bench of one board and
// gives 3. The firmware date is refused because 2026 is not a leap year.
INSTANTIATE_TEST_SUITE_P(
    Errors, SimUsage,
    ::testing::Values(
        UsageCase{"no_bench_given", false, {"sim", "show"}, 2, "sim needs a bench: give --bench DIR"},
        UsageCase{"no_action", true, {"--bench", "{bench}", "sim"}, 2, "sim needs an action"},
        UsageCase{
            "unknown_action", true, {"--bench", "{bench}", "sim", "explode", "1"}, 2, "sim has no action 'explode'"},
        UsageCase{"board_zero", true, {"--bench", "{bench}", "sim", "unplug", "0"}, 2, "board number '0' is not 1..8"},
        UsageCase{"board_nine", true, {"--bench", "{bench}", "sim", "plug", "9"}, 2, "board number '9' is not 1..8"},
        UsageCase{"board_not_a_number",
                  true,
                  {"--bench", "{bench}", "sim", "show", "one"},
                  2,
                  "board number 'one' is not 1..8"},
        UsageCase{"board_missing", true, {"--bench", "{bench}", "sim", "unplug"}, 2, "unplug needs a board number"},
        UsageCase{"unknown_fault",
                  true,
                  {"--bench", "{bench}", "sim", "fault", "1", "smoke"},
                  2,
                  "fault needs B nack [COUNT]"},
        UsageCase{"nack_count_zero",
                  true,
                  {"--bench", "{bench}", "sim", "fault", "1", "nack", "0"},
                  2,
                  "count '0' is not a number from 1"},
        UsageCase{"firmware_no_such_day",
                  true,
                  {"--bench", "{bench}", "sim", "firmware", "1", "1.3", "2026-02-29"},
                  2,
                  "is not MAJOR.MINOR"},
        UsageCase{
            "create_too_many", false, {"--bench", "{bench}", "sim", "create", "9"}, 2, "board count '9' is not 1..8"},
        UsageCase{"create_twice", true, {"--bench", "{bench}", "sim", "create"}, 2, "vcxctl: bench "},
        UsageCase{"command_option",
                  true,
                  {"--bench", "{bench}", "sim", "show", "--vcom", "4"},
                  2,
                  "sim does not take --vcom"},
        UsageCase{"sim_and_bench", true, {"--sim", "1", "--bench", "{bench}", "sim", "show"}, 2, "--sim and --bench"},
        UsageCase{"no_such_board", true, {"--bench", "{bench}", "sim", "unplug", "2"}, 3, ", board 2: "},
        UsageCase{"folder_is_no_bench", false, {"--bench", "{bench}", "sim", "show"}, 3, "vcxctl: bench "}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
