// Window geometry is designed in twips (1/1440 inch): 15 twips are one pixel at 96 dots per
// inch, and Qt's high-DPI scaling takes the pixels to other screens.
#pragma once

#include <QRect>

inline constexpr int twipsPerPixel = 15;

constexpr int pixels(int twips)
{
    // Rounded to the nearest pixel, also for negative positions.
    return twips >= 0 ? (twips + twipsPerPixel / 2) / twipsPerPixel : -((-twips + twipsPerPixel / 2) / twipsPerPixel);
}

constexpr QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(pixels(left), pixels(top), pixels(width), pixels(height));
}
