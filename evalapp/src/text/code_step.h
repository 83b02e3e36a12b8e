// How the keys of the code boxes step the DCP code, and the texts the code boxes are given.
// Plain functions: no widget, no board.
#pragma once

#include <QString>

#include <cstdint>

namespace codeStep {

// Enter, Page Up, Page Down, Up and Down send the code; any other key only edits the box.
bool isSendKey(int16_t keyCode);

// The step a key makes on the 8-bit value: Up +1, Down -1 (+2 and -2 in 7-bit mode, one step of
// the 7-bit code), Page Up +16, Page Down -16 in both modes; 0 for Enter and every other key.
int keyStep(int16_t keyCode, bool sevenBitMode);

// A whole number saturated to the 16-bit range, so that a text far beyond the code range (typed
// while the box is still waiting to be repaired) gives the nearest end instead of wrapping.
int16_t saturatedInt16(int64_t value);

// The decimal text of a number: whole numbers without point or leading zeros ("128", "-1"),
// others in the shortest form that reads back as the same number ("1.5", "1e+20").
QString decimalText(double value);

// The 8-bit box's text after a key step: in hexadecimal the three-digit text of the box's value
// (its digits as a magnitude) plus the step ("0FF" + 1 gives "100"), or "00" for a step below
// zero ("00" - 1, "01" - 2), in decimal the decimal
// text of the decimal reading plus the step ("255" + 1 gives "256"). The box's change handling
// then clamps the text to the code range.
QString steppedCodeText(const QString &text, bool displayInHex, int step);

}  // namespace codeStep
