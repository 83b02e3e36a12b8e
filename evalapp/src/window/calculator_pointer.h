// Where the calculator's pointer stands on its scale: the pointer (and the VOUT box with its
// label) moves down from the top tick as the code falls, one base step per 8-bit code step and
// two per 7-bit code step, so both modes span the same scale.
#pragma once

#include <vcx5120a/dcp_code.h>

#include <cstdint>

namespace calculatorMath {

// Pointer movement per base step, in twips; the scale is 1920 twips long (255 steps).
inline constexpr double pointerStepTwips = 7.52941;
inline constexpr int16_t scaleLengthTwips = 1920;

// Base steps that one code step moves the pointer: 1 in 8-bit mode, 2 in 7-bit mode.
int pointerStepsPerCode(vcx5120a::BitMode mode);

// Offset of the pointer (and of the VOUT box and its label) below the top tick, in twips:
// k x 7.52941 in 8-bit mode, (2 x k) x 7.52941 in 7-bit mode, rounded to the nearest whole
// number (halves to even). Code 0 gives 1920 (8-bit) or 1912 (7-bit), the top code 0. The
// result always lies on the scale, 0..1920.
int16_t pointerOffset(int code, vcx5120a::BitMode mode);

}  // namespace calculatorMath
