#include "platform/calibrator_port.h"

#include "platform/library_binding.h"
#include "platform/thread_sleep.h"

#include <algorithm>

namespace {

// The library's result for a failed transfer (it has already shown its box).
constexpr int16_t transferFailed = 1;
// The register argument: 0 means "no register phase".
constexpr uint8_t noRegisterPhase = 0x00;
// A calibrator that does not acknowledge gets the library's box, unless the port is quiet.
constexpr int16_t notSilent = 0;
constexpr int16_t silent = 1;

vcx5120a::I2cStatus statusOf(int16_t result)
{
    return result == transferFailed ? vcx5120a::I2cStatus::failure({}) : vcx5120a::I2cStatus::success();
}

}  // namespace

// The data array is sized with indexes 0 to count; the registers array has the one element the
// library fills.
vcx5120a::I2cStatus LibraryI2cPort::write(std::uint8_t address, std::span<const std::uint8_t> bytes)
{
    const uint8_t reg = noRegisterPhase;
    const auto count = static_cast<uint8_t>(std::min<std::size_t>(bytes.size(), PELKHID_ARRAY_MAX - 1));
    pelkHID_ByteArray data{};
    data.count = count + 1;
    std::copy_n(bytes.begin(), count, data.data);
    pelkHID_ByteArray registers{};
    registers.count = 1;
    return statusOf(DLLProjectModule::pelkHID_doI2CWrite(&address, &reg, &count, &data, &registers, &boardNumber_,
                                                         quiet_ ? &silent : &notSilent));
}

vcx5120a::I2cStatus LibraryI2cPort::read(std::uint8_t address, std::span<std::uint8_t> into)
{
    const uint8_t reg = noRegisterPhase;
    const auto count = static_cast<uint8_t>(std::min<std::size_t>(into.size(), PELKHID_ARRAY_MAX - 1));
    pelkHID_ByteArray data{};
    data.count = count + 1;
    pelkHID_ByteArray registers{};
    registers.count = 1;
    const int16_t result = DLLProjectModule::pelkHID_doI2CRead(&address, &reg, &count, &data, &registers, &boardNumber_,
                                                               quiet_ ? &silent : &notSilent);
    // Bytes the library did not fill read as 0.
    for (std::size_t i = 0; i < into.size(); ++i)
        into[i] = static_cast<int32_t>(i) < data.count ? data.data[i] : 0;
    return statusOf(result);
}

namespace {

std::function<void(std::chrono::milliseconds)> &pauseObserver()
{
    static std::function<void(std::chrono::milliseconds)> observer;
    return observer;
}

}  // namespace

void observeProgramPauses(std::function<void(std::chrono::milliseconds)> observer)
{
    pauseObserver() = std::move(observer);
}

void programPause(std::chrono::milliseconds time)
{
    if (pauseObserver())
        pauseObserver()(time);
    pauses::sleepMilliseconds(static_cast<unsigned long>(time.count()));
}
