// frmMain's VCOM typed in volts (the bench view's Set VCOM): the calculator's divider, as its
// boxes hold it, gives the range; volts outside it are refused in the view (no box), and volts
// inside give the component's nearest code, which the window shows and writes to the DAC
// register as its own code entry does (the boxes and the slider follow, the write button flashes).
#include "window/frm_main.h"

#include "text/code_text.h"
#include "window/bench/bench_view.h"
#include "window/bench/volts_entry.h"

#include <vcx5120a/divider.h>

#include <QCheckBox>
#include <QLineEdit>

#include <algorithm>

namespace {

std::optional<double> boxValue(const QLineEdit *box)
{
    if (codeText::numberIsNotValid(box->text()))
        return std::nullopt;
    return codeText::readDecimal(box->text());
}

QString volts(double value)
{
    return QString::number(value, 'f', 3);
}

}  // namespace

void frmMain::setVcomInVolts(const QString &text)
{
    VoltsEntry &entry = *benchView->volts;
    if (codeText::numberIsNotValid(text.trimmed())) {
        entry.showOutcome(tr("Type VCOM in volts, for example 4.5: nothing written."), true);
        return;
    }
    const double wanted = codeText::readDecimal(text.trimmed());
    const bool sevenBit = chkUse7bit->isChecked();
    const vcx5120a::BitMode mode = sevenBit ? vcx5120a::BitMode::sevenBit : vcx5120a::BitMode::eightBit;
    const vcx5120a::RangeComputation divider =
        vcx5120a::computeRange({boxValue(txtAVDD), boxValue(txtRSET), boxValue(txtR1), boxValue(txtR2)}, 0, mode);
    if (!vcx5120a::hasFiniteRange(divider)) {
        entry.showOutcome(tr("The calculator's divider gives no range: nothing written."), true);
        return;
    }
    const double low = std::min(divider.result.voutMin, divider.result.voutMax);
    const double high = std::max(divider.result.voutMin, divider.result.voutMax);
    if (!(wanted >= low && wanted <= high)) {
        entry.showOutcome(tr("%1 V lies outside the divider's range %2 .. %3 V: nothing written.")
                              .arg(text.trimmed(), volts(low), volts(high)),
                          true);
        return;
    }
    const int code = vcx5120a::nearestCodeForVout(wanted, divider.avdd, divider.rset, divider.r1, divider.r2, mode);
    // The boxes and the slider show the code (the 7-bit box follows the slider), then the code of
    // the current mode's box goes to the DAC register as Enter in that box sends it.
    // A failed write puts the display back to the code known to be in the DAC.
    const int eightBitCode = sevenBit ? code * 2 : code;
    showCode(eightBitCode);
    writeDcpRegister();
    const bool written = knownDacCode() == eightBitCode;
    const double vout = vcx5120a::voutAtCode(divider.avdd, divider.rset, divider.r1, divider.r2, code, mode);
    const QString shown =
        state.displayInHex ? codeText::formatHexCode(static_cast<int16_t>(code), 8) : QString::number(code);
    if (written)
        entry.showOutcome(tr("Code %1 written: VCOM %2 V by the model").arg(shown, volts(vout)), false);
    else
        entry.showOutcome(tr("Writing code %1 failed.").arg(shown), true);
}
