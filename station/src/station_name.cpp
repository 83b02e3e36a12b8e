#include "station/station_name.h"

#include <array>
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace station {

std::string thisComputersName()
{
#ifdef _WIN32
    // The computer's NetBIOS name, as a Windows user knows the station.
    std::array<char, MAX_COMPUTERNAME_LENGTH + 1> name{};
    DWORD size = static_cast<DWORD>(name.size());
    if (!::GetComputerNameA(name.data(), &size) || size == 0)
        return "unknown";
    return std::string(name.data(), size);
#else
    std::array<char, 256> name{};
    if (::gethostname(name.data(), name.size() - 1) != 0 || name[0] == '\0')
        return "unknown";
    return name.data();
#endif
}

}  // namespace station
