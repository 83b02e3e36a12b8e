/*
 * Works out how a key press changes a code held as text: keyStep gives the signed amount, and
 * steppedCodeText reads the text, adds it and formats the result, with different limits for
 * hexadecimal and decimal.
 */
#include "text/code_step.h"

#include "text/code_text.h"
#include "text/virtual_key.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace codeStep {

bool isSendKey(int16_t keyCode)
{
    return keyCode == virtualKey::kEnter || keyCode == virtualKey::kPageUp || keyCode == virtualKey::kPageDown ||
           keyCode == virtualKey::kUp || keyCode == virtualKey::kDown;
}

// Enter gives 0: it is a send key that leaves the value as it is.
int keyStep(int16_t keyCode, bool sevenBitMode)
{
    switch (keyCode) {
    case virtualKey::kUp: return sevenBitMode ? 2 : 1;
    case virtualKey::kDown: return sevenBitMode ? -2 : -1;
    case virtualKey::kPageUp: return 16;
    case virtualKey::kPageDown: return -16;
    default: return 0;
    }
}

int16_t saturatedInt16(int64_t value)
{
    return static_cast<int16_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

QString decimalText(double value)
{
    constexpr double exactWholeLimit = 1e15;
    // Below this limit a whole double is exact and fits qint64, so 12.0 becomes "12".
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < exactWholeLimit)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString steppedCodeText(const QString &text, bool displayInHex, int step)
{
    if (displayInHex) {
        const int64_t stepped = int64_t{codeText::readHexMagnitude(text)} + step;
        // Hexadecimal results stay within 0 to 32767: 5 - 16 gives 0, and 32760 + 16 gives 32767.
        if (stepped < 0)
            return codeText::formatHexCode(0, 8);
        return codeText::formatHexCode(saturatedInt16(stepped), 10);
    }
    // Decimal results are not clamped and may be negative or fractional.
    return decimalText(codeText::readDecimal(text) + step);
}

}  // namespace codeStep
