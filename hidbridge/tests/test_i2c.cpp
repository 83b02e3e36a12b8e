// I2C transfers and the address probe against the simulated board and its calibrator at 0x28.
#include "byte_array.h"
#include "sim_fixture.h"

using namespace pelkhid_test;

namespace {

// The exact text of the box for an address that nobody acknowledges. The tests compare whole box
// lists with it, so a changed wording or an extra box fails them.
const std::string kBadAddress = "Invalid I2C address. Press Retry to return to GUI and enter valid address or Cancel.";

// The exported call takes its arguments by address, so this wrapper gives each value a local to
// point at and fixes the board to 0. The result is 0 for a completed transfer and 1 for a refused
// or failed one. A silentNack of -1 suppresses the box for a missing acknowledge; the default 0
// lets it show.
std::int16_t write(std::uint8_t address, std::uint8_t reg, std::uint8_t count, const pelkHID_ByteArray &data,
                   pelkHID_ByteArray &registers, std::int16_t silentNack = 0)
{
    const std::int16_t board = 0;
    return pelkHID_doI2CWrite(&address, &reg, &count, &data, &registers, &board, &silentNack);
}

// Same conventions as write, but data is an output: a transfer that is carried out resizes it to
// count elements, whatever size it had before.
std::int16_t read(std::uint8_t address, std::uint8_t reg, std::uint8_t count, pelkHID_ByteArray &data,
                  pelkHID_ByteArray &registers, std::int16_t silentNack = 0)
{
    const std::int16_t board = 0;
    return pelkHID_doI2CRead(&address, &reg, &count, &data, &registers, &board, &silentNack);
}

// The probe has no arrays and no silent flag to pass; it answers through its result alone, 0 for a
// device that acknowledges and 1 otherwise.
std::int16_t probe(std::uint8_t address, std::uint8_t reg)
{
    const std::int16_t board = 0;
    return pelkHID_probeI2CAddress(&address, &board, &reg);
}

// One row of the write table. An empty request also switches the test to its refusal checks, and
// then the registers member is not looked at.
struct WriteCase {
    const char *name;
    std::uint8_t address;
    std::uint8_t reg;
    std::uint8_t count;
    Bytes data;
    Bytes request;  // empty: nothing may be sent
    std::int16_t result;
    Bytes registers;  // the registers array afterwards
    // GoogleTest finds this friend by argument-dependent lookup and prints the case name for a
    // failing row instead of the raw bytes of the struct.
    friend void PrintTo(const WriteCase &c, std::ostream *os) { *os << c.name; }
};

// Consecutive values make a dropped, repeated or shifted byte visible in a long report.
// counting(59) runs from 0x10 to 0x4A; the cast lets longer runs wrap after 0xFF.
Bytes counting(std::size_t n, std::uint8_t first = 0x10)
{
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>(first + i);
    return b;
}

Bytes concat(Bytes a, const Bytes &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// WithParamInterface adds only GetParam(), so the fixture keeps SimBoards as its single test base.
class I2CWrite : public SimBoards, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(I2CWrite, RequestResultAndRegisters)
{
    const WriteCase &c = GetParam();
    connectTo(1);
    pelkSim_addI2CDevice(0, 0x50);  // a plain register device for the long writes
    const pelkHID_ByteArray data = arrayOf(c.data);
    // Three marker bytes serve both outcomes: a refused write must leave all three, and a sent one
    // must leave exactly one element, which shows that the array is resized and not just
    // overwritten at the front.
    pelkHID_ByteArray registers = arrayOf({0xEE, 0xEE, 0xEE});
    EXPECT_EQ(write(c.address, c.reg, c.count, data, registers), c.result);
    if (c.request.empty()) {
        EXPECT_TRUE(requestsOf(0).empty());
        EXPECT_EQ(elementsOf(registers), (Bytes{0xEE, 0xEE, 0xEE})) << "a refused write leaves the arrays alone";
    } else {
        // Comparing with a list of one report also proves that the write was sent once, with no
        // retry or extra exchange.
        EXPECT_EQ(requestsOf(0), std::vector<Report64>{reportOf(c.request)});
        EXPECT_EQ(elementsOf(registers), c.registers);
    }
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(elementsOf(data), c.data) << "the data array is only read";
}

// Request layout: 1, 6, address shifted left by one, count, register flag, the register if the
// flag is 1, then the data. So 0x28 becomes 0x50, and 0x50 becomes 0xA0. Register 0 means no
// register byte, yet the registers array still reports 0x00. In register_02 the surplus 0xD2 stays
// behind because count is 2. The limit is the 64-byte report: 5 + 59 or 6 + 58 bytes fit exactly,
// one more is refused, as are an address above 7 bits and data shorter than count.
INSTANTIATE_TEST_SUITE_P(
    Cases, I2CWrite,
    ::testing::Values(
        WriteCase{"register_02", 0x28, 0x02, 2, {0xD0, 0xD1, 0xD2}, {1, 6, 0x50, 2, 1, 0x02, 0xD0, 0xD1}, 0, {0x02}},
        WriteCase{"no_register_exact_count", 0x28, 0x00, 2, {0xD0, 0xD1}, {1, 6, 0x50, 2, 0, 0xD0, 0xD1}, 0, {0x00}},
        WriteCase{"count_0_register_only", 0x28, 0x02, 0, {}, {1, 6, 0x50, 0, 1, 0x02}, 0, {0x02}},
        WriteCase{"full_report_without_register",
                  0x50,
                  0x00,
                  59,
                  counting(59),
                  concat({1, 6, 0xA0, 59, 0}, counting(59)),
                  0,
                  {0x00}},
        WriteCase{"full_report_with_register",
                  0x50,
                  0x07,
                  58,
                  counting(58),
                  concat({1, 6, 0xA0, 58, 1, 0x07}, counting(58)),
                  0,
                  {0x07}},
        WriteCase{"address_0x80", 0x80, 0x02, 1, {0x00}, {}, 1, {}},
        WriteCase{"data_shorter_than_count", 0x28, 0x02, 1, {}, {}, 1, {}},
        WriteCase{"beyond_report_with_register", 0x50, 0x07, 59, counting(59), {}, 1, {}},
        WriteCase{"beyond_report_without_register", 0x50, 0x00, 60, counting(60), {}, 1, {}}),
    [](const ::testing::TestParamInfo<WriteCase> &info) { return std::string(info.param.name); });

using I2C = SimBoards;

TEST_F(I2C, WriteReachesTheCalibrator)
{
    connectTo(1);
    pelkHID_ByteArray registers{};
    EXPECT_EQ(write(0x28, 0x02, 1, arrayOf({0x00}), registers), 0);  // EEPROM mode
    // Register 0 adds no register byte of its own, so the first data byte 0x00 selects the
    // calibrator's register and 0x5A is the value for it. With the mode set to 0x00 beforehand,
    // the value lands in both the DAC and the EEPROM.
    EXPECT_EQ(write(0x28, 0x00, 2, arrayOf({0x00, 0x5A}), registers), 0);
    EXPECT_EQ(pelkSim_calibratorMode(0), 0x00);
    EXPECT_EQ(pelkSim_calibratorDac(0), 0x5A);
    EXPECT_EQ(pelkSim_calibratorEeprom(0), 0x5A);
}

TEST_F(I2C, ReadTakesTheBytesFromReplyByte2On)
{
    connectTo(1);
    pelkHID_ByteArray registers = arrayOf({0xEE});
    // Puts a known value into the calibrator for the read below; an ASSERT, because without it the
    // read has nothing to prove.
    ASSERT_EQ(write(0x28, 0x00, 2, arrayOf({0x00, 0x5A}), registers), 0);
    pelkSim_clearLog();
    pelkHID_ByteArray data = arrayOf({0x11, 0x22, 0x33, 0x44});
    EXPECT_EQ(read(0x28, 0x00, 1, data, registers), 0);
    // The low bit of the address byte marks a read: 0x28 shifted left is 0x50, plus 1 is 0x51.
    EXPECT_EQ(requestsOf(0), std::vector<Report64>{reportOf({1, 6, 0x51, 1, 0})});
    EXPECT_EQ(elementsOf(data), Bytes{0x5A});
    EXPECT_EQ(elementsOf(registers), Bytes{0x00});

    // Reply bytes 2 .. count+1, exactly, from a hand-made reply.
    pelkSim_overrideNextReply(0, reportOf({1, 0, 0xA1, 0xA2, 0xA3, 0xA4}).data());
    // Count 3 takes reply bytes 2 to 4. The 0xA4 in byte 5 must not appear, and the array grows
    // from one element to three.
    EXPECT_EQ(read(0x28, 0x02, 3, data, registers), 0);
    EXPECT_EQ(elementsOf(data), (Bytes{0xA1, 0xA2, 0xA3}));
    EXPECT_EQ(elementsOf(registers), Bytes{0x02});
    EXPECT_EQ(requestsOf(0).back(), reportOf({1, 6, 0x51, 3, 1, 0x02}));
}

TEST_F(I2C, ReadOfAFullReportAndBeyond)
{
    connectTo(1);
    pelkSim_addI2CDevice(0, 0x50);
    pelkHID_ByteArray registers{};
    pelkHID_ByteArray data = arrayOf({0x77});
    EXPECT_EQ(read(0x50, 0x00, 0, data, registers), 0);  // a transfer without data bytes
    EXPECT_EQ(data.count, 0);
    EXPECT_EQ(requestsOf(0).back(), reportOf({1, 6, 0xA1, 0, 0}));
    // The reply has two bytes before the data, so 64 - 2 = 62 is the largest count; 63 is refused
    // without sending.
    EXPECT_EQ(read(0x50, 0x00, 62, data, registers), 0);
    EXPECT_EQ(data.count, 62);
    EXPECT_EQ(read(0x50, 0x00, 63, data, registers), 1);
    EXPECT_EQ(read(0x80, 0x00, 1, data, registers), 1);
    // Only the reads of 0 and 62 bytes reached the board. The two refusals add nothing to the log.
    EXPECT_EQ(requestsOf(0).size(), 2u);
    EXPECT_EQ(data.count, 62) << "a refused read leaves the array alone";
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(I2C, NotAcknowledgedShowsTheBoxUnlessSilent)
{
    connectTo(1);
    pelkHID_ByteArray registers{};
    pelkHID_ByteArray data = arrayOf({0x99, 0x99});
    // No device answers at 0x29. The array already had two elements, so the zeros show that the
    // old 0x99 values are cleared on failure.
    EXPECT_EQ(read(0x29, 0x00, 2, data, registers), 1);
    EXPECT_EQ(elementsOf(data), (Bytes{0x00, 0x00})) << "a failed read leaves zeros";
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{kBadAddress});
    EXPECT_EQ(write(0x29, 0x00, 1, arrayOf({0x01}), registers, -1), 1);
    // Still the one box from the read: the write fails with the same result, but -1 keeps it
    // quiet.
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(I2C, ProbeAnswersSilently)
{
    connectTo(1);
    EXPECT_EQ(probe(0x28, 0x00), 0);
    EXPECT_EQ(probe(0x29, 0x00), 1);
    EXPECT_EQ(probe(0x80, 0x00), 1);
    EXPECT_TRUE(boxes.shown.empty());
    // Always one register byte, 0 included.
    EXPECT_EQ(requestsOf(0),
              (std::vector<Report64>{reportOf({1, 6, 0x51, 1, 1, 0x00}), reportOf({1, 6, 0x53, 1, 1, 0x00})}));
}

TEST_F(I2C, CancelledUsbFailureEndsTheTransferAsFailed)
{
    connectTo(1);
    pelkSim_setWriteFails(0, 1);
    // The queued Cancel answers the USB error box and ends the attempt. The single text below
    // shows that no address box follows the USB failure.
    boxes.answers = {PELKHID_ANSWER_CANCEL};
    pelkHID_ByteArray registers{};
    EXPECT_EQ(write(0x28, 0x00, 1, arrayOf({0x00}), registers), 1);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Please check USB connection.\r\nUSB WriteFile error."});
}

}  // namespace
