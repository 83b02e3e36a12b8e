// The records' schema as numbered migrations: the statements that bring a database from one
// version to the next, in the words of each database.
#pragma once

#include "database.h"

#include <string>
#include <vector>

namespace station {

// The statements that bring a database at `version` - 1 to `version` (1 .. kSchemaVersion).
std::vector<std::string> migrationTo(int version, Dialect dialect);

}  // namespace station
