// Layout of the 64-byte request and reply reports and the bridge's command codes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pelkhid {

inline constexpr std::size_t kReportSize = 64;
using Report = std::array<std::uint8_t, kReportSize>;

inline constexpr std::uint8_t kReportId = 1;

// Request offsets.
inline constexpr std::size_t kReqId = 0;
inline constexpr std::size_t kReqCommand = 1;
inline constexpr std::size_t kReqSubcommand = 2;  // 0 set, 1 get; the I2C address in a transfer
inline constexpr std::size_t kReqData = 3;

// Reply offsets.
inline constexpr std::size_t kRepStatus = 1;  // 0: the board carried the command out
inline constexpr std::size_t kRepData = 2;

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

// I2C transfer request: byte 2 address (8-bit form), 3 count, 4 register-byte count, 5 register.
inline constexpr std::size_t kI2CAddress = 2;
inline constexpr std::size_t kI2CCount = 3;
inline constexpr std::size_t kI2CRegisterCount = 4;
inline constexpr std::size_t kI2CPayload = 5;
inline constexpr std::size_t kI2CMaxWritePayload = kReportSize - kI2CPayload;  // 59
inline constexpr std::size_t kI2CMaxRead = kReportSize - kRepData;             // 62

// SPI transaction request: 3 read-back, 4 second flag, 5 extra byte, 6 count, 7.. data.
inline constexpr std::size_t kSpiReadBack = 3;
inline constexpr std::size_t kSpiSecondFlag = 4;
inline constexpr std::size_t kSpiExtra = 5;
inline constexpr std::size_t kSpiCount = 6;
inline constexpr std::size_t kSpiData = 7;
inline constexpr std::size_t kSpiMaxData = kReportSize - kSpiData;  // 57

// Waits.
inline constexpr int kReplyWaitMs = 6000;
inline constexpr int kDrainWaitMs = 1;

}  // namespace pelkhid
