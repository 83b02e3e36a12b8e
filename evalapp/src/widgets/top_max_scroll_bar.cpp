#include "widgets/top_max_scroll_bar.h"

#include <algorithm>

namespace {
// Sets a flag for the duration of a scope.
class FlagScope {
public:
    explicit FlagScope(bool &flag) : flag_(flag), previous_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = previous_; }
    FlagScope(const FlagScope &) = delete;
    FlagScope &operator=(const FlagScope &) = delete;

private:
    bool &flag_;
    bool previous_;
};
}  // namespace

TopMaxScrollBar::TopMaxScrollBar(QWidget *parent) : QScrollBar(Qt::Vertical, parent)
{
    setInvertedAppearance(true);
    // QScrollBar maps Up and Page Up to steps toward the minimum; here they raise the value.
    setInvertedControls(false);
    connect(this, &QAbstractSlider::actionTriggered, this, &TopMaxScrollBar::turnMouseStepAround);
}

void TopMaxScrollBar::mousePressEvent(QMouseEvent *event)
{
    const FlagScope scope(stepByMouse_);
    QScrollBar::mousePressEvent(event);
}

void TopMaxScrollBar::timerEvent(QTimerEvent *event)
{
    const FlagScope scope(stepByMouse_);
    QScrollBar::timerEvent(event);
}

// Runs after Qt has moved the slider position for the action and before the value follows it.
void TopMaxScrollBar::turnMouseStepAround(int action)
{
    if (!stepByMouse_)
        return;
    int step = 0;
    switch (action) {
    case SliderSingleStepAdd: step = -singleStep(); break;
    case SliderSingleStepSub: step = singleStep(); break;
    case SliderPageStepAdd: step = -pageStep(); break;
    case SliderPageStepSub: step = pageStep(); break;
    default: return;
    }
    setSliderPosition(std::clamp(value() + step, minimum(), maximum()));
}
