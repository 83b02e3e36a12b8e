/*
 * Answers request reports from state held in memory, in place of a real board. Board::handle()
 * picks the action by the command byte and by whether the subcommand is a get: settings are copied
 * to or from the fields of BridgeSettings, while I2C and SPI transfers have their own methods. An
 * I2C transfer finds its device by address and drives it through write() and readNext(), which
 * share a register pointer that lasts from one transfer to the next. An empty result means that
 * the request has no reply.
 */
#include "sim/bridge_board.h"

#include <algorithm>
#include <limits>

namespace pelkhid::sim {
namespace {

// Starts a reply with status 0 (done) and all other bytes zero; i2cTransfer() sets the status to 1
// when nothing acknowledges.
Report replyTo(const Report &request)
{
    Report reply{};
    reply[report::kRequestId] = kReportId;
    reply[report::kStatus] = 0;
    (void)request;
    return reply;
}

}  // namespace

// A write of one byte just moves the pointer, which is how i2cTransfer() selects the register for
// a read.
void RegisterDevice::write(const std::uint8_t *bytes, std::size_t count)
{
    if (count == 0)
        return;
    pointer_ = bytes[0];
    // The 8-bit pointer wraps, so it stays within the 256 registers: {0xFE, 1, 2, 3} fills 0xFE,
    // 0xFF and 0x00 and leaves the pointer at 0x01.
    for (std::size_t i = 1; i < count; ++i)
        registers_[pointer_++] = bytes[i];
}

std::uint8_t RegisterDevice::readNext()
{
    return registers_[pointer_++];
}

// Unlike RegisterDevice, the pointer does not advance: the second byte goes to the selected
// register and later ones are dropped.
void CalibratorChip::write(const std::uint8_t *bytes, std::size_t count)
{
    if (count == 0)
        return;
    pointer_ = bytes[0];
    if (count < 2)
        return;
    const std::uint8_t value = bytes[1];
    if (pointer_ == vcx5120a::kControlRegister) {
        mode_ = value;
    } else if (pointer_ == vcx5120a::kDataRegister) {
        dac_ = value;
        // The mode must have been set by an earlier control write. After {0x02, 0x00}, the write
        // {0x00, 0x40} puts 0x40 in both DAC and EEPROM. Writing the same value again still counts
        // as a write.
        if (mode_ == kModeEeprom && !ignoresEepromWrites_) {
            eeprom_ = value;
            // The count stops at its largest value rather than running over.
            if (eepromWrites_ < std::numeric_limits<int>::max())
                ++eepromWrites_;
        }
    }
}

// The pointer stays where it is, so a read of several bytes repeats one register.
std::uint8_t CalibratorChip::readNext()
{
    if (pointer_ == vcx5120a::kControlRegister)
        return mode_;
    if (pointer_ == vcx5120a::kDataRegister) {
        // The recall replaces the DAC value for good. If EEPROM writes are ignored, the DAC holds
        // 0x50 and the EEPROM 0x30, a read gives 0x30 and leaves the DAC at 0x30.
        if (mode_ == kModeEeprom)
            dac_ = eeprom_;
        return dac_;
    }
    return 0xFF;
}

Board::Board()
{
    i2cBus[vcx5120a::kI2cAddress] = std::make_unique<CalibratorChip>();
}

// Null when the address is empty or holds another kind of device, as i2cBus is open to change. The
// map owns the chip, so the pointer ends with its entry.
CalibratorChip *Board::calibrator()
{
    auto it = i2cBus.find(vcx5120a::kI2cAddress);
    return it == i2cBus.end() ? nullptr : dynamic_cast<CalibratorChip *>(it->second.get());
}

std::optional<Report> Board::handle(const Report &request)
{
    const std::uint8_t command = request[report::kCommand];
    // Any subcommand other than get is handled as a set.
    const bool get = request[report::kSubcommand] == kGet;
    Report reply = replyTo(request);
    switch (command) {
    case kCmdVersion:
        if (!get)
            return std::nullopt;
        reply[report::kVersionMajor] = version.major;
        reply[report::kVersionMinor] = version.minor;
        // The year goes high byte first: 2026 is 0x07EA, sent as 0x07 and 0xEA.
        reply[report::kVersionYearHigh] = static_cast<std::uint8_t>(version.year >> 8);
        reply[report::kVersionYearLow] = static_cast<std::uint8_t>(version.year & 0xFF);
        reply[report::kVersionMonth] = version.month;
        reply[report::kVersionDay] = version.day;
        return reply;
    case kCmdLed:
        if (!get) {
            ledByte = request[report::kSetLeds] & 0x03;
            return std::nullopt;
        }
        reply[report::kLedState] = ledByte;
        return reply;
    case kCmdGpioConfig:
        if (!get) {
            std::copy_n(request.begin() + report::kSetGpioConfiguration, gpioConfiguration.size(),
                        gpioConfiguration.begin());
            return std::nullopt;
        }
        std::copy(gpioConfiguration.begin(), gpioConfiguration.end(), reply.begin() + report::kGpioConfiguration);
        return reply;
    case kCmdGpioValue:
        if (!get) {
            std::copy_n(request.begin() + report::kSetGpioValues, gpioValues.size(), gpioValues.begin());
            return std::nullopt;
        }
        std::copy(gpioValues.begin(), gpioValues.end(), reply.begin() + report::kGpioValues);
        return reply;
    case kCmdI2COptions:
        if (!get) {
            // The three option bits arrive in two bytes: low bits 2 and a bit-2 byte of 1 give
            // 0x06, which the get below splits again.
            i2cOptions = static_cast<std::uint8_t>((request[report::kSetI2cOptionsLowBits] & 0x03) |
                                                   ((request[report::kSetI2cOptionsBit2] & 0x01) << 2));
            // The options are stored before this test, so they take effect with or without the
            // toggle. This is the one settings command whose set can have a reply.
            if (request[report::kSetI2cOptionsToggle] == 0)
                return std::nullopt;
            reply[report::kSdaState] = sdaError ? 1 : 0;  // the SCL toggle answers with the SDA state
            return reply;
        }
        reply[report::kI2cOptionsLowBits] = i2cOptions & 0x03;
        reply[report::kI2cOptionsBit2] = (i2cOptions >> 2) & 0x01;
        return reply;
    case kCmdSmbus:
        if (!get) {
            // A set changes the timer count alone; the frequency that a get reports does not
            // follow from it.
            smbusTimerCount = request[report::kSetSmbusTimerCount];
            return std::nullopt;
        }
        reply[report::kSmbusFrequency] = smbusFrequencyKhz;
        reply[report::kSmbusTimerCount] = smbusTimerCount;
        return reply;
    case kCmdI2CTransfer: return i2cTransfer(request);
    case kCmdSpiOptions:
        if (!get) {
            spiOptions = request[report::kSetSpiOptions] & 0x07;
            return std::nullopt;
        }
        reply[report::kSpiOptions] = spiOptions;
        return reply;
    case kCmdSpiClock:
        if (!get) {
            spiDivisor = request[report::kSetSpiDivisor];
            return std::nullopt;
        }
        reply[report::kSystemClock] = systemClockMhz;
        reply[report::kSpiDivisor] = spiDivisor;
        return reply;
    case kCmdSpiTransaction: return spiTransaction(request);
    // An unknown command looks to the host like a set: no reply comes.
    default: return std::nullopt;
    }
}

std::optional<Report> Board::i2cTransfer(const Report &request)
{
    Report reply = replyTo(request);
    const std::uint8_t address8 = request[report::kI2cAddressByte];
    // The lowest bit of the address byte is the direction: for the device at 0x28, 0x50 writes and
    // 0x51 reads.
    const bool isRead = (address8 & 1) != 0;
    const std::size_t count = request[report::kI2cCount];
    const std::size_t registerCount = std::min<std::size_t>(request[report::kI2cRegisterCount], 1);
    auto it = i2cBus.find(static_cast<std::uint8_t>(address8 >> 1));
    // Tested before the bus lookup, so a refused transfer uses up one count even when no device
    // has that address, and no device sees it.
    if (nackTransfers > 0) {
        --nackTransfers;  // a device that is busy (programming its EEPROM, say) does not answer
        reply[report::kStatus] = 1;
        return reply;
    }
    if (it == i2cBus.end()) {
        reply[report::kStatus] = 1;  // address not acknowledged
        return reply;
    }
    I2CDevice &device = *it->second;
    if (isRead) {
        // With a register byte the pointer is set first; without one the read goes on from where
        // the last transfer left it.
        if (registerCount == 1)
            device.write(&request[report::kI2cPayload], 1);
        const std::size_t n = std::min(count, kI2CMaxRead);
        for (std::size_t i = 0; i < n; ++i)
            reply[report::kReplyData + i] = device.readNext();
    } else {
        // The register byte and the data lie side by side in the payload, so one write passes
        // both: a register count of 1 and a count of 2 send 3 bytes. The limit applies to the sum.
        const std::size_t n = std::min(registerCount + count, kI2CMaxWritePayload);
        device.write(&request[report::kI2cPayload], n);
    }
    return reply;
}

// The stored SPI options and divisor have no effect on the answer.
std::optional<Report> Board::spiTransaction(const Report &request)
{
    if (request[report::kSpiReadBack] == 0)
        return std::nullopt;
    // The simulated SPI device answers each byte with its complement, so a read-back is told
    // apart from the bytes that were sent.
    Report reply = replyTo(request);
    const std::size_t n = std::min<std::size_t>(request[report::kSpiCount], kSpiMaxData);
    // The complement is worked out as an int, so it is cut back to a byte: 0x0F comes back as
    // 0xF0.
    for (std::size_t i = 0; i < n; ++i)
        reply[report::kReplyData + i] = static_cast<std::uint8_t>(~request[report::kSpiData + i]);
    return reply;
}

}  // namespace pelkhid::sim
