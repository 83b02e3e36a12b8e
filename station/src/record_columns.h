// The records table's columns, once: their names, their types in each database, how a version-1
// row gives each one, and how each maps to a CalibrationRecord. CREATE, INSERT, SELECT, the
// migration from version 1 and the reading of rows are all made from this one table.
#pragma once

#include "database.h"
#include "station/record.h"

#include <functional>
#include <string>
#include <vector>

namespace station {

enum class ColumnKind { text, integer, real, boolean, time, uuid, verdict };

struct Column {
    const char *name;
    ColumnKind kind;
    bool notNull;
    // The version-1 column this one was (the same name), or empty when version 1 had none.
    bool inVersion1;
    std::function<Value(const CalibrationRecord &)> get;
    std::function<void(CalibrationRecord &, const Value &)> set;
};

// A double as text with every digit kept, and back.
Value numberValue(std::optional<double> value);
std::optional<double> numberOf(const Value &value);

// An integer as text, and back (nothing for what is no integer).
Value integerValue(std::optional<long long> value);
std::optional<long long> integerValueOf(const Value &value);

// Every column but the id, in table order.
const std::vector<Column> &recordColumns();

// "name TYPE [NOT NULL] [CHECK ...]" for CREATE TABLE.
std::string columnDefinition(const Column &column, Dialect dialect);

// The expression that gives the column's value in a database at `version`, for SELECT and WHERE:
// a version-1 row's value converted as the migration converts it; NULL for what it lacks. The
// migration itself passes `forMigration`, which gives a version-1 record a new UUID.
std::string columnValue(const Column &column, Dialect dialect, int version, bool forMigration = false);

// The expression a SELECT lists for the column: its value, a time in the records' form.
std::string columnSelected(const Column &column, Dialect dialect, int version);

// The column named `name`.
const Column &recordColumn(const std::string &name);

}  // namespace station
