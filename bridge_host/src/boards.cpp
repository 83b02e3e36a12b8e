/*
 * Lists the bridge boards through the linked library, without a session object. connectBoards()
 * comes first, since the other functions take the numbers of boards it opened. Each of them asks
 * the library anew and keeps nothing, so a number holds only until the next connect.
 */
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

namespace {

// One of the library's text exports for board `number` (its path or its serial number), asked
// again with a buffer of the full length when the first buffer was too short.
using TextExport = std::int32_t(PELKHID_CALL *)(const std::int16_t *, char *, const std::int32_t *);

std::string boardText(TextExport read, std::int16_t number)
{
    std::string text(256, '\0');
    std::int32_t size = static_cast<std::int32_t>(text.size());
    std::int32_t length = read(&number, text.data(), &size);
    // A 300-character path does not fit into 256 bytes: the second call gets 301, which leaves
    // room for the closing zero.
    if (length >= size) {
        text.assign(static_cast<std::size_t>(length) + 1, '\0');
        size = length + 1;
        length = read(&number, text.data(), &size);
    }
    if (length < 0)
        return {};
    // Cuts the buffer down to the text, and to what the buffer can hold if the second answer is
    // longer still.
    text.resize(static_cast<std::size_t>(std::min(length, size - 1)));
    return text;
}

}  // namespace

std::string devicePath(std::int16_t number)
{
    return boardText(pelkHID_getDevicePath, number);
}

std::string serialNumber(std::int16_t number)
{
    return boardText(pelkHID_getSerialNumber, number);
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
    // A count of 0 or below gives an empty list.
    for (std::int16_t number = 0; number < count; ++number) {
        BoardInfo board{number, devicePath(number), serialNumber(number), std::nullopt};
        if (withFirmware)
            board.firmware = firmwareVersion(number);
        boards.push_back(std::move(board));
    }
    return boards;
}

}  // namespace bridgehost
