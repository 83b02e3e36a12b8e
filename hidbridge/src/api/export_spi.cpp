// Exports: the board's SPI port: clock divisor, option bits and a transaction of up to 57 bytes.
// The option bits, the second flag and the extra byte pass through unchanged; their meaning is
// the board's.
#include <algorithm>
#include <array>

#include "core/exchange_lock.h"
#include "core/board_table.h"
#include "core/exchange.h"
#include "api/export_args.h"
#include "api/result_codes.h"
#include "pelkhid.h"

using namespace pelkhid;

namespace {

// A get of one reply byte; 0 for an invalid board, a request that did not go out or a time-out.
std::uint8_t getByte(const pelkHID_Tagged *HIDnumber, std::uint8_t command, std::size_t replyByte)
{
    const auto hidNumber = taggedNumber(HIDnumber);
    if (!hidNumber || !validateHidNumber(*hidNumber))
        return result::kNoValue;
    Report reply{};
    getCommand(*hidNumber, command, {}, reply);
    return reply[replyByte];
}

}  // namespace

extern "C" {

uint8_t pelkHID_getSPIClockDivisor(const pelkHID_Tagged *HIDnumber)
{
    return guarded<uint8_t>(result::kNoValue, [&] { return getByte(HIDnumber, kCmdSpiClock, report::kSpiDivisor); });
}

int16_t pelkHID_setSPIClockDivisor(const uint8_t *divisor, const int16_t *HIDnumber)
{
    return guarded<int16_t>(result::kFailed, [&]() -> int16_t {
        if (!allPresent(divisor, HIDnumber))
            return result::kFailed;
        const std::uint8_t divisorByte = *divisor;
        const std::int16_t board = *HIDnumber;
        if (!validateHidNumber(board))
            return result::kFailed;
        Report buffer{};
        sendCommand(board, kCmdSpiClock, kSet, {divisorByte}, buffer);
        return result::kDone;
    });
}

uint8_t pelkHID_getSPIOptions(const pelkHID_Tagged *HIDnumber)
{
    return guarded<uint8_t>(result::kNoValue, [&] { return getByte(HIDnumber, kCmdSpiOptions, report::kSpiOptions); });
}

int16_t pelkHID_setSPIOptions(const pelkHID_Tagged *options, const pelkHID_Tagged *HIDnumber)
{
    return guarded<int16_t>(result::kInvalidBoard, [&]() -> int16_t {
        const auto optionBits = taggedNumber(options);
        const auto hidNumber = taggedNumber(HIDnumber);
        if (!optionBits || !hidNumber)
            return result::kInvalidBoard;
        if (!validateHidNumber(*hidNumber))
            return result::kInvalidBoard;
        Report buffer{};
        return sendCommand(*hidNumber, kCmdSpiOptions, kSet, {static_cast<std::uint8_t>(*optionBits & 0x07)}, buffer);
    });
}

int16_t pelkHID_doSPITransaction(const uint8_t *count, pelkHID_ByteArray *data, const int16_t *readBack,
                                 const int16_t *HIDnumber, const int16_t *secondFlag, const uint8_t *extraByte)
{
    return guarded<int16_t>(result::kFailed, [&]() -> int16_t {
        if (!allPresent(count, readBack, HIDnumber, secondFlag, extraByte) || !arrayValid(data))
            return result::kFailed;
        // Every scalar and the bytes to send are read once, here: a box below runs host code,
        // and count may live inside data, which the read-back overwrites.
        const std::uint8_t n = *count;
        const bool withReadBack = *readBack != 0;
        const std::int16_t board = *HIDnumber;
        const std::int32_t dataCount = data->count;
        std::array<std::uint8_t, kReportSize - report::kRequestData> command{};
        command[report::kSpiReadBack - report::kRequestData] = withReadBack ? 1 : 0;
        command[report::kSpiSecondFlag - report::kRequestData] = *secondFlag != 0 ? 1 : 0;
        command[report::kSpiExtra - report::kRequestData] = *extraByte;
        command[report::kSpiCount - report::kRequestData] = n;
        const bool fits = dataCount >= n && n <= kSpiMaxData;
        if (fits)
            std::copy_n(data->data, n, command.begin() + (report::kSpiData - report::kRequestData));
        if (!validateHidNumber(board))
            return result::kFailed;
        if (!fits)
            return result::kFailed;
        Report buffer{};
        const ExchangeLock exchange(board);
        const std::int16_t sent =
            sendCommandBytes(board, kCmdSpiTransaction, kSet, std::span<const std::uint8_t>(command), buffer);
        if (sent != kSent)
            return result::kFailed;
        if (withReadBack) {
            // Over the bytes that were sent; zeros after a time-out. The array keeps its size.
            const bool replied = awaitReply(buffer);
            std::copy_n(buffer.begin() + report::kReplyData, n, data->data);
            if (!replied)
                return result::kFailed;
        }
        return result::kDone;
    });
}

}  // extern "C"
