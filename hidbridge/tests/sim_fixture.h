// Shared test fixture: simulated boards and a scripted message handler that records every box.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "pelkhid.h"
#include "pelkhid_sim.h"

namespace pelkhid_test {

using Bytes = std::vector<std::uint8_t>;
using Report64 = std::array<std::uint8_t, 64>;

struct Box {
    std::string text;
    std::int32_t buttons;
};

// Records every box; answers from `answers`, then OK / Cancel once the script runs out.
class ScriptedBoxes {
public:
    ScriptedBoxes();
    ~ScriptedBoxes();
    ScriptedBoxes(const ScriptedBoxes &) = delete;
    ScriptedBoxes &operator=(const ScriptedBoxes &) = delete;

    std::vector<Box> shown;
    std::deque<std::int32_t> answers;
    // Runs before the answer is given, with the box's index (to plug a board in, say).
    std::function<void(std::size_t)> onShow;

    std::vector<std::string> texts() const;

private:
    static std::int32_t PELKHID_CALL handle(void *context, const char *text, std::int32_t buttons);
};

// A report as the test expects it: the given leading bytes, the rest 0.
Report64 reportOf(const Bytes &leading);
// Every request board `id` has received since the last clear.
std::vector<Report64> requestsOf(int id);

class SimBoards : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Resets the simulation to n boards, connects to them and claims each one.
    void connectTo(int n);

    ScriptedBoxes boxes;
};

}  // namespace pelkhid_test
