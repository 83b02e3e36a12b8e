// The window as built: every control with its place, caption, tool tip and start state.
#include "window_fixture.h"

#include "widgets/circuit_picture.h"
#include "widgets/dorvane_logo.h"
#include "widgets/graphical_button.h"
#include "widgets/line_control.h"
#include "widgets/top_max_scroll_bar.h"
#include "widgets/twips.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Shown and Hidden ask only whether the control is visible. Checked and Unchecked ask that it is
// visible, that it is a QAbstractButton, and that its check mark agrees.
enum class State { Shown, Hidden, Checked, Unchecked };

// Controls whose text the calculation at the end of the start-up writes, and controls that move
// with the calculator's pointer (their top is checked at the design place only before start-up).
enum Runtime { Fixed = 0, Computed = 1, Moves = 2 };

// One expected control. The trailing fields have defaults, so a row may stop after its state; it
// is then Fixed and its alignment is not compared.
struct ControlRow {
    const char *name;
    // A function and not a pointer, because the table is built once while each test starts a
    // window of its own; the row finds its control in the window it is handed.
    std::function<QWidget *(frmMain &)> member;
    // Compared with the objectName of the direct parent widget, so a control moved into another
    // frame fails even if it looks the same on screen.
    const char *parent;  // object name of the containing frame, "client" for the window
    // Relative to the parent, not to the window. twipsRect turns it into the pixels that the
    // widget's geometry is compared with.
    QRect twips;         // left, top, width, height
    // What captionOf must return. It is empty for a control without text such as the slider, and
    // not compared at all when runtime has Computed.
    QString caption;
    // Compared in every row, so an empty string means that the control must have no tool tip.
    QString toolTip;
    State state;
    // Left empty, it means "not checked", not "no alignment".
    Qt::Alignment alignment = {};  // labels and text boxes
    // Bits of Runtime, held as an int so that they can be combined: txtVOUT has Computed | Moves =
    // 3, which leaves out both its text and its top.
    int runtime = Fixed;
};

// The argument is pasted after "w.", so an array element such as opDisplayMode[0] works too. The
// stated return type turns each control's own class into QWidget *, and a control renamed or
// removed in frmMain stops the build here.
#define MEMBER(expr) [](frmMain &w) -> QWidget * { return w.expr; }

// Shared by txtTest0 and txtDVR7Bit, the 8-bit and 7-bit code boxes. Both have the same rectangle
// in the table, and only txtTest0 is visible at the start.
const QString codeTip = QStringLiteral("Type in a Value, or use Up/Down and Page Up/Down keys or Mouse scroll wheel");
constexpr Qt::Alignment centred = Qt::AlignCenter;
constexpr Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;

// The expected design of the window, read by the test of each control's properties and by the test
// that each control lies inside its parent. A control added to the window is covered by both once
// it has a row here.
const std::vector<ControlRow> &controlTable()
{
    // Built at the first call and kept for the whole run, so the reference returned stays valid.
    // Texts are compared exactly, down to the two blanks that end cmdRead's tool tip. In Computed
    // rows the caption only records the design text: the "18" of txtVoutMax is never compared.
    static const std::vector<ControlRow> rows{
        {"fraDisplay", MEMBER(fraDisplay), "client", {600, 0, 2295, 615}, "Display", "", State::Shown},
        {"opDisplayMode0",
         MEMBER(opDisplayMode[0]),
         "fraDisplay",
         {360, 240, 735, 255},
         "HEX",
         "Value in Hexadecimal",
         State::Checked},
        {"opDisplayMode1",
         MEMBER(opDisplayMode[1]),
         "fraDisplay",
         {1440, 240, 735, 255},
         "DEC",
         "Value in Decimal",
         State::Unchecked},
        {"chkUse7bit",
         MEMBER(chkUse7bit),
         "client",
         {3240, 240, 1455, 255},
         "Use 7-bit Mode",
         "Unchecked = 8-bit Mode, Checked = 7-bit mode",
         State::Unchecked},
        {"Frame1", MEMBER(Frame1), "client", {5280, 0, 2200, 615}, "HID Module Status", "", State::Shown},
        {"cmdConnect", MEMBER(cmdConnect), "Frame1", {360, 240, 1575, 255}, "CONNECT", "", State::Shown},
        {"dvrFrame", MEMBER(dvrFrame), "client", {120, 720, 3255, 3375}, "DCP REGISTER/EEPROM", "", State::Shown},
        {"vscTest0", MEMBER(vscTest[0]), "dvrFrame", {600, 360, 375, 1935}, "", "", State::Shown},
        {"cmdWrite",
         MEMBER(cmdWrite),
         "dvrFrame",
         {1680, 600, 1335, 855},
         "Write to EEPROM",
         "Write value to EEPROM (flashing = current value is NOT in EEPROM)",
         State::Shown},
        {"cmdRead",
         MEMBER(cmdRead),
         "dvrFrame",
         {1680, 1920, 1335, 855},
         "Read from Data Register",
         "Reads the Data Register or EEPROM value  ",
         State::Shown},
        {"lblDVR",
         MEMBER(lblDVR),
         "dvrFrame",
         {360, 2400, 855, 375},
         "DCP Value",
         "",
         State::Shown,
         Qt::AlignHCenter | Qt::AlignTop},
        {"txtTest0", MEMBER(txtTest[0]), "dvrFrame", {480, 2640, 615, 285}, "00", codeTip, State::Shown, centred},
        {"txtDVR7Bit", MEMBER(txtDVR7Bit), "dvrFrame", {480, 2640, 615, 285}, "00", codeTip, State::Hidden, centred},
        {"LabelEnterReminder",
         MEMBER(LabelEnterReminder),
         "dvrFrame",
         {120, 3000, 1695, 255},
         "Press ENTER to Send",
         "",
         State::Hidden,
         left},
        {"fraCalculator", MEMBER(fraCalculator), "client", {3480, 720, 4575, 3375}, "DCP Calculator", "", State::Shown},
        {"Image1", MEMBER(Image1), "client", {8160, 120, 4110, 3435}, "", "", State::Shown},
        {"btnHelp", MEMBER(btnHelp), "client", {11880, 3720, 375, 375}, "?", "Operational Notes", State::Shown},
        // The calculator panel.
        {"lblAVDD",
         MEMBER(lblAVDD),
         "fraCalculator",
         {120, 360, 615, 255},
         "AVDD",
         "Analog Power Supply",
         State::Shown,
         right},
        {"txtAVDD",
         MEMBER(txtAVDD),
         "fraCalculator",
         {840, 360, 975, 285},
         "8",
         "Value for Analog Supply Voltage",
         State::Shown,
         centred},
        {"Label1", MEMBER(Label1), "fraCalculator", {1920, 360, 375, 255}, "V", "Units of Voltage", State::Shown, left},
        {"lblRSET",
         MEMBER(lblRSET),
         "fraCalculator",
         {120, 720, 615, 255},
         "RSET",
         "Value of Rset resistor",
         State::Shown,
         right},
        {"txtRSET",
         MEMBER(txtRSET),
         "fraCalculator",
         {840, 720, 975, 285},
         "10000",
         "Value of Rset Resistor",
         State::Shown,
         centred},
        {"Label2",
         MEMBER(Label2),
         "fraCalculator",
         {1920, 720, 375, 255},
         "ohm",
         "Units of Resistance",
         State::Shown,
         left},
        {"lblR1",
         MEMBER(lblR1),
         "fraCalculator",
         {120, 1080, 615, 255},
         "R1",
         "Value of TOP resistor in Divider",
         State::Shown,
         right},
        {"txtR1",
         MEMBER(txtR1),
         "fraCalculator",
         {840, 1080, 975, 285},
         "83000",
         "Value of Resistor R1",
         State::Shown,
         centred},
        {"Label3",
         MEMBER(Label3),
         "fraCalculator",
         {1920, 1080, 375, 255},
         "ohm",
         "Units of Resistance",
         State::Shown,
         left},
        {"lblR2",
         MEMBER(lblR2),
         "fraCalculator",
         {120, 1440, 615, 255},
         "R2",
         "Value of BOTTOM resistor in Divider",
         State::Shown,
         right},
        {"txtR2",
         MEMBER(txtR2),
         "fraCalculator",
         {840, 1440, 975, 285},
         "133000",
         "Value of Resistor R2",
         State::Shown,
         centred},
        {"Label4",
         MEMBER(Label4),
         "fraCalculator",
         {1920, 1440, 375, 255},
         "ohm",
         "Units of Resistance",
         State::Shown,
         left},
        {"cmdCalculate",
         MEMBER(cmdCalculate),
         "fraCalculator",
         {600, 1800, 1455, 375},
         "Calculate",
         "Update Numbers",
         State::Shown},
        {"lblIOUT",
         MEMBER(lblIOUT),
         "fraCalculator",
         {240, 2280, 615, 255},
         "IOUT",
         "Current drawn from Divider",
         State::Shown,
         right},
        {"txtIOUT",
         MEMBER(txtIOUT),
         "fraCalculator",
         {960, 2280, 855, 285},
         "0",
         "Value of Current drawn from Divider",
         State::Shown,
         centred,
         Computed},
        {"Label7",
         MEMBER(Label7),
         "fraCalculator",
         {1920, 2280, 375, 255},
         "mA",
         "Units of Current",
         State::Shown,
         left},
        {"lblVRSET",
         MEMBER(lblVRSET),
         "fraCalculator",
         {240, 2640, 615, 255},
         "VRSET",
         "Voltage at the top of resistor Rset",
         State::Shown,
         right},
        {"txtVRSET",
         MEMBER(txtVRSET),
         "fraCalculator",
         {960, 2640, 855, 285},
         "0",
         "Value of Vrset",
         State::Shown,
         centred,
         Computed},
        {"Label6",
         MEMBER(Label6),
         "fraCalculator",
         {1920, 2640, 375, 255},
         "V",
         "Units of Voltage",
         State::Shown,
         left},
        {"lblDVR2",
         MEMBER(lblDVR2),
         "fraCalculator",
         {0, 3000, 855, 255},
         "DCP (hex)",
         "DVR setting",
         State::Shown,
         right},
        {"txtDVR",
         MEMBER(txtDVR),
         "fraCalculator",
         {960, 3000, 855, 285},
         "0",
         "Divider Setting",
         State::Shown,
         centred,
         Computed},
        {"lblVmax",
         MEMBER(lblVmax),
         "fraCalculator",
         {2280, 360, 735, 255},
         "Vmax",
         "Maximum Vout",
         State::Shown,
         right},
        {"txtVoutMax",
         MEMBER(txtVoutMax),
         "fraCalculator",
         {3120, 360, 735, 285},
         "18",
         "Value for desired Maximum Output Voltage",
         State::Shown,
         centred,
         Computed},
        {"lable5", MEMBER(lable5), "fraCalculator", {3960, 360, 375, 255}, "V", "Units of Voltage", State::Shown, left},
        {"lblVCOM",
         MEMBER(lblVCOM),
         "fraCalculator",
         {2400, 720, 615, 255},
         "VCOM",
         "Voltage at the Vcom node using current DVR value",
         State::Shown,
         right,
         Moves},
        {"txtVOUT",
         MEMBER(txtVOUT),
         "fraCalculator",
         {3600, 720, 855, 285},
         "0",
         "Value of VCOM Voltage",
         State::Shown,
         centred,
         Computed | Moves},
        {"lblVoutMin",
         MEMBER(lblVoutMin),
         "fraCalculator",
         {2280, 3000, 735, 255},
         "Vmin",
         "Minimum Vout",
         State::Shown,
         right},
        {"txtVOutMin",
         MEMBER(txtVOutMin),
         "fraCalculator",
         {3120, 3000, 735, 285},
         "18",
         "Value for desired Minimum Output Voltage",
         State::Shown,
         centred,
         Computed},
        {"Label5",
         MEMBER(Label5),
         "fraCalculator",
         {3960, 3000, 375, 255},
         "V",
         "Units of Voltage",
         State::Shown,
         left},
    };
    return rows;
}

// Tries the widget's class in turn, since Qt has no common call for a visible text: text() for
// buttons, labels and text boxes, title() for frames. qobject_cast gives null for a class that
// does not match, and the next one is tried.
QString captionOf(QWidget *widget)
{
    // Covers radio buttons and check boxes as well, which derive from QAbstractButton.
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *box = qobject_cast<QLineEdit *>(widget))
        return box->text();
    if (auto *frame = qobject_cast<QGroupBox *>(widget))
        return frame->title();
    // A scroll bar ends here, which agrees with the empty caption in its row.
    return {};
}

// Only labels and text boxes are asked for their alignment. Any other widget gives the empty
// value, so a row that sets an alignment for, say, a button would fail.
Qt::Alignment alignmentOf(QWidget *widget)
{
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->alignment();
    if (auto *box = qobject_cast<QLineEdit *>(widget))
        return box->alignment();
    return {};
}

// A style that draws a push button's bevel from a theme of its own, leaving the palette's button
// colour out, as Windows' native style does.
class ThemedBevelStyle final : public QProxyStyle {
public:
    // QProxyStyle takes ownership of the style it is given, so the Fusion style is deleted
    // together with this one.
    ThemedBevelStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        // Only the bevel is replaced. Its white fill ignores option->palette, so a button that
        // relied on the palette alone for its back colour would stay white under this style.
        if (element == CE_PushButtonBevel) {
            painter->fillRect(option->rect, Qt::white);
            painter->setPen(Qt::gray);
            // A one pixel pen draws a rectangle one pixel wider and higher than its size, hence
            // the -1: for a 100 x 24 button the frame covers x 0 to 99 and y 0 to 23, and stays
            // inside the button.
            painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
            return;
        }
        // Everything else, the caption included, is drawn by the Fusion base.
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// Draws the same button under three styles and reads one pixel of the result. The first two are
// Qt's own; the third ignores the palette, so the colour shows there only if the button paints it
// by itself.
TEST(GraphicalButtonFace, ItsBackColourShowsWhateverTheStyleDrawsTheBevelWith)
{
    const QColor green(128, 255, 128);
    // Functions that make a style, so that each round owns a fresh one and deletes it at its end.
    const std::function<QStyle *()> styles[] = {
        [] { return QStyleFactory::create(QStringLiteral("Fusion")); },
        [] { return QStyleFactory::create(QStringLiteral("Windows")); },
        [] { return new ThemedBevelStyle; },
    };
    for (const auto &makeStyle : styles) {
        // Declared before the button, and so destroyed after it: setStyle does not take ownership,
        // and the style must outlive the widget that uses it.
        std::unique_ptr<QStyle> style(makeStyle());
        // QStyleFactory::create returns null for a name it does not know, and the next line would
        // dereference it.
        ASSERT_TRUE(style);
        SCOPED_TRACE(style->name().toStdString());
        GraphicalButton button(QStringLiteral("CONNECT"));
        button.setStyle(style.get());
        button.resize(100, 24);
        button.setBackColour(green);
        // grab() renders the widget into a pixmap without showing it on the screen. The pixel read
        // below is 6 from the left and, at 12 of 24, at half the height.
        const QImage face = button.grab().toImage();
        // Left of the caption, inside the bevel.
        EXPECT_EQ(face.pixelColor(6, 12), green);
        // Setting the default colour must take the green away again; without this half, a button
        // that could never leave its first colour would pass.
        button.setBackColour(buttonFaceColour());
        EXPECT_NE(button.grab().toImage().pixelColor(6, 12), green);
    }
}

// Adds nothing to WindowTest; it gives these tests a suite name of their own.
class WindowLayout : public WindowTest {};

TEST_F(WindowLayout, EveryControlHasItsPlaceCaptionToolTipAndStartState)
{
    auto window = startWindow(1);
    // isVisible() is true only when the widget and all its ancestors are shown, so without this
    // call every row but the Hidden ones would fail.
    window->show();
    for (const ControlRow &row : controlTable()) {
        // Names the row in each failure of this round; the checks below do not say which control
        // they are about.
        SCOPED_TRACE(row.name);
        QWidget *widget = row.member(*window);
        // An ASSERT ends the whole test, so the rows after a missing control are not looked at. It
        // is needed here because the lines below dereference the pointer.
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->objectName(), QLatin1String(row.name));
        ASSERT_NE(widget->parentWidget(), nullptr);
        EXPECT_EQ(widget->parentWidget()->objectName(), QLatin1String(row.parent));
        const QRect design = twipsRect(row.twips.x(), row.twips.y(), row.twips.width(), row.twips.height());
        // For the controls that follow the pointer only the top is left out; left edge and size
        // must still be as designed. lblVCOM, for example, must start at 2400 twips from the left
        // wherever the start-up's calculation has put it.
        if (row.runtime & Moves) {
            EXPECT_EQ(widget->x(), design.x());
            EXPECT_EQ(widget->size(), design.size());
        } else {
            EXPECT_EQ(widget->geometry(), design);
        }
        if (!(row.runtime & Computed)) {
            EXPECT_EQ(captionOf(widget), row.caption);
        }
        EXPECT_EQ(widget->toolTip(), row.toolTip);
        // An empty alignment converts to 0, which skips the rows that set none.
        if (row.alignment) {
            EXPECT_EQ(alignmentOf(widget), row.alignment);
        }
        switch (row.state) {
        case State::Shown: EXPECT_TRUE(widget->isVisible()); break;
        // With the window shown and dvrFrame visible by its own row, false here means that the
        // control itself is hidden.
        case State::Hidden: EXPECT_FALSE(widget->isVisible()); break;
        case State::Checked:
        case State::Unchecked:
            EXPECT_TRUE(widget->isVisible());
            // Guards the cast that the next line dereferences.
            ASSERT_NE(qobject_cast<QAbstractButton *>(widget), nullptr);
            EXPECT_EQ(qobject_cast<QAbstractButton *>(widget)->isChecked(), row.state == State::Checked);
            break;
        }
    }
}

TEST_F(WindowLayout, WindowTitleMenuAndFixedClientArea)
{
    auto window = startWindow(1);
    window->show();
    // The title names the board by its serial number.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("VCX5120A Evaluation Board Software - SIM1000"));
    // File, Exit as it always was; then the View, Board and Help menus.
    ASSERT_EQ(window->menuBar()->actions().size(), 4);
    // The count of 4 asserted above comes first because at() must not be given an index past the
    // end of the list.
    EXPECT_EQ(window->menuBar()->actions().first()->text(), QStringLiteral("&File"));
    // Compares the menu objects and not their captions, so this fixes their order in the bar and
    // leaves their wording free.
    EXPECT_EQ(window->menuBar()->actions().at(1)->menu(), window->mnuView);
    EXPECT_EQ(window->menuBar()->actions().at(2)->menu(), window->mnuBoard);
    EXPECT_EQ(window->menuBar()->actions().at(3)->menu(), window->mnuHelp);
    ASSERT_EQ(window->mnuFile->actions().size(), 1);
    EXPECT_EQ(window->mnuFile->actions().first(), window->mnuExit);
    EXPECT_EQ(window->mnuExit->text(), QStringLiteral("E&xit"));

    // In pixels, and of the central widget alone: the menu bar is not part of it.
    EXPECT_EQ(window->centralWidget()->size(), QSize(826, 281));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_EQ(window->size(), window->maximumSize());
    // Every control lies inside the client area, and inside its frame.
    for (const ControlRow &row : controlTable()) {
        QWidget *widget = row.member(*window);
        // geometry() is in the parent's coordinates and so is the parent's rect(), so the two can
        // be compared directly. The controls that move with the pointer are checked where the
        // start-up's calculation left them, which the row test above leaves out.
        EXPECT_TRUE(widget->parentWidget()->rect().contains(widget->geometry())) << row.name;
    }
}

TEST_F(WindowLayout, TheScaleIsFourLinesAndThePointerMovesAlongIt)
{
    auto window = startWindow(1);
    struct LineRow {
        const char *name;
        LineControl *line;
        // The end points are in twips, like the table's rectangles; width is the expected
        // borderWidth().
        int x1, y1, x2, y2, width;
    };
    // The pointer's design place is on the top tick; the start-up's calculation moves it.
    const int pointerY = window->Line4->y1();
    // Line4's row takes its height from the window itself, so it proves that the pointer is level
    // (y1 equals y2) and has the right ends and width, but not where it stands; the two range
    // checks after the loop see to that.
    const std::vector<LineRow> lines{
        {"Line1", window->Line1, 3240, 840, 3720, 840, 3},
        {"Line2", window->Line2, 3240, 2760, 3720, 2760, 3},
        {"Line3", window->Line3, 3480, 840, 3480, 2760, 3},
        {"Line4", window->Line4, 3120, pointerY, 3480, pointerY, 5},
    };
    for (const LineRow &row : lines) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.line, nullptr);
        EXPECT_EQ(row.line->parentWidget(), window->fraCalculator);
        EXPECT_EQ(row.line->objectName(), QLatin1String(row.name));
        // A rectangle made from two points keeps them as given, without sorting them, so this
        // compares both ends at once and a line with its ends swapped fails.
        EXPECT_EQ(QRect(QPoint(row.line->x1(), row.line->y1()), QPoint(row.line->x2(), row.line->y2())),
                  QRect(QPoint(row.x1, row.y1), QPoint(row.x2, row.y2)));
        EXPECT_EQ(row.line->borderWidth(), row.width);
        // The drawn line lies within the widget that carries it.
        EXPECT_TRUE(row.line->geometry().contains(QPoint(pixels(row.x1), pixels(row.y1))));
        // The end points are relative to fraCalculator, the line's parent, and geometry() is too;
        // pixels() brings them to the same unit.
        EXPECT_TRUE(row.line->geometry().contains(QPoint(pixels(row.x2), pixels(row.y2))));
    }
    // 840 and 2760 are the heights of the end ticks, Line1 and Line2: the calculated pointer has
    // to lie on the scale between them.
    EXPECT_GE(pointerY, 840);
    EXPECT_LE(pointerY, 2760);

    // Moving the end points moves the widget that draws the line.
    for (const int y : {840, 2760}) {
        // Both ends are set, since changing only one would leave the pointer slanting.
        window->Line4->setY1(y);
        window->Line4->setY2(y);
        EXPECT_TRUE(window->Line4->geometry().contains(QPoint(pixels(3120), pixels(y))));
        // 3600 - y is the opposite end of the scale: 2760 for 840, and 840 for 2760. The widget
        // must not reach there, so one that simply covered the whole scale would fail.
        EXPECT_FALSE(window->Line4->geometry().contains(QPoint(pixels(3120), pixels(3600 - y))));
    }
}

TEST_F(WindowLayout, OutputBoxesAreLockedOnButtonFaceAndInputBoxesAreNot)
{
    auto window = startWindow(1);
    // The four boxes that only show results. Their base colour, which is the background of a text
    // box, is that of a button face, so that they do not look editable.
    for (QLineEdit *box : {window->txtIOUT, window->txtVRSET, window->txtDVR, window->txtVOUT}) {
        EXPECT_TRUE(box->isReadOnly()) << box->objectName().toStdString();
        EXPECT_EQ(box->palette().color(QPalette::Base), buttonFaceColour()) << box->objectName().toStdString();
    }
    // txtVoutMax and txtVOutMin belong here although the start-up's calculation writes them: the
    // user may type in them too.
    for (QLineEdit *box : {window->txtAVDD, window->txtRSET, window->txtR1, window->txtR2, window->txtVoutMax,
                           window->txtVOutMin, window->txtTest[0], window->txtDVR7Bit})
        EXPECT_FALSE(box->isReadOnly()) << box->objectName().toStdString();
}

TEST_F(WindowLayout, TheSliderRunsFrom0AtTheBottomTo255AtTheTop)
{
    auto window = startWindow(1);
    window->show();
    QScrollBar *slider = window->vscTest[0];
    EXPECT_EQ(slider->minimum(), 0);
    EXPECT_EQ(slider->maximum(), 255);
    EXPECT_EQ(slider->value(), 0);
    EXPECT_EQ(slider->singleStep(), 1);
    EXPECT_EQ(slider->pageStep(), 16);
    // Without tracking, a drag changes the value once, when the thumb is released, and not at each
    // mouse move.
    EXPECT_FALSE(slider->hasTracking());
    // Both ways to get the focus are needed for the arrow and page keys to reach the slider.
    EXPECT_NE(slider->focusPolicy() & Qt::TabFocus, 0);
    EXPECT_NE(slider->focusPolicy() & Qt::ClickFocus, 0);

    // The checks above would hold for a plain QScrollBar as well, but a vertical one has its
    // minimum at the top; the class is what turns it round.
    EXPECT_NE(qobject_cast<TopMaxScrollBar *>(slider), nullptr);  // 255 at the top, see below
}

// The slider's own behaviour, apart from the window's handlers: mouse and keys move the thumb
// toward the end they point at, and the top is 255.
TEST(TopMaxScrollBarTest, ArrowsTrackAndKeysMoveTowardTheEndTheyPointAt)
{
    // A bare widget stands in for the window, so none of frmMain's handlers can change the value
    // between two steps. It also owns the slider and deletes it.
    QWidget host;
    host.resize(100, 200);
    auto *slider = new TopMaxScrollBar(&host);
    // The place, range and steps are those of the window's slider, so the pixel positions below
    // also hold for it.
    slider->setGeometry(twipsRect(600, 360, 375, 1935));
    slider->setRange(0, 255);
    slider->setSingleStep(1);
    slider->setPageStep(16);
    slider->setTracking(false);
    slider->setFocusPolicy(Qt::StrongFocus);
    host.show();
    // Clicks are sent by position, so the slider has to be laid out and on the screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

    const int middle = slider->width() / 2;
    // Three pixels inside each end of the slider, which is on the arrow buttons.
    const QPoint upperArrow(middle, 3);
    const QPoint lowerArrow(middle, slider->height() - 4);
    // At 0 the thumb is at the bottom, so a click at a quarter of the height hits the track above
    // it and adds one page step: 0 + 16 = 16. Each step that follows starts from the value the
    // last one left: 17, 16, 17, 33, 32, 16.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(middle, slider->height() / 4));  // above the thumb
    EXPECT_EQ(slider->value(), 16);
    QTest::mouseClick(slider, Qt::LeftButton, {}, upperArrow);
    EXPECT_EQ(slider->value(), 17);
    QTest::mouseClick(slider, Qt::LeftButton, {}, lowerArrow);
    EXPECT_EQ(slider->value(), 16);
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Up);
    EXPECT_EQ(slider->value(), 17);
    QTest::keyClick(slider, Qt::Key_PageUp);
    EXPECT_EQ(slider->value(), 33);
    QTest::keyClick(slider, Qt::Key_Down);
    EXPECT_EQ(slider->value(), 32);
    QTest::keyClick(slider, Qt::Key_PageDown);
    EXPECT_EQ(slider->value(), 16);
    // At the top the upper arrow stays at 255; the track below the thumb steps down.
    slider->setValue(255);
    // The range clamps the step: 255 + 1 stays 255.
    QTest::mouseClick(slider, Qt::LeftButton, {}, upperArrow);
    EXPECT_EQ(slider->value(), 255);
    // With the thumb at the top, three quarters of the way down is track below it, so one page
    // comes off: 255 - 16 = 239.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(middle, slider->height() * 3 / 4));
    EXPECT_EQ(slider->value(), 239);
    // At the bottom the lower arrow stays at 0.
    slider->setValue(0);
    QTest::mouseClick(slider, Qt::LeftButton, {}, lowerArrow);
    EXPECT_EQ(slider->value(), 0);
    // Dragging the thumb to the top gives 255, reported at the release (tracking off).
    QSignalSpy changes(slider, &QAbstractSlider::valueChanged);
    // With the value at 0 the thumb rests just above the lower arrow; 22 pixels from the bottom is
    // past the arrow and on the thumb. A press on the track instead would page and not start a
    // drag.
    const QPoint thumb(middle, slider->height() - 22);
    QTest::mousePress(slider, Qt::LeftButton, {}, thumb);
    // Built by hand so that it carries the left button as held down. The target, 40 pixels above
    // the slider's top edge, is beyond the end of the track, so the drag must stop at 255.
    QMouseEvent move(QEvent::MouseMove, QPointF(middle, -40), slider->mapToGlobal(QPointF(middle, -40)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(slider, &move);
    // The spy was made after the slider was set to 0, so it counts the drag alone: nothing while
    // the thumb moves, and exactly one change, from 0 to 255, at the release.
    EXPECT_EQ(changes.count(), 0);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(middle, -40));
    EXPECT_EQ(slider->value(), 255);
    EXPECT_EQ(changes.count(), 1);
}

// Captions are readable at the design size: no caption is wider than the room its control has.
TEST_F(WindowLayout, EveryCaptionFitsItsControl)
{
    auto window = startWindow(1);
    window->LabelEnterReminder->show();
    window->lblDVR->setText(QStringLiteral("DCP (hex)"));  // the longer of its captions
    // findChildren searches at every depth and also finds hidden labels and those without a row in
    // controlTable, so a new label is checked without a change here. One without text has the
    // width 0 and passes.
    for (QLabel *label : window->findChildren<QLabel *>()) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width());
        // Two pixels of tolerance, as the font's height includes room that most captions do not
        // fill.
        EXPECT_LE(QFontMetrics(label->font()).height(), label->height() + 2);
    }
    // The casts give the braced list one element type; the loop cannot deduce one from pointers to
    // different button classes.
    for (QAbstractButton *choice : {static_cast<QAbstractButton *>(window->opDisplayMode[0]),
                                    static_cast<QAbstractButton *>(window->opDisplayMode[1]),
                                    static_cast<QAbstractButton *>(window->chkUse7bit)}) {
        SCOPED_TRACE(choice->objectName().toStdString());
        // The caption's room: the control's width less the indicator and its spacing.
        EXPECT_LE(choice->sizeHint().width(), choice->width());
    }
    for (QGroupBox *frame : window->findChildren<QGroupBox *>()) {
        SCOPED_TRACE(frame->objectName().toStdString());
        // 16 pixels are kept for the space on both sides of the title in the frame's border.
        EXPECT_LE(QFontMetrics(frame->font()).horizontalAdvance(frame->title()) + 16, frame->width());
    }
    // Buttons wrap their captions: the wrapped text fits inside the bevel.
    for (GraphicalButton *button : window->findChildren<GraphicalButton *>()) {
        SCOPED_TRACE(button->objectName().toStdString());
        // Takes 3 pixels off at the left and right and 2 at the top and bottom: a button of 100 x
        // 24 leaves 94 x 20 for its text.
        const QRect room = button->rect().adjusted(3, 2, -3, -2);
        // Wrapping breaks only between words, so the rectangle returned can be larger than the
        // room it was given, through one long word or too many lines. That is what the containment
        // check finds.
        const QRect needed =
            QFontMetrics(button->font()).boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, button->text());
        EXPECT_TRUE(room.contains(needed)) << needed.width() << "x" << needed.height();
    }
    // The code boxes show three digits, the widest code text.
    for (QLineEdit *box : {window->txtTest[0], window->txtDVR7Bit, window->txtDVR})
        EXPECT_LE(QFontMetrics(box->font()).horizontalAdvance(QStringLiteral("0FF")) + 8, box->width());
}

TEST_F(WindowLayout, TimerAndWriteButtonStartIdle)
{
    auto window = startWindow(1);
    // The interval is already set while the timer stands still. By its tool tip, the write button
    // flashes when the value is not in the EEPROM; a start with the timer stopped and the button
    // in its plain colour means no such warning.
    EXPECT_EQ(window->Timer1->interval(), 500);
    EXPECT_FALSE(window->Timer1->isActive());
    EXPECT_EQ(window->cmdWrite->backColour(), buttonFaceColour());
    // The label has a second caption, "DCP (hex)", so this also fixes which of the two the window
    // starts with.
    EXPECT_EQ(window->lblDVR->text(), QStringLiteral("DCP Value"));
    EXPECT_EQ(window->imgDorvaneLogo->parentWidget(), window->centralWidget());
    EXPECT_FALSE(window->imgDorvaneLogo->toolTip().isEmpty());
}

}  // namespace
