// The state file of a shared bench's board: what is written is read back, a later field that an
// older file lacks keeps its default, and a damaged value is refused rather than guessed.
#include <gtest/gtest.h>

#include <limits>

#include "sim/bench/board.h"

namespace pelkhid::sim {
namespace {

SimulatedBenchBoard busyBoard()
{
    SimulatedBenchBoard b;
    b.plugged = false;
    b.plugCount = 7;
    b.serial = "BENCH-3";
    b.silent = true;
    b.unplugNextRequest = true;
    b.bridge.ledByte = 2;
    b.bridge.gpioConfiguration = {1, 2, 3};
    b.bridge.gpioValues = {0xAA, 0x55};
    b.bridge.nackTransfers = 4;
    b.bridge.sdaError = true;
    b.bridge.version = {2, 9, 2031, 12, 1};
    b.calibrator = {0x12, 0xFE, CalibratorChip::kModeEeprom, vcx5120a::kControlRegister, 41};
    return b;
}

TEST(SimulatedBenchBoardText, WhatIsWrittenIsReadBack)
{
    const std::string text = formatSimulatedBenchBoard(busyBoard());
    const std::optional<SimulatedBenchBoard> back = parseSimulatedBenchBoard(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(formatSimulatedBenchBoard(*back), text);
    EXPECT_NE(text.find("eeprom 254\n"), std::string::npos);
    EXPECT_NE(text.find("firmware 2.9 2031-12-01\n"), std::string::npos);
}

TEST(SimulatedBenchBoardText, MissingAndUnknownFieldsKeepTheDefaults)
{
    const std::optional<SimulatedBenchBoard> b =
        parseSimulatedBenchBoard("eeprom 99\nlater-field 1 2 3\n\nserial S 1\r\nend\n");
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->calibrator.eeprom, 99);
    EXPECT_EQ(b->serial, "S 1");
    // Found by fuzzing: a value that ended in a carriage return was not read back the same.
    const std::optional<SimulatedBenchBoard> cr = parseSimulatedBenchBoard("serial S\r\r\nend\n");
    ASSERT_TRUE(cr.has_value());
    EXPECT_EQ(cr->serial, "S");
    EXPECT_EQ(b->calibrator.mode, CalibratorChip::kModeDacOnly);
    EXPECT_EQ(b->bridge.spiDivisor, BridgeSettings{}.spiDivisor);
}

TEST(SimulatedBenchBoardText, ADamagedValueIsRefused)
{
    for (const char *text : {"eeprom 256\n", "eeprom -1\n", "eeprom 12x\n", "dac \n", "plugged 2\n", "gpio-values 1\n",
                             "gpio-values 1 2 3\n", "firmware 1.3\n", "firmware 1.3 2026/03/15\n",
                             "plug-count 99999999999\n", "eeprom-writes 2147483648\n", "plug-count -1\n"})
        EXPECT_FALSE(parseSimulatedBenchBoard(std::string(text) + "end\n").has_value()) << text;
}

// A file cut short (a crash while it was written, a full disk) is damaged, never a fresh board.
TEST(SimulatedBenchBoardText, AFileWithoutItsEndLineIsRefused)
{
    SimulatedBenchBoard stored;
    stored.calibrator.eeprom = 77;
    const std::string whole = formatSimulatedBenchBoard(stored);
    ASSERT_TRUE(whole.ends_with("\nend\n"));
    ASSERT_TRUE(parseSimulatedBenchBoard(whole).has_value());
    for (const std::string &text :
         {std::string(), whole.substr(0, 60), whole.substr(0, whole.size() - 1), whole.substr(0, whole.size() - 4),
          whole + "eeprom 1\n", std::string("xend\n"), whole + "end\n"})
        EXPECT_FALSE(parseSimulatedBenchBoard(text).has_value()) << text;
}

// The counters stop at their largest value: the state written stays one that is read back.
TEST(SimulatedBenchBoardText, CountersSaturate)
{
    SimulatedBenchBoard b;
    b.plugCount = std::numeric_limits<int>::max();
    b.plugged = false;
    plugIn(b);
    EXPECT_EQ(b.plugCount, std::numeric_limits<int>::max());
    ASSERT_TRUE(parseSimulatedBenchBoard(formatSimulatedBenchBoard(b)).has_value());

    CalibratorChip chip;
    CalibratorChip::State full = chip.state();
    full.eepromWrites = std::numeric_limits<int>::max();
    full.mode = CalibratorChip::kModeEeprom;
    full.pointer = vcx5120a::kDataRegister;
    chip.restore(full);
    const std::array<std::uint8_t, 2> store{vcx5120a::kDataRegister, 0x42};
    chip.write(store.data(), store.size());
    EXPECT_EQ(chip.state().eeprom, 0x42);
    EXPECT_EQ(chip.eepromWrites(), std::numeric_limits<int>::max());
}

TEST(SimulatedBenchBoardText, PlugInPowersTheBoardUp)
{
    SimulatedBenchBoard b = busyBoard();
    plugIn(b);
    EXPECT_TRUE(b.plugged);
    EXPECT_EQ(b.plugCount, 8);
    EXPECT_EQ(b.calibrator.dac, 0xFE);
    EXPECT_EQ(b.calibrator.mode, CalibratorChip::kModeDacOnly);
    EXPECT_EQ(b.calibrator.pointer, vcx5120a::kDataRegister);
    EXPECT_EQ(b.calibrator.eepromWrites, 41);
    EXPECT_EQ(b.bridge.ledByte, 0);
    EXPECT_EQ(b.bridge.nackTransfers, 0);
    EXPECT_FALSE(b.silent);
    EXPECT_FALSE(b.unplugNextRequest);
    EXPECT_EQ(b.bridge.version.minor, 9);
}

}  // namespace
}  // namespace pelkhid::sim
