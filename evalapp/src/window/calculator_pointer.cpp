/*
 * Turns a code into the pointer's distance below the top tick by scaling its steps below the top
 * code.
 */
#include "window/calculator_pointer.h"

#include "text/code_text.h"

#include <vcx5120a/divider.h>

#include <algorithm>

namespace calculatorMath {

int pointerStepsPerCode(vcx5120a::BitMode mode)
{
    return mode == vcx5120a::BitMode::sevenBit ? 2 : 1;
}

int16_t pointerOffset(int code, vcx5120a::BitMode mode)
{
    const int k = vcx5120a::stepsBelowTop(code, mode);
    const double offset = static_cast<double>(pointerStepsPerCode(mode) * k) * pointerStepTwips;
    // Ten steps down give 75.29, so 75, in 8-bit mode and 150.59, so 151, in 7-bit mode.
    return static_cast<int16_t>(std::clamp(codeText::roundHalfEven(offset), 0, int32_t{scaleLengthTwips}));
}

}  // namespace calculatorMath
