// The report exchange with the current board: the command exchange (drain, request, reply with
// the 6000 ms wait, the checkStatus box) and the I2C exchange (status codes, error boxes, the
// repeat after a USB failure).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

#include "core/protocol.h"
#include "pelkhid.h"

namespace pelkhid {

// Status of an I2C exchange.
enum ExchangeStatus : std::int16_t {
    statusDeviceError = 1,  // the reply's status byte is not 0: address not acknowledged
    statusReadFailed = 2,   // no reply within the wait
    statusWriteFailed = 4,  // the request could not be written
    statusDone = 8,
};

// checkStatus results.
inline constexpr std::int16_t kSent = PELKHID_SENT;
inline constexpr std::int16_t kNotSent = PELKHID_NOT_SENT;

// 8 when written is true; otherwise shows "Please check USB connection.\r\ncheckStatus"
// (Retry/Cancel), reconnects on Retry, and returns 0.
std::int16_t checkStatus(bool written);

void clearReport(Report &buffer);
void startReport(Report &buffer);

// Writes the request to the current board (traced). False when it did not go out.
bool writeRequest(const Report &request);
// Reads one report from the current board into buffer within timeoutMs (traced). False when
// none came; the read is then abandoned and nothing stays pending.
bool readReport(Report &buffer, int timeoutMs);

// Reads and drops the replies waiting on the current board, 1 ms per try.
void drainInput(Report &buffer);
// Reads and drops the replies already queued for the current board, without waiting for more:
// the guard of the I2C transfers against a stale reply, at no bus time.
void dropQueuedReplies(Report &buffer);

// A command exchange's request: select the board, drain, then write
// 01 <command> <sub> <data...>. Returns what checkStatus gave (8 or 0).
std::int16_t sendCommand(std::int64_t hidNumber, std::uint8_t command, std::uint8_t sub,
                         std::initializer_list<std::uint8_t> data, Report &buffer);
// The same with command data of a length known only at run time (at most 61 bytes are sent).
std::int16_t sendCommandBytes(std::int64_t hidNumber, std::uint8_t command, std::uint8_t sub,
                              std::span<const std::uint8_t> data, Report &buffer);

// Clears buffer and waits up to 6000 ms for one reply; after a time-out calls checkStatus with
// "failed" and leaves buffer all zero. Returns whether the reply came.
bool awaitReply(Report &buffer);

// A get command: sendCommand with sub 1, then, only when the request went out, awaitReply.
// Returns false when the request was not sent (buffer then all zero).
bool getCommand(std::int64_t hidNumber, std::uint8_t command, std::initializer_list<std::uint8_t> data, Report &reply);

// One I2C transfer as the requests carry it.
struct I2CTransfer {
    std::uint8_t address8 = 0;       // 8-bit address with the read bit
    std::uint8_t count = 0;          // data bytes to write or to read
    std::uint8_t registerCount = 0;  // 0 or 1
    std::uint8_t registerByte = 0;
    std::span<const std::uint8_t> data;  // a write's data bytes (count of them)
    std::int64_t hidNumber = 0;
    bool silentNack = false;
};

// Shows the box for an I2C exchange status (none for statusDone, none for a device error when
// silentNack) and keeps the answer in lastAnswer; Retry after a USB failure reconnects.
// Returns the answer given to the box, 0 when none was shown.
std::int32_t reportError(std::int16_t status, bool silentNack);

// Runs the I2C exchange until it ends (each try drops the stale replies already queued first, then writes the
// request and waits for its reply): a USB failure answered Retry reconnects and repeats,
// answered Cancel ends with that failure. The repeat goes to the same physical board (found by
// its identity under the number it has after the reconnect); when that board is not back, a box
// names it and the failure status is returned, nothing being sent to any other board.
// The reply of the last exchange is left in reply. Returns the final status.
std::int16_t i2cExchangeWithRetry(const I2CTransfer &transfer, Report &reply);

}  // namespace pelkhid
