/*
 * Settles where the records live: a location the caller gave wins, even an empty one, then the
 * environment variable, and an empty string comes back when neither exists.
 */
#include "station/records_location.h"

#include "user_file.h"

#include <cstdlib>

namespace station {

std::string recordsLocation(const std::optional<std::string> &given)
{
    if (given)
        return *given;
    if (const char *fromEnvironment = std::getenv(kRecordsVariable))
        return fromEnvironment;
    return {};
}

std::string defaultRecordsPath()
{
    return userFilePath("XDG_DATA_HOME", ".local/share", "records.sqlite");
}

bool isPostgresUrl(std::string_view location)
{
    return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

}  // namespace station
