/*
 * Builds a per-user default path from the environment; it creates no folder and does not check
 * that the file exists.
 */
#include "user_file.h"

#include <cstdlib>
#include <filesystem>

namespace station {

std::string userFilePath([[maybe_unused]] const char *xdgVariable, [[maybe_unused]] const char *homeFallback,
                         const char *name)
{
    std::filesystem::path base;
#ifdef _WIN32
    if (const char *local = std::getenv("LOCALAPPDATA"); local && *local)
        base = local;
    else
        return {};
#else
    // A relative value counts as unset, so HOME is tried next.
    if (const char *xdg = std::getenv(xdgVariable); xdg && *xdg == '/')
        base = xdg;
    else if (const char *home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / homeFallback;
    else
        return {};
#endif
    return (base / "vcx5120a" / name).string();
}

}  // namespace station
