// Listing records: the filters as parameters, times compared as times, and the steps of all the
// records listed in one more query.
#include "station/records.h"

#include "database.h"
#include "record_columns.h"
#include "record_schema_state.h"

#include <unordered_map>

namespace station {

QueriedRecords RecordStore::query(const RecordFilter &filter)
{
    const std::lock_guard lock(mutex_);
    QueriedRecords queried;
    // A reader may hold a version-1 database, and another program may migrate it meanwhile.
    const Schema schema = schemaOf(*database_);
    if (std::string error = unreadable(schema, place_); !error.empty()) {
        queried.error = error;
        return queried;
    }
    const Dialect dialect = database_->dialect();
    const auto value = [&](const char *name) { return columnValue(recordColumn(name), dialect, schema.version); };

    // Fixed conditions; only their values come from outside, as parameters.
    std::string where;
    std::vector<Value> parameters;
    const auto condition = [&](const char *column, const char *comparison, const std::optional<std::string> &given) {
        if (!given)
            return;
        parameters.push_back(*given);
        where += (where.empty() ? " WHERE " : " AND ") + value(column) + comparison + "$" +
                 std::to_string(parameters.size());
    };
    condition("panel", " = ", filter.panel);
    condition("station", " = ", filter.station);
    condition("serial", " = ", filter.serial);
    condition("operator", " = ", filter.operatorName);
    if (filter.mode)
        condition("mode", " = ", std::string(modeName(*filter.mode)));
    if (filter.verdict)
        condition("verdict", " = ", std::string(verdictName(*filter.verdict)));
    // Times compare as times: timestamptz in PostgreSQL, the fixed form in SQLite.
    for (const auto &[given, comparison] : {std::pair{&filter.since, " >= "}, std::pair{&filter.until, " < "}}) {
        if (!*given)
            continue;
        const std::optional<std::string> time = utcTimeOf(**given);
        if (!time) {
            queried.error = "'" + **given + "' is no ISO 8601 time";
            return queried;
        }
        condition("time", comparison, time);
    }

    std::string selected = "id";
    for (const Column &column : recordColumns())
        selected += ", " + columnSelected(column, dialect, schema.version);
    const Outcome found = database_->run(
        "SELECT " + selected + " FROM records" + where + " ORDER BY " + value("time") + ", id", parameters);
    if (!found.error.empty()) {
        queried.error = found.error;
        return queried;
    }
    std::unordered_map<long long, std::size_t> indexOf;
    for (const Row &row : found.rows) {
        CalibrationRecord record;
        record.id = integerValueOf(row[0]).value_or(0);
        for (std::size_t i = 0; i < recordColumns().size(); ++i)
            recordColumns()[i].set(record, row[i + 1]);
        indexOf.emplace(record.id, queried.records.size());
        queried.records.push_back(std::move(record));
    }
    if (queried.records.empty())
        return queried;
    // The steps of all the records listed, in one query.
    const Outcome steps = database_->run("SELECT record_id, code, reading FROM steps WHERE record_id IN"
                                         " (SELECT id FROM records" +
                                             where + ") ORDER BY record_id, position",
                                         parameters);
    if (!steps.error.empty()) {
        queried.error = steps.error;
        queried.records.clear();
        return queried;
    }
    for (const Row &step : steps.rows) {
        const auto listed = indexOf.find(integerValueOf(step[0]).value_or(0));
        if (listed == indexOf.end())
            continue;  // a record kept between the two queries
        queried.records[listed->second].steps.push_back(
            {static_cast<int>(integerValueOf(step[1]).value_or(0)), numberOf(step[2]).value_or(0.0)});
    }
    return queried;
}

}  // namespace station
