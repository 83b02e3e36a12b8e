// Where the calibration records are, as every front end decides it: the place the user gives (an
// SQLite file or a PostgreSQL URL), else the place the PELKHID_RECORDS variable names, else the
// default file of the platform (under $XDG_DATA_HOME, ~/.local/share when it is unset, on Linux;
// %LOCALAPPDATA%\vcx5120a\records.sqlite on Windows). No database is opened here: the program,
// which links no database client, asks it too.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace station {

// The environment variable that names the records when the user gives no place.
inline constexpr const char *kRecordsVariable = "PELKHID_RECORDS";

// `given` when there is one, else what PELKHID_RECORDS holds, else empty: the default file.
std::string recordsLocation(const std::optional<std::string> &given = std::nullopt);

// The default SQLite file; empty when the platform's variables for it are unset (XDG_DATA_HOME and
// HOME, or LOCALAPPDATA).
std::string defaultRecordsPath();

// Whether `location` names a PostgreSQL database ("postgresql://..." or "postgres://...").
bool isPostgresUrl(std::string_view location);

}  // namespace station
