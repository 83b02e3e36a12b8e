/*
 * Turns codes into register bytes and carries them over the I2C port, with each public operation
 * reduced to a choice of access mode for one shared write path or one shared read path. Both paths
 * select the mode before they touch the data register and return at the first transfer that fails.
 * A store joins the two: write, pause, then a recall whose byte is compared with the one written.
 * No state is kept between calls except the port, the address and the pause.
 */
#include "vcx5120a/calibrator.h"

#include <array>
#include <thread>

namespace vcx5120a {

namespace {

CalibratorResult failed(CalibratorFailure failure, std::string detail = {})
{
    CalibratorResult result;
    result.failure = failure;
    result.detail = std::move(detail);
    return result;
}

void sleepFor(std::chrono::milliseconds time)
{
    std::this_thread::sleep_for(time);
}

}  // namespace

// The text grows from the inside out: a recall that fails inside a store gives "reading the stored
// code back: reading the data register failed: <detail>". The detail part is dropped when the port
// gave no words.
std::string describe(const CalibratorResult &result)
{
    std::string what;
    switch (result.failure) {
    case CalibratorFailure::none: return {};
    case CalibratorFailure::invalidCode: what = "the code lies outside the range of the bit mode"; break;
    case CalibratorFailure::selectAccessMode: what = "selecting the access mode failed"; break;
    case CalibratorFailure::writeDataRegister: what = "writing the data register failed"; break;
    case CalibratorFailure::pointAtDataRegister: what = "pointing at the data register failed"; break;
    case CalibratorFailure::readDataRegister: what = "reading the data register failed"; break;
    case CalibratorFailure::readBackDiffers:
        what = "the EEPROM read back code " + std::to_string(result.readBack.value_or(-1)) + ", not the code stored " +
               std::to_string(result.code);
        break;
    }
    if (result.duringReadBack)
        what = "reading the stored code back: " + what;
    if (!result.detail.empty())
        what += ": " + result.detail;
    return what;
}

std::string_view failureName(CalibratorFailure failure)
{
    switch (failure) {
    case CalibratorFailure::none: return "none";
    case CalibratorFailure::invalidCode: return "invalidCode";
    case CalibratorFailure::selectAccessMode: return "selectAccessMode";
    case CalibratorFailure::writeDataRegister: return "writeDataRegister";
    case CalibratorFailure::pointAtDataRegister: return "pointAtDataRegister";
    case CalibratorFailure::readDataRegister: return "readDataRegister";
    case CalibratorFailure::readBackDiffers: return "readBackDiffers";
    }
    // Reached only by a value outside the enumerators; the switch has no default case.
    return "unknown";
}

// An empty pause is replaced by the real sleep, so pause_ can be called without a check. The port
// is held by reference and must outlive the calibrator.
Calibrator::Calibrator(I2cPort &port, std::uint8_t address, Pause pause)
    : port_(port), address_(address), pause_(pause ? std::move(pause) : Pause(sleepFor))
{}

CalibratorResult Calibrator::selectAccess(AccessMode mode)
{
    const std::array<std::uint8_t, 2> bytes{kControlRegister, static_cast<std::uint8_t>(mode)};
    const I2cStatus status = port_.write(address_, bytes);
    if (!status.ok)
        return failed(CalibratorFailure::selectAccessMode, status.detail);
    return {};
}

CalibratorResult Calibrator::writeData(AccessMode mode, int code, BitMode bits)
{
    // The range check comes before the mode write, so an invalid code causes no bus traffic. Code
    // 77 gives byte 0xA6 in 8-bit mode and 0x4D in 7-bit mode.
    const std::optional<std::uint8_t> byte = registerByte(code, bits);
    if (!byte)
        return failed(CalibratorFailure::invalidCode);
    CalibratorResult result = selectAccess(mode);
    if (!result.ok())
        return result;
    const std::array<std::uint8_t, 2> bytes{kDataRegister, *byte};
    const I2cStatus status = port_.write(address_, bytes);
    if (!status.ok)
        return failed(CalibratorFailure::writeDataRegister, status.detail);
    result.registerByte = *byte;
    result.code = code;
    return result;
}

CalibratorResult Calibrator::readData(AccessMode mode, BitMode bits)
{
    CalibratorResult result = selectAccess(mode);
    if (!result.ok())
        return result;
    // A write of the register number alone moves the pointer and carries no data byte, so it
    // leaves the register's content as it is.
    const std::array<std::uint8_t, 1> pointer{kDataRegister};
    I2cStatus status = port_.write(address_, pointer);
    if (!status.ok)
        return failed(CalibratorFailure::pointAtDataRegister, status.detail);
    std::array<std::uint8_t, 1> byte{};
    status = port_.read(address_, byte);
    if (!status.ok)
        return failed(CalibratorFailure::readDataRegister, status.detail);
    result.registerByte = byte[0];
    // The same byte reads differently by mode: 0xA6 is code 77 in 8-bit mode and 38 in 7-bit mode.
    result.code = codeFromRegisterByte(byte[0], bits);
    return result;
}

CalibratorResult Calibrator::writeDac(int code, BitMode mode)
{
    return writeData(AccessMode::dacOnly, code, mode);
}

// The pause must come before the recall, which would otherwise read the EEPROM while it is still
// being programmed. A failed data write is also followed by the pause, but not by a recall.
CalibratorResult Calibrator::storeEeprom(int code, BitMode mode, StoreCheck check)
{
    CalibratorResult result = writeData(AccessMode::eeprom, code, mode);
    // The pause follows a data write that reached the calibrator; a failed mode write has
    // programmed nothing.
    if (result.ok() || result.failure == CalibratorFailure::writeDataRegister)
        pause_(kEepromProgrammingTime);
    // Without the check a success returns with `verified` false and `readBack` empty, so `ok()`
    // alone does not mean the EEPROM was compared.
    if (!result.ok() || check == StoreCheck::noVerify)
        return result;

    // The recall's read gives the EEPROM's byte (and loads it into the DAC register).
    CalibratorResult recalled = readData(AccessMode::eeprom, mode);
    if (!recalled.ok()) {
        recalled.duringReadBack = true;
        // The failed recall's result is the one returned, so the stored code and its byte are
        // copied in; `readBack` stays empty because nothing was read.
        recalled.code = code;
        recalled.registerByte = result.registerByte;
        return recalled;
    }
    result.readBack = recalled.code;
    // The whole byte is compared: in 7-bit mode a set bit 7 is a difference the code hides.
    if (recalled.registerByte != result.registerByte)
        result.failure = CalibratorFailure::readBackDiffers;
    else
        result.verified = true;
    return result;
}

// Selecting the DAC-only mode first matters after a store or recall: in EEPROM mode the read would
// load the EEPROM over the live code.
CalibratorResult Calibrator::readDac(BitMode mode)
{
    return readData(AccessMode::dacOnly, mode);
}

CalibratorResult Calibrator::recallEeprom(BitMode mode)
{
    return readData(AccessMode::eeprom, mode);
}

}  // namespace vcx5120a
