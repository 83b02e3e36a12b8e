// Fuzzes the code text functions with arbitrary texts and key codes, checking the properties
// that the code boxes rely on.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <QString>

#include <vcx5120a/dcp_code.h>

#include "text/code_text.h"

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

bool keyPassesHex(int16_t key)
{
    return key == 0 || key == 8 || key == 13 || (key >= '0' && key <= '9') || (key >= 'A' && key <= 'F');
}

bool keyPassesDecimal(int16_t key)
{
    return key == 0 || key == 8 || key == 13 || (key >= '0' && key <= '9');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    int16_t value = 0;
    std::memcpy(&value, data, 2);
    const uint8_t width = data[2];
    const uint8_t byte = data[3];
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 4), static_cast<int>(size - 4));

    // Readings: defined for every text.
    const double decimal = codeText::readDecimal(text);
    const int32_t hex = codeText::readHex(text);
    (void)hex;
    (void)codeText::roundHalfEven(decimal);
    (void)codeText::integerPart(decimal);

    // A text that passes the numeric test converts to a finite number.
    if (!codeText::numberIsNotValid(text))
        check(std::isfinite(decimal));

    // A code read for a register write always lies in the mode's range.
    for (int maxCode : {127, 255}) {
        for (bool inHex : {true, false}) {
            const int code = codeText::clampedCode(text, inHex, maxCode);
            check(code >= 0 && code <= maxCode);
            // A code box's reading: in range, and a hexadecimal text above the top gives the top.
            const int boxed = codeText::boxCode(text, inHex, maxCode);
            check(boxed >= 0 && boxed <= maxCode);
            const int32_t magnitude = codeText::readHexMagnitude(text);
            if (inHex)
                check(boxed == (magnitude >= maxCode ? maxCode : magnitude));
        }
    }
    check(codeText::readHexMagnitude(text) >= 0);

    // Formatting and reading back: every code of the range survives the round trip.
    const QString formatted = codeText::formatHexCode(value, width);
    if (width == 8 && value >= 0 && value <= 255)
        check(codeText::readHex(formatted) == value);
    if (width == 10 && value >= 0 && value <= 1023)
        check(codeText::readHex(formatted) == value);
    if (width != 8 && width != 10)
        check(formatted.isEmpty());

    // Key filters let only their characters through.
    int16_t hexKey = value;
    codeText::filterHexKey(hexKey);
    check(keyPassesHex(hexKey));
    int16_t decimalKey = value;
    codeText::filterDecimalKey(decimalKey);
    check(keyPassesDecimal(decimalKey));

    // The code byte layout is a bijection.
    check(vcx5120a::decodeCode(vcx5120a::encodeCode(byte)) == byte);
    return 0;
}
