// The shift's counts (pass, fail, error, aborted) and yield, and the panels that passed in it with
// their records, so that a panel scanned again is asked about before it is tuned again.
#pragma once

#include "core/panel_result.h"

#include <map>
#include <optional>
#include <string>

namespace operatorstation {

struct PassedPanel {
    std::string recordUuid;
    std::int64_t recordId = 0;
    std::optional<int> code;
};

class ShiftTally {
public:
    void add(const PanelResult &result);

    int passed() const { return pass_; }
    int failed() const { return fail_; }
    int errors() const { return error_; }
    int aborted() const { return aborted_; }
    // Passes over the panels judged (pass or fail): errors and aborts are the station's, not the
    // panel's. None before a panel was judged.
    std::optional<double> yield() const;

    // The panel's last pass this shift, when it has one.
    std::optional<PassedPanel> passOf(const std::string &panel) const;

private:
    int pass_ = 0, fail_ = 0, error_ = 0, aborted_ = 0;
    std::map<std::string, PassedPanel> passes_;
};

}  // namespace operatorstation
