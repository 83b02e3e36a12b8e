/*
 * Turns trace reports into readable text. The line form splits a line into board, marker and
 * report and passes them to the report form, which words a request by its own command byte and a
 * reply by the request remembered for that board. Reports therefore have to be decoded in the
 * order they went by, on one decoder. The helpers in between keep no state and work on a report's
 * byte positions.
 */
#include "bridge_host/trace_decoder.h"

#include "vcx5120a/dcp_code.h"
#include "vcx5120a/registers.h"

#include "pelkhid_report.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <vector>

namespace bridgehost {

namespace {

using Report = TraceDecoder::Report;

std::string hex2(unsigned value)
{
    // The mask keeps the value to one byte, so the text is "0x" and two digits, as 5 gives "0x05",
    // and fits the buffer.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "0x%02x", value & 0xFFu);
    return buffer;
}

std::string bytesText(const Report &r, std::size_t from, std::size_t count)
{
    std::string out;
    // Counts often come from a byte in the report itself and may be as large as 255, so the loop
    // also stops at the report's end: from 60 with count 10 prints the last four of 64 bytes.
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
    // Keeps at least one byte, so a report of zeros prints as "00" and not as "(none)".
    while (used > 1 && r[used - 1] == 0)
        --used;
    return bytesText(r, 0, used);
}

std::optional<Report> parseHex(std::string_view text)
{
    // The exact length is checked first, because the loop below reads two digits for each byte
    // without looking at the text's end.
    if (text.size() != 2 * Report{}.size())
        return std::nullopt;
    Report r{};
    for (std::size_t i = 0; i < r.size(); ++i) {
        // Checking the end pointer matters as much as the error: "4g" parses as 4 without an error
        // but stops after one character, and is refused for that.
        const auto [end, error] = std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, r[i], 16);
        if (error != std::errc{} || end != text.data() + 2 * i + 2)
            return std::nullopt;
    }
    return r;
}

std::string codeMeaning(std::uint8_t byte)
{
    // Data register writes and one-byte reads both go through here, so a byte is worded alike in
    // both directions.
    return vcx5120a::registerByteCodes(byte);
}

// The calibrator's reading of a write: its register number first, then the value.
std::string calibratorWrite(const Report &r, std::size_t payload, std::size_t count)
{
    if (count == 0)
        return "address only";
    const std::uint8_t reg = r[payload];
    // A lone byte is just the register number: it moves the pointer and writes no value, so there
    // is no value to read at payload + 1.
    if (count == 1)
        return "register pointer at " + hex2(reg);
    const std::uint8_t value = r[payload + 1];
    // For the control and data registers the first value alone is interpreted; further bytes still
    // show in the data list that i2cRequest() puts in front.
    if (reg == vcx5120a::kControlRegister) {
        const char *mode = value == static_cast<std::uint8_t>(vcx5120a::AccessMode::dacOnly)  ? "DAC-only access"
                           : value == static_cast<std::uint8_t>(vcx5120a::AccessMode::eeprom) ? "EEPROM access"
                                                                                              : "unknown access mode";
        return "control register <- " + hex2(value) + " (" + mode + ")";
    }
    if (reg == vcx5120a::kDataRegister)
        return "data register <- " + hex2(value) + " (" + codeMeaning(value) + ")";
    // The register number is one of the counted bytes, so a count of 3 leaves two to print.
    return "register " + hex2(reg) + " <- " + bytesText(r, payload + 1, count - 1);
}

std::string i2cRequest(const Report &r)
{
    // The address byte holds the 7-bit address in its upper bits and the direction in bit 0: 0x51
    // is a read at 0x28, 0x50 a write there.
    const unsigned address = r[PELKHID_I2C_REQUEST_ADDRESS] >> 1;
    const bool read = (r[PELKHID_I2C_REQUEST_ADDRESS] & 1) != 0;
    const std::size_t count = r[PELKHID_I2C_REQUEST_COUNT];
    const bool withRegister = r[PELKHID_I2C_REQUEST_REGISTER_COUNT] != 0;
    std::string out = std::string("I2C ") + (read ? "read" : "write") + " at " + hex2(address);
    if (withRegister)
        out += ", register byte " + hex2(r[PELKHID_I2C_REQUEST_PAYLOAD]);
    // A separate register byte comes first in the payload and pushes the data along by one; the
    // count is taken to cover the data alone.
    const std::size_t payload = PELKHID_I2C_REQUEST_PAYLOAD + (withRegister ? 1 : 0);
    if (read) {
        out += ", " + std::to_string(count) + (count == 1 ? " byte" : " bytes");
        return out;
    }
    out += ", data " + bytesText(r, payload, count);
    // With a separate register byte the first data byte is no longer the register number, so
    // calibratorWrite() would misread it.
    if (address == vcx5120a::kI2cAddress && !withRegister)
        out += ": " + calibratorWrite(r, payload, count);
    return out;
}

std::string i2cReply(const Report &request, const Report &reply)
{
    // Tested before anything else, so the data bytes of a refused transfer are not shown as if
    // they had been read.
    if (reply[PELKHID_REPLY_STATUS] != 0)
        return "I2C not acknowledged (status " + std::to_string(reply[PELKHID_REPLY_STATUS]) + ")";
    const bool read = (request[PELKHID_I2C_REQUEST_ADDRESS] & 1) != 0;
    if (!read)
        return "I2C acknowledged";
    // Direction, address and length are taken from the request; the reply supplies just the status
    // and the data.
    const std::size_t count = request[PELKHID_I2C_REQUEST_COUNT];
    std::string out = "I2C acknowledged, data " + bytesText(reply, PELKHID_REPLY_DATA, count);
    // Only a one-byte read is given a meaning, as the value of the data register; longer reads are
    // listed as plain bytes.
    if ((request[PELKHID_I2C_REQUEST_ADDRESS] >> 1) == vcx5120a::kI2cAddress && count == 1)
        out += " (" + codeMeaning(reply[PELKHID_REPLY_DATA]) + ")";
    return out;
}

// "LED 0 on, LED 1 off" for an LED byte: bit 0 LED 0, bit 1 LED 1.
std::string ledsText(std::uint8_t leds)
{
    // Other bits are left out of the words: 0x06 reads "LED 0 off, LED 1 on", and both callers
    // print the whole byte beside it.
    return std::string("LED 0 ") + ((leds & 1) ? "on" : "off") + ", LED 1 " + ((leds & 2) ? "on" : "off");
}

std::string requestMeaning(const Report &r)
{
    // Every subcommand other than GET is worded as a set. The I2C and SPI transfers do not look at
    // it.
    const bool get = r[PELKHID_REQUEST_SUBCOMMAND] == PELKHID_SUBCOMMAND_GET;
    // Both helpers take a position in the report, not a value; number() prints in decimal and
    // byteText() in hex.
    const auto byteText = [&](std::size_t i) { return hex2(r[i]); };
    const auto number = [&](std::size_t i) { return std::to_string(r[i]); };
    switch (r[PELKHID_REQUEST_COMMAND]) {
    case PELKHID_COMMAND_VERSION: return get ? "firmware version query" : "firmware version set (not a bridge command)";
    case PELKHID_COMMAND_LED:
        if (get)
            return "LED query";
        return "LED set " + byteText(PELKHID_LED_REQUEST_STATE) + " (" + ledsText(r[PELKHID_LED_REQUEST_STATE]) + ")";
    case PELKHID_COMMAND_GPIO_CONFIGURATION:
        if (get)
            return "GPIO configuration query";
        return "GPIO configuration set " + byteText(PELKHID_GPIO_CONFIGURATION_REQUEST_FIRST) + " " +
               byteText(PELKHID_GPIO_CONFIGURATION_REQUEST_SECOND) + ", flag " +
               number(PELKHID_GPIO_CONFIGURATION_REQUEST_FLAG);
    case PELKHID_COMMAND_GPIO_VALUE:
        if (get)
            return "GPIO value query, flag " + number(PELKHID_GPIO_VALUE_REQUEST_FLAG);
        return "GPIO value set " + byteText(PELKHID_GPIO_VALUE_REQUEST_FIRST) + " " +
               byteText(PELKHID_GPIO_VALUE_REQUEST_SECOND);
    case PELKHID_COMMAND_I2C_OPTIONS:
        if (get)
            return "I2C options query";
        return std::string(r[PELKHID_I2C_OPTIONS_REQUEST_TOGGLE] ? "SCL toggle with " : "") + "I2C options set " +
               number(PELKHID_I2C_OPTIONS_REQUEST_LOW_BITS) + ", bit 2 " + number(PELKHID_I2C_OPTIONS_REQUEST_BIT_2);
    case PELKHID_COMMAND_SMBUS:
        return get ? "SMBus frequency and timer count query"
                   : "SMBus timer count set " + number(PELKHID_SMBUS_REQUEST_TIMER_COUNT);
    case PELKHID_COMMAND_I2C_TRANSFER: return i2cRequest(r);
    case PELKHID_COMMAND_SPI_OPTIONS:
        return get ? "SPI options query" : "SPI options set " + number(PELKHID_SPI_OPTIONS_REQUEST);
    case PELKHID_COMMAND_SPI_CLOCK:
        return get ? "clock and SPI divisor query"
                   : "SPI clock divisor set " + number(PELKHID_SPI_CLOCK_REQUEST_DIVISOR);
    case PELKHID_COMMAND_SPI_TRANSACTION:
        // The count is printed as the report states it, even when it exceeds the bytes that fit in
        // the report and bytesText() stops earlier.
        return "SPI transaction, " + number(PELKHID_SPI_REQUEST_COUNT) + " bytes " +
               bytesText(r, PELKHID_SPI_REQUEST_DATA, r[PELKHID_SPI_REQUEST_COUNT]) +
               (r[PELKHID_SPI_REQUEST_READ_BACK] ? ", read back" : "") + ", second flag " +
               number(PELKHID_SPI_REQUEST_SECOND_FLAG) + ", extra byte " + byteText(PELKHID_SPI_REQUEST_EXTRA);
    // The raw text starts at byte 0, so no nonzero byte of an unknown request is lost.
    default: return "unknown command " + byteText(PELKHID_REQUEST_COMMAND) + ": " + rawText(r);
    }
}

std::string replyMeaning(const std::optional<Report> &request, const Report &reply)
{
    // Happens when decoding starts in the middle of the traffic, or after a request that was not
    // written.
    if (!request)
        return "reply with no request before it: " + rawText(reply);
    const Report &q = *request;
    const auto number = [&](std::size_t i) { return std::to_string(reply[i]); };
    // The switch is on the request's command, since the same reply positions mean different things
    // for different commands.
    switch (q[PELKHID_REQUEST_COMMAND]) {
    case PELKHID_COMMAND_VERSION: {
        // The year is two bytes, high byte first: 0x07 and 0xEA give 2026.
        const unsigned year = (reply[PELKHID_VERSION_REPLY_YEAR_HIGH] << 8) | reply[PELKHID_VERSION_REPLY_YEAR_LOW];
        char buffer[64];
        // The longest text, with a five-digit year and three digits in the other fields, is 44
        // characters and fits the buffer.
        std::snprintf(buffer, sizeof buffer, "firmware version %u.%u, date %04u-%02u-%02u",
                      reply[PELKHID_VERSION_REPLY_MAJOR], reply[PELKHID_VERSION_REPLY_MINOR], year,
                      reply[PELKHID_VERSION_REPLY_MONTH], reply[PELKHID_VERSION_REPLY_DAY]);
        return buffer;
    }
    case PELKHID_COMMAND_LED:
        return "LED state " + hex2(reply[PELKHID_LED_REPLY_STATE]) + " (" + ledsText(reply[PELKHID_LED_REPLY_STATE]) +
               ")";
    case PELKHID_COMMAND_GPIO_CONFIGURATION:
        return "GPIO configuration " + bytesText(reply, PELKHID_GPIO_CONFIGURATION_REPLY, 3);
    case PELKHID_COMMAND_GPIO_VALUE: return "GPIO values " + bytesText(reply, PELKHID_GPIO_VALUE_REPLY, 2);
    case PELKHID_COMMAND_I2C_OPTIONS:
        if (q[PELKHID_REQUEST_SUBCOMMAND] == PELKHID_SUBCOMMAND_SET)
            return std::string("SCL toggle done, ") +
                   ((reply[PELKHID_I2C_OPTIONS_REPLY_SDA] & 1) ? "SDA error" : "SDA free");
        return "I2C options " + number(PELKHID_I2C_OPTIONS_REPLY_LOW_BITS) + ", bit 2 " +
               number(PELKHID_I2C_OPTIONS_REPLY_BIT_2);
    case PELKHID_COMMAND_SMBUS:
        return "SMBus frequency " + number(PELKHID_SMBUS_REPLY_FREQUENCY) + " kHz, timer count " +
               number(PELKHID_SMBUS_REPLY_TIMER_COUNT);
    case PELKHID_COMMAND_I2C_TRANSFER: return i2cReply(q, reply);
    case PELKHID_COMMAND_SPI_OPTIONS: return "SPI options " + number(PELKHID_SPI_OPTIONS_REPLY);
    case PELKHID_COMMAND_SPI_CLOCK:
        return "clock " + number(PELKHID_SPI_CLOCK_REPLY_SYSTEM) + " MHz, SPI divisor " +
               number(PELKHID_SPI_CLOCK_REPLY_DIVISOR);
    case PELKHID_COMMAND_SPI_TRANSACTION:
        // The length comes from the request, limited by bytesText() to what the reply holds.
        return "SPI read back " + bytesText(reply, PELKHID_REPLY_DATA, q[PELKHID_SPI_REQUEST_COUNT]);
    default: return "reply: " + rawText(reply);
    }
}

// The pieces are views into the line, so they are valid only as long as the text behind it. A
// carriage return counts as a blank, which lets lines ending in CR LF through; a newline does not,
// so the caller has to strip it.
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
        // Blanks at the end of the line leave start at the end, and this test keeps an empty word
        // from being added.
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
    // The size test stands first in both expressions, so parts is not indexed when the line has
    // fewer words.
    const bool boardOk = parts.size() == 3 &&
                         std::from_chars(parts[0].data(), parts[0].data() + parts[0].size(), board).ec == std::errc{};
    const std::optional<Report> report = parts.size() == 3 ? parseHex(parts[2]) : std::nullopt;
    if (!boardOk || !report)
        return "not a trace line: " + std::string(line);

    // A marker of several characters cannot be passed on as a char, so it is reported here, and
    // the remembered request stays as it was.
    if (parts[1].size() != 1)
        return "board " + std::to_string(board) + " unknown direction '" + std::string(parts[1]) +
               "': " + rawText(*report);
    return decode(board, parts[1][0], *report);
}

std::string TraceDecoder::decode(int board, char marker, const Report &report)
{
    const std::string prefix = "board " + std::to_string(board) + " ";
    if (marker == '>') {
        // One request is kept for each board, so a newer one replaces it even if no reply came in
        // between.
        lastRequest_[board] = report;
        return prefix + "request: " + requestMeaning(report);
    }
    if (marker == '!') {
        // A reply, if one comes, cannot belong to a request that never reached the board.
        lastRequest_.erase(board);
        return prefix + "request not written: " + requestMeaning(report);
    }
    if (marker == '<') {
        // The request is not removed after its reply, so a second reply in a row is read by the
        // same request.
        const auto it = lastRequest_.find(board);
        return prefix + "reply: " +
               replyMeaning(it == lastRequest_.end() ? std::nullopt : std::optional<Report>(it->second), report);
    }
    // The remembered request is left alone, so a reply after such a line is still matched to it.
    return prefix + "unknown direction '" + std::string(1, marker) + "': " + rawText(report);
}

}  // namespace bridgehost
