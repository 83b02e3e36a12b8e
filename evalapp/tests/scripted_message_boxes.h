// Message boxes for tests: every box is recorded and answered from a script, never shown.
#pragma once

#include "platform/message_boxes.h"

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class ScriptedMessageBoxes final : public MessageBoxes {
public:
    // The boxes shown so far, in order.
    std::vector<MessageBoxRequest> shown;
    // Answers for the next boxes, in order. A box without a scripted answer is answered with
    // Cancel where it has that button, else with its default button, and counted as unexpected.
    std::deque<MessageAnswer> answers;
    int unexpected = 0;
    // Runs as each box shows, before it is answered (the engineer plugs a board back in, say).
    std::function<void(const MessageBoxRequest &)> onShow;

    MessageAnswer show(const MessageBoxRequest &request) override;
};

// Installs scripted boxes for the lifetime of the object and puts the previous boxes back after.
class ScriptedBoxesScope {
public:
    ScriptedBoxesScope();
    ~ScriptedBoxesScope();
    ScriptedBoxesScope(const ScriptedBoxesScope &) = delete;
    ScriptedBoxesScope &operator=(const ScriptedBoxesScope &) = delete;

    ScriptedMessageBoxes &boxes() { return *boxes_; }

private:
    ScriptedMessageBoxes *boxes_;
    std::unique_ptr<MessageBoxes> previous_;
};
