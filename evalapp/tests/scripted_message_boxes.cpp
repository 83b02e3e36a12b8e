/*
 * Records each requested box and answers it from a queue, while a scope object installs these
 * boxes and later restores the previous ones.
 */
#include "scripted_message_boxes.h"

MessageAnswer ScriptedMessageBoxes::show(const MessageBoxRequest &request)
{
    shown.push_back(request);
    // Runs before the queue is checked, so the hook can still script this box's answer.
    if (onShow)
        onShow(request);
    if (answers.empty()) {
        ++unexpected;
        const bool hasCancel =
            request.buttons == MessageButtons::retryCancel || request.buttons == MessageButtons::yesNoCancel;
        return hasCancel ? MessageAnswer::cancel : request.defaultButton;
    }
    const MessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

ScriptedBoxesScope::ScriptedBoxesScope()
{
    auto boxes = std::make_unique<ScriptedMessageBoxes>();
    // Taken before the move below, which leaves the local pointer null.
    boxes_ = boxes.get();
    previous_ = installMessageBoxes(std::move(boxes));
}

ScriptedBoxesScope::~ScriptedBoxesScope()
{
    installMessageBoxes(std::move(previous_));
}
