/*
 * Asks a board for its firmware version and splits the reply into numbers. Request and reply wait
 * share one exchange lock, and the resulting bool tells versionOf whether the report may be
 * decoded.
 */
#include "core/exchange_lock.h"
#include "core/firmware_version.h"

#include <array>
#include <optional>

#include "core/exchange.h"
#include "platform/seams.h"

namespace pelkhid {
namespace {

constexpr std::array<const char *, 12> kEnglishMonths = {"January",   "February", "March",    "April",
                                                         "May",       "June",     "July",     "August",
                                                         "September", "October",  "November", "December"};

}  // namespace

std::string monthName(int month)
{
    // Also guards the table index below: month 12 reads entry 11.
    if (month < 1 || month > 12)
        return {};
    const std::optional<std::string> local = localMonthName(month);
    return local ? *local : std::string(kEnglishMonths[static_cast<std::size_t>(month - 1)]);
}

VersionFields versionFields(const Report &reply)
{
    // For the year, bytes 0x07 and 0xE8 give 7 * 256 + 232 = 2024. No field is range-checked here.
    return {reply[report::kVersionMajor], reply[report::kVersionMinor],
            reply[report::kVersionYearHigh] * 256 + reply[report::kVersionYearLow], reply[report::kVersionMonth],
            reply[report::kVersionDay]};
}

bool readVersionReply(std::int64_t hidNumber, Report &reply)
{
    const ExchangeLock exchange(hidNumber);
    // When the send does not return kSent, the wait is skipped.
    return sendCommand(hidNumber, kCmdVersion, kGet, {}, reply) == kSent && awaitReply(reply);
}

std::optional<VersionFields> versionOf(const Report &reply, bool replied)
{
    if (!replied)
        return std::nullopt;
    return versionFields(reply);
}

}  // namespace pelkhid
