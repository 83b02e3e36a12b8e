// The bus read as a person reads it: the trace decoder (shared by `vcxctl trace` and the program's
// bus log) and the calibrator's registers as the traffic tells them.
#include "bridge_host/calibrator_bus_state.h"
#include "bridge_host/trace_decoder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TraceDecoder, ReadsRepliesByTheirRequestAndKeepsOddLinesApart)
{
    const auto line = [](const char *board, const char *marker, std::string bytes) {
        bytes.resize(128, '0');
        return std::string(board) + " " + marker + " " + bytes;
    };
    bridgehost::TraceDecoder decoder;
    EXPECT_EQ(decoder.decode(line("0", ">", "01065101000000")), "board 0 request: I2C read at 0x28, 1 byte");
    EXPECT_EQ(decoder.decode(line("1", "<", "0100ff")), "board 1 reply: reply with no request before it: 01 00 ff");
    EXPECT_EQ(decoder.decode(line("0", "<", "010080")),
              "board 0 reply: I2C acknowledged, data 80 (8-bit code 1, 7-bit code 0)");
    EXPECT_EQ(decoder.decode(line("0", "!", "010650020002000000")),
              "board 0 request not written: I2C write at 0x28, data 02 00: control register <- 0x00 (EEPROM access)");
    // A reply after a request that was not written cannot be its answer.
    EXPECT_EQ(decoder.decode(line("0", "<", "0101")), "board 0 reply: reply with no request before it: 01 01");
    EXPECT_EQ(decoder.decode(line("0", ">", "010650010000")),
              "board 0 request: I2C write at 0x28, data 00: register pointer at 0x00");
    EXPECT_EQ(decoder.decode(line("0", "<", "0101")), "board 0 reply: I2C not acknowledged (status 1)");
    EXPECT_EQ(decoder.decode(line("0", ">", "010001")), "board 0 request: firmware version query");
    EXPECT_EQ(decoder.decode(line("0", "<", "0100010307ea030f")),
              "board 0 reply: firmware version 1.3, date 2026-03-15");
    EXPECT_EQ(decoder.decode(line("2", "~", "0101")), "board 2 unknown direction '~': 01 01");
    EXPECT_EQ(decoder.decode("0 > 0106"), "not a trace line: 0 > 0106");
    EXPECT_EQ(decoder.decode("garbage"), "not a trace line: garbage");
}

// Each command's request and reply, read in turn on one board, so that every field the decoder
// names is read from its own byte: each field differs from its neighbours, so one read from a
// neighbour's byte shows.
TEST(TraceDecoder, NamesTheFieldsOfEveryCommand)
{
    struct Row {
        const char *marker;
        const char *bytes;  // the report's leading bytes, the rest 0
        const char *meaning;
    };
    const Row rows[] = {
        {">", "010001", "request: firmware version query"},
        {"<", "0100010307ea030f", "reply: firmware version 1.3, date 2026-03-15"},
        {">", "010000", "request: firmware version set (not a bridge command)"},
        {">", "010101", "request: LED query"},
        {"<", "010002", "reply: LED state 0x02 (LED 0 off, LED 1 on)"},
        {">", "01010003", "request: LED set 0x03 (LED 0 on, LED 1 on)"},
        {">", "010201", "request: GPIO configuration query"},
        {"<", "0100a1b201", "reply: GPIO configuration a1 b2 01"},
        {">", "010200a1b201", "request: GPIO configuration set 0xa1 0xb2, flag 1"},
        {">", "01030101", "request: GPIO value query, flag 1"},
        {"<", "0100c3d4", "reply: GPIO values c3 d4"},
        {">", "010300c3d4", "request: GPIO value set 0xc3 0xd4"},
        {">", "010401", "request: I2C options query"},
        {"<", "01000201", "reply: I2C options 2, bit 2 1"},
        {">", "010400020100", "request: I2C options set 2, bit 2 1"},
        {">", "010400020101", "request: SCL toggle with I2C options set 2, bit 2 1"},
        {"<", "010001", "reply: SCL toggle done, SDA error"},
        {">", "010501", "request: SMBus frequency and timer count query"},
        {"<", "0100640a", "reply: SMBus frequency 100 kHz, timer count 10"},
        {">", "0105002a", "request: SMBus timer count set 42"},
        {">", "010701", "request: SPI options query"},
        {"<", "010005", "reply: SPI options 5"},
        {">", "01070005", "request: SPI options set 5"},
        {">", "010801", "request: clock and SPI divisor query"},
        {"<", "01003009", "reply: clock 48 MHz, SPI divisor 9"},
        {">", "01080009", "request: SPI clock divisor set 9"},
        {">", "01090001017e03aabbcc",
         "request: SPI transaction, 3 bytes aa bb cc, read back, second flag 1, extra byte 0x7e"},
        {"<", "0100554433", "reply: SPI read back 55 44 33"},
        {">", "010c01", "request: unknown command 0x0c: 01 0c 01"},
        {">", "0106a0020110aabb", "request: I2C write at 0x50, register byte 0x10, data aa bb"},
        {">", "0106a1020110", "request: I2C read at 0x50, register byte 0x10, 2 bytes"},
        {"<", "01001122", "reply: I2C acknowledged, data 11 22"},
    };
    bridgehost::TraceDecoder decoder;
    for (const Row &row : rows) {
        std::string bytes = row.bytes;
        bytes.resize(128, '0');
        EXPECT_EQ(decoder.decode(std::string("0 ") + row.marker + " " + bytes), std::string("board 0 ") + row.meaning)
            << row.bytes;
    }
}

using Report = bridgehost::CalibratorBusState::Report;

Report reportOf(std::initializer_list<std::uint8_t> leading)
{
    Report r{};
    std::copy(leading.begin(), leading.end(), r.begin());
    return r;
}

// The requests the calibrator component sends: the mode write, a data write, the pointer, a read.
Report modeWrite(std::uint8_t mode)
{
    return reportOf({1, 6, 0x50, 2, 0, 0x02, mode});
}
Report dataWrite(std::uint8_t byte)
{
    return reportOf({1, 6, 0x50, 2, 0, 0x00, byte});
}
const Report pointerWrite = reportOf({1, 6, 0x50, 1, 0, 0x00});
const Report dataRead = reportOf({1, 6, 0x51, 1, 0});
const Report acknowledged = reportOf({1, 0});
Report readReply(std::uint8_t byte)
{
    return reportOf({1, 0, byte});
}

TEST(CalibratorBusState, FollowsAWriteAStoreAndARecallFromTheTraffic)
{
    bridgehost::CalibratorBusState bus;
    const auto exchange = [&](const Report &request, const Report &reply) {
        bus.take(0, '>', request);
        return bus.take(0, '<', reply);
    };
    EXPECT_EQ(bus.registers(0), bridgehost::CalibratorRegisters{});

    // A live write of code 128: DAC-only access, then the byte 0x40.
    EXPECT_TRUE(exchange(modeWrite(0x80), acknowledged));
    EXPECT_TRUE(exchange(dataWrite(0x40), acknowledged));
    auto r = bus.registers(0);
    EXPECT_EQ(r.accessMode, vcx5120a::AccessMode::dacOnly);
    EXPECT_EQ(r.dacByte, 0x40);
    EXPECT_FALSE(r.eepromByte);

    // A store of 0x41 is known but not verified until the recall reads it back.
    exchange(modeWrite(0x00), acknowledged);
    exchange(dataWrite(0x41), acknowledged);
    r = bus.registers(0);
    EXPECT_EQ(r.accessMode, vcx5120a::AccessMode::eeprom);
    EXPECT_EQ(r.eepromByte, 0x41);
    EXPECT_FALSE(r.eepromVerified);
    exchange(pointerWrite, acknowledged);
    exchange(dataRead, readReply(0x41));
    r = bus.registers(0);
    EXPECT_EQ(r.eepromByte, 0x41);
    EXPECT_TRUE(r.eepromVerified);
    EXPECT_EQ(r.dacByte, 0x41);

    // In DAC-only access a read is the DAC register's alone.
    exchange(modeWrite(0x80), acknowledged);
    exchange(dataRead, readReply(0x07));
    r = bus.registers(0);
    EXPECT_EQ(r.dacByte, 0x07);
    EXPECT_EQ(r.eepromByte, 0x41);
    EXPECT_TRUE(r.eepromVerified);
    // Other boards are apart.
    EXPECT_EQ(bus.registers(1), bridgehost::CalibratorRegisters{});
}

TEST(CalibratorBusState, IgnoresWhatTheCalibratorDidNotTake)
{
    bridgehost::CalibratorBusState bus;
    // Not acknowledged.
    bus.take(0, '>', modeWrite(0x80));
    EXPECT_FALSE(bus.take(0, '<', reportOf({1, 1})));
    // Not written: its stale reply is no answer.
    bus.take(0, '!', dataWrite(0x22));
    EXPECT_FALSE(bus.take(0, '<', acknowledged));
    // Another device, and a transfer with a register phase.
    bus.take(0, '>', reportOf({1, 6, 0xA0, 2, 0, 0x00, 0x33}));
    EXPECT_FALSE(bus.take(0, '<', acknowledged));
    bus.take(0, '>', reportOf({1, 6, 0x50, 1, 1, 0x00, 0x33}));
    EXPECT_FALSE(bus.take(0, '<', acknowledged));
    EXPECT_EQ(bus.registers(0), bridgehost::CalibratorRegisters{});
}

}  // namespace
