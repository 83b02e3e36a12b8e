// The shift's counts and yield, and the passes a panel scanned again is asked about.
#include "core/shift_tally.h"

#include <gtest/gtest.h>

namespace {

using operatorstation::PanelResult;
using station::Verdict;

PanelResult result(const std::string &panel, Verdict verdict, std::int64_t id = 0)
{
    PanelResult r;
    r.panel = panel;
    r.verdict = verdict;
    r.recordId = id;
    r.recordUuid = "uuid-" + std::to_string(id);
    return r;
}

TEST(ShiftTally, CountsEachVerdictAndTheYieldOfJudgedPanels)
{
    operatorstation::ShiftTally tally;
    EXPECT_FALSE(tally.yield());
    tally.add(result("A", Verdict::error));
    EXPECT_FALSE(tally.yield());  // an error judges no panel
    tally.add(result("A", Verdict::pass, 1));
    tally.add(result("B", Verdict::pass, 2));
    tally.add(result("C", Verdict::fail, 3));
    tally.add(result("D", Verdict::aborted, 4));
    EXPECT_EQ(tally.passed(), 2);
    EXPECT_EQ(tally.failed(), 1);
    EXPECT_EQ(tally.errors(), 1);
    EXPECT_EQ(tally.aborted(), 1);
    EXPECT_DOUBLE_EQ(*tally.yield(), 2.0 / 3.0);
}

TEST(ShiftTally, KeepsEachPanelsLastPass)
{
    operatorstation::ShiftTally tally;
    tally.add(result("A", Verdict::pass, 1));
    tally.add(result("A", Verdict::pass, 5));
    EXPECT_EQ(tally.passOf("A")->recordId, 5);
    tally.add(result("A", Verdict::error, 6));  // the station's error leaves the pass standing
    EXPECT_EQ(tally.passOf("A")->recordUuid, "uuid-5");
    tally.add(result("A", Verdict::fail, 7));  // a fail ends it
    EXPECT_FALSE(tally.passOf("A"));
    EXPECT_FALSE(tally.passOf("B"));
}

}  // namespace
