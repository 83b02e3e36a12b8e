// The 64-byte request and reply reports and the bridge's command codes, under the library's own
// names: each is the public header's constant (pelkhid_report.h, where every offset is written
// once), typed for the library's use.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "pelkhid_report.h"

namespace pelkhid {

inline constexpr std::size_t kReportSize = PELKHID_REPORT_SIZE;
using Report = std::array<std::uint8_t, kReportSize>;

inline constexpr std::uint8_t kReportId = PELKHID_REPORT_ID;

// Byte offsets in the reports, as the public header places them. The I2C transfer's address byte
// is named apart from any chip's bus address: it is a position in the report, not an address.
namespace report {

// Every request, then every reply.
inline constexpr std::size_t kRequestId = PELKHID_REQUEST_REPORT_ID;
inline constexpr std::size_t kCommand = PELKHID_REQUEST_COMMAND;
inline constexpr std::size_t kSubcommand = PELKHID_REQUEST_SUBCOMMAND;
inline constexpr std::size_t kRequestData = PELKHID_REQUEST_DATA;

inline constexpr std::size_t kStatus = PELKHID_REPLY_STATUS;
inline constexpr std::size_t kReplyData = PELKHID_REPLY_DATA;

// The set requests' fields.
inline constexpr std::size_t kSetLeds = PELKHID_LED_REQUEST_STATE;
inline constexpr std::size_t kSetGpioConfiguration = PELKHID_GPIO_CONFIGURATION_REQUEST_FIRST;  // first, second, flag
inline constexpr std::size_t kSetGpioValues = PELKHID_GPIO_VALUE_REQUEST_FIRST;                 // first, second
inline constexpr std::size_t kSetI2cOptionsLowBits = PELKHID_I2C_OPTIONS_REQUEST_LOW_BITS;
inline constexpr std::size_t kSetI2cOptionsBit2 = PELKHID_I2C_OPTIONS_REQUEST_BIT_2;
inline constexpr std::size_t kSetI2cOptionsToggle = PELKHID_I2C_OPTIONS_REQUEST_TOGGLE;
inline constexpr std::size_t kSetSmbusTimerCount = PELKHID_SMBUS_REQUEST_TIMER_COUNT;
inline constexpr std::size_t kSetSpiOptions = PELKHID_SPI_OPTIONS_REQUEST;
inline constexpr std::size_t kSetSpiDivisor = PELKHID_SPI_CLOCK_REQUEST_DIVISOR;

// The replies' fields.
inline constexpr std::size_t kVersionMajor = PELKHID_VERSION_REPLY_MAJOR;
inline constexpr std::size_t kVersionMinor = PELKHID_VERSION_REPLY_MINOR;
inline constexpr std::size_t kVersionYearHigh = PELKHID_VERSION_REPLY_YEAR_HIGH;
inline constexpr std::size_t kVersionYearLow = PELKHID_VERSION_REPLY_YEAR_LOW;
inline constexpr std::size_t kVersionMonth = PELKHID_VERSION_REPLY_MONTH;
inline constexpr std::size_t kVersionDay = PELKHID_VERSION_REPLY_DAY;

inline constexpr std::size_t kLedState = PELKHID_LED_REPLY_STATE;
inline constexpr std::size_t kGpioConfiguration = PELKHID_GPIO_CONFIGURATION_REPLY;
inline constexpr std::size_t kGpioValues = PELKHID_GPIO_VALUE_REPLY;
inline constexpr std::size_t kI2cOptionsLowBits = PELKHID_I2C_OPTIONS_REPLY_LOW_BITS;
inline constexpr std::size_t kI2cOptionsBit2 = PELKHID_I2C_OPTIONS_REPLY_BIT_2;
inline constexpr std::size_t kSdaState = PELKHID_I2C_OPTIONS_REPLY_SDA;
inline constexpr std::size_t kSmbusFrequency = PELKHID_SMBUS_REPLY_FREQUENCY;
inline constexpr std::size_t kSmbusTimerCount = PELKHID_SMBUS_REPLY_TIMER_COUNT;
inline constexpr std::size_t kSpiOptions = PELKHID_SPI_OPTIONS_REPLY;
inline constexpr std::size_t kSystemClock = PELKHID_SPI_CLOCK_REPLY_SYSTEM;
inline constexpr std::size_t kSpiDivisor = PELKHID_SPI_CLOCK_REPLY_DIVISOR;

// The I2C transfer's and the SPI transaction's requests.
inline constexpr std::size_t kI2cAddressByte = PELKHID_I2C_REQUEST_ADDRESS;
inline constexpr std::size_t kI2cCount = PELKHID_I2C_REQUEST_COUNT;
inline constexpr std::size_t kI2cRegisterCount = PELKHID_I2C_REQUEST_REGISTER_COUNT;
inline constexpr std::size_t kI2cPayload = PELKHID_I2C_REQUEST_PAYLOAD;

inline constexpr std::size_t kSpiReadBack = PELKHID_SPI_REQUEST_READ_BACK;
inline constexpr std::size_t kSpiSecondFlag = PELKHID_SPI_REQUEST_SECOND_FLAG;
inline constexpr std::size_t kSpiExtra = PELKHID_SPI_REQUEST_EXTRA;
inline constexpr std::size_t kSpiCount = PELKHID_SPI_REQUEST_COUNT;
inline constexpr std::size_t kSpiData = PELKHID_SPI_REQUEST_DATA;

}  // namespace report

inline constexpr std::uint8_t kSet = PELKHID_SUBCOMMAND_SET;
inline constexpr std::uint8_t kGet = PELKHID_SUBCOMMAND_GET;

// Command codes.
inline constexpr std::uint8_t kCmdVersion = PELKHID_COMMAND_VERSION;
inline constexpr std::uint8_t kCmdLed = PELKHID_COMMAND_LED;
inline constexpr std::uint8_t kCmdGpioConfig = PELKHID_COMMAND_GPIO_CONFIGURATION;
inline constexpr std::uint8_t kCmdGpioValue = PELKHID_COMMAND_GPIO_VALUE;
inline constexpr std::uint8_t kCmdI2COptions = PELKHID_COMMAND_I2C_OPTIONS;
inline constexpr std::uint8_t kCmdSmbus = PELKHID_COMMAND_SMBUS;
inline constexpr std::uint8_t kCmdI2CTransfer = PELKHID_COMMAND_I2C_TRANSFER;
inline constexpr std::uint8_t kCmdSpiOptions = PELKHID_COMMAND_SPI_OPTIONS;
inline constexpr std::uint8_t kCmdSpiClock = PELKHID_COMMAND_SPI_CLOCK;
inline constexpr std::uint8_t kCmdSpiTransaction = PELKHID_COMMAND_SPI_TRANSACTION;

// What one report carries at most.
inline constexpr std::size_t kI2CMaxWritePayload = kReportSize - report::kI2cPayload;  // 59
inline constexpr std::size_t kI2CMaxRead = kReportSize - report::kReplyData;           // 62
inline constexpr std::size_t kSpiMaxData = kReportSize - report::kSpiData;             // 57

// Waits.
inline constexpr int kReplyWaitMs = 6000;
inline constexpr int kDrainWaitMs = 1;

}  // namespace pelkhid
