// Fuzzes the DCP calculator as the window runs it: arbitrary texts for its six input boxes (read
// as the boxes read them: no number is a missing input), either bit mode and any code, then both
// computations of the divider model with their results shown as the window shows them. Findings:
// a crash or sanitizer report, a result text that shows "nan" or "inf" as if it were a value, a
// fill or repair whose text does not read back as the value the model used, and a step count
// off the mode's range.
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include <QString>

#include <vcx5120a/divider.h>

#include "text/code_text.h"
#include "text/number_format.h"

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

bool looksNonFinite(const QString &text)
{
    return text.contains(QLatin1String("nan"), Qt::CaseInsensitive) ||
           text.contains(QLatin1String("inf"), Qt::CaseInsensitive);
}

// Takes texts separated by 0x00 bytes from the input.
QString nextText(const std::uint8_t *&p, const std::uint8_t *end)
{
    const std::uint8_t *start = p;
    while (p < end && *p != 0)
        ++p;
    QString text = QString::fromUtf8(reinterpret_cast<const char *>(start), static_cast<int>(p - start));
    if (p < end)
        ++p;
    return text.left(40);
}

// A box's text as the calculator reads it: nothing when it is empty or holds no number.
std::optional<double> boxValue(const QString &text)
{
    if (codeText::numberIsNotValid(text))
        return std::nullopt;
    return codeText::readDecimal(text);
}

void checkShown(const QString &text)
{
    check(!looksNonFinite(text));
}

// A value put back into its box reads back as the value the model went on with.
void checkAdjustments(const std::vector<vcx5120a::InputAdjustment> &adjustments)
{
    for (const vcx5120a::InputAdjustment &adjustment : adjustments) {
        if (!adjustment.input)
            continue;
        const QString text = calculatorMath::formatShortest(adjustment.value);
        check(!codeText::numberIsNotValid(text));
        check(codeText::readDecimal(text) == adjustment.value);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const auto mode = (data[0] & 1) != 0 ? vcx5120a::BitMode::sevenBit : vcx5120a::BitMode::eightBit;
    // Codes beyond the mode's range too: the model clamps them, as the pointer does.
    const int code = data[1];
    const std::uint8_t *p = data + 2;
    const std::uint8_t *end = data + size;
    std::optional<double> values[6];
    for (std::optional<double> &value : values)
        value = boxValue(nextText(p, end));

    const int k = vcx5120a::stepsBelowTop(code, mode);
    check(k >= 0 && k <= vcx5120a::topCode(mode));

    const vcx5120a::RangeComputation range =
        vcx5120a::computeRange({values[0], values[1], values[2], values[3]}, code, mode);
    checkAdjustments(range.adjustments);
    checkShown(calculatorMath::formatMilliamps(range.result.current.milliamps));
    checkShown(calculatorMath::formatVolts(range.result.current.vrset));
    checkShown(calculatorMath::formatVolts(range.result.vout));
    checkShown(calculatorMath::formatVolts(range.result.voutMax));
    checkShown(calculatorMath::formatVolts(range.result.voutMin));

    const vcx5120a::ResistorComputation resistors =
        vcx5120a::computeResistors({values[0], values[1], values[4], values[5]}, code, mode);
    checkAdjustments(resistors.adjustments);
    checkShown(calculatorMath::formatMilliamps(resistors.result.current.milliamps));
    checkShown(calculatorMath::formatVolts(resistors.result.current.vrset));
    checkShown(calculatorMath::formatVolts(resistors.result.vout));
    checkShown(calculatorMath::formatOhms(resistors.result.r1));
    checkShown(calculatorMath::formatOhms(resistors.result.r2));
    // A resistor without a finite value is always marked.
    if (!std::isfinite(resistors.result.r1))
        check(resistors.r1OutOfLimits);
    if (!std::isfinite(resistors.result.r2))
        check(resistors.r2OutOfLimits);
    return 0;
}
