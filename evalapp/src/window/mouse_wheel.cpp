#include "window/mouse_wheel.h"

#include "window/frm_main.h"

#include <QApplication>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>

#include <memory>

namespace MouseWheel {

namespace {

// The window whose wheel events are forwarded (cleared when it goes away).
QPointer<frmMain> hookedWindow;

class WheelFilter final : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel || hookedWindow.isNull() || !watched->isWidgetType())
            return false;
        if (static_cast<QWidget *>(watched)->window() != hookedWindow.data())
            return false;
        const auto &wheel = *static_cast<QWheelEvent *>(event);
        hookedWindow->MouseWheelRolled(wheelRotation(wheel.angleDelta().y(), wheel.inverted()));
        return true;
    }
};

// The filter in front of every widget's event handling while the forwarding is installed.
std::unique_ptr<WheelFilter> wheelFilter;

}  // namespace

int wheelRotation(int angleDeltaY, bool inverted)
{
    return inverted ? -angleDeltaY : angleDeltaY;
}

void installWheelHook(frmMain *window)
{
    removeWheelHook();
    hookedWindow = window;
    wheelFilter = std::make_unique<WheelFilter>();
    qApp->installEventFilter(wheelFilter.get());
}

void removeWheelHook()
{
    if (wheelFilter && qApp)
        qApp->removeEventFilter(wheelFilter.get());
    wheelFilter.reset();
    hookedWindow = nullptr;
}

}  // namespace MouseWheel
