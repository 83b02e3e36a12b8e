/*
 * Turns bridge traffic into one-line English descriptions. A trace line holds a board number, a
 * direction marker and a 64-byte report in hex; the text form of decode splits and parses it, then
 * hands over to the form that takes a parsed report. Requests can be read alone, but a reply does
 * not say which command or I2C direction it answers, so the last written request of each board is
 * kept in lastRequest_ and the reply is read by it. Feed one decoder in traffic order, or replies
 * are described by the wrong request.
 */
#include "bridge_host/trace_decoder.h"

#include "vcx5120a/dcp_code.h"
#include "vcx5120a/registers.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <vector>

namespace bridgehost {

namespace {

using Report = std::array<std::uint8_t, 64>;

// Bridge command codes and the request's layout.
enum Command : std::uint8_t {
    kVersion = 0,
    kLed = 1,
    kGpioConfiguration = 2,
    kGpioValue = 3,
    kI2cOptions = 4,
    kSmbus = 5,
    kI2cTransfer = 6,
    kSpiOptions = 7,
    kSpiClock = 8,
    kSpiTransaction = 9,
};
constexpr std::size_t kCommandByte = 1;
constexpr std::size_t kSubcommandByte = 2;  // 0 set, 1 get; in an I2C transfer the 8-bit address
constexpr std::size_t kDataByte = 3;
constexpr std::size_t kReplyStatusByte = 1;
constexpr std::size_t kReplyDataByte = 2;
// The I2C layout by example: 01 06 50 02 00 02 80 is command 6, address byte 0x50, count 2, no
// register byte, and payload 02 80 from byte 5.
constexpr std::size_t kI2cCountByte = 3;
constexpr std::size_t kI2cRegisterCountByte = 4;
constexpr std::size_t kI2cPayloadByte = 5;
constexpr std::size_t kSpiCountByte = 6;
constexpr std::size_t kSpiDataByte = 7;

std::string hex2(unsigned value)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "0x%02x", value & 0xFFu);
    return buffer;
}

// Stops at the end of the report whatever the count says. Counts come straight from report bytes
// and can be as high as 255, so this bound keeps a malformed report from causing a read past the
// array.
std::string bytesText(const Report &r, std::size_t from, std::size_t count)
{
    std::string out;
    for (std::size_t i = from; i < from + count && i < r.size(); ++i) {
        char buffer[4];
        std::snprintf(buffer, sizeof buffer, "%02x", r[i]);
        if (!out.empty())
            out += ' ';
        out += buffer;
    }
    return out.empty() ? "(none)" : out;
}

// The report up to its last byte that is not zero, for reports that are not decoded.
std::string rawText(const Report &r)
{
    std::size_t used = r.size();
    // Stops at one byte, so an all-zero report still gives "00". Zeros that were real data at the
    // end are dropped as well, so the text does not tell the report's full length.
    while (used > 1 && r[used - 1] == 0)
        --used;
    return bytesText(r, 0, used);
}

std::optional<Report> parseHex(std::string_view text)
{
    // Two digits for each of the 64 bytes; a shortened report is refused rather than padded.
    if (text.size() != 128)
        return std::nullopt;
    Report r{};
    for (std::size_t i = 0; i < r.size(); ++i) {
        // from_chars succeeds on a pair such as "4g" after reading only the 4, so the end pointer
        // must be compared too.
        const auto [end, error] = std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, r[i], 16);
        if (error != std::errc{} || end != text.data() + 2 * i + 2)
            return std::nullopt;
    }
    return r;
}

std::string codeMeaning(std::uint8_t byte)
{
    return vcx5120a::registerByteCodes(byte);
}

// The calibrator's reading of a write: its register number first, then the value.
std::string calibratorWrite(const Report &r, std::size_t payload, std::size_t count)
{
    // Must come before r[payload] is read as a register number: with a count of 0 that byte is not
    // part of the transfer.
    if (count == 0)
        return "address only";
    const std::uint8_t reg = r[payload];
    // A single byte carries no value. It only sets which register a following read starts from, as
    // in the pointer write that comes before a data read.
    if (count == 1)
        return "register pointer at " + hex2(reg);
    const std::uint8_t value = r[payload + 1];
    if (reg == vcx5120a::kControlRegister) {
        const char *mode = value == static_cast<std::uint8_t>(vcx5120a::AccessMode::dacOnly)  ? "DAC-only access"
                           : value == static_cast<std::uint8_t>(vcx5120a::AccessMode::eeprom) ? "EEPROM access"
                                                                                              : "unknown access mode";
        return "control register <- " + hex2(value) + " (" + mode + ")";
    }
    if (reg == vcx5120a::kDataRegister)
        return "data register <- " + hex2(value) + " (" + codeMeaning(value) + ")";
    return "register " + hex2(reg) + " <- " + bytesText(r, payload + 1, count - 1);
}

std::string i2cRequest(const Report &r)
{
    // The address byte holds the 7-bit address shifted left once, with the direction in its low
    // bit: 0x51 is a read at 0x28 and 0x50 a write there.
    const unsigned address = r[kSubcommandByte] >> 1;
    const bool read = (r[kSubcommandByte] & 1) != 0;
    const std::size_t count = r[kI2cCountByte];
    const bool withRegister = r[kI2cRegisterCountByte] != 0;
    std::string out = std::string("I2C ") + (read ? "read" : "write") + " at " + hex2(address);
    if (withRegister)
        out += ", register byte " + hex2(r[kI2cPayloadByte]);
    // A register byte takes the first payload place, so the data then starts at byte 6 instead of
    // 5.
    const std::size_t payload = kI2cPayloadByte + (withRegister ? 1 : 0);
    // A read request has no data of its own; the bytes arrive in the reply, where i2cReply prints
    // them.
    if (read) {
        out += ", " + std::to_string(count) + (count == 1 ? " byte" : " bytes");
        return out;
    }
    out += ", data " + bytesText(r, payload, count);
    // calibratorWrite takes the register number from the first data byte, which holds only for a
    // transfer without a separate register byte.
    if (address == vcx5120a::kI2cAddress && !withRegister)
        out += ": " + calibratorWrite(r, payload, count);
    return out;
}

std::string i2cReply(const Report &request, const Report &reply)
{
    if (reply[kReplyStatusByte] != 0)
        return "I2C not acknowledged (status " + std::to_string(reply[kReplyStatusByte]) + ")";
    // Direction, count and address all come from the request, since the reply holds just a status
    // and data.
    const bool read = (request[kSubcommandByte] & 1) != 0;
    if (!read)
        return "I2C acknowledged";
    const std::size_t count = request[kI2cCountByte];
    std::string out = "I2C acknowledged, data " + bytesText(reply, kReplyDataByte, count);
    // A code is spelled out for a single byte only. After a one-byte read at 0x28, the reply 01 00
    // 80 gives "data 80 (8-bit code 1, 7-bit code 0)".
    if ((request[kSubcommandByte] >> 1) == vcx5120a::kI2cAddress && count == 1)
        out += " (" + codeMeaning(reply[kReplyDataByte]) + ")";
    return out;
}

std::string requestMeaning(const Report &r)
{
    // Any value other than 1 is described as a set. For an I2C transfer this byte is the address,
    // so that case leaves the flag unused.
    const bool get = r[kSubcommandByte] == 1;
    const auto byteText = [&](std::size_t i) { return hex2(r[i]); };
    switch (r[kCommandByte]) {
    case kVersion: return get ? "firmware version query" : "firmware version set (not a bridge command)";
    case kLed:
        if (get)
            return "LED query";
        return "LED set " + byteText(kDataByte) + " (LED 0 " + ((r[kDataByte] & 1) ? "on" : "off") + ", LED 1 " +
               ((r[kDataByte] & 2) ? "on" : "off") + ")";
    case kGpioConfiguration:
        if (get)
            return "GPIO configuration query";
        return "GPIO configuration set " + byteText(3) + " " + byteText(4) + ", flag " + std::to_string(r[5]);
    case kGpioValue:
        if (get)
            return "GPIO value query, flag " + std::to_string(r[3]);
        return "GPIO value set " + byteText(3) + " " + byteText(4);
    case kI2cOptions:
        if (get)
            return "I2C options query";
        return std::string(r[5] ? "SCL toggle with " : "") + "I2C options set " + std::to_string(r[3]) + ", bit 2 " +
               std::to_string(r[4]);
    case kSmbus: return get ? "SMBus frequency and timer count query" : "SMBus timer count set " + std::to_string(r[3]);
    case kI2cTransfer: return i2cRequest(r);
    case kSpiOptions: return get ? "SPI options query" : "SPI options set " + std::to_string(r[3]);
    case kSpiClock: return get ? "clock and SPI divisor query" : "SPI clock divisor set " + std::to_string(r[3]);
    case kSpiTransaction:
        return "SPI transaction, " + std::to_string(r[kSpiCountByte]) + " bytes " +
               bytesText(r, kSpiDataByte, r[kSpiCountByte]) + (r[3] ? ", read back" : "") + ", second flag " +
               std::to_string(r[4]) + ", extra byte " + byteText(5);
    default: return "unknown command " + byteText(kCommandByte) + ": " + rawText(r);
    }
}

std::string replyMeaning(const std::optional<Report> &request, const Report &reply)
{
    // Without a request nothing says how to read the bytes, so they are shown raw.
    if (!request)
        return "reply with no request before it: " + rawText(reply);
    const Report &q = *request;
    switch (q[kCommandByte]) {
    case kVersion: {
        // The year is sent high byte first: 07 ea is 7 * 256 + 234 = 2026.
        const unsigned year = (reply[4] << 8) | reply[5];
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "firmware version %u.%u, date %04u-%02u-%02u", reply[2], reply[3], year,
                      reply[6], reply[7]);
        return buffer;
    }
    case kLed:
        return "LED state " + hex2(reply[2]) + " (LED 0 " + ((reply[2] & 1) ? "on" : "off") + ", LED 1 " +
               ((reply[2] & 2) ? "on" : "off") + ")";
    case kGpioConfiguration: return "GPIO configuration " + bytesText(reply, 2, 3);
    case kGpioValue: return "GPIO values " + bytesText(reply, 2, 2);
    case kI2cOptions:
        if (q[kSubcommandByte] == 0)
            return std::string("SCL toggle done, ") + ((reply[2] & 1) ? "SDA error" : "SDA free");
        return "I2C options " + std::to_string(reply[2]) + ", bit 2 " + std::to_string(reply[3]);
    case kSmbus: return "SMBus frequency " + std::to_string(reply[2]) + " kHz, timer count " + std::to_string(reply[3]);
    case kI2cTransfer: return i2cReply(q, reply);
    case kSpiOptions: return "SPI options " + std::to_string(reply[2]);
    case kSpiClock: return "clock " + std::to_string(reply[2]) + " MHz, SPI divisor " + std::to_string(reply[3]);
    // The length is taken from the request's count byte, because the reply is not read for one.
    case kSpiTransaction: return "SPI read back " + bytesText(reply, 2, q[kSpiCountByte]);
    default: return "reply: " + rawText(reply);
    }
}

// The words are views into the line, not copies, so they are valid only while the caller's text
// lives. Carriage returns count as separators, which lets lines with Windows endings parse.
std::vector<std::string_view> words(std::string_view line)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        // Blanks at the end of the line leave nothing after them; without this check they would
        // add an empty word and break the count of three in decode.
        if (i > start)
            out.push_back(line.substr(start, i - start));
    }
    return out;
}

}  // namespace

std::string TraceDecoder::decode(std::string_view line)
{
    const std::vector<std::string_view> parts = words(line);
    int board = 0;
    // The size test comes first so that parts[0] is not touched on an empty line; the same holds
    // for parts[2] below.
    const bool boardOk = parts.size() == 3 &&
                         std::from_chars(parts[0].data(), parts[0].data() + parts[0].size(), board).ec == std::errc{};
    const std::optional<Report> report = parts.size() == 3 ? parseHex(parts[2]) : std::nullopt;
    if (!boardOk || !report)
        return "not a trace line: " + std::string(line);

    // The other decode takes a single character, so a longer marker is reported here and does not
    // alter the remembered request.
    if (parts[1].size() != 1)
        return "board " + std::to_string(board) + " unknown direction '" + std::string(parts[1]) +
               "': " + rawText(*report);
    return decode(board, parts[1][0], *report);
}

std::string TraceDecoder::decode(int board, char marker, const Report &report)
{
    const std::string prefix = "board " + std::to_string(board) + " ";
    if (marker == '>') {
        // Replaces the board's earlier request. The entry stays after a reply, so a second reply
        // is read by the same request until another marker changes it.
        lastRequest_[board] = report;
        return prefix + "request: " + requestMeaning(report);
    }
    if (marker == '!') {
        // A reply, if one comes, cannot belong to a request that never reached the board.
        lastRequest_.erase(board);
        return prefix + "request not written: " + requestMeaning(report);
    }
    if (marker == '<') {
        // Uses find because operator[] would add an all-zero request, and command 0 would make a
        // stray reply look like a firmware version.
        const auto it = lastRequest_.find(board);
        return prefix + "reply: " +
               replyMeaning(it == lastRequest_.end() ? std::nullopt : std::optional<Report>(it->second), report);
    }
    return prefix + "unknown direction '" + std::string(1, marker) + "': " + rawText(report);
}

}  // namespace bridgehost
