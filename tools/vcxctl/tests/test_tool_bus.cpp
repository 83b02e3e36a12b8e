// The real vcxctl against simulated boards: the bus bytes of each calibrator command, read back
// from its trace file, and what it prints.
#include "tool_process.h"
#include "vcx5120a/divider.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace vcxctltest;

constexpr std::uint8_t kWrite = 0x50;  // 0x28 with the write bit
// Bit 0 of the address byte gives the direction: 0x28 shifted left by one is 0x50 for a write, and
// setting bit 0 makes it 0x51 for a read.
constexpr std::uint8_t kRead = 0x51;

// A store asks the board's firmware version for its calibration record, after its own sequence.
const Report kVersionRequest = {0x01, 0x00, 0x01};

// One run of the tool. The requests are compared whole and in order, so a case lists the mode
// write that comes before the data as well. For a store with --json, out leaves the "record"
// member out, because the test checks that apart.
struct BusCase {
    const char *name;
    std::vector<std::string> args;
    std::vector<Report> requests;
    std::string out;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BusCase.
// A failing case then prints its name instead of a dump of its bytes.
void PrintTo(const BusCase &c, std::ostream *os)
{
    *os << c.name;
}

class ToolBus : public ::testing::TestWithParam<BusCase> {};

TEST_P(ToolBus, SendsTheComponentsSequenceAndPrintsTheCode)
{
    const BusCase &c = GetParam();
    ToolProcess tool;
    const ToolRun run = tool.run(c.args);
    EXPECT_EQ(run.status, 0) << run.err;
    // The record carries a uuid that no fixed text could match, so it is taken out before the
    // comparison. Plain text output goes through the same call and must come back unchanged, such
    // as "128\n".
    EXPECT_EQ(jsonWithout(run.out, "record"), c.out);
    // The positions are fixed: only a case that starts with --sim, its count, --json and store
    // gets its record checked. A store case with --board or --bits in front of the command would
    // pass without this check. store_dac_code prints text and so skips it.
    if (c.args[2] == "--json" && c.args[3] == "store") {
        EXPECT_NE(run.out.find(",\"record\":{\"kept\":\"database\",\"id\":1,\"uuid\":\""), std::string::npos)
            << run.out;
    }
    EXPECT_EQ(tool.requests(), c.requests);
}

// Register 0x02 takes the access mode, 0x80 for the DAC alone and 0x00 for the EEPROM, and
// register 0x00 the code. An 8-bit code travels with its lowest bit in bit 7 and the other seven
// moved down: 128 is sent as 0x40, 129 as 0xC0 and 64 as 0x20. A 7-bit code goes as it is, 100 as
// 0x64. Each name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Commands, ToolBus,
    ::testing::Values(
        BusCase{"set_128",
                {"--sim", "1", "set", "128"},
                {i2cRequest(kWrite, 2, {0x02, 0x80}), i2cRequest(kWrite, 2, {0x00, 0x40})},
                "128\n"},
        BusCase{"set_hex_odd",
                {"--sim", "1", "set", "0x81"},
                {i2cRequest(kWrite, 2, {0x02, 0x80}), i2cRequest(kWrite, 2, {0x00, 0xC0})},
                "129\n"},
        BusCase{"set_7bit",
                {"--sim", "1", "--bits", "7", "set", "100"},
                {i2cRequest(kWrite, 2, {0x02, 0x80}), i2cRequest(kWrite, 2, {0x00, 0x64})},
                "100\n"},
        BusCase{"get",
                {"--sim", "1", "--json", "get"},
                {i2cRequest(kWrite, 2, {0x02, 0x80}), i2cRequest(kWrite, 1, {0x00}), i2cRequest(kRead, 1, {})},
                "{\"board\":0,\"code\":0,\"bits\":8}\n"},
        BusCase{"recall_board_1",
                {"--sim", "2", "--board", "1", "--json", "recall"},
                {i2cRequest(kWrite, 2, {0x02, 0x00}), i2cRequest(kWrite, 1, {0x00}), i2cRequest(kRead, 1, {})},
                "{\"board\":1,\"code\":0,\"bits\":8}\n"},
        // A store reads its code back: the EEPROM recalled (EEPROM mode, pointer, read).
        BusCase{"store_code",
                {"--sim", "1", "--json", "store", "0x40", "-y"},
                {i2cRequest(kWrite, 2, {0x02, 0x00}), i2cRequest(kWrite, 2, {0x00, 0x20}),
                 i2cRequest(kWrite, 2, {0x02, 0x00}), i2cRequest(kWrite, 1, {0x00}), i2cRequest(kRead, 1, {}),
                 kVersionRequest},
                "{\"board\":0,\"code\":64,\"bits\":8,\"verified\":true,\"read_back\":64}\n"},
        BusCase{"store_code_unverified",
                {"--sim", "1", "--json", "store", "0x40", "-y", "--no-verify"},
                {i2cRequest(kWrite, 2, {0x02, 0x00}), i2cRequest(kWrite, 2, {0x00, 0x20}), kVersionRequest},
                "{\"board\":0,\"code\":64,\"bits\":8,\"verified\":false,\"read_back\":null}\n"},
        // Without a code, store reads the DAC register first (DAC-only mode), then stores what it read.
        BusCase{"store_dac_code",
                {"--sim", "1", "store", "--yes"},
                {i2cRequest(kWrite, 2, {0x02, 0x80}), i2cRequest(kWrite, 1, {0x00}), i2cRequest(kRead, 1, {}),
                 i2cRequest(kWrite, 2, {0x02, 0x00}), i2cRequest(kWrite, 2, {0x00, 0x00}),
                 i2cRequest(kWrite, 2, {0x02, 0x00}), i2cRequest(kWrite, 1, {0x00}), i2cRequest(kRead, 1, {}),
                 kVersionRequest},
                "0\n"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ToolVcom, WritesTheNearestCodeAndReportsItsVoutUnrounded)
{
    ToolProcess tool;
    const ToolRun run = tool.run({"--sim", "1", "--json", "set", "--vcom", "4.5", "--r1", "82000"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Only --r1 is given on the command line, so 8.0, 10000 and 133000 must equal the values the
    // tool takes when their options are absent. A changed default there has to be changed here
    // too.
    const int code = vcx5120a::nearestCodeForVout(4.5, 8.0, 10000.0, 82000.0, 133000.0, vcx5120a::BitMode::eightBit);
    const double vout = vcx5120a::voutAtCode(8.0, 10000.0, 82000.0, 133000.0, code, vcx5120a::BitMode::eightBit);
    const std::string head = "{\"board\":0,\"code\":" + std::to_string(code) + ",\"bits\":8,\"vout\":";
    // This must stop the test on a mismatch, because the next check reads the output from
    // head.size() on, which a shorter output would not reach.
    ASSERT_EQ(run.out.substr(0, head.size()), head);
    // The comparison is exact on purpose: the printed number has to read back as the very same
    // double, so rounding it to a few decimals would fail. strtod stops by itself at the character
    // after the number.
    EXPECT_EQ(std::strtod(run.out.c_str() + head.size(), nullptr), vout);
    ASSERT_EQ(tool.requests().size(), 2u);
    // Request 0 selects the mode and request 1 writes the code; index 6 of that report is the data
    // byte that follows the register pointer.
    EXPECT_EQ(tool.requests()[1][6], vcx5120a::encodeCode(static_cast<std::uint8_t>(code)));
}

// Outside the divider's range set --vcom sends nothing (a status test shows it); --clamp takes the
// nearest end and says so.
TEST(ToolVcom, ClampTakesTheNearestEndOfTheRange)
{
    struct Case {
        const char *volts;
        int code;
    };
    // VOUT rises with the code, so 6 V, above the range, ends at code 255 and 1 V, below it, at
    // code 0.
    for (const Case c : {Case{"6", 255}, Case{"1", 0}}) {
        ToolProcess tool;
        const ToolRun run = tool.run({"--sim", "1", "set", "--vcom", c.volts, "--clamp"});
        ASSERT_EQ(run.status, 0) << run.err;
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix such as "255 (VOUT ".
        EXPECT_EQ(run.out.rfind(std::to_string(c.code) + " (VOUT ", 0), 0u) << run.out;
        // The notice goes to the error stream while the exit status stays 0, so a script still
        // reads the code alone from the output.
        EXPECT_NE(run.err.find("outside the divider's range"), std::string::npos) << run.err;
        ASSERT_EQ(tool.requests().size(), 2u);
        EXPECT_EQ(tool.requests()[1][6], vcx5120a::encodeCode(static_cast<std::uint8_t>(c.code)));
    }
}

TEST(ToolScan, ListsTheCalibratorAloneAndLeavesItsRegistersAlone)
{
    ToolProcess tool;
    const ToolRun run = tool.run({"--sim", "1", "--json", "scan"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "{\"addresses\":[40]}\n");
    const std::vector<Report> requests = tool.requests();
    // The scan covers 0x03 to 0x77 with both ends included, which makes 117 requests, one for each
    // address.
    ASSERT_EQ(requests.size(), 0x77u - 0x03u + 1u);
    // The expected report is built from the request's own address byte, so this loop proves the
    // empty length and data but not the address. The count and the two ends below cover the range.
    for (const Report &r : requests)  // address-only writes: no register byte, no data
        EXPECT_EQ(r, i2cRequest(static_cast<std::uint8_t>(r[2]), 0, {}));
    // Addresses appear shifted left with the write bit clear: 0x03 becomes 0x06 and 0x77 becomes
    // 0xEE.
    EXPECT_EQ(requests.front()[2], 0x06);
    EXPECT_EQ(requests.back()[2], 0xEE);

    // The requests were copied before this second run, which would add its own to the trace. In
    // the grid the calibrator stands in row 20, column 8.
    const ToolRun grid = tool.run({"--sim", "1", "scan"});
    EXPECT_NE(grid.out.find("20: -- -- -- -- -- -- -- -- 28 --"), std::string::npos) << grid.out;
}

TEST(ToolList, GivesEachBoardsSerialNumberPathAndFirmware)
{
    ToolProcess tool;
    const ToolRun run = tool.run({"--sim", "2", "--json", "list"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "{\"boards\":[{\"board\":0,\"serial\":\"SIM1000\",\"path\":\"/sim/hidraw0/device0\","
                       "\"firmware\":\"1.3 (2026-03-15)\"},"
                       "{\"board\":1,\"serial\":\"SIM1001\",\"path\":\"/sim/hidraw1/device1\","
                       "\"firmware\":\"1.3 (2026-03-15)\"}]}\n");
    const ToolRun text = tool.run({"--sim", "2", "list"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out, "0  SIM1000  /sim/hidraw0/device0  firmware 1.3 (2026-03-15)\n"
                        "1  SIM1001  /sim/hidraw1/device1  firmware 1.3 (2026-03-15)\n");
}

TEST(ToolTrace, DecodesWhatASetSent)
{
    ToolProcess tool;
    ASSERT_EQ(tool.run({"--sim", "1", "set", "128"}).status, 0);
    // The trace file is the one the set above left behind, so both runs must share one
    // ToolProcess.
    const ToolRun run = tool.run({"trace", tool.tracePath().string()});
    ASSERT_EQ(run.status, 0) << run.err;
    // The data byte alone does not tell the bit mode, so both readings are printed: 0x40 is 64 as
    // a 7-bit code, and 64 * 2 plus a clear bit 7 gives 128 as an 8-bit code.
    EXPECT_EQ(run.out, "board 0 request: I2C write at 0x28, data 02 80: control register <- 0x80 (DAC-only access)\n"
                       "board 0 reply: I2C acknowledged\n"
                       "board 0 request: I2C write at 0x28, data 00 40: data register <- 0x40 (8-bit code 128, "
                       "7-bit code 64)\n"
                       "board 0 reply: I2C acknowledged\n");
}

}  // namespace
