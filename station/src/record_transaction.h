// A transaction of the records: all of its statements or none.
#pragma once

#include "database.h"

#include <string>

namespace station {

// Runs statements in one transaction: all of them or none. Rolled back unless committed.
class Transaction {
public:
    Transaction(Database &database, const std::string &begin) : database_(database)
    {
        error_ = database_.run(begin).error;
        open_ = error_.empty();
    }
    ~Transaction()
    {
        if (open_)
            database_.run("ROLLBACK");
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    const std::string &error() const { return error_; }
    bool started() const { return open_; }
    std::string commit()
    {
        open_ = false;
        std::string error = database_.run("COMMIT").error;
        if (!error.empty())
            database_.run("ROLLBACK");
        return error;
    }

private:
    Database &database_;
    std::string error_;
    bool open_ = false;
};

}  // namespace station
