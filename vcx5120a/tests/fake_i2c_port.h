// An I2C port for tests: it records every transfer and fails the one a test names.
#pragma once

#include "vcx5120a/i2c_port.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vcx5120a::test {

struct Transfer {
    bool read = false;
    std::uint8_t address = 0;
    std::vector<std::uint8_t> bytes;  // written, or the count of bytes asked for as zeros

    bool operator==(const Transfer &) const = default;
};

inline Transfer writeOf(std::vector<std::uint8_t> bytes, std::uint8_t address = 0x28)
{
    return {false, address, std::move(bytes)};
}

inline Transfer readOf(std::size_t count, std::uint8_t address = 0x28)
{
    return {true, address, std::vector<std::uint8_t>(count, 0)};
}

class FakeI2cPort final : public I2cPort {
public:
    std::vector<Transfer> transfers;
    std::optional<std::size_t> failAt;  // the index of the transfer that fails
    std::uint8_t readValue = 0;         // what every read returns

    I2cStatus write(std::uint8_t address, std::span<const std::uint8_t> bytes) override
    {
        transfers.push_back({false, address, {bytes.begin(), bytes.end()}});
        return outcome();
    }

    I2cStatus read(std::uint8_t address, std::span<std::uint8_t> into) override
    {
        transfers.push_back({true, address, std::vector<std::uint8_t>(into.size(), 0)});
        const I2cStatus status = outcome();
        if (status.ok)
            std::fill(into.begin(), into.end(), readValue);
        return status;
    }

private:
    I2cStatus outcome() const
    {
        if (failAt && transfers.size() - 1 == *failAt)
            return I2cStatus::failure("not acknowledged");
        return I2cStatus::success();
    }
};

}  // namespace vcx5120a::test
