// frmMain's controls: kinds, places (designed in twips), captions, tool tips and start states.
#include "window/frm_main.h"

#include "widgets/circuit_picture.h"
#include "widgets/dorvane_logo.h"
#include "widgets/graphical_button.h"
#include "widgets/line_control.h"
#include "widgets/top_max_scroll_bar.h"
#include "platform/message_boxes.h"
#include "widgets/twips.h"
#include "text/number_format.h"
#include "vcx5120a/divider.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include <initializer_list>

namespace {

// Client area of the window: 12390 x 4215 twips.
constexpr int clientWidthTwips = 12390;
// A twip is 1/1440 inch, so at 96 dpi 15 of them make one pixel and the client area comes to 826 x
// 281 pixels.
constexpr int clientHeightTwips = 4215;

// Shared by the 8-bit and the 7-bit code box, which lie at the same place, so the hint stays the
// same whichever of them is shown.
const QString codeBoxTip =
    QStringLiteral("Type in a Value, or use Up/Down and Page Up/Down keys or Mouse scroll wheel");

// Returns the pointer with its own type, so a control can be built, placed and stored in its
// member in one expression. The widget must already have its parent: that parent owns it, and the
// rectangle counts from the parent's top left corner. The rectangle goes to setGeometry as it
// arrives, so callers make it with twipsRect instead of passing raw twips.
template <typename Widget>
Widget *place(Widget *widget, const char *name, QRect twips, const QString &toolTip = {})
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(twips);
    if (!toolTip.isEmpty())
        widget->setToolTip(toolTip);
    return widget;
}

QLabel *label(QWidget *parent, const char *name, const QString &caption, QRect twips, Qt::Alignment alignment,
              const QString &toolTip = {})
{
    auto *widget = place(new QLabel(caption, parent), name, twips, toolTip);
    widget->setAlignment(alignment);
    return widget;
}

QLineEdit *textBox(QWidget *parent, const char *name, const QString &text, QRect twips, const QString &toolTip)
{
    auto *widget = place(new QLineEdit(text, parent), name, twips, toolTip);
    widget->setAlignment(Qt::AlignCenter);
    // A line edit built with a text has its cursor at the end; position 0 makes a text too long
    // for the box show its beginning.
    widget->setCursorPosition(0);
    return widget;
}

// A box the program writes and the user only reads: locked, on the button-face colour.
QLineEdit *outputBox(QWidget *parent, const char *name, const QString &text, QRect twips, const QString &toolTip)
{
    auto *widget = textBox(parent, name, text, twips, toolTip);
    // Read-only instead of disabled: the user can still reach the box with Tab, select the number
    // and copy it.
    widget->setReadOnly(true);
    // Works on a copy of the palette and changes the Base role alone, so the text and selection
    // colours stay as they were.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, buttonFaceColour());
    widget->setPalette(palette);
    return widget;
}

GraphicalButton *button(QWidget *parent, const char *name, const QString &caption, QRect twips,
                        const QString &toolTip = {})
{
    auto *widget = place(new GraphicalButton(caption, parent), name, twips, toolTip);
    // Auto-default matters under a dialog, where Enter could press a button the user did not
    // choose; it is off here whatever the parent is.
    widget->setAutoDefault(false);
    return widget;
}

QGroupBox *frame(QWidget *parent, const char *name, const QString &caption, QRect twips)
{
    return place(new QGroupBox(caption, parent), name, twips);
}

// Captions are laid out for an 8-point face; where the platform's face is wider, a caption that
// would be clipped gets a smaller size of the same face (never below 8 pixels).
void fitCaption(QWidget *widget, const QString &caption, int available)
{
    // Needs a font sized in pixels: for one sized in points pixelSize() is -1, the loop ends at
    // once and nothing is fitted. From the window's 11 pixels it takes at most three steps (10, 9,
    // 8), and a caption still too wide at 8 stays clipped. The trial font is measured apart from
    // the widget, which gets just the result.
    QFont font = widget->font();
    while (QFontMetrics(font).horizontalAdvance(caption) > available && font.pixelSize() > 8)
        font.setPixelSize(font.pixelSize() - 1);
    widget->setFont(font);
}

// The same for a check box or option button, whose indicator and focus frame need room too.
void fitChoice(QAbstractButton *button)
{
    QFont font = button->font();
    // The size hint is worked out from the font the button holds, so each smaller size must be set
    // on the button before the next test; changing the local copy alone would leave the hint as it
    // was.
    while (button->sizeHint().width() > button->width() && font.pixelSize() > 8) {
        font.setPixelSize(font.pixelSize() - 1);
        button->setFont(font);
    }
}

// Names are right-aligned and units left-aligned, so both sit close to the box between them. In
// the AVDD row the name ends at 735 and the box starts at 840; the box ends at 1815 and the unit
// starts at 1920, a gap of 105 twips on either side.
constexpr Qt::Alignment nameLabel = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment unitLabel = Qt::AlignLeft | Qt::AlignVCenter;

}  // namespace

// Builds the window from the outside in, and the order matters: the font is set before the
// children that inherit it, the panels exist before their captions are fitted, and
// nameControlsForScreenReaders runs last, when the controls are all there. Handlers such as those
// of connectRegisterAccess and connectNotes use the pointers set here, so they can be connected
// only afterwards.
void frmMain::createControls()
{
    setWindowTitle(QString::fromLatin1(programTitle));
    setWindowIcon(DorvaneLogo::icon());

    // Captions are laid out for the design size: an 8-point face, 11 pixels at 96 dpi.
    QFont designFont = font();
    // A size in pixels keeps the text in step with the fixed geometry, and fitCaption and
    // fitChoice can shrink only a font sized this way.
    designFont.setPixelSize(11);
    setFont(designFont);

    createMenu();

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(pixels(clientWidthTwips), pixels(clientHeightTwips));
    setCentralWidget(client);
    // This is the main window's own layout: it holds the window at the size needed by the menu bar
    // and the fixed client area, so the user cannot resize it. The client itself has no layout,
    // which is why its controls stay where place puts them.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    fraDisplay = frame(client, "fraDisplay", QStringLiteral("Display"), twipsRect(600, 0, 2295, 615));
    // Option buttons with the same parent exclude each other, so having both in fraDisplay is
    // enough for HEX to clear DEC and the reverse.
    opDisplayMode[0] = place(new QRadioButton(QStringLiteral("HEX"), fraDisplay), "opDisplayMode0",
                             twipsRect(360, 240, 735, 255), QStringLiteral("Value in Hexadecimal"));
    opDisplayMode[1] = place(new QRadioButton(QStringLiteral("DEC"), fraDisplay), "opDisplayMode1",
                             twipsRect(1440, 240, 735, 255), QStringLiteral("Value in Decimal"));
    opDisplayMode[0]->setChecked(true);

    chkUse7bit = place(new QCheckBox(QStringLiteral("Use 7-bit Mode"), client), "chkUse7bit",
                       twipsRect(3240, 240, 1455, 255), QStringLiteral("Unchecked = 8-bit Mode, Checked = 7-bit mode"));

    Frame1 = frame(client, "Frame1", QStringLiteral("HID Module Status"), twipsRect(5280, 0, 2200, 615));
    // Starts with no caption or tool tip from here; watchBoard and lendBoards change its colour
    // and tool tip as the link to the board changes.
    cmdConnect = button(Frame1, "cmdConnect", QString(), twipsRect(360, 240, 1575, 255));

    createRegisterPanel(client);
    createCalculatorPanel(client);

    // The casts give the braced list one element type; option buttons and a check box together
    // would not compile as a range.
    for (QAbstractButton *choice :
         {static_cast<QAbstractButton *>(opDisplayMode[0]), static_cast<QAbstractButton *>(opDisplayMode[1]),
          static_cast<QAbstractButton *>(chkUse7bit)})
        fitChoice(choice);
    // The search goes through all levels below the window, so it finds the labels inside both
    // panels. A label created after this loop would not be fitted.
    for (QLabel *caption : findChildren<QLabel *>())
        fitCaption(caption, caption->text(), caption->width());

    Image1 = place(new CircuitPicture(client), "Image1", twipsRect(8160, 120, 4110, 3435));
    imgDorvaneLogo = place(new DorvaneLogo(client), "imgDorvaneLogo", twipsRect(8280, 3660, 2760, 480),
                           QStringLiteral("Dorvane - VCX5120A VCOM calibrator evaluation board"));
    // Opens the same notes as the Help menu's entry, since both lead to btnHelp_Click.
    btnHelp = button(client, "btnHelp", QStringLiteral("?"), twipsRect(11880, 3720, 375, 375),
                     QStringLiteral("Operational Notes"));
    nameControlsForScreenReaders();
}

// The menu bar shows menus in the order they are added, so the order of these calls is the order
// on screen. createKeysAndNotesEntry inserts its entry before mnuAbout in mnuHelp, so it must run
// after this.
void frmMain::createMenu()
{
    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuExit = mnuFile->addAction(QStringLiteral("E&xit"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));
    createViewMenu();
    createBoardAndHelpMenus();
}

// Both code boxes are kept because they serve different operations: writeDcpRegister reads the box
// of the current mode, while cmdWrite_Click takes its code from the 8-bit box in both modes, even
// while the 7-bit box covers it.
void frmMain::createRegisterPanel(QWidget *client)
{
    dvrFrame = frame(client, "dvrFrame", QStringLiteral("DCP REGISTER/EEPROM"), twipsRect(120, 720, 3255, 3375));

    QScrollBar *slider = place(new TopMaxScrollBar(dvrFrame), "vscTest0", twipsRect(600, 360, 375, 1935));
    // The slider counts in 8-bit codes in both modes: a 7-bit code is doubled before it is
    // recorded as the DAC's, so 127 becomes 254 and still fits. A scroll bar clamps values outside
    // its range.
    slider->setRange(0, 255);  // 255 at the top
    slider->setSingleStep(1);
    // Sixteen is one step of the upper hex digit, so a page up from 20 hex gives 30 hex.
    slider->setPageStep(16);
    // Positions passed during a drag emit no valueChanged. A setValue from the program still emits
    // at once, so showCode needs its state flags even with tracking off.
    slider->setTracking(false);  // a drag reports its position at the release
    // A scroll bar takes no keyboard focus by default; this lets Tab and a click give it the
    // focus, which the arrow and page keys need.
    slider->setFocusPolicy(Qt::StrongFocus);
    slider->setValue(0);
    vscTest[0] = slider;

    cmdWrite = button(dvrFrame, "cmdWrite", QStringLiteral("Write to EEPROM"), twipsRect(1680, 600, 1335, 855),
                      QStringLiteral("Write value to EEPROM (flashing = current value is NOT in EEPROM)"));
    cmdRead = button(dvrFrame, "cmdRead", QStringLiteral("Read from Data Register"), twipsRect(1680, 1920, 1335, 855),
                     QStringLiteral("Reads the Data Register or EEPROM value  "));

    // The label's caption sits at its top; the code box covers its lower part.
    lblDVR = label(dvrFrame, "lblDVR", QStringLiteral("DCP Value"), twipsRect(360, 2400, 855, 375),
                   Qt::AlignHCenter | Qt::AlignTop);
    // The 00 is only a starting text: showCodeFromChip replaces it with the code read from the
    // DAC, or marks the box when that code is not known.
    txtTest[0] = textBox(dvrFrame, "txtTest0", QStringLiteral("00"), twipsRect(480, 2640, 615, 285), codeBoxTip);
    txtDVR7Bit = textBox(dvrFrame, "txtDVR7Bit", QStringLiteral("00"), twipsRect(480, 2640, 615, 285), codeBoxTip);
    txtDVR7Bit->raise();  // in front of the 8-bit box, which it covers while shown
    // Matches the unchecked chkUse7bit. A child hidden explicitly stays hidden when the window is
    // shown.
    txtDVR7Bit->hide();

    LabelEnterReminder = label(dvrFrame, "LabelEnterReminder", QStringLiteral("Press ENTER to Send"),
                               twipsRect(120, 3000, 1695, 255), Qt::AlignLeft | Qt::AlignVCenter);
    LabelEnterReminder->hide();

    // Created stopped; once started it fires twice a second. The frame owns it.
    Timer1 = new QTimer(dvrFrame);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
}

// Boxes made with textBox take the user's values, those made with outputBox show results. Child
// coordinates count from the corner of fraCalculator, not of the client area.
void frmMain::createCalculatorPanel(QWidget *client)
{
    fraCalculator = frame(client, "fraCalculator", QStringLiteral("DCP Calculator"), twipsRect(3480, 720, 4575, 3375));
    QWidget *f = fraCalculator;

    // The scale and its pointer lie under the controls of the panel.
    const QColor lineColour = palette().color(QPalette::WindowText);
    // The pointer in the desktop colour of the classic system scheme (dark teal).
    const QColor desktopColour(0, 128, 128);
    const auto line = [f](const char *name, int x1, int y1, int x2, int y2, int width, const QColor &colour) {
        auto *widget = new LineControl(x1, y1, x2, y2, width, colour, f);
        widget->setObjectName(QLatin1String(name));
        // Puts the line at the bottom of the stacking order, so a control that overlaps it stays
        // visible and gets the mouse.
        widget->lower();
        return widget;
    };
    Line1 = line("Line1", 3240, 840, 3720, 840, 3, lineColour);
    Line2 = line("Line2", 3240, 2760, 3720, 2760, 3, lineColour);
    Line3 = line("Line3", 3480, 840, 3480, 2760, 3, lineColour);
    // Starts level with the top tick (y 840) and ends on the vertical line at x 3480. The scale
    // runs from 840 to 2760, so its middle is at 1800.
    Line4 = line("Line4", 3120, 840, 3480, 840, 5, desktopColour);

    const QString volts = QStringLiteral("Units of Voltage");
    const QString ohms = QStringLiteral("Units of Resistance");

    lblAVDD = label(f, "lblAVDD", QStringLiteral("AVDD"), twipsRect(120, 360, 615, 255), nameLabel,
                    QStringLiteral("Analog Power Supply"));
    // The starting values of AVDD, RSET, R1 and R2 come from the vcx5120a constants, so a change
    // there also changes what these boxes show first.
    txtAVDD = textBox(f, "txtAVDD", calculatorMath::formatShortest(vcx5120a::kDefaultAvdd),
                      twipsRect(840, 360, 975, 285), QStringLiteral("Value for Analog Supply Voltage"));
    Label1 = label(f, "Label1", QStringLiteral("V"), twipsRect(1920, 360, 375, 255), unitLabel, volts);

    lblRSET = label(f, "lblRSET", QStringLiteral("RSET"), twipsRect(120, 720, 615, 255), nameLabel,
                    QStringLiteral("Value of Rset resistor"));
    txtRSET = textBox(f, "txtRSET", calculatorMath::formatShortest(vcx5120a::kDefaultRset),
                      twipsRect(840, 720, 975, 285), QStringLiteral("Value of Rset Resistor"));
    Label2 = label(f, "Label2", QStringLiteral("ohm"), twipsRect(1920, 720, 375, 255), unitLabel, ohms);

    lblR1 = label(f, "lblR1", QStringLiteral("R1"), twipsRect(120, 1080, 615, 255), nameLabel,
                  QStringLiteral("Value of TOP resistor in Divider"));
    txtR1 = textBox(f, "txtR1", calculatorMath::formatShortest(vcx5120a::kDefaultR1), twipsRect(840, 1080, 975, 285),
                    QStringLiteral("Value of Resistor R1"));
    Label3 = label(f, "Label3", QStringLiteral("ohm"), twipsRect(1920, 1080, 375, 255), unitLabel, ohms);

    lblR2 = label(f, "lblR2", QStringLiteral("R2"), twipsRect(120, 1440, 615, 255), nameLabel,
                  QStringLiteral("Value of BOTTOM resistor in Divider"));
    txtR2 = textBox(f, "txtR2", calculatorMath::formatShortest(vcx5120a::kDefaultR2), twipsRect(840, 1440, 975, 285),
                    QStringLiteral("Value of Resistor R2"));
    Label4 = label(f, "Label4", QStringLiteral("ohm"), twipsRect(1920, 1440, 375, 255), unitLabel, ohms);

    cmdCalculate = button(f, "cmdCalculate", QStringLiteral("Calculate"), twipsRect(600, 1800, 1455, 375),
                          QStringLiteral("Update Numbers"));

    lblIOUT = label(f, "lblIOUT", QStringLiteral("IOUT"), twipsRect(240, 2280, 615, 255), nameLabel,
                    QStringLiteral("Current drawn from Divider"));
    // Shows 0 until a result is written to it, as the other output boxes of this panel do.
    txtIOUT = outputBox(f, "txtIOUT", QStringLiteral("0"), twipsRect(960, 2280, 855, 285),
                        QStringLiteral("Value of Current drawn from Divider"));
    Label7 = label(f, "Label7", QStringLiteral("mA"), twipsRect(1920, 2280, 375, 255), unitLabel,
                   QStringLiteral("Units of Current"));

    lblVRSET = label(f, "lblVRSET", QStringLiteral("VRSET"), twipsRect(240, 2640, 615, 255), nameLabel,
                     QStringLiteral("Voltage at the top of resistor Rset"));
    txtVRSET =
        outputBox(f, "txtVRSET", QStringLiteral("0"), twipsRect(960, 2640, 855, 285), QStringLiteral("Value of Vrset"));
    Label6 = label(f, "Label6", QStringLiteral("V"), twipsRect(1920, 2640, 375, 255), unitLabel, volts);

    lblDVR2 = label(f, "lblDVR2", QStringLiteral("DCP (hex)"), twipsRect(0, 3000, 855, 255), nameLabel,
                    QStringLiteral("DVR setting"));
    txtDVR =
        outputBox(f, "txtDVR", QStringLiteral("0"), twipsRect(960, 3000, 855, 285), QStringLiteral("Divider Setting"));

    lblVmax = label(f, "lblVmax", QStringLiteral("Vmax"), twipsRect(2280, 360, 735, 255), nameLabel,
                    QStringLiteral("Maximum Vout"));
    txtVoutMax = textBox(f, "txtVoutMax", QStringLiteral("18"), twipsRect(3120, 360, 735, 285),
                         QStringLiteral("Value for desired Maximum Output Voltage"));
    // lable5 and Label5 are two separate members: this one is the unit beside Vmax, the other the
    // unit beside Vmin.
    lable5 = label(f, "lable5", QStringLiteral("V"), twipsRect(3960, 360, 375, 255), unitLabel, volts);

    lblVCOM = label(f, "lblVCOM", QStringLiteral("VCOM"), twipsRect(2400, 720, 615, 255), nameLabel,
                    QStringLiteral("Voltage at the Vcom node using current DVR value"));
    txtVOUT = outputBox(f, "txtVOUT", QStringLiteral("0"), twipsRect(3600, 720, 855, 285),
                        QStringLiteral("Value of VCOM Voltage"));

    lblVoutMin = label(f, "lblVoutMin", QStringLiteral("Vmin"), twipsRect(2280, 3000, 735, 255), nameLabel,
                       QStringLiteral("Minimum Vout"));
    txtVOutMin = textBox(f, "txtVOutMin", QStringLiteral("18"), twipsRect(3120, 3000, 735, 285),
                         QStringLiteral("Value for desired Minimum Output Voltage"));
    Label5 = label(f, "Label5", QStringLiteral("V"), twipsRect(3960, 3000, 375, 255), unitLabel, volts);

    // Keyboard order of the panel's controls (their tab indexes 2 .. 35).
    const std::initializer_list<QWidget *> tabOrder{txtAVDD,  txtRSET, txtR1,      txtR2,      txtIOUT,     txtVOUT,
                                                    txtVRSET, txtDVR,  txtVoutMax, txtVOutMin, cmdCalculate};
    // Links the eleven controls pair by pair. The first round only remembers txtAVDD, the second
    // puts txtRSET after it, and so on for ten links. The pairs must be set from first to last,
    // since each call moves its second widget to just behind the first. Without the chain Tab
    // would follow the order of creation, with cmdCalculate straight after txtR2 instead of last.
    QWidget *previous = nullptr;
    for (QWidget *widget : tabOrder) {
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}
