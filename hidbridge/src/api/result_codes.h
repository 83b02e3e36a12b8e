// What the exports return. They keep the results of the interface the hosts were written for,
// so the same number means different things in different groups; each export uses one group.
#pragma once

#include <cstdint>

namespace pelkhid::result {

// Commands that report a status.
inline constexpr std::int16_t kDone = 0;
inline constexpr std::int16_t kFailed = 1;  // also a refused argument or an invalid board

// Settings that report whether their report went out.
inline constexpr std::int16_t kSent = 8;
inline constexpr std::int16_t kNotSent = 0;
inline constexpr std::int16_t kInvalidBoard = 1;  // where the setting tells it apart from kNotSent

// Reads that fill the caller's arrays: whether the reply came.
inline constexpr std::int16_t kReplied = 1;
inline constexpr std::int16_t kNoReply = 0;

// Reads that return the value itself: nothing read (invalid board, failed write or no reply).
inline constexpr std::int16_t kNoValue = 0;

// The device path query: no such board, or no room for any text.
inline constexpr std::int32_t kNoPath = -1;

// The presence query.
inline constexpr std::int16_t kPresent = 1;
inline constexpr std::int16_t kGone = 0;
inline constexpr std::int16_t kNotOpen = -1;

}  // namespace pelkhid::result
