// Exports: configuration and values of the board's GPIO lines. The bytes and flags pass through
// unchanged; what each bit means is the board's.
#include "core/exchange_lock.h"
#include "core/board_table.h"
#include "core/exchange.h"
#include "api/export_args.h"
#include "api/result_codes.h"
#include "pelkhid.h"

using namespace pelkhid;

namespace {

std::uint8_t flagByte(std::int16_t flag)
{
    return flag != 0 ? 1 : 0;
}

// A get whose reply bytes 2.. land in the host's array, resized to `size` zeros first.
// 1 when the reply came; 0 for an invalid board, a request that did not go out or a reply that
// did not come (the array then stays all zero), so that a host never takes the zeros of a failed
// exchange for the board's values.
std::int16_t getIntoArray(pelkHID_ByteArray &out, int size, std::size_t replyBytes, std::int64_t hidNumber,
                          std::uint8_t command, std::initializer_list<std::uint8_t> data)
{
    resizeArray(out, size);
    if (!validateHidNumber(hidNumber))
        return result::kNoReply;
    Report reply{};
    const ExchangeLock exchange(hidNumber);
    if (sendCommand(hidNumber, command, kGet, data, reply) != kSent)
        return result::kNoReply;
    if (!awaitReply(reply))
        return result::kNoReply;
    for (std::size_t i = 0; i < replyBytes; ++i)
        out.data[i] = reply[report::kReplyData + i];
    return result::kReplied;
}

}  // namespace

extern "C" {

int16_t pelkHID_setGPIOConfiguration(const uint8_t *first, const uint8_t *second, const int16_t *flag,
                                     const int16_t *HIDnumber)
{
    return guarded<int16_t>(result::kNotSent, [&]() -> int16_t {
        if (!allPresent(first, second, flag, HIDnumber))
            return result::kNotSent;
        const std::uint8_t data[] = {*first, *second, flagByte(*flag)};
        const std::int16_t board = *HIDnumber;
        if (!validateHidNumber(board))
            return result::kNotSent;
        Report buffer{};
        return sendCommand(board, kCmdGpioConfig, kSet, {data[0], data[1], data[2]}, buffer);
    });
}

int16_t pelkHID_getGPIOConfiguration(pelkHID_ByteArray *configuration, const int16_t *HIDnumber)
{
    return guarded<int16_t>(result::kNoReply, [&]() -> int16_t {
        if (!arrayValid(configuration) || !allPresent(HIDnumber))
            return result::kNoReply;
        const std::int16_t board = *HIDnumber;
        return getIntoArray(*configuration, 4, 3, board, kCmdGpioConfig, {});
    });
}

int16_t pelkHID_setGPIOValue(const uint8_t *first, const uint8_t *second, const int16_t *HIDnumber)
{
    return guarded<int16_t>(result::kNotSent, [&]() -> int16_t {
        if (!allPresent(first, second, HIDnumber))
            return result::kNotSent;
        const std::uint8_t firstByte = *first;
        const std::uint8_t secondByte = *second;
        const std::int16_t board = *HIDnumber;
        if (!validateHidNumber(board))
            return result::kNotSent;
        Report buffer{};
        return sendCommand(board, kCmdGpioValue, kSet, {firstByte, secondByte}, buffer);
    });
}

int16_t pelkHID_getGPIOValue(pelkHID_ByteArray *value, const int16_t *flag, const int16_t *HIDnumber)
{
    return guarded<int16_t>(result::kNoReply, [&]() -> int16_t {
        if (!arrayValid(value) || !allPresent(flag, HIDnumber))
            return result::kNoReply;
        const std::uint8_t flagValue = flagByte(*flag);
        const std::int16_t board = *HIDnumber;
        return getIntoArray(*value, 3, 2, board, kCmdGpioValue, {flagValue});
    });
}

}  // extern "C"
