// Fuzzes the DCP calculator of the real window: arbitrary texts in its six input boxes, either
// bit mode, either display base and any code, then both computations. Findings: a crash or
// sanitizer report, a box or output text that shows "nan" or "inf" as if it were a value, and a
// pointer (or the VOUT box that moves with it) off its scale.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

#include "frm_main.h"
#include "line_control.h"
#include "message_boxes.h"
#include "mod_generic.h"
#include "program_flags.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

bool looksNonFinite(const QString& text) {
    return text.contains(QLatin1String("nan"), Qt::CaseInsensitive) ||
           text.contains(QLatin1String("inf"), Qt::CaseInsensitive);
}

// Answers every box with its default button and checks its text.
class CheckingBoxes final : public MessageBoxes {
public:
    MessageAnswer show(const MessageBoxRequest& request) override {
        check(!looksNonFinite(request.text));
        return request.defaultButton;
    }
};

// The application and its window live until the process ends, as in the program; they are never
// destroyed, since libFuzzer ends the process from inside its own loop.
QApplication* app = nullptr;
frmMain* window = nullptr;

// Takes texts separated by 0x00 bytes from the input.
QString nextText(const std::uint8_t*& p, const std::uint8_t* end) {
    const std::uint8_t* start = p;
    while (p < end && *p != 0) ++p;
    QString text = QString::fromUtf8(reinterpret_cast<const char*>(start), static_cast<int>(p - start));
    if (p < end) ++p;
    return text.left(40);
}

void setQuietly(QLineEdit* box, const QString& text) {
    const bool blocked = box->blockSignals(true);
    box->setText(text);
    box->blockSignals(blocked);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("PELKHID_SIM", "1");
    app = std::make_unique<QApplication>(*argc, *argv).release();
    installMessageBoxes(std::make_unique<CheckingBoxes>());
    window = std::make_unique<frmMain>().release();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const bool sevenBit = (data[0] & 1) != 0;
    const bool inHex = (data[0] & 2) != 0;
    const int code = sevenBit ? (data[1] & 0x7F) : data[1];
    const std::uint8_t* p = data + 2;
    const std::uint8_t* end = data + size;

    // The window's state as the code entry keeps it: the box of the current mode holds the code
    // in the current base, the 8-bit box twice a 7-bit code.
    const bool blocked = window->chkUse7bit->blockSignals(true);
    window->chkUse7bit->setChecked(sevenBit);
    window->chkUse7bit->blockSignals(blocked);
    modGeneric::displayInHex = inHex;
    const int code8 = sevenBit ? code * 2 : code;
    auto text = [&](int v) {
        return inHex ? modGeneric::formatHexCode(static_cast<int16_t>(v), 8) : QString::number(v);
    };
    setQuietly(window->txtTest[0], text(code8));
    setQuietly(window->txtDVR7Bit, text(code));

    QLineEdit* inputs[] = {window->txtAVDD, window->txtRSET, window->txtR1,
                           window->txtR2, window->txtVoutMax, window->txtVOutMin};
    for (QLineEdit* box : inputs) setQuietly(box, nextText(p, end));
    if (data[0] & 4) {
        window->updateResistorsFromRange();
        window->updateRangeFromResistors();
    } else {
        window->updateRangeFromResistors();
        window->updateResistorsFromRange();
    }

    QLineEdit* shown[] = {window->txtAVDD, window->txtRSET,  window->txtR1,    window->txtR2,
                          window->txtVoutMax, window->txtVOutMin, window->txtVOUT, window->txtIOUT,
                          window->txtVRSET, window->txtDVR};
    for (QLineEdit* box : shown) check(!looksNonFinite(box->text()));
    // The pointer lies on the scale, from the top tick (840 twips) to the bottom one (2760).
    check(window->Line4->y1() >= 840 && window->Line4->y1() <= 2760);
    check(window->Line4->y1() == window->Line4->y2());
    return 0;
}
