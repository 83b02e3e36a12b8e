// The records of a build without the PostgreSQL client: a postgresql:// URL is refused, so that a
// reader that only ever opens SQLite files does not load libpq and all it brings.
#include "database.h"

namespace station {

OpenedDatabase openPostgres(const std::string &)
{
    return {nullptr, "this reader of the records opens SQLite files only"};
}

}  // namespace station
