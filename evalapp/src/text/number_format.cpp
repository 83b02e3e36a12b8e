/*
 * Formats doubles through QString::number, which ignores the user's locale; infinities and NaN are
 * diverted to the placeholder first.
 */
#include "text/number_format.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace calculatorMath {

namespace {

QString nonFinite()
{
    return QString::fromUtf16(nonFiniteText);
}

}  // namespace

QString formatFixed(double value, int decimals)
{
    if (!std::isfinite(value)) {
        return nonFinite();
    }
    QString text = QString::number(value, 'f', std::max(decimals, 0));
    if (text.startsWith(u'-')) {
        // The sign is judged after rounding: -0.00001 with four decimals becomes "-0.0000" and
        // loses it, while "-0.0001" keeps it.
        const bool allZero =
            std::all_of(text.cbegin() + 1, text.cend(), [](QChar c) { return c == u'0' || c == u'.'; });
        if (allZero) {
            text.remove(0, 1);
        }
    }
    return text;
}

QString formatMilliamps(double milliamps)
{
    return formatFixed(milliamps, 5);
}

QString formatVolts(double volts)
{
    return formatFixed(volts, 4);
}

QString formatOhms(double ohms)
{
    return formatFixed(ohms, 1);
}

QString formatShortest(double value)
{
    if (!std::isfinite(value)) {
        return nonFinite();
    }
    // Adding 0.0 turns -0 into 0, so no "-0" appears.
    return QString::number(value + 0.0, 'f', QLocale::FloatingPointShortest);
}

}  // namespace calculatorMath
