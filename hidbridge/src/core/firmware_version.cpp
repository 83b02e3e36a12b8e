#include "core/firmware_version.h"

#include <array>
#include <optional>

#include "core/month_names.h"

namespace pelkhid {
namespace {

constexpr std::array<const char *, 12> kEnglishMonths = {"January",   "February", "March",    "April",
                                                         "May",       "June",     "July",     "August",
                                                         "September", "October",  "November", "December"};

}  // namespace

std::string monthName(int month)
{
    if (month < 1 || month > 12)
        return {};
    const std::optional<std::string> local = localMonthName(month);
    return local ? *local : std::string(kEnglishMonths[static_cast<std::size_t>(month - 1)]);
}

std::string versionText(const Report &reply, bool replied)
{
    if (!replied)
        return "Firmware Version unknown";
    const int major = reply[2];
    const int minor = reply[3];
    const int yearHigh = reply[4];
    const int month = reply[6];
    const int day = reply[7];
    std::string text = "Firmware Version " + std::to_string(major) + "." + std::to_string(minor) + " - ";
    if (month < 1 || month > 12 || yearHigh >= 128)
        return text + "date unknown";
    const int year = yearHigh * 256 + reply[5];
    return text + std::to_string(year) + "/" + monthName(month) + "/" + std::to_string(day);
}

}  // namespace pelkhid
