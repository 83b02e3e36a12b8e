#include "bridge_host/boards.h"

#include "pelkhid.h"

#include <algorithm>
#include <cstdio>

namespace bridgehost {

std::string FirmwareVersion::text() const
{
    char buffer[48];
    if (month >= 1 && month <= 12 && day >= 1 && day <= 31)
        std::snprintf(buffer, sizeof buffer, "%d.%d (%04d-%02d-%02d)", major, minor, year, month, day);
    else
        std::snprintf(buffer, sizeof buffer, "%d.%d", major, minor);
    return buffer;
}

std::string devicePath(std::int16_t number)
{
    std::string path(256, '\0');
    std::int32_t size = static_cast<std::int32_t>(path.size());
    std::int32_t length = pelkHID_getDevicePath(&number, path.data(), &size);
    if (length >= size) {
        path.assign(static_cast<std::size_t>(length) + 1, '\0');
        size = length + 1;
        length = pelkHID_getDevicePath(&number, path.data(), &size);
    }
    if (length < 0)
        return {};
    path.resize(static_cast<std::size_t>(std::min(length, size - 1)));
    return path;
}

std::optional<FirmwareVersion> firmwareVersion(std::int16_t number)
{
    pelkHID_FirmwareVersion version{};
    if (pelkHID_getFirmwareVersion(&number, &version) != 0)
        return std::nullopt;
    return FirmwareVersion{version.major, version.minor, version.year, version.month, version.day};
}

std::vector<BoardInfo> connectBoards(bool withFirmware)
{
    const std::int16_t count = pelkHID_connect();
    std::vector<BoardInfo> boards;
    for (std::int16_t number = 0; number < count; ++number) {
        BoardInfo board{number, devicePath(number), std::nullopt};
        if (withFirmware)
            board.firmware = firmwareVersion(number);
        boards.push_back(std::move(board));
    }
    return boards;
}

}  // namespace bridgehost
