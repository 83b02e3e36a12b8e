/*
 * Turns a board's firmware version into text, leaving the date out when month or day lies outside
 * 1 to 12 or 1 to 31.
 */
#include "bridge_host/board_info.h"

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

}  // namespace bridgehost
