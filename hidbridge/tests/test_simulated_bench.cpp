// The shared simulated bench: boards whose state lives in a folder, seen alike by every process
// that names it, with plugging and faults controlled from outside the process that uses them.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "byte_array.h"
#include "env_var.h"
#include "pelkhid.h"
#include "pelkhid_sim.h"
#include "sim_fixture.h"

namespace fs = std::filesystem;
using namespace pelkhid_test;

namespace {

// The tests make their own benches and lock folders: none of the shell's is used. (ctest's
// ENVIRONMENT property keeps only the first of several variables for discovered tests, so the
// lock folder is cleared here, before main.)
const bool kShellLocksCleared = [] {
    ::setenv("PELKHID_SIM_LOCKS", "", 1);
    return true;
}();

constexpr std::uint8_t kCalibrator = 0x28;
constexpr std::uint8_t kData = 0x00;
constexpr std::uint8_t kControl = 0x02;
constexpr std::uint8_t kEepromMode = 0x00;
constexpr std::uint8_t kDacOnly = 0x80;

// Register and value as the data of one write: register 0 would mean no register phase.
std::int16_t writeBytes(const Bytes &bytes, std::int16_t board = 0)
{
    const pelkHID_ByteArray data = arrayOf(bytes);
    pelkHID_ByteArray registers{};
    const std::uint8_t address = kCalibrator, noRegister = 0, count = static_cast<std::uint8_t>(bytes.size());
    const std::int16_t silent = 1;
    return pelkHID_doI2CWrite(&address, &noRegister, &count, &data, &registers, &board, &silent);
}

std::int16_t writeRegister(std::uint8_t reg, std::uint8_t value, std::int16_t board = 0)
{
    return writeBytes({reg, value}, board);
}

// The data register as the calibrator answers it, or -1 when the transfer failed.
int readData(std::int16_t board = 0)
{
    if (writeBytes({kData}, board) != 0)
        return -1;
    pelkHID_ByteArray data{}, registers{};
    const std::uint8_t address = kCalibrator, noRegister = 0, count = 1;
    const std::int16_t silent = 1;
    if (pelkHID_doI2CRead(&address, &noRegister, &count, &data, &registers, &board, &silent) != 0)
        return -1;
    return data.data[0];
}

std::int16_t storeCode(std::uint8_t code)
{
    const std::int16_t toEeprom = writeRegister(kControl, kEepromMode);
    const std::int16_t stored = writeRegister(kData, code);
    return static_cast<std::int16_t>(toEeprom | stored | writeRegister(kControl, kDacOnly));
}

pelkBench_Board boardState(const fs::path &bench, int board = 1)
{
    pelkBench_Board b{};
    EXPECT_EQ(pelkBench_getBoard(bench.c_str(), board, &b), pelkBench_ok);
    return b;
}

void setBothLeds(std::int16_t board)
{
    const std::uint8_t on = 1;
    for (const std::int16_t led : {0, 1})
        pelkHID_setLEDState(&on, &led, &board);
}

std::string devicePathOf(std::int16_t board)
{
    char path[512] = {};
    const std::int32_t size = sizeof path;
    pelkHID_getDevicePath(&board, path, &size);
    return path;
}

// Runs fn in a child process and gives its exit status (fn's result), -1 when it did not end
// normally.
template <typename Fn>
int inChildProcess(Fn fn)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(fn());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SimulatedBench : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "pelkhid-bench-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        bench = root / "bench";
        variable.emplace("PELKHID_SIM_BENCH", bench.c_str());
        pelkHID_closeHandles();
    }
    void TearDown() override
    {
        pelkHID_closeHandles();
        variable.reset();
        fs::remove_all(root);
    }

    fs::path root, bench;
    std::optional<EnvVar> variable;
    ScriptedBoxes boxes;
};

TEST_F(SimulatedBench, AMissingFolderBecomesABenchWithOneBoardOnFirstUse)
{
    ASSERT_EQ(pelkHID_connect(), 1);
    EXPECT_EQ(pelkBench_boardCount(bench.c_str()), 1);
    EXPECT_EQ(devicePathOf(0), (bench / "board1").string() + "@1");
    const pelkBench_Board b = boardState(bench);
    EXPECT_EQ(b.plugged, 1);
    EXPECT_STREQ(b.serial, "BENCH-1");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SimulatedBench, AFolderWithOtherFilesIsLeftAloneAndGivesNoBoard)
{
    fs::create_directories(bench);
    std::ofstream(bench / "notes.txt") << "mine\n";
    boxes.answers = {2};  // Cancel the not-found box
    EXPECT_EQ(pelkHID_connect(), 0);
    EXPECT_FALSE(fs::exists(bench / "bench"));
    EXPECT_EQ(pelkBench_boardCount(bench.c_str()), pelkBench_noBench);
}

TEST_F(SimulatedBench, RequestsChangeTheBoardInTheFolder)
{
    ASSERT_EQ(pelkBench_create(bench.c_str(), 2), pelkBench_ok);
    ASSERT_EQ(pelkHID_connect(), 2);
    ASSERT_EQ(storeCode(0x5A), 0);
    const std::int16_t second = 1;
    setBothLeds(second);
    ASSERT_EQ(writeRegister(kData, 0x21), 0);

    const pelkBench_Board first = boardState(bench, 1);
    EXPECT_EQ(first.eeprom, 0x5A);
    EXPECT_EQ(first.dac, 0x21);
    EXPECT_EQ(first.accessMode, kDacOnly);
    EXPECT_EQ(first.eepromWrites, 1);
    EXPECT_EQ(boardState(bench, 2).ledByte, 3);
    EXPECT_EQ(boardState(bench, 2).eepromWrites, 0);
}

TEST_F(SimulatedBench, UnplugEndsTheHandleAndPlugInLoadsTheEepromIntoTheDac)
{
    ASSERT_EQ(pelkHID_connect(), 1);
    ASSERT_EQ(storeCode(0x40), 0);
    ASSERT_EQ(writeRegister(kData, 0x10), 0);  // a live code that differs from the stored one
    const std::int16_t board = 0;
    setBothLeds(board);

    ASSERT_EQ(pelkBench_unplug(bench.c_str(), 1), pelkBench_ok);
    EXPECT_EQ(pelkHID_isBoardPresent(&board), 0);
    boxes.answers = {2};  // Cancel the USB failure box
    EXPECT_EQ(writeRegister(kData, 0x11), 1);
    EXPECT_EQ(boardState(bench).dac, 0x10);

    ASSERT_EQ(pelkBench_plug(bench.c_str(), 1), pelkBench_ok);
    const pelkBench_Board b = boardState(bench);
    EXPECT_EQ(b.dac, 0x40);
    EXPECT_EQ(b.accessMode, kDacOnly);
    EXPECT_EQ(b.ledByte, 0);
    EXPECT_EQ(b.plugCount, 2);
    // The old handle stays dead; a connect reaches the board under its new path.
    EXPECT_EQ(pelkHID_isBoardPresent(&board), 0);
    ASSERT_EQ(pelkHID_connect(), 1);
    EXPECT_EQ(devicePathOf(0), (bench / "board1").string() + "@2");
    EXPECT_EQ(readData(), 0x40);
}

TEST_F(SimulatedBench, AnotherProcessIsRefusedWhileHeldAndItsStoreIsSeenHere)
{
    ASSERT_EQ(pelkHID_connect(), 1);
    ASSERT_EQ(writeRegister(kData, 0x21), 0);  // the first request makes the board this process's

    // Held by this process: another one still finds the board, but its request is not sent, and
    // the box says who holds the board (not that none was found).
    const std::string held = "Board 0 (serial number BENCH-1) is in use by ";
    const std::string holder = " (process " + std::to_string(getpid()) + ").";
    EXPECT_EQ(inChildProcess([&] {
                  ScriptedBoxes childBoxes;
                  if (pelkHID_connect() != 1 || !childBoxes.shown.empty())
                      return 1;
                  const std::int16_t board = 0;
                  if (pelkHID_claimBoard(&board) != PELKHID_CLAIM_IN_USE || writeRegister(kData, 0x66) == 0)
                      return 2;
                  for (const Box &box : childBoxes.shown)
                      if (box.text.rfind(held, 0) != 0 || box.text.find(holder) == std::string::npos)
                          return 3;
                  return childBoxes.shown.size() == 2 ? 0 : 4;
              }),
              0);
    EXPECT_EQ(boardState(bench).dac, 0x21);

    // Let go: the other process stores a code, and this one reads it from the chip.
    pelkHID_closeHandles();
    EXPECT_EQ(inChildProcess([] { return pelkHID_connect() == 1 && storeCode(0x77) == 0 ? 0 : 1; }), 0);
    ASSERT_EQ(pelkHID_connect(), 1);
    EXPECT_EQ(readData(), 0x77);
    EXPECT_EQ(boardState(bench).eeprom, 0x77);
}

// Ownership is per board: a process that works on one board leaves the others free, so two
// processes work side by side, each on its own board.
TEST_F(SimulatedBench, TwoProcessesWorkOnTwoBoardsSideBySide)
{
    ASSERT_EQ(pelkBench_create(bench.c_str(), 2), pelkBench_ok);
    ASSERT_EQ(pelkHID_connect(), 2);
    ASSERT_EQ(writeRegister(kData, 0x31, 0), 0);
    EXPECT_EQ(inChildProcess([] {
                  ScriptedBoxes childBoxes;
                  return pelkHID_connect() == 2 && writeRegister(kData, 0x42, 1) == 0 && childBoxes.shown.empty() ? 0
                                                                                                                  : 1;
              }),
              0);
    EXPECT_EQ(boardState(bench, 1).dac, 0x31);
    EXPECT_EQ(boardState(bench, 2).dac, 0x42);
    // The child has ended, and its board with it: this process may take it now.
    EXPECT_EQ(readData(1), 0x42);
}

// A child made by fork inherits its parent's handles, but they are not its own: its request is
// refused as to a board that is not open, nothing reaches the parent's board, and the parent
// goes on with it.
TEST_F(SimulatedBench, AForkedChildCannotUseItsParentsBoard)
{
    ASSERT_EQ(pelkHID_connect(), 1);
    ASSERT_EQ(writeRegister(kData, 0x21), 0);
    EXPECT_EQ(inChildProcess([] {
                  ScriptedBoxes childBoxes;
                  const bool refused = writeRegister(kData, 0x66) != 0 && childBoxes.shown.size() == 1 &&
                                       childBoxes.shown[0].text.find("not open here") != std::string::npos;
                  return refused ? 0 : 1;
              }),
              0);
    EXPECT_EQ(boardState(bench).dac, 0x21);
    // A connect in the child does not take the parent's board either: it is held.
    EXPECT_EQ(inChildProcess([] {
                  ScriptedBoxes childBoxes;
                  return pelkHID_connect() == 1 && writeRegister(kData, 0x66) != 0 ? 0 : 1;
              }),
              0);
    EXPECT_EQ(boardState(bench).dac, 0x21);
    EXPECT_EQ(readData(), 0x21);
}

// A board plugged in again is free, as a real board's new device node is, although this process
// still has the handle of the earlier plug-in.
TEST_F(SimulatedBench, AReplugedBoardIsFreeForAnotherProcess)
{
    ASSERT_EQ(pelkHID_connect(), 1);
    ASSERT_EQ(writeRegister(kData, 0x21), 0);
    ASSERT_EQ(pelkBench_unplug(bench.c_str(), 1), pelkBench_ok);
    ASSERT_EQ(pelkBench_plug(bench.c_str(), 1), pelkBench_ok);
    EXPECT_EQ(inChildProcess([] {
                  pelkHID_closeHandles();  // not the child's own; it starts afresh
                  return pelkHID_connect() == 1 && storeCode(0x55) == 0 ? 0 : 1;
              }),
              0);
    EXPECT_EQ(boardState(bench).eeprom, 0x55);
}

TEST_F(SimulatedBench, ArmedFaultsActOnTheNextRequests)
{
    ASSERT_EQ(pelkHID_connect(), 1);

    ASSERT_EQ(pelkBench_setFault(bench.c_str(), 1, pelkBench_faultNoAcknowledge, 1), pelkBench_ok);
    EXPECT_EQ(writeRegister(kData, 0x12), 1);
    EXPECT_EQ(writeRegister(kData, 0x13), 0);
    EXPECT_EQ(boardState(bench).dac, 0x13);

    ASSERT_EQ(pelkBench_setFault(bench.c_str(), 1, pelkBench_faultUnplugNextRequest, 1), pelkBench_ok);
    boxes.answers = {2};
    EXPECT_EQ(readData(), -1);
    const pelkBench_Board b = boardState(bench);
    EXPECT_EQ(b.plugged, 0);
    EXPECT_EQ(b.unplugNextRequest, 0);
}

// A chip that ignores EEPROM writes (no programming supply) takes the code into its DAC only; the
// recall gives its old EEPROM code back. The fault is the chip's: it stays across unplug and plug.
TEST_F(SimulatedBench, AChipThatIgnoresEepromWritesKeepsItsEepromAcrossPlugIn)
{
    ASSERT_EQ(pelkHID_connect(), 1);
    ASSERT_EQ(storeCode(0x40), 0);
    ASSERT_EQ(pelkBench_setFault(bench.c_str(), 1, pelkBench_faultIgnoreEepromWrites, 1), pelkBench_ok);
    EXPECT_EQ(boardState(bench).ignoresEepromWrites, 1);

    ASSERT_EQ(storeCode(0x55), 0);  // acknowledged like any store
    pelkBench_Board b = boardState(bench);
    EXPECT_EQ(b.dac, 0x55);
    EXPECT_EQ(b.eeprom, 0x40);
    EXPECT_EQ(b.eepromWrites, 1);

    ASSERT_EQ(pelkBench_unplug(bench.c_str(), 1), pelkBench_ok);
    ASSERT_EQ(pelkBench_plug(bench.c_str(), 1), pelkBench_ok);
    ASSERT_EQ(pelkHID_connect(), 1);
    ASSERT_EQ(storeCode(0x66), 0);
    b = boardState(bench);
    EXPECT_EQ(b.eeprom, 0x40);
    EXPECT_EQ(b.ignoresEepromWrites, 1);

    ASSERT_EQ(pelkBench_setFault(bench.c_str(), 1, pelkBench_faultIgnoreEepromWrites, 0), pelkBench_ok);
    ASSERT_EQ(storeCode(0x66), 0);
    EXPECT_EQ(boardState(bench).eeprom, 0x66);
}

TEST_F(SimulatedBench, ASilentBoardTakesTheWriteAndLeavesTheReadUnanswered)
{
    ASSERT_EQ(pelkHID_connect(), 1);
    ASSERT_EQ(pelkBench_setFault(bench.c_str(), 1, pelkBench_faultSilent, 1), pelkBench_ok);
    boxes.answers = {2};
    EXPECT_EQ(writeRegister(kData, 0x31), 1);  // the transfer's status never comes back
    EXPECT_EQ(boardState(bench).dac, 0x31);
    ASSERT_EQ(boxes.shown.size(), 1u);
}

TEST_F(SimulatedBench, ControlRefusesWhatItCannotDo)
{
    ASSERT_EQ(pelkBench_create(bench.c_str(), 1), pelkBench_ok);
    const fs::path plain = root / "plain";
    fs::create_directories(plain);
    pelkBench_Board b{};
    struct Case {
        const char *what;
        std::int32_t result, expected;
    };
    const Case cases[] = {
        {"create again", pelkBench_create(bench.c_str(), 1), pelkBench_exists},
        {"create with 9 boards", pelkBench_create((root / "nine").c_str(), 9), pelkBench_badArgument},
        {"no folder", pelkBench_plug(nullptr, 1), pelkBench_badArgument},
        {"empty folder name", pelkBench_unplug("", 1), pelkBench_badArgument},
        {"board 0", pelkBench_plug(bench.c_str(), 0), pelkBench_badArgument},
        {"board 9", pelkBench_getBoard(bench.c_str(), 9, &b), pelkBench_badArgument},
        {"board not made", pelkBench_unplug(bench.c_str(), 2), pelkBench_noBoard},
        {"not a bench", pelkBench_getBoard(plain.c_str(), 1, &b), pelkBench_noBench},
        {"unknown fault", pelkBench_setFault(bench.c_str(), 1, 99, 1), pelkBench_badArgument},
        {"silent 2", pelkBench_setFault(bench.c_str(), 1, pelkBench_faultSilent, 2), pelkBench_badArgument},
        {"negative count", pelkBench_setFault(bench.c_str(), 1, pelkBench_faultNoAcknowledge, -1),
         pelkBench_badArgument},
        {"null out", pelkBench_getBoard(bench.c_str(), 1, nullptr), pelkBench_badArgument},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;

    for (int n = 2; n <= PELKBENCH_MAX_BOARDS; ++n)
        EXPECT_EQ(pelkBench_addBoard(bench.c_str()), n);
    EXPECT_EQ(pelkBench_addBoard(bench.c_str()), pelkBench_full);
    EXPECT_EQ(pelkBench_boardCount(bench.c_str()), PELKBENCH_MAX_BOARDS);
}

TEST_F(SimulatedBench, FirmwareSetFromOutsideIsWhatTheBoardReports)
{
    ASSERT_EQ(pelkBench_create(bench.c_str(), 1), pelkBench_ok);
    ASSERT_EQ(pelkBench_setFirmware(bench.c_str(), 1, 2, 7, 2027, 1, 31), pelkBench_ok);
    ASSERT_EQ(pelkHID_connect(), 1);
    const std::int16_t board = 0;
    pelkHID_FirmwareVersion version{};
    ASSERT_EQ(pelkHID_getFirmwareVersion(&board, &version), 0);
    EXPECT_EQ(version.major, 2);
    EXPECT_EQ(version.minor, 7);
    EXPECT_EQ(version.year, 2027);
    EXPECT_EQ(version.day, 31);
}

}  // namespace
