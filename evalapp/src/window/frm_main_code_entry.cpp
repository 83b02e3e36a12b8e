// frmMain's code entry: the 8-bit and 7-bit code boxes, the slider, the key steps and the
// display and mode switches. They keep the two boxes and the slider in step, repair and clamp
// what is typed, and decide which actions write the code to the DAC register at once (Enter,
// arrow and page keys, the wheel, the slider moved by the engineer) and which only show
// "Press ENTER to Send" (typing).
//
// Assigning a box's text or the slider's position runs that control's change handler at once,
// nested, to its end; the handlers rely on it. While the program itself is not rewriting the
// boxes, a change of a box first waits half a second, handling further typing meanwhile.
#include "window/frm_main.h"

#include "window/code_box_editing.h"
#include "text/code_step.h"
#include "text/code_text.h"
#include "window/window_state.h"
#include "platform/thread_sleep.h"
#include "text/virtual_key.h"
#include "platform/wait_seconds.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// The typing pause: a change of a code box waits this long before it is repaired and shown.
constexpr float typingPauseSeconds = 0.5f;
// The plain sleep that ends every key step and slider change.
constexpr unsigned long stepSleepMs = 50;

constexpr int eightBitTop = 255;
constexpr int sevenBitTop = 127;

// Hands the key presses and focus losses of the code boxes to one function of the window.
class CodeBoxEvents final : public QObject {
public:
    using Handler = std::function<bool(QObject *, QEvent *)>;
    CodeBoxEvents(frmMain *window, Handler handler) : QObject(window), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::FocusOut)
            return false;
        // While the window is being destroyed (its frmMain part already gone, its widgets
        // still sending deactivation and focus events) there is no handler left to call.
        if (qobject_cast<frmMain *>(parent()) == nullptr)
            return false;
        return handler_(watched, event);
    }

private:
    Handler handler_;
};

// The caret after the second character (at the end of a shorter text).
void caretAfterSecondCharacter(QLineEdit &box)
{
    box.setCursorPosition(std::min<qsizetype>(2, box.text().size()));
}

// A FocusOut that is a move of the focus to another control of the program. Not: the window
// losing or regaining activation (a message box opened from a handler does that), a popup or the
// menu bar taking the keyboard for a moment, or the focus cleared with no control taking it.
bool isRealFocusLoss(const QFocusEvent &event)
{
    const Qt::FocusReason reason = event.reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason)
        return false;
    return QApplication::focusWidget() != nullptr;
}

// The character a key press types, as a character code of 1 to 127; 0 when it types none that a
// code box could take (a key with Control, Alt or Meta, a non-ASCII character).
int16_t typedCharacter(const QKeyEvent &event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return 0;
    const QString text = event.text();
    if (text.size() != 1 || text.at(0).unicode() > 127)
        return 0;
    return static_cast<int16_t>(text.at(0).unicode());
}

bool movesFocus(const QKeyEvent &event)
{
    return event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab;
}

// A code box's repair after a change, in the current display base: an empty box becomes 0 (and,
// in hexadecimal, the caret stands after the second character), a decimal text that is not a
// number becomes 0, and the value is clamped to 0..top (a hexadecimal text of any width whose
// value is above top gives top). Each assignment runs the box's change
// handler nested, as an assignment by the program does.
void repairCodeText(QLineEdit &box, int top, const WindowState &state)
{
    if (state.displayInHex) {
        if (box.text().isEmpty())
            box.setText(QStringLiteral("00"));
        caretAfterSecondCharacter(box);
        // The digits are a magnitude: a long text such as 8000 or FFFF is above the top code.
        if (codeText::readHexMagnitude(box.text()) > top)
            box.setText(codeText::formatHexCode(static_cast<int16_t>(top), 8));
    } else {
        if (codeText::numberIsNotValid(box.text()))
            box.setText(QStringLiteral("0"));
        if (codeText::readDecimal(box.text()) > top)
            box.setText(QString::number(top));
        if (codeText::readDecimal(box.text()) < 0)
            box.setText(QStringLiteral("0"));
    }
}

}  // namespace

void frmMain::connectCodeEntry()
{
    connect(txtTest[0], &QLineEdit::textChanged, this, [this] { txtTest_Change(0); });
    connect(txtDVR7Bit, &QLineEdit::textChanged, this, &frmMain::txtDVR7Bit_Change);
    // With tracking off a drag reports its position once, at the release.
    connect(vscTest[0], &QScrollBar::valueChanged, this, [this] { vscTest_Change(0); });
    for (int16_t index = 0; index < static_cast<int16_t>(opDisplayMode.size()); ++index) {
        // Only a real change of the selection: choosing the option already selected does nothing.
        connect(opDisplayMode[static_cast<std::size_t>(index)], &QRadioButton::toggled, this,
                [this, index](bool selected) {
                    if (selected)
                        opDisplayMode_Click(index);
                });
    }
    connect(chkUse7bit, &QCheckBox::toggled, this, &frmMain::chkUse7bit_Click);

    auto *events = new CodeBoxEvents(this, [this](QObject *watched, QEvent *event) {
        if (watched == txtTest[0])
            return codeBoxEvent(*txtTest[0], 0, event);
        if (watched == txtDVR7Bit)
            return codeBoxEvent(*txtDVR7Bit, -1, event);
        return false;
    });
    txtTest[0]->installEventFilter(events);
    txtDVR7Bit->installEventFilter(events);

    // Paste, cut and the context menu obey the key filter of the box too. Installed after the
    // key handling, so that the clipboard keys reach the box's editing first.
    new CodeBoxEditing(
        txtTest[0], [this](const QString &text) { return acceptedAsTyped(0, text); },
        [this](const QString &text) { insertAsTyped(*txtTest[0], text); });
    new CodeBoxEditing(
        txtDVR7Bit, [this](const QString &text) { return acceptedAsTyped(-1, text); },
        [this](const QString &text) { insertAsTyped(*txtDVR7Bit, text); });
}

// The characters of a text that the code box's key filter lets through, as they enter the box
// (upper-cased in hexadecimal); Enter and Backspace do not count as text.
QString frmMain::acceptedAsTyped(int16_t index, const QString &text)
{
    QString accepted;
    for (const QChar c : text) {
        if (c.unicode() == 0 || c.unicode() > 127)
            continue;
        auto character = static_cast<int16_t>(c.unicode());
        if (index < 0)
            txtDVR7Bit_KeyPress(character);
        else
            txtTest_KeyPress(index, character);
        if (character != 0 && character != virtualKey::kEnter && character != virtualKey::kBackspace)
            accepted += QChar(character);
    }
    return accepted;
}

// Text put into a code box other than by a typed key: like typing, it shows the reminder and
// replaces the selection; the box's change handling then pauses and repairs as for typing.
void frmMain::insertAsTyped(QLineEdit &box, const QString &accepted)
{
    LabelEnterReminder->setVisible(true);
    box.insert(accepted);
}

// The key and focus events of a code box (index -1: the 7-bit box). A key press is first the
// key-down step (processDcpKey), then the character filter decides whether and how the character
// reaches the box. Returns true for an event the box must not see.
bool frmMain::codeBoxEvent(QLineEdit &box, int16_t index, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        if (isRealFocusLoss(*static_cast<QFocusEvent *>(event))) {
            if (index < 0)
                txtDVR7Bit_LostFocus();
            else
                txtTest_LostFocus(index);
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;

    const auto &key = *static_cast<QKeyEvent *>(event);
    if (movesFocus(key))
        return false;  // Tab moves between controls; it is no key of the box
    const int16_t keyCode = virtualKey::fromQtKey(key.key());
    if (index < 0)
        txtDVR7Bit_KeyDown(keyCode);
    else
        txtTest_KeyDown(index, keyCode);
    // The keys that step the code do nothing else in the box (no caret movement).
    if (codeStep::keyStep(keyCode, true) != 0)
        return true;

    if (key.text().isEmpty())
        return false;  // Delete, Left, Right, Home, End: editing and caret keys of the box
    int16_t character = typedCharacter(key);
    if (character != 0) {
        if (index < 0)
            txtDVR7Bit_KeyPress(character);
        else
            txtTest_KeyPress(index, character);
    }
    if (character == 0 || character == virtualKey::kEnter)
        return true;  // discarded; Enter has done its work as a key step
    if (character == 8)
        return false;  // Backspace: the box deletes
    box.insert(QString(QChar(character)));
    return true;
}

void frmMain::txtTest_KeyDown(int16_t index, int16_t keyCode)
{
    processDcpKey(index, keyCode);
}

void frmMain::txtDVR7Bit_KeyDown(int16_t keyCode)
{
    int16_t index = 0;
    processDcpKey(index, keyCode);
}

void frmMain::txtTest_KeyPress(int16_t /*index*/, int16_t &keyAscii)
{
    if (state.displayInHex)
        codeText::filterHexKey(keyAscii);
    else
        codeText::filterDecimalKey(keyAscii);
}

void frmMain::txtDVR7Bit_KeyPress(int16_t &keyAscii)
{
    if (state.displayInHex)
        codeText::filterHexKey(keyAscii);
    else
        codeText::filterDecimalKey(keyAscii);
}

void frmMain::txtTest_LostFocus(int16_t /*index*/)
{
    state.sendOnSliderChange = true;
}

void frmMain::txtDVR7Bit_LostFocus()
{
    state.sendOnSliderChange = true;
}

// The 8-bit box changed: after the typing pause, repair and clamp its text to 0..255 and move the
// slider to it. Nothing is written here.
void frmMain::txtTest_Change(int16_t index)
{
    QLineEdit &box = *txtTest[static_cast<std::size_t>(index)];
    QScrollBar &slider = *vscTest[static_cast<std::size_t>(index)];
    if (!state.programIsUpdating)
        pauses::waitSeconds(typingPauseSeconds);
    state.sendOnSliderChange = false;

    repairCodeText(box, eightBitTop, state);
    if (state.displayInHex)
        slider.setValue(codeStep::saturatedInt16(codeText::readHex(box.text())));
    else
        slider.setValue(codeStep::saturatedInt16(codeText::roundHalfEven(codeText::readDecimal(box.text()))));
}

// The 7-bit box changed: after the typing pause, repair and clamp its text to 0..127 and set the
// 8-bit box to twice the code (which moves the slider).
void frmMain::txtDVR7Bit_Change()
{
    QLineEdit &box = *txtDVR7Bit;
    if (!state.programIsUpdating)
        pauses::waitSeconds(typingPauseSeconds);

    repairCodeText(box, sevenBitTop, state);

    if (state.displayInHex) {
        caretAfterSecondCharacter(box);
        const int64_t twice = int64_t{codeText::readHex(box.text())} * 2;
        txtTest[0]->setText(codeText::formatHexCode(codeStep::saturatedInt16(twice), 8));
    } else {
        txtTest[0]->setText(codeStep::decimalText(codeText::readDecimal(box.text()) * 2));
    }
}

// The slider moved: show its position in the boxes, and write it when the engineer moved the
// slider itself (it has the focus) or the boxes already showed it.
void frmMain::vscTest_Change(int16_t index)
{
    QScrollBar &slider = *vscTest[static_cast<std::size_t>(index)];
    QLineEdit &box = *txtTest[static_cast<std::size_t>(index)];
    state.programIsUpdating = true;

    const int position = slider.value();
    box.setText(state.displayInHex ? codeText::formatHexCode(static_cast<int16_t>(position), 8)
                                   : QString::number(position));
    if (chkUse7bit->isChecked()) {
        if (state.displayInHex) {
            const int32_t half = codeText::readHex(box.text()) / 2;
            txtDVR7Bit->setText(codeText::formatHexCode(codeStep::saturatedInt16(half), 8));
        } else {
            const int32_t half = codeText::integerPart(codeText::readDecimal(box.text())) / 2;
            txtDVR7Bit->setText(QString::number(half));
        }
    }

    if (QApplication::focusWidget() == vscTest[0])
        state.sendOnSliderChange = true;
    if (state.sendOnSliderChange && !state.showingChipCode)
        writeDcpRegister();
    updateRangeFromResistors();
    state.programIsUpdating = false;
    pauses::sleepMilliseconds(stepSleepMs);
}

// One key step of a code box (also the mouse wheel): Enter sends the code as it stands, the
// arrow and page keys step it first (clamped by the boxes' change handling) and send it; any
// other key only shows the reminder. While the code in the DAC is not known, a step does nothing.
void frmMain::processDcpKey(int16_t &index, int16_t &keyCode)
{
    // A step from a code that is not known would write a code nobody chose.
    if (!dacCode && codeStep::keyStep(keyCode, chkUse7bit->isChecked()) != 0)
        return;
    state.sendOnSliderChange = false;
    state.programIsUpdating = true;

    const bool send = codeStep::isSendKey(keyCode);
    LabelEnterReminder->setVisible(!send);

    const int step = codeStep::keyStep(keyCode, chkUse7bit->isChecked());
    if (step != 0) {
        QLineEdit &box = *txtTest[static_cast<std::size_t>(index)];
        box.setText(codeStep::steppedCodeText(box.text(), state.displayInHex, step));
    }
    if (send)
        writeDcpRegister();

    state.sendOnSliderChange = true;
    state.programIsUpdating = false;
    pauses::sleepMilliseconds(stepSleepMs);
}

// HEX or DEC was chosen: convert the code boxes to the new base. Nothing is written and the slider
// stays. The program goes on counting as the one updating the boxes until the next key step or
// slider change.
void frmMain::opDisplayMode_Click(int16_t /*index*/)
{
    state.programIsUpdating = true;
    state.displayInHex = opDisplayMode[0]->isChecked();
    const bool toHex = state.displayInHex;

    // To hexadecimal: three digits (128 becomes 080) until the next change rewrites two.
    const auto converted = [toHex](const QString &text) {
        if (toHex)
            return codeText::formatHexCode(
                codeStep::saturatedInt16(codeText::roundHalfEven(codeText::readDecimal(text))), 10);
        return QString::number(codeText::readHex(text));
    };

    if (!chkUse7bit->isChecked()) {
        for (QLineEdit *box : txtTest)
            box->setText(converted(box->text()));
        txtDVR->setText(txtTest[0]->text());
    } else {
        // The 7-bit box's change handling rewrites the 8-bit box in the new base.
        txtDVR7Bit->setText(converted(txtDVR7Bit->text()));
        txtDVR->setText(txtDVR7Bit->text());
    }
    const QString caption = toHex ? QStringLiteral("DCP (hex)") : QStringLiteral("DCP (dec)");
    lblDVR->setText(caption);
    lblDVR2->setText(caption);
}

// "Use 7-bit Mode" was switched: show or hide the 7-bit box (showing it the code halved) and set
// the slider's small step. Nothing is written.
void frmMain::chkUse7bit_Click()
{
    if (chkUse7bit->isChecked()) {
        txtDVR7Bit->show();
        vscTest[0]->setSingleStep(2);
        const QString eightBit = txtTest[0]->text();
        if (state.displayInHex) {
            const int32_t half = codeText::readHex(eightBit) / 2;
            txtDVR7Bit->setText(codeText::formatHexCode(codeStep::saturatedInt16(half), 8));
        } else {
            const int32_t half = codeText::roundHalfEven(codeText::readDecimal(eightBit)) / 2;
            txtDVR7Bit->setText(QString::number(half));
        }
        txtDVR->setText(txtDVR7Bit->text());
    } else {
        txtDVR7Bit->hide();
        vscTest[0]->setSingleStep(1);
    }
    updateRangeFromResistors();
}
