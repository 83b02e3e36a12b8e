// Opening a store (to read: nothing made or migrated; to write: made and migrated under a lock
// that stations opening together share), its schema version and the proof that it takes writes.
#include "station/records.h"

#include "database.h"
#include "password_mask.h"
#include "record_columns.h"
#include "record_schema.h"
#include "record_schema_state.h"
#include "record_transaction.h"

#include <filesystem>

namespace station {

namespace {

#ifdef _WIN32
constexpr const char *kNoRecordsPlace = "no place for the records: set LOCALAPPDATA, or give --records FILE";
#else
constexpr const char *kNoRecordsPlace = "no place for the records: set XDG_DATA_HOME or HOME, or give --records FILE";
#endif

}  // namespace

// Picks the database by the form of `location`, opens it, then checks the schema (read) or
// migrates it (write). The result holds either a store or an error message; on failure a store
// already made is destroyed on return.
OpenedStore RecordStore::open(const std::string &location, Access access)
{
    const bool postgres = isPostgresUrl(location);
    // Messages name the location without its passwords, libpq's too.
    const auto failed = [&](const std::string &message) {
        return OpenedStore{nullptr, postgres ? withoutPasswordsOf(message, location) : message};
    };
    OpenedDatabase opened;
    std::string place;
    if (postgres) {
        // This masked form is also what the store keeps as place_, so its later messages can name
        // the place without passwords.
        place = withoutPasswordsOf(location, location);
        opened = openPostgres(location);
    } else {
        place = location.empty() ? defaultRecordsPath() : location;
        if (place.empty())
            return failed(kNoRecordsPlace);
        if (access == Access::read) {
            // The error code keeps exists() from throwing, and tells a place that could not be
            // examined from one that is not there.
            std::error_code error;
            if (!std::filesystem::exists(place, error))
                return failed(error ? place + ": " + error.message() : "no records at " + place);
        } else if (location.empty()) {
            // Only the default place gets its directories made; a location that was given must
            // have its own. A failure here is left to show when the file is opened.
            std::error_code ignored;
            std::filesystem::create_directories(std::filesystem::path(place).parent_path(), ignored);
        }
        opened = openSqlite(place, access == Access::read);
    }
    if (!opened.database)
        return failed("cannot open the records at " + place + ": " + opened.error);
    std::unique_ptr<RecordStore> store(new RecordStore(std::move(opened.database), place));
    // proveWritable refuses a store opened for reading by this value.
    store->access_ = access;
    if (access == Access::read) {
        if (std::string error = unreadable(schemaOf(*store->database_), place); !error.empty())
            return failed("cannot read the records at " + place + ": " + error);
    } else if (std::string error = store->migrate(); !error.empty()) {
        return failed("cannot bring the records at " + place + " up to date: " + error);
    }
    return {std::move(store), {}};
}

RecordStore::RecordStore(std::unique_ptr<Database> database, std::string place)
    : database_(std::move(database)), place_(std::move(place))
{}

// Defined here because deleting the Database needs its full type, which database.h gives.
RecordStore::~RecordStore() = default;

// Gives 0 when the tables cannot be listed, or when no version is noted.
int RecordStore::schemaVersion()
{
    const std::lock_guard lock(mutex_);
    return schemaOf(*database_).version;
}

// Returns an empty string on success. open calls it before handing out the store, so it does not
// take mutex_. Once the transaction has started, each early return rolls everything back through
// its destructor.
std::string RecordStore::migrate()
{
    // A current schema needs no writing transaction (nor the right to take one).
    Schema schema = schemaOf(*database_);
    if (!schema.error.empty())
        return schema.error;
    if (schema.version == kSchemaVersion && schema.recordsTable)
        return {};
    Transaction transaction(*database_, database_->beginWriting());
    if (!transaction.started())
        return transaction.error();
    // An empty statement means that this database needs no further lock beyond the writing
    // transaction.
    if (const std::string lock = database_->lockSchema(); !lock.empty())
        if (Outcome locked = database_->run(lock); !locked.error.empty())
            return locked.error;
    // Another station may have migrated while this one waited for the lock.
    schema = schemaOf(*database_);
    if (!schema.error.empty())
        return schema.error;
    // Without this check the loop below would have nothing to do for a newer schema, and the store
    // would open as if it were current.
    if (schema.version > kSchemaVersion)
        return newerSchema(place_, schema.version);
    if (!schema.versionTable) {
        // Tables without a version table are not taken over, even when one is called records.
        if (schema.otherTables || schema.recordsTable)
            return place_ + " holds tables of another program";
        if (Outcome made = database_->run("CREATE TABLE schema_version (version INTEGER NOT NULL)");
            !made.error.empty())
            return made.error;
    }
    // A fresh database starts at 0 and runs versions 1 and 2; one at version 1 runs only 2. Each
    // step adds its own row, which is why schemaOf asks for the MAX.
    for (int version = schema.version + 1; version <= kSchemaVersion; ++version) {
        for (const std::string &statement : migrationTo(version, database_->dialect()))
            if (Outcome done = database_->run(statement); !done.error.empty())
                return "migrating to schema version " + std::to_string(version) + ": " + done.error;
        if (Outcome noted =
                database_->run("INSERT INTO schema_version (version) VALUES ($1)", {*integerValue(version)});
            !noted.error.empty())
            return noted.error;
    }
    return transaction.commit();
}

// Tries an insert in a transaction that is never committed, so the proof leaves no record behind.
// An empty string means that writing works.
std::string RecordStore::proveWritable()
{
    const std::lock_guard lock(mutex_);
    if (access_ == Access::read)
        return "the records at " + place_ + " were opened for reading";
    const Schema schema = schemaOf(*database_);
    if (!schema.error.empty())
        return schema.error;
    // The version is read again here, since another program may have migrated the database after
    // this store was opened.
    if (schema.version != kSchemaVersion)
        return "the records at " + place_ + " are at schema version " + std::to_string(schema.version) +
               "; this tool writes version " + std::to_string(kSchemaVersion);
    Transaction transaction(*database_, database_->beginWriting());
    if (!transaction.started())
        return transaction.error();
    // The result is made before the transaction's destructor runs, so the attempt lies inside the
    // transaction.
    return database_->insertRefused();  // the transaction is rolled back
}

}  // namespace station
