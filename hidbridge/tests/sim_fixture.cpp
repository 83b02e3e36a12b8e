#include "sim_fixture.h"

namespace pelkhid_test {

ScriptedBoxes::ScriptedBoxes()
{
    pelkHID_setMessageHandler(&ScriptedBoxes::handle, this);
}

ScriptedBoxes::~ScriptedBoxes()
{
    pelkHID_setMessageHandler(nullptr, nullptr);
}

std::int32_t PELKHID_CALL ScriptedBoxes::handle(void *context, const char *text, std::int32_t buttons)
{
    auto *self = static_cast<ScriptedBoxes *>(context);
    self->shown.push_back({text, buttons});
    // Called before the answers are looked at, so a test can still queue the answer to this very
    // box. The first box has index 0.
    if (self->onShow)
        self->onShow(self->shown.size() - 1);
    if (!self->answers.empty()) {
        const std::int32_t answer = self->answers.front();
        self->answers.pop_front();
        return answer;
    }
    // With no answer queued, a retry box is cancelled, so a caller that asks again on each retry
    // comes to an end.
    return buttons == PELKHID_BUTTONS_RETRY_CANCEL ? PELKHID_ANSWER_CANCEL : PELKHID_ANSWER_OK;
}

std::vector<std::string> ScriptedBoxes::texts() const
{
    std::vector<std::string> out;
    for (const Box &b : shown)
        out.push_back(b.text);
    return out;
}

Report64 reportOf(const Bytes &leading)
{
    Report64 r{};
    // Bytes past the given ones stay zero, and bytes beyond the report's size are dropped.
    for (std::size_t i = 0; i < leading.size() && i < r.size(); ++i)
        r[i] = leading[i];
    return r;
}

std::vector<Report64> requestsOf(int id)
{
    std::vector<Report64> out;
    const int n = pelkSim_requestCount(id);
    for (int i = 0; i < n; ++i) {
        Report64 r{};
        pelkSim_request(id, i, r.data());
        out.push_back(r);
    }
    return out;
}

void SimBoards::SetUp()
{
    pelkHID_closeHandles();
}

void SimBoards::TearDown()
{
    pelkHID_closeHandles();
}

void SimBoards::connectTo(int n)
{
    // A failed ASSERT leaves only this function, not the test that called it.
    ASSERT_EQ(pelkSim_reset(n), 0);
    ASSERT_EQ(pelkHID_connect(), n);
    // A connect opens no board; a host that works with every board owns each from its first
    // request. The tests start from there.
    for (std::int16_t number = 0; number < n; ++number)
        ASSERT_EQ(pelkHID_claimBoard(&number), PELKHID_CLAIM_OWNED);
    // Cleared last, so that the log and the boxes hold only what the test itself causes.
    pelkSim_clearLog();
    boxes.shown.clear();
}

}  // namespace pelkhid_test
