// What the exports return, as the C header names it for the hosts. They keep the results of the
// interface the hosts were written for, so the same number means different things in different
// groups; each export uses one group.
#pragma once

#include "core/protocol.h"
#include "pelkhid.h"

#include <cstdint>

namespace pelkhid::result {

// Commands that report a status.
inline constexpr std::int16_t kDone = PELKHID_DONE;
inline constexpr std::int16_t kFailed = PELKHID_FAILED;  // also a refused argument or an invalid board

// Settings that report whether their report went out.
inline constexpr std::int16_t kSent = PELKHID_SENT;
inline constexpr std::int16_t kNotSent = PELKHID_NOT_SENT;
inline constexpr std::int16_t kInvalidBoard = PELKHID_INVALID_BOARD;  // where the setting tells it apart from kNotSent

// Reads that fill the caller's arrays: whether the reply came.
inline constexpr std::int16_t kReplied = PELKHID_REPLIED;
inline constexpr std::int16_t kNoReply = PELKHID_NO_REPLY;

// Reads that return the value itself: nothing read (invalid board, failed write or no reply).
inline constexpr std::int16_t kNoValue = 0;

// The device path query: no such board, or no room for any text.
inline constexpr std::int32_t kNoPath = PELKHID_NO_TEXT;

// The presence query.
inline constexpr std::int16_t kPresent = PELKHID_PRESENT;
inline constexpr std::int16_t kGone = PELKHID_GONE;
inline constexpr std::int16_t kNotOpen = PELKHID_NOT_OPEN;

// The header gives the hosts the report's limits by name.
static_assert(kI2CMaxWritePayload == PELKHID_I2C_WRITE_MAX);
static_assert(kI2CMaxRead == PELKHID_I2C_READ_MAX);
static_assert(kSpiMaxData == PELKHID_SPI_MAX);

}  // namespace pelkhid::result
