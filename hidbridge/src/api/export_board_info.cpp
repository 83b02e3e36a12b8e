// Exports that tell a host about its boards and the library without a message box: the device
// path and USB serial number of an open board, whether it is still plugged in, its firmware
// version as numbers, and the library's own version. They
// serve front ends that list boards (a board menu, a command-line listing, a Python binding).
#include "core/board_presence.h"
#include "core/board_table.h"
#include "core/exchange.h"
#include "core/firmware_version.h"
#include "api/export_args.h"
#include "api/result_codes.h"
#include "pelkhid.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// The header's version string is the one the build gives the shared object.
static_assert(std::string_view(PELKHID_VERSION_STRING) == PELKHID_BUILD_VERSION,
              "PELKHID_VERSION_STRING in pelkhid.h differs from the library's version in CMake");

using namespace pelkhid;

namespace {

// Copies one text of open board *HIDnumber's row (its path or its serial number) into the host's
// buffer, NUL-terminated and cut to *size - 1 bytes; returns the text's full length, or -1 for a
// NULL pointer, a size below 1 or a number that names no open board. Each argument is read once.
int32_t copyBoardText(const int16_t *HIDnumber, char *out, const int32_t *size,
                      const std::vector<std::string> LibraryState::*column)
{
    return guarded<int32_t>(result::kNoPath, [&]() -> int32_t {
        if (!allPresent(HIDnumber, out, size))
            return result::kNoPath;
        const std::int64_t number = *HIDnumber;
        const std::int32_t capacity = *size;
        if (capacity < 1 || !hidNumberInRange(number))
            return result::kNoPath;
        const std::string &full = (state().*column)[static_cast<std::size_t>(number)];
        const std::size_t copied = std::min(full.size(), static_cast<std::size_t>(capacity - 1));
        std::memcpy(out, full.data(), copied);
        out[copied] = '\0';
        return static_cast<int32_t>(full.size());
    });
}

}  // namespace

extern "C" {

int32_t pelkHID_getDevicePath(const int16_t *HIDnumber, char *path, const int32_t *size)
{
    return copyBoardText(HIDnumber, path, size, &LibraryState::boardPaths);
}

int32_t pelkHID_getSerialNumber(const int16_t *HIDnumber, char *serial, const int32_t *size)
{
    return copyBoardText(HIDnumber, serial, size, &LibraryState::boardSerials);
}

int16_t pelkHID_getFirmwareVersion(const int16_t *HIDnumber, pelkHID_FirmwareVersion *version)
{
    return guarded<int16_t>(result::kFailed, [&]() -> int16_t {
        if (!allPresent(HIDnumber, version))
            return result::kFailed;
        const std::int64_t number = *HIDnumber;
        if (!validateHidNumber(number))
            return result::kFailed;
        Report reply{};
        if (!readVersionReply(number, reply))
            return result::kFailed;
        const VersionFields fields = versionFields(reply);
        pelkHID_FirmwareVersion read{};
        read.major = static_cast<uint8_t>(fields.major);
        read.minor = static_cast<uint8_t>(fields.minor);
        read.year = static_cast<uint16_t>(fields.year);
        read.month = static_cast<uint8_t>(fields.month);
        read.day = static_cast<uint8_t>(fields.day);
        *version = read;
        return result::kDone;
    });
}

int16_t pelkHID_isBoardPresent(const int16_t *HIDnumber)
{
    return guarded<int16_t>(result::kNotOpen, [&]() -> int16_t {
        if (!allPresent(HIDnumber))
            return result::kNotOpen;
        switch (boardPresence(*HIDnumber)) {
        case Presence::present: return result::kPresent;
        case Presence::gone: return result::kGone;
        case Presence::notOpen: break;
        }
        return result::kNotOpen;
    });
}

int16_t pelkHID_countAttachedBoards(void)
{
    return guarded<int16_t>(0, [] { return static_cast<int16_t>(attachedBoardCount()); });
}

const char *pelkHID_getLibraryVersion(void)
{
    return PELKHID_VERSION_STRING;
}

}  // extern "C"
