#include "text/code_text.h"

#include "text/virtual_key.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace codeText {

namespace {

// Narrower than QChar::isSpace: a carriage return or a no-break space is not a blank here and ends
// a number.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

// ASCII only. QChar::isDigit also accepts digits of other scripts, for which the subtraction in
// hexDigitValue would give wrong values.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isExponentLetter(QChar c)
{
    return c == u'E' || c == u'e' || c == u'D' || c == u'd';
}

// Gives 0 to 15, or -1, which hexDigitsValue takes as the end of the digits.
int hexDigitValue(QChar c)
{
    if (isDigit(c)) {
        return c.unicode() - u'0';
    }
    if (c >= u'A' && c <= u'F') {
        return c.unicode() - u'A' + 10;
    }
    if (c >= u'a' && c <= u'f') {
        return c.unicode() - u'a' + 10;
    }
    return -1;
}

QString withoutBlanks(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        if (!isBlank(c)) {
            result.append(c);
        }
    }
    return result;
}

// The longest number at the start of a text: sign, digits, point, fraction, exponent.
struct LeadingNumber {
    bool found = false;  // at least one mantissa digit
    qsizetype end = 0;   // index just after the number
    QString canonical;   // the same number in the form "-12.5e-3" (C locale, no D, no plus)
};

// Index i moves only past what surely belongs to the number; the point and the exponent are tried
// with a second index j, and i follows when digits were found. "-.5D2x" gives the canonical text
// "-0.5e2" and end 5.
LeadingNumber scanLeadingNumber(const QString &text, qsizetype from)
{
    LeadingNumber number;
    qsizetype i = from;
    const qsizetype size = text.size();

    QString sign;
    if (i < size && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-') {
            sign = QStringLiteral("-");
        }
        ++i;
    }
    QString integerDigits;
    while (i < size && isDigit(text[i])) {
        integerDigits.append(text[i++]);
    }
    QString fractionDigits;
    bool hasPoint = false;
    if (i < size && text[i] == u'.') {
        qsizetype j = i + 1;
        while (j < size && isDigit(text[j])) {
            fractionDigits.append(text[j++]);
        }
        // A lone point after digits still belongs to the number ("5." is 5); a point
        // with no digit on either side is no number at all.
        if (!integerDigits.isEmpty() || !fractionDigits.isEmpty()) {
            hasPoint = true;
            i = j;
        }
    }
    // Here end is still 0, even if from is larger, so a caller must test found before it uses end.
    if (integerDigits.isEmpty() && fractionDigits.isEmpty()) {
        return number;
    }

    number.found = true;
    number.canonical = sign + (integerDigits.isEmpty() ? QStringLiteral("0") : integerDigits);
    // A bare point is dropped from the canonical text but counted in end: "5." gives "5" and end
    // 2.
    if (hasPoint && !fractionDigits.isEmpty()) {
        number.canonical += u'.' + fractionDigits;
    }

    // The exponent counts only when digits follow the letter (and its optional sign).
    if (i < size && isExponentLetter(text[i])) {
        qsizetype j = i + 1;
        QString exponentSign;
        if (j < size && (text[j] == u'+' || text[j] == u'-')) {
            if (text[j] == u'-') {
                exponentSign = QStringLiteral("-");
            }
            ++j;
        }
        QString exponentDigits;
        while (j < size && isDigit(text[j])) {
            exponentDigits.append(text[j++]);
        }
        // Without digits, i stays on the letter: readDecimal takes "5e" as 5, while
        // numberIsNotValid finds the leftover letter and rejects the text.
        if (!exponentDigits.isEmpty()) {
            number.canonical += u'e' + exponentSign + exponentDigits;
            i = j;
        }
    }
    number.end = i;
    return number;
}

// The value of a canonical number text; overflow gives an infinity, underflow 0.
double canonicalValue(const QString &canonical)
{
    const double value = canonical.toDouble();
    return value + 0.0;  // turns -0 into 0
}

// The value of the leading hexadecimal digits (blanks skipped, no digit: 0); nothing when they
// need more than eight digits, leading zeros not counted.
std::optional<uint32_t> hexDigitsValue(const QString &text)
{
    const QString digits = withoutBlanks(text);
    uint32_t value = 0;
    int significantDigits = 0;
    for (QChar c : digits) {
        const int digit = hexDigitValue(c);
        if (digit < 0) {
            break;
        }
        // Keeps padding from using up the eight-digit limit: "0000000FF" has nine digits but only
        // two that count, and gives 255.
        if (significantDigits == 0 && digit == 0) {
            continue;  // leading zeros add nothing
        }
        // Eight digits fill exactly 32 bits, so refusing the ninth before it is added keeps the
        // multiplication below from overflowing.
        if (++significantDigits > 8) {
            return std::nullopt;
        }
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    return value;
}

}  // namespace

double readDecimal(const QString &text)
{
    const LeadingNumber number = scanLeadingNumber(withoutBlanks(text), 0);
    return number.found ? canonicalValue(number.canonical) : 0.0;
}

int32_t readHex(const QString &text)
{
    const std::optional<uint32_t> value = hexDigitsValue(text);
    if (!value) {
        return std::numeric_limits<int32_t>::max();
    }
    // The casts take the sign from bit 15: FFFE is 65534 and becomes -2. 18000 is above FFFF,
    // skips this branch and stays 98304.
    if (*value <= 0xFFFF) {
        return static_cast<int16_t>(static_cast<uint16_t>(*value));
    }
    return static_cast<int32_t>(*value);
}

int32_t readHexMagnitude(const QString &text)
{
    const std::optional<uint32_t> value = hexDigitsValue(text);
    constexpr uint32_t largest = std::numeric_limits<int32_t>::max();
    // The comparison is made on unsigned values before the cast, so 80000000 is cut to the largest
    // value instead of turning negative.
    return static_cast<int32_t>(value ? std::min(*value, largest) : largest);
}

int32_t roundHalfEven(double value)
{
    // NaN has to leave first: it fails every comparison, so the clamp would pass it on to a cast
    // that is undefined for it.
    if (std::isnan(value)) {
        return 0;
    }
    const double clamped = std::clamp(value, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                      static_cast<double>(std::numeric_limits<int32_t>::max()));
    const double below = std::floor(clamped);
    // Since floor goes down for negative values too, the fraction is never negative. -3.5 gives
    // below -4 and fraction 0.5; -4 is even and stays. -2.5 gives below -3, which is odd, so the
    // result is -2.
    const double fraction = clamped - below;
    double rounded = below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)) {
        rounded = below + 1.0;
    }
    return static_cast<int32_t>(rounded);
}

int32_t integerPart(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    const double clamped = std::clamp(value, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                      static_cast<double>(std::numeric_limits<int32_t>::max()));
    return static_cast<int32_t>(std::trunc(clamped));
}

QString formatHexCode(int16_t value, uint8_t width)
{
    // Upper-case digits without leading zeros; a negative value as its 16-bit two's complement.
    const auto hex = [](int16_t v) { return QString::number(static_cast<uint16_t>(v), 16).toUpper(); };
    // The padding follows from the value's range, not from a digit count: at width 10, 5 gives
    // "005", 90 gives "05A" and 300 gives "12C".
    if (width == 10) {
        if (value > 1023) {
            return QStringLiteral("3FF");
        }
        if (value < 16) {
            return QStringLiteral("00") + hex(value);
        }
        if (value <= 255) {
            return QStringLiteral("0") + hex(value);
        }
        return hex(value);
    }
    if (width == 8) {
        if (value > 255) {
            return QStringLiteral("FF");
        }
        if (value >= 16) {
            return hex(value);
        }
        return QStringLiteral("0") + hex(value);
    }
    return {};
}

void filterHexKey(int16_t &key)
{
    // Done before the letter test, which therefore needs only the upper-case range.
    if (key >= 'a' && key <= 'z') {
        key = static_cast<int16_t>(key - 'a' + 'A');
    }
    if (key == virtualKey::kEnter || key == virtualKey::kBackspace) {
        return;
    }
    const bool digit = key >= '0' && key <= '9';
    const bool hexLetter = key >= 'A' && key <= 'F';
    if (!digit && !hexLetter) {
        key = 0;
    }
}

void filterDecimalKey(int16_t &key)
{
    if (key == virtualKey::kEnter || key == virtualKey::kBackspace) {
        return;
    }
    if (key < '0' || key > '9') {
        key = 0;
    }
}

bool numberIsNotValid(const QString &num)
{
    qsizetype i = 0;
    const qsizetype size = num.size();
    while (i < size && isBlank(num[i])) {
        ++i;
    }
    // Inner blanks are still in place here, unlike in readDecimal: "1 2" ends after the 1, and the
    // leftover 2 makes it invalid.
    const LeadingNumber number = scanLeadingNumber(num, i);
    if (!number.found) {
        return true;
    }
    for (qsizetype j = number.end; j < size; ++j) {
        if (!isBlank(num[j])) {
            return true;
        }
    }
    return !std::isfinite(canonicalValue(number.canonical));
}

int clampedCode(const QString &text, bool displayInHex, int maxCode)
{
    // std::clamp is undefined when its lower bound exceeds its upper one, so the top may not fall
    // below 0.
    const int32_t top = std::max(maxCode, 0);
    const int32_t reading = displayInHex ? readHex(text) : roundHalfEven(readDecimal(text));
    return std::clamp(reading, 0, top);
}

int boxCode(const QString &text, bool displayInHex, int maxCode)
{
    const int32_t top = std::max(maxCode, 0);
    // The hexadecimal reading is the only difference from clampedCode: with maxCode 255, "FFFF"
    // reads as 65535 and gives 255, where clampedCode reads -1 and gives 0. A decimal text can
    // still be negative, and "-3" gives 0.
    const int32_t reading = displayInHex ? readHexMagnitude(text) : roundHalfEven(readDecimal(text));
    return std::clamp(reading, 0, top);
}

}  // namespace codeText
