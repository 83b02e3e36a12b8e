// The lines the library writes on standard error by itself, outside any box: a setting in the
// environment that cannot be used (PELKHID_SIM, PELKHID_SIM_BENCH, PELKHID_TRACE). Each starts
// with the library's name so that a host's user can tell whose line it is. It includes nothing of
// the library, so the simulated boards use it as the core does.
#pragma once

#include <cstdio>
#include <map>
#include <mutex>
#include <string>

namespace pelkhid {

inline constexpr const char *kDiagnosticPrefix = "libpelkhid: ";

// Writes `libpelkhid: <variable>="<value>"<problem>` as one line. A variable is named once per
// value: the same value again writes nothing, until another value was reported.
inline void reportSetting(const char *variable, const std::string &value, const std::string &problem)
{
    static std::mutex mutex;
    static std::map<std::string, std::string> lastReported;
    std::lock_guard lock(mutex);
    const auto [it, added] = lastReported.try_emplace(variable, value);
    if (!added) {
        if (it->second == value)
            return;
        it->second = value;
    }
    std::fprintf(stderr, "%s%s=\"%s\"%s\n", kDiagnosticPrefix, variable, value.c_str(), problem.c_str());
}

}  // namespace pelkhid
