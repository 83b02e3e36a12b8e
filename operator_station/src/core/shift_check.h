// Whether a shift can start: the records take a record, the bench board is there and this
// process's own, and the meter answers *IDN?. Each that does not is named with why.
#pragma once

#include <string>
#include <vector>

namespace operatorstation {

enum class ShiftFault { records, board, meter };

struct ShiftProblem {
    ShiftFault fault;
    std::string message;
};

struct ShiftCheck {
    std::vector<ShiftProblem> problems;  // empty: the shift may start
    std::string meterIdentity;           // the meter's *IDN? answer when it answered
    std::string boardName;               // the board's serial number when it was found
    std::string recordsPlace;            // where the records go, without a password

    bool ok() const { return problems.empty(); }
};

}  // namespace operatorstation
