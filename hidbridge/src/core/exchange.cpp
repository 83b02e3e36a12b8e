#include "core/exchange.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/board_table.h"
#include "core/exchange_lock.h"
#include "core/exchange_observer.h"
#include "core/messages.h"
#include "pelkhid.h"
#include "core/trace.h"

namespace pelkhid {

void clearReport(Report &buffer)
{
    buffer.fill(0);
}

void startReport(Report &buffer)
{
    buffer[report::kRequestId] = kReportId;
}

std::int16_t checkStatus(bool written)
{
    if (written)
        return kSent;
    LibraryState &s = state();
    const std::int32_t answer = showMessage(checkStatusText(), PELKHID_BUTTONS_RETRY_CANCEL);
    s.lastAnswer = static_cast<std::int16_t>(answer);
    if (answer == PELKHID_ANSWER_RETRY)
        connectBoards();
    return kNotSent;
}

bool writeRequest(const Report &request)
{
    LibraryState &s = state();
    if (s.current == nullptr)
        return false;
    const bool written = s.current->write(request);
    const TraceKind kind = written ? TraceKind::requestWritten : TraceKind::requestFailed;
    observeReport(s.currentNumber, kind, request);
    traceReport(s.currentNumber, kind, request);
    return written;
}

bool readReport(Report &buffer, int timeoutMs)
{
    LibraryState &s = state();
    if (s.current == nullptr || !s.current->read(buffer, timeoutMs))
        return false;
    observeReport(s.currentNumber, TraceKind::replyRead, buffer);
    traceReport(s.currentNumber, TraceKind::replyRead, buffer);
    return true;
}

void drainInput(Report &buffer)
{
    while (readReport(buffer, kDrainWaitMs)) {
        // a stale reply: dropped
    }
}

void dropQueuedReplies(Report &buffer)
{
    while (readReport(buffer, 0)) {
        // a stale reply: dropped
    }
}

std::int16_t sendCommandBytes(std::int64_t hidNumber, std::uint8_t command, std::uint8_t sub,
                              std::span<const std::uint8_t> data, Report &buffer)
{
    // A board this process cannot have (held by another process, or a handle inherited through
    // fork) gets nothing; the claim's box has said why.
    if (!selectBoard(hidNumber)) {
        clearReport(buffer);
        return kNotSent;
    }
    drainInput(buffer);
    clearReport(buffer);
    startReport(buffer);
    buffer[report::kCommand] = command;
    buffer[report::kSubcommand] = sub;
    std::copy_n(data.begin(), std::min(data.size(), kReportSize - report::kRequestData),
                buffer.begin() + report::kRequestData);
    return checkStatus(writeRequest(buffer));
}

std::int16_t sendCommand(std::int64_t hidNumber, std::uint8_t command, std::uint8_t sub,
                         std::initializer_list<std::uint8_t> data, Report &buffer)
{
    return sendCommandBytes(hidNumber, command, sub, std::span<const std::uint8_t>(data.begin(), data.size()), buffer);
}

bool awaitReply(Report &buffer)
{
    clearReport(buffer);
    if (readReport(buffer, kReplyWaitMs))
        return true;
    clearReport(buffer);
    checkStatus(false);
    return false;
}

bool getCommand(std::int64_t hidNumber, std::uint8_t command, std::initializer_list<std::uint8_t> data, Report &reply)
{
    const ExchangeLock exchange(hidNumber);
    if (sendCommand(hidNumber, command, kGet, data, reply) != kSent) {
        clearReport(reply);
        return false;
    }
    awaitReply(reply);
    return true;
}

std::int32_t reportError(std::int16_t status, bool silentNack)
{
    LibraryState &s = state();
    if (status == statusDeviceError) {
        if (silentNack)
            return 0;
        const std::int32_t answer = showMessage(invalidI2cAddressText(), PELKHID_BUTTONS_RETRY_CANCEL);
        s.lastAnswer = static_cast<std::int16_t>(answer);
        return answer;
    }
    if (status == statusReadFailed || status == statusWriteFailed) {
        const std::int32_t answer =
            showMessage(usbTransferErrorText(status == statusReadFailed), PELKHID_BUTTONS_RETRY_CANCEL);
        s.lastAnswer = static_cast<std::int16_t>(answer);
        if (answer == PELKHID_ANSWER_RETRY)
            connectBoards();
        return answer;
    }
    return 0;
}

namespace {

// An I2C exchange whose board could not be claimed: nothing was sent, and the claim's box said why.
constexpr std::int16_t statusNotClaimed = 16;

std::int16_t i2cExchange(const I2CTransfer &t, Report &buffer)
{
    const ExchangeLock exchange(t.hidNumber);
    if (!selectBoard(t.hidNumber))
        return statusNotClaimed;
    // A reply left over from an earlier command (a board may answer a set command) would
    // otherwise be taken for this transfer's reply, and a read would return its bytes. Only what
    // has arrived is dropped: waiting for more would cost a frame on every transfer.
    dropQueuedReplies(buffer);
    clearReport(buffer);
    startReport(buffer);
    buffer[report::kCommand] = kCmdI2CTransfer;
    buffer[report::kI2cAddressByte] = t.address8;
    buffer[report::kI2cCount] = t.count;
    buffer[report::kI2cRegisterCount] = t.registerCount;
    if (t.registerCount == 1)
        buffer[report::kI2cPayload] = t.registerByte;
    const std::size_t room = kI2CMaxWritePayload - t.registerCount;
    std::copy_n(t.data.begin(), std::min(t.data.size(), room), buffer.begin() + report::kI2cPayload + t.registerCount);
    if (!writeRequest(buffer))
        return statusWriteFailed;
    // readReply: select the board again and wait for the answer.
    selectBoard(t.hidNumber);
    clearReport(buffer);
    if (!readReport(buffer, kReplyWaitMs))
        return statusReadFailed;
    return buffer[report::kStatus] == 0 ? statusDone : statusDeviceError;
}

}  // namespace

std::int16_t i2cExchangeWithRetry(const I2CTransfer &transfer, Report &reply)
{
    // The board is held by its identity, not its number: after a reconnect the number may name
    // another board (one that was dropped and plugged in again comes back at the end).
    const BoardIdentity identity = boardIdentity(transfer.hidNumber);
    I2CTransfer attempt = transfer;
    for (;;) {
        const std::int16_t status = i2cExchange(attempt, reply);
        if (status == statusNotClaimed)
            return statusWriteFailed;
        const std::int32_t answer = reportError(status, attempt.silentNack);
        if (status != statusReadFailed && status != statusWriteFailed)
            return status;
        if (answer != PELKHID_ANSWER_RETRY)
            return status;
        // Reconnected: repeat only on the same board, under whatever number it has now.
        const std::optional<int> number = findBoard(identity);
        if (!number) {
            showMessage(boardGoneText(transfer.hidNumber, identity), PELKHID_BUTTONS_OK);
            return status;
        }
        attempt.hidNumber = *number;
    }
}

}  // namespace pelkhid
