// Layout of the 64-byte request and reply reports and the bridge's command codes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pelkhid {

inline constexpr std::size_t kReportSize = 64;
using Report = std::array<std::uint8_t, kReportSize>;

inline constexpr std::uint8_t kReportId = 1;

// Byte offsets in the reports. The I2C transfer's address byte is named apart from any chip's bus
// address: it is a position in the report, not an address.
namespace report {

// Request: 0 report ID, 1 command, 2 subcommand (0 set, 1 get; the I2C address in a transfer).
inline constexpr std::size_t kRequestId = 0;
inline constexpr std::size_t kCommand = 1;
inline constexpr std::size_t kSubcommand = 2;
inline constexpr std::size_t kRequestData = 3;

// Reply: 1 status (0: the board carried the command out), 2.. data.
inline constexpr std::size_t kStatus = 1;
inline constexpr std::size_t kReplyData = 2;

// I2C transfer request: byte 2 address (8-bit form), 3 count, 4 register-byte count, 5 register.
inline constexpr std::size_t kI2cAddressByte = 2;
inline constexpr std::size_t kI2cCount = 3;
inline constexpr std::size_t kI2cRegisterCount = 4;
inline constexpr std::size_t kI2cPayload = 5;

// SPI transaction request: 3 read-back, 4 second flag, 5 extra byte, 6 count, 7.. data.
inline constexpr std::size_t kSpiReadBack = 3;
inline constexpr std::size_t kSpiSecondFlag = 4;
inline constexpr std::size_t kSpiExtra = 5;
inline constexpr std::size_t kSpiCount = 6;
inline constexpr std::size_t kSpiData = 7;

}  // namespace report

inline constexpr std::uint8_t kSet = 0;
inline constexpr std::uint8_t kGet = 1;

// Command codes.
inline constexpr std::uint8_t kCmdVersion = 0;
inline constexpr std::uint8_t kCmdLed = 1;
inline constexpr std::uint8_t kCmdGpioConfig = 2;
inline constexpr std::uint8_t kCmdGpioValue = 3;
inline constexpr std::uint8_t kCmdI2COptions = 4;
inline constexpr std::uint8_t kCmdSmbus = 5;
inline constexpr std::uint8_t kCmdI2CTransfer = 6;
inline constexpr std::uint8_t kCmdSpiOptions = 7;
inline constexpr std::uint8_t kCmdSpiClock = 8;
inline constexpr std::uint8_t kCmdSpiTransaction = 9;

// What one report carries at most.
inline constexpr std::size_t kI2CMaxWritePayload = kReportSize - report::kI2cPayload;  // 59
inline constexpr std::size_t kI2CMaxRead = kReportSize - report::kReplyData;           // 62
inline constexpr std::size_t kSpiMaxData = kReportSize - report::kSpiData;             // 57

// Waits.
inline constexpr int kReplyWaitMs = 6000;
inline constexpr int kDrainWaitMs = 1;

}  // namespace pelkhid
