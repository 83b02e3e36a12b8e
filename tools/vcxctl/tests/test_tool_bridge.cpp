// The real vcxctl's bridge commands (i2c, spi, gpio, led) against simulated boards: the request
// reports of each, read back from its trace file, what it prints, the writes it refuses, the
// read-back of i2c set -r, the i2cdump table, and list and the messages on a simulated bench.
#include "tool_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace vcxctltest;

constexpr std::uint8_t kWrite = 0x50;  // the calibrator's 0x28 with the write bit
constexpr std::uint8_t kRead = 0x51;

struct BridgeCase {
    const char *name;
    std::vector<std::string> args;
    std::vector<Report> requests;
    std::string out;
};

void PrintTo(const BridgeCase &c, std::ostream *os)
{
    *os << c.name;
}

class BridgeRequests : public ::testing::TestWithParam<BridgeCase> {};

TEST_P(BridgeRequests, SendsTheLibrarysReportsAndPrintsTheResult)
{
    const BridgeCase &c = GetParam();
    ToolProcess tool;
    const ToolRun run = tool.run(c.args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(tool.requests(), c.requests);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, BridgeRequests,
    ::testing::Values(
        // A register is its pointer written as a data byte, then a read: the library's register
        // phase cannot name register 0.
        BridgeCase{"i2c_get_register",
                   {"--sim", "1", "i2c", "get", "0x28", "2"},
                   {i2cRequest(kWrite, 1, {0x02}), i2cRequest(kRead, 1, {})},
                   "0x80\n"},
        BridgeCase{"i2c_get_register_0_decimal_address",
                   {"--sim", "1", "--json", "i2c", "get", "40", "0"},
                   {i2cRequest(kWrite, 1, {0x00}), i2cRequest(kRead, 1, {})},
                   "{\"board\":0,\"address\":40,\"register\":0,\"value\":0}\n"},
        BridgeCase{"i2c_get_current_pointer",
                   {"--sim", "1", "--json", "i2c", "get", "0x28"},
                   {i2cRequest(kRead, 1, {})},
                   "{\"board\":0,\"address\":40,\"register\":null,\"value\":0}\n"},
        BridgeCase{"i2c_set",
                   {"--sim", "1", "i2c", "set", "0x28", "0", "0x40", "-y"},
                   {i2cRequest(kWrite, 2, {0x00, 0x40})},
                   "0x40 written\n"},
        BridgeCase{"i2c_set_read_back",
                   {"--sim", "2", "--board", "1", "--json", "i2c", "set", "0x28", "0", "0x41", "-y", "-r"},
                   {i2cRequest(kWrite, 2, {0x00, 0x41}), i2cRequest(kWrite, 1, {0x00}), i2cRequest(kRead, 1, {})},
                   "{\"board\":1,\"address\":40,\"register\":0,\"value\":65,\"read_back\":65}\n"},
        // The simulated SPI device answers each byte with its complement.
        BridgeCase{"spi_xfer",
                   {"--sim", "1", "--json", "spi", "xfer", "a5", "0x00", "FF"},
                   {Report{0x01, 0x09, 0x00, 0x01, 0x00, 0x00, 0x03, 0xA5, 0x00, 0xFF}},
                   "{\"board\":0,\"sent\":[165,0,255],\"received\":[90,255,0]}\n"},
        BridgeCase{"spi_xfer_text",
                   {"--sim", "1", "spi", "xfer", "12"},
                   {Report{0x01, 0x09, 0x00, 0x01, 0x00, 0x00, 0x01, 0x12}},
                   "ed\n"},
        BridgeCase{"gpio_get",
                   {"--sim", "1", "gpio", "get"},
                   {Report{0x01, 0x03, 0x01, 0x00}, Report{0x01, 0x02, 0x01}},
                   "values         0x00 0x00\nconfiguration  0x00 0x00, flag 0\n"},
        BridgeCase{"gpio_get_pin",
                   {"--sim", "1", "--json", "gpio", "get", "15"},
                   {Report{0x01, 0x03, 0x01, 0x00}},
                   "{\"board\":0,\"pin\":15,\"value\":0}\n"},
        // Pin 9 is bit 1 of the second byte.
        BridgeCase{"gpio_set",
                   {"--sim", "1", "--json", "gpio", "set", "9", "1"},
                   {Report{0x01, 0x03, 0x01, 0x00}, Report{0x01, 0x03, 0x00, 0x00, 0x02}},
                   "{\"board\":0,\"pin\":9,\"value\":1,\"values\":[0,2]}\n"},
        BridgeCase{"gpio_config",
                   {"--sim", "1", "gpio", "config", "3", "out"},
                   {Report{0x01, 0x02, 0x01}, Report{0x01, 0x02, 0x00, 0x08, 0x00, 0x00}},
                   "pin 3: out\n"},
        // The library reads the LEDs first, to keep the other one.
        BridgeCase{"led_on",
                   {"--sim", "1", "--json", "led", "1", "on"},
                   {Report{0x01, 0x01, 0x01}, Report{0x01, 0x01, 0x00, 0x02}},
                   "{\"board\":0,\"led\":1,\"state\":\"on\"}\n"},
        BridgeCase{"led_state", {"--sim", "1", "led", "0"}, {Report{0x01, 0x01, 0x01}}, "LED 0 off\n"}),
    [](const auto &info) { return std::string(info.param.name); });

// Operands the command cannot take, and a write nobody confirmed: exit 2 and nothing sent.
TEST(BridgeRefusals, SendNothing)
{
    std::vector<std::string> tooMany = {"--sim", "1", "spi", "xfer"};
    tooMany.insert(tooMany.end(), 58, "00");
    const std::vector<std::vector<std::string>> refused = {
        {"--sim", "1", "i2c", "set", "0x28", "2", "0x00"},  // no -y, and no terminal to ask on
        {"--sim", "1", "i2c", "set", "0x28", "2", "0x00", "-r"},
        {"--sim", "1", "i2c", "get", "0x02"},
        {"--sim", "1", "i2c", "get", "0x78"},
        {"--sim", "1", "i2c", "get", "0x28", "0x100"},
        {"--sim", "1", "i2c", "get", "0x28", "-y"},
        {"--sim", "1", "i2c", "set", "0x28", "2", "-1", "-y"},
        {"--sim", "1", "i2c", "dump"},
        {"--sim", "1", "i2c", "read", "0x28"},
        {"--sim", "1", "spi", "xfer"},
        {"--sim", "1", "spi", "xfer", "a5", "123"},
        tooMany,
        {"--sim", "1", "gpio", "set", "16", "1"},
        {"--sim", "1", "gpio", "set", "3", "2"},
        {"--sim", "1", "gpio", "config", "3", "sideways"},
        {"--sim", "1", "led", "2", "on"},
        {"--sim", "1", "led", "0", "dim"},
    };
    for (const std::vector<std::string> &args : refused) {
        ToolProcess tool;
        const ToolRun run = tool.run(args);
        std::string line;
        for (const std::string &arg : args)
            line += arg + " ";
        EXPECT_EQ(run.status, 2) << line << run.err;
        EXPECT_EQ(run.out, "") << line;
        EXPECT_NE(run.err.find("vcxctl: "), std::string::npos) << line;
        EXPECT_TRUE(tool.requests().empty()) << line;
    }
}

// On a terminal a write to the calibrator asks, saying what it can change; no is no write.
TEST(BridgeRefusals, AWriteToTheCalibratorAsksOnATerminal)
{
    ToolProcess tool;
    const ToolRun declined = tool.runOnTerminal({"--sim", "1", "i2c", "set", "0x28", "0", "0x40"}, "n");
    EXPECT_EQ(declined.status, 2);
    EXPECT_NE(declined.err.find("Write 0x40 to register 0x00 of the calibrator at 0x28 on board 0 (SIM1000)? It can "
                                "change the calibrator's access mode, its DAC register and its EEPROM. [y/N]"),
              std::string::npos)
        << declined.err;
    EXPECT_TRUE(tool.requests().empty());
    const ToolRun confirmed = tool.runOnTerminal({"--sim", "1", "i2c", "set", "0x28", "0", "0x40"}, "y");
    EXPECT_EQ(confirmed.status, 0) << confirmed.err;
    EXPECT_EQ(tool.requests(), std::vector<Report>{i2cRequest(kWrite, 2, {0x00, 0x40})});
}

// Register 0x05 is none of the calibrator's: it reads 0xff whatever was written, and -r says so.
TEST(BridgeReadBack, AByteThatDiffersIsExitOneNamingBoth)
{
    ToolProcess tool;
    const ToolRun run = tool.run({"--sim", "1", "--json", "i2c", "set", "0x28", "5", "0x80", "-y", "-r"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "{\"board\":0,\"address\":40,\"register\":5,\"value\":128,\"read_back\":255,\"error\":{"
                       "\"status\":1,\"kind\":\"verify\",\"message\":\"board 0 (SIM1000): register 0x05 at 0x28 reads "
                       "back 0xff after 0x80 was written\",\"value\":128,\"read_back\":255}}\n");
    EXPECT_EQ(tool.requests(), (std::vector<Report>{i2cRequest(kWrite, 2, {0x05, 0x80}), i2cRequest(kWrite, 1, {0x05}),
                                                    i2cRequest(kRead, 1, {})}));

    // A device that does not acknowledge fails the write itself, without a read-back.
    const ToolRun absent = tool.run({"--sim", "1", "i2c", "set", "0x50", "0", "1", "-y", "-r"});
    EXPECT_EQ(absent.status, 1);
    EXPECT_EQ(absent.err, "vcxctl: board 0 (SIM1000): writing register 0x00 at 0x50 failed: not acknowledged\n");
}

// A simulated bench of the test's own, whose boards keep their state from one run to the next.
class BridgeBench : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(onBench({"sim", "create", "1"}).status, 0); }
    ToolRun onBench(std::vector<std::string> args) const
    {
        args.insert(args.begin(), {"--bench", bench});
        return tool.run(args);
    }
    // The requests of the last run alone.
    std::vector<Report> requestsSince(std::size_t before) const
    {
        const std::vector<Report> all = tool.requests();
        return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
    }

    ToolProcess tool;
    std::string bench = (tool.folder() / "bench").string();
};

// set and config change their pin's bit alone; the bytes read first keep the others.
TEST_F(BridgeBench, GpioAndLedsKeepTheOtherPins)
{
    ASSERT_EQ(onBench({"gpio", "set", "9", "1"}).status, 0);
    std::size_t before = tool.requests().size();
    ASSERT_EQ(onBench({"gpio", "set", "3", "1"}).status, 0);
    EXPECT_EQ(requestsSince(before).back(), (Report{0x01, 0x03, 0x00, 0x08, 0x02}));
    before = tool.requests().size();
    ASSERT_EQ(onBench({"gpio", "set", "9", "0"}).status, 0);
    EXPECT_EQ(requestsSince(before).back(), (Report{0x01, 0x03, 0x00, 0x08, 0x00}));
    EXPECT_EQ(onBench({"gpio", "get", "3"}).out, "1\n");

    ASSERT_EQ(onBench({"gpio", "config", "12", "out"}).status, 0);
    ASSERT_EQ(onBench({"gpio", "config", "0", "out"}).status, 0);
    before = tool.requests().size();
    ASSERT_EQ(onBench({"gpio", "config", "12", "in"}).status, 0);
    EXPECT_EQ(requestsSince(before).back(), (Report{0x01, 0x02, 0x00, 0x01, 0x00, 0x00}));
    EXPECT_EQ(onBench({"gpio", "get"}).out, "values         0x08 0x00\nconfiguration  0x01 0x00, flag 0\n");

    ASSERT_EQ(onBench({"led", "0", "on"}).status, 0);
    ASSERT_EQ(onBench({"led", "1", "on"}).status, 0);
    ASSERT_EQ(onBench({"led", "0", "off"}).status, 0);
    EXPECT_EQ(onBench({"led", "1"}).out, "LED 1 on\n");
    EXPECT_EQ(onBench({"--json", "led", "0"}).out, "{\"board\":0,\"led\":0,\"state\":\"off\"}\n");
}

std::string ffRows(int from)
{
    std::string rows;
    for (int row = from; row < 0x10; ++row) {
        const char digits[] = "0123456789abcdef";
        rows += std::string(1, digits[row]) + "0: ";
        for (int i = 0; i < 16; ++i)
            rows += "ff ";
        rows += "   ................\n";
    }
    return rows;
}

constexpr const char *kDumpHeader = "     0  1  2  3  4  5  6  7  8  9  a  b  c  d  e  f    0123456789abcdef\n";

// i2cdump's table: the bytes, their characters (. for 00 and ff, ? for the others that are not
// printable), XX and X for a register that did not answer.
TEST_F(BridgeBench, DumpShowsEveryRegisterAsI2cdumpDoes)
{
    ASSERT_EQ(onBench({"i2c", "set", "0x28", "0", "0x41", "-y"}).status, 0);  // DAC-only mode: the DAC register
    std::size_t before = tool.requests().size();
    const ToolRun dump = onBench({"i2c", "dump", "0x28"});
    ASSERT_EQ(dump.status, 0) << dump.err;
    EXPECT_EQ(dump.out, kDumpHeader +
                            std::string("00: 41 ff 80 ff ff ff ff ff ff ff ff ff ff ff ff ff    A.?.............\n") +
                            ffRows(1));
    const std::vector<Report> requests = requestsSince(before);
    ASSERT_EQ(requests.size(), 512u);
    EXPECT_EQ(requests[0], i2cRequest(kWrite, 1, {0x00}));
    EXPECT_EQ(requests[1], i2cRequest(kRead, 1, {}));
    EXPECT_EQ(requests[510], i2cRequest(kWrite, 1, {0xFF}));

    // Three transfers not acknowledged: the first three registers' pointer writes.
    ASSERT_EQ(onBench({"sim", "fault", "1", "nack", "3"}).status, 0);
    const ToolRun nacked = onBench({"--json", "i2c", "dump", "0x28"});
    ASSERT_EQ(nacked.status, 0) << nacked.err;
    EXPECT_EQ(nacked.out.rfind("{\"board\":0,\"address\":40,\"registers\":[null,null,null,255,255,", 0), 0u)
        << nacked.out;
    ASSERT_EQ(onBench({"sim", "fault", "1", "nack", "3"}).status, 0);
    const ToolRun text = onBench({"i2c", "dump", "0x28"});
    EXPECT_EQ(text.out, kDumpHeader +
                            std::string("00: XX XX XX ff ff ff ff ff ff ff ff ff ff ff ff ff    XXX.............\n") +
                            ffRows(1));

    const ToolRun absent = onBench({"i2c", "dump", "0x50"});
    ASSERT_EQ(absent.status, 0) << absent.err;
    EXPECT_NE(absent.out.find("\nf0: XX XX XX XX XX XX XX XX XX XX XX XX XX XX XX XX    XXXXXXXXXXXXXXXX\n"),
              std::string::npos)
        << absent.out;
}

// list names a board whose state file is damaged, as the board commands do, instead of saying
// that no board is there.
TEST_F(BridgeBench, ListNamesADamagedBoard)
{
    const fs::path state = fs::path(bench) / "board1" / "state";
    std::ofstream(state, std::ios::trunc) << "damaged";
    const std::string named = "board 1: the state file " + state.string() + " is damaged\n";
    for (const std::vector<std::string> &args : {std::vector<std::string>{"list"}, {"--json", "list"}, {"recall"}}) {
        const ToolRun run = onBench(args);
        EXPECT_EQ(run.status, 1) << args.back() << ": " << run.err;
        EXPECT_NE(run.err.find(named), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("no bridge board found"), std::string::npos) << run.err;
    }
}

// Messages name a board by its number and its serial number, which its label carries.
TEST_F(BridgeBench, MessagesNameTheBoardsSerialNumber)
{
    ASSERT_EQ(onBench({"sim", "fault", "1", "nack"}).status, 0);
    const ToolRun run = onBench({"i2c", "get", "0x28", "0"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "vcxctl: board 0 (BENCH-1): reading register 0x00 at 0x28 failed: not acknowledged\n");
}

}  // namespace
