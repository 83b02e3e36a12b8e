// codeText: how the program reads and makes code texts, and which keys the code boxes accept.
//
// The code boxes show the DCP code in hexadecimal (digits without prefix) or in decimal. Every
// function here is stateless and needs neither a widget nor a board.
#pragma once

#include <QString>

#include <cstdint>

namespace codeText {

// Decimal reading of a text. Blanks (space, tab, line feed) are skipped wherever they stand;
// then an optional sign, decimal digits with an optional point and fraction, and an optional
// exponent (E or D in either case, optional sign, digits) are read for as long as they form a
// number. Reading stops at the first character that does not fit: "12x" and "1 2" read as 12,
// "1D2" as 100. A text without a leading number reads as 0. The decimal separator is always
// the point, whatever the user's regional settings. A magnitude beyond the range of a double
// reads as plus or minus infinity, one too small to represent reads as 0; -0 reads as 0.
double readDecimal(const QString &text);

// Hexadecimal reading of a text. Blanks are skipped as above; the hexadecimal digits (0-9,
// A-F in either case) are read up to the first other character; no digit reads as 0.
// Up to FFFF the value is a 16-bit two's-complement number (FFFF and 00FFFF read as -1,
// 8000 as -32768); up to FFFFFFFF a 32-bit two's-complement number (10000 reads as 65536,
// FFFFFFFF as -1). Leading zeros do not count as digits of the value. A value that needs more
// than eight hexadecimal digits does not fit in 32 bits and reads as INT32_MAX (2147483647),
// the largest positive reading, so that code boxes clamp it to their top code.
int32_t readHex(const QString &text);

// Hexadecimal reading of a code box's text: the value of the digits as a magnitude, never
// negative, whatever the count of digits (8000 reads as 32768, FFFF and 00FFFF as 65535).
// Blanks and the end of the digits as readHex; a value above INT32_MAX reads as INT32_MAX.
int32_t readHexMagnitude(const QString &text);

// "Rounded": nearest integer, exact halves to the even neighbour (2.5 -> 2, 3.5 -> 4,
// -2.5 -> -2). Values beyond the 32-bit range saturate to INT32_MIN / INT32_MAX, as do the
// infinities; NaN gives 0.
int32_t roundHalfEven(double value);

// "Integer part": cut toward zero (2.9 -> 2, -2.9 -> -2). Saturates like roundHalfEven;
// NaN gives 0.
int32_t integerPart(double value);

// Hexadecimal code text for a value at width 8 (two digits for 0..255, "FF" above) or width
// 10 (three digits for 0..1023, "3FF" above). Below 16 the text gets one ("0", width 8) or two
// ("00", width 10) leading zeros; a negative value is written as the four digits of its 16-bit
// two's complement after those zeros (-1 at width 10 gives "00FFFF", whose hexadecimal reading
// is negative again). Any other width gives an empty text.
QString formatHexCode(int16_t value, uint8_t width);

// Key filter of a code box in hexadecimal display. The key becomes its upper-case form
// (a -> A); Enter (13), Backspace (8), 0-9 and A-F pass; any other key becomes 0 (discarded).
void filterHexKey(int16_t &key);

// Key filter of a code box in decimal display: Enter (13), Backspace (8) and 0-9 pass; any
// other key becomes 0 (discarded). No upper-casing.
void filterDecimalKey(int16_t &key);

// True when num is empty or is not, as a whole, a number: optional blanks, an optional sign,
// digits with an optional point (at least one digit before or after it), an optional exponent
// (E or D in either case, optional sign, at least one digit), optional blanks. The decimal
// separator is always the point (the same as readDecimal and the calculator's output texts);
// no hexadecimal "&H" form, thousands separators or currency signs. A text of that form whose
// value overflows a double ("1e999") is not valid either, so a valid text always converts to a
// finite number.
bool numberIsNotValid(const QString &num);

// The code a code box holds, for a register write: the hexadecimal reading (displayInHex) or the
// decimal reading rounded, clamped to 0..maxCode. Used where the box may still hold a text that
// its change handling has not yet repaired (Enter during the typing pause): a text such as
// "300", "ABC" or "00FFFF" gives the nearest end of the range, never a wrapped byte.
// A negative maxCode is taken as 0.
int clampedCode(const QString &text, bool displayInHex, int maxCode);

// The code a code box's text stands for, clamped to 0..maxCode: in hexadecimal the magnitude of
// its digits, so that a text above maxCode gives maxCode whatever its width (7FFF, 8000, FFFF,
// 00FFFF all give the top code, never the bottom one); in decimal the decimal reading rounded.
// Used for the code boxes, whose texts the user typed as numbers without sign.
int boxCode(const QString &text, bool displayInHex, int maxCode);

}  // namespace codeText
