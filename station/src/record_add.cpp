// Adding a record: in one transaction with its steps, once per UUID, superseding the panel's
// previous record.
#include "station/records.h"

#include "database.h"
#include "record_columns.h"
#include "record_transaction.h"

#include <algorithm>
#include <cctype>

namespace station {

namespace {

// Steps inserted by one statement: well under either database's limit of parameters.
constexpr std::size_t kStepsPerInsert = 200;

// A UUID as both databases give it back: 8-4-4-4-12 lower-case hex digits; nothing for anything
// else.
std::optional<std::string> canonicalUuid(const std::string &text)
{
    // Braces, or 32 digits without dashes, fail on the length alone.
    if (text.size() != 36)
        return std::nullopt;
    std::string out = text;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? out[i] != '-' : !std::isxdigit(static_cast<unsigned char>(out[i])))
            return std::nullopt;
        // SQLite keeps UUIDs as text and compares them letter by letter, so without one case the
        // same UUID could be stored twice.
        out[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[i])));
    }
    return out;
}

}  // namespace

// Returns an empty string on success, otherwise the reason. The time and the UUIDs are normalised
// in the caller's record before the database is touched, so a second try after a failure carries
// the same UUID and cannot add a second row.
std::string RecordStore::add(CalibrationRecord &record)
{
    const std::lock_guard lock(mutex_);
    if (access_ == Access::read)
        return "the records at " + place_ + " were opened for reading";
    // Times are kept in one form, which sorts as time does.
    if (record.time.empty())
        record.time = utcNow();
    const std::optional<std::string> time = utcTimeOf(record.time);
    if (!time)
        return "the record's time '" + record.time + "' is no ISO 8601 time";
    record.time = *time;
    if (record.uuid.empty())
        record.uuid = newUuid();
    const std::optional<std::string> uuid = canonicalUuid(record.uuid);
    if (!uuid)
        return "the record's UUID '" + record.uuid + "' is no UUID";
    record.uuid = *uuid;
    if (record.supersedes) {
        const std::optional<std::string> superseded = canonicalUuid(*record.supersedes);
        if (!superseded)
            return "the UUID of the record superseded, '" + *record.supersedes + "', is no UUID";
        record.supersedes = *superseded;
    }

    // The lookups and inserts below share this writing transaction. Every return before commit()
    // leaves the new row and its steps uncommitted.
    Transaction transaction(*database_, database_->beginWriting());
    if (!transaction.started())
        return transaction.error();
    const auto idOfUuid = [&]() -> std::optional<long long> {
        const Outcome there = database_->run("SELECT id FROM records WHERE uuid = $1", {record.uuid});
        return there.rows.empty() ? std::nullopt : integerValueOf(there.rows[0][0]);
    };
    // A record kept once already (a spool sent on again) is not kept twice.
    if (const std::optional<long long> id = idOfUuid()) {
        // Only the id is filled in; the stored row and its steps stay as they are.
        record.id = *id;
        return {};
    }
    // Work goes on in a copy, so a failure below does not leave the caller's record with a
    // predecessor it never got.
    CalibrationRecord kept = record;
    if (kept.panel && !kept.supersedes) {
        // Takes the panel's latest record that is not later than this one, the higher id deciding
        // between equal times. With records at 10:00 and 12:00, one from 11:00 that arrives late
        // supersedes the 10:00 one. A predecessor named by the caller is left alone.
        const Outcome previous = database_->run(
            "SELECT uuid FROM records WHERE panel = $1 AND time <= $2 ORDER BY time DESC, id DESC LIMIT 1",
            {kept.panel, kept.time});
        if (!previous.error.empty())
            return previous.error;
        if (!previous.rows.empty())
            kept.supersedes = previous.rows[0][0];
    }
    std::string names;
    std::string placeholders;
    std::vector<Value> values;
    // Names, placeholders and values grow in the same pass, so the third column always meets $3.
    for (const Column &column : recordColumns()) {
        values.push_back(column.get(kept));
        names += (names.empty() ? "" : ", ") + std::string(column.name);
        placeholders += (placeholders.empty() ? "$" : ", $") + std::to_string(values.size());
    }
    // Another station may keep the same UUID at the same moment: then its record stands.
    const Outcome inserted = database_->run("INSERT INTO records (" + names + ") VALUES (" + placeholders +
                                                ") ON CONFLICT (uuid) DO NOTHING RETURNING id",
                                            values);
    if (!inserted.error.empty())
        return inserted.error;
    // No row comes back when the UUID was already there, so the id is looked up again and no steps
    // are added to the other record.
    if (inserted.rows.empty()) {
        const std::optional<long long> id = idOfUuid();
        if (!id)
            return "the database neither kept the record nor holds its UUID";
        record.id = *id;
        return {};
    }
    const std::optional<long long> id = integerValueOf(inserted.rows[0].empty() ? Value() : inserted.rows[0][0]);
    if (!id)
        return "the database gave the record no id";
    // 450 steps go in as 200, 200 and 50. A full statement binds 601 parameters: the shared record
    // id and three for each step.
    for (std::size_t first = 0; first < kept.steps.size(); first += kStepsPerInsert) {
        std::string sql = "INSERT INTO steps (record_id, position, code, reading) VALUES ";
        std::vector<Value> parameters = {*integerValue(*id)};
        const std::size_t last = std::min(kept.steps.size(), first + kStepsPerInsert);
        for (std::size_t i = first; i < last; ++i) {
            // The position counts through the whole record, not through the batch, so the order of
            // steps survives the split.
            parameters.push_back(*integerValue(static_cast<long long>(i)));
            parameters.push_back(*integerValue(kept.steps[i].code));
            parameters.push_back(numberValue(kept.steps[i].reading));
            // The first step of a batch brings the count to 4 and gives ($1, $2, $3, $4); the next
            // gives ($1, $5, $6, $7).
            const std::size_t n = parameters.size();
            sql += (i == first ? "($1, $" : ", ($1, $") + std::to_string(n - 2) + ", $" + std::to_string(n - 1) +
                   ", $" + std::to_string(n) + ")";
        }
        if (const Outcome steps = database_->run(sql, parameters); !steps.error.empty())
            return steps.error;
    }
    if (std::string error = transaction.commit(); !error.empty())
        return error;
    // Only after the commit does the caller's record take on the predecessor found and the new id.
    record = std::move(kept);
    record.id = *id;
    return {};
}

}  // namespace station
