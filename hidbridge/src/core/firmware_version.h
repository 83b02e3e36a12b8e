// The firmware version's reply read into its fields, and the month names its text uses.
#pragma once

#include <cstdint>
#include <optional>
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

// The version fields when the reply came (firmwareVersionText in core/messages.h words them).
std::optional<VersionFields> versionOf(const Report &reply, bool replied);

}  // namespace pelkhid
