#include "station/records_location.h"

#include <cstdlib>
#include <filesystem>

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
    std::filesystem::path base;
#ifdef _WIN32
    // The user's local application data (not roamed): %LOCALAPPDATA%\vcx5120a\records.sqlite.
    if (const char *local = std::getenv("LOCALAPPDATA"); local && *local)
        base = local;
    else
        return {};
#else
    if (const char *data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        base = data;
    else if (const char *home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".local" / "share";
    else
        return {};
#endif
    return (base / "vcx5120a" / "records.sqlite").string();
}

bool isPostgresUrl(std::string_view location)
{
    return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

}  // namespace station
