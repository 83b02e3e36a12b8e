/*
 * Counts results by verdict and remembers a panel's latest pass until a fail removes it; yield()
 * works from the counts alone.
 */
#include "core/shift_tally.h"

namespace operatorstation {

void ShiftTally::add(const PanelResult &result)
{
    switch (result.verdict) {
    case station::Verdict::pass:
        ++pass_;
        // A second pass replaces the first one's record here, though both stay counted.
        passes_[result.panel] = {result.recordUuid, result.recordId, result.code};
        return;
    case station::Verdict::fail: ++fail_; break;
    case station::Verdict::error: ++error_; break;
    case station::Verdict::aborted: ++aborted_; break;
    }
    // A panel tuned again that did not pass this time has no pass to stand on.
    if (result.verdict == station::Verdict::fail)
        passes_.erase(result.panel);
}

std::optional<double> ShiftTally::yield() const
{
    // Guards the division: 3 passes, 1 fail and 2 errors give 3 / 4 = 0.75, while errors alone
    // give none.
    if (pass_ + fail_ == 0)
        return std::nullopt;
    return static_cast<double>(pass_) / (pass_ + fail_);
}

std::optional<PassedPanel> ShiftTally::passOf(const std::string &panel) const
{
    const auto found = passes_.find(panel);
    if (found == passes_.end())
        return std::nullopt;
    return found->second;
}

}  // namespace operatorstation
