// The text of the firmware version box and the month names it uses.
#pragma once

#include <cstdint>
#include <string>

#include "core/protocol.h"

namespace pelkhid {

// The full name of month 1..12 in the user's language as UTF-8 text (see localMonthName);
// English when the system gives no name.
std::string monthName(int month);

// The fields of the version get's reply: bytes 2 major, 3 minor, 4-5 year high byte first,
// 6 month, 7 day.
struct VersionFields {
    int major, minor, year, month, day;
};
VersionFields versionFields(const Report &reply);

// The version get on board hidNumber: sends 01 00 01 and waits for the reply (the USB box when
// none comes). Returns whether the reply came; reply then holds it.
bool readVersionReply(std::int64_t hidNumber, Report &reply);

// "Firmware Version <major>.<minor> - <year>/<month name>/<day>" from the reply of the version
// get.
// "Firmware Version <major>.<minor> - date unknown" when the month lies outside 1..12 or the
// year does not fit 16 bits signed (byte 4 of 128 or more); "Firmware Version unknown" when no
// reply came.
std::string versionText(const Report &reply, bool replied);

}  // namespace pelkhid
