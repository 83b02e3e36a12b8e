// The mouse wheel: each notification that reaches the window is one Up or Down key step of the
// code, written to the DAC register, whichever control has the focus or lies under the pointer.
#include "code_entry_fixture.h"

#include "widgets/circuit_picture.h"
#include "window/mouse_wheel.h"

#include <QGroupBox>
#include <QWheelEvent>

#include <optional>

namespace {

// One wheel notification with the given vertical distance, as the platform delivers it.
bool roll(QWidget *target, int distance, bool inverted = false)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, distance), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, inverted);
    return QApplication::sendEvent(target, &wheel);
}

// Counts the wheel events that reach a widget.
class WheelCounter final : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Wheel)
            ++count;
        return false;
    }
};

using MouseWheelTest = CodeEntryTest;

struct WheelCase {
    const char *name;
    bool sevenBit;
    int start;
    int distance;
    bool inverted;
    int slider;                   // afterwards
    std::optional<uint8_t> byte;  // the code written, if any
};

TEST_F(MouseWheelTest, EachNotificationIsOneStep)
{
    const WheelCase cases[] = {
        {"one notch away", false, 0x40, 120, false, 0x41, 0xA0},
        {"one notch toward", false, 0x40, -120, false, 0x3F, 0x9F},
        {"two notches at once", false, 0x40, 240, false, 0x41, 0xA0},
        {"a fine wheel's small distance", false, 0x40, 15, false, 0x41, 0xA0},
        {"natural scrolling reports it inverted", false, 0x40, -120, true, 0x41, 0xA0},
        {"distance 0", false, 0x40, 0, false, 0x40, std::nullopt},
        {"at 255", false, 255, 120, false, 255, 0xFF},
        {"at 0", false, 0, -120, false, 0, 0x00},
        {"7-bit away", true, 0x40, 120, false, 0x42, 0x21},
        {"7-bit toward", true, 0x40, -120, false, 0x3E, 0x1F},
    };
    for (const WheelCase &c : cases) {
        choose7Bit(c.sevenBit);
        holdCode(c.start);
        w->LabelEnterReminder->show();

        roll(w->txtTest[0], c.distance, c.inverted);

        EXPECT_EQ(w->vscTest[0]->value(), c.slider) << c.name;
        if (c.byte) {
            EXPECT_EQ(i2cTraffic(), dacWrite(*c.byte)) << c.name;
            EXPECT_FALSE(w->LabelEnterReminder->isVisible()) << c.name;
            EXPECT_EQ(sleeps.back(), (RecordedSleep{50, 2})) << c.name;
        } else {
            EXPECT_TRUE(i2cTraffic().empty()) << c.name;
            EXPECT_TRUE(w->LabelEnterReminder->isVisible()) << c.name;
            EXPECT_TRUE(sleeps.empty()) << c.name;
        }
    }
}

TEST_F(MouseWheelTest, WorksOverEveryControlAndGoesNoFurther)
{
    WheelCounter frameSees;
    w->dvrFrame->installEventFilter(&frameSees);
    WheelCounter windowSees;
    w->installEventFilter(&windowSees);

    const std::vector<QWidget *> targets{w->txtTest[0], w->vscTest[0], w->cmdWrite, w->dvrFrame,        w->txtR1,
                                         w->txtAVDD,    w->txtVOUT,    w->Image1,   w->centralWidget(), w.get()};
    for (QWidget *focus : {static_cast<QWidget *>(w->txtTest[0]), static_cast<QWidget *>(w->txtRSET),
                           static_cast<QWidget *>(w->vscTest[0])}) {
        for (QWidget *target : targets) {
            const QString name = target->objectName() + QStringLiteral(" with the focus on ") + focus->objectName();
            holdCode(0x80);
            focus->setFocus(Qt::MouseFocusReason);
            frameSees.count = 0;
            windowSees.count = 0;

            EXPECT_TRUE(roll(target, 120)) << name.toStdString();

            // One step: the slider did not scroll by itself as well.
            EXPECT_EQ(w->vscTest[0]->value(), 0x81) << name.toStdString();
            // With the focus on the slider, its own change handling writes the new code as well.
            const QStringList once = dacWrite(0xC0);
            EXPECT_EQ(i2cTraffic(), focus == w->vscTest[0] ? once + once : once) << name.toStdString();
            // Consumed before any widget sees it: neither delivered nor passed on to a parent.
            EXPECT_EQ(frameSees.count, 0) << name.toStdString();
            EXPECT_EQ(windowSees.count, 0) << name.toStdString();
        }
    }
}

TEST_F(MouseWheelTest, OtherWindowsKeepTheirWheel)
{
    QScrollBar other(Qt::Vertical);
    other.setRange(0, 100);
    other.setValue(50);
    other.show();

    roll(&other, -120);

    EXPECT_NE(other.value(), 50);
    EXPECT_EQ(w->vscTest[0]->value(), 0);
    EXPECT_TRUE(i2cTraffic().empty());
}

TEST_F(MouseWheelTest, ClosingTheWindowEndsTheForwarding)
{
    holdCode(0x80);
    w->close();

    roll(w->txtTest[0], 120);

    EXPECT_EQ(w->txtTest[0]->text(), "80");
    EXPECT_TRUE(i2cTraffic().empty());
    MouseWheel::removeWheelHook();  // a second removal does no harm
}

}  // namespace
