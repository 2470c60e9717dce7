#pragma once
// Comparing bitmaps whole: the pixel comparison of the tests, naming where two bitmaps part, and
// the same with the drawing properties.

#include "platform/gfx/Bitmap32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

/** A pixel as its eight hexadecimal digits, alpha first (AARRGGBB). */
inline std::string PixelText(uint32_t pixel)
{
    char text[9];
    std::snprintf(text, sizeof text, "%08X", unsigned(pixel));
    return text;
}

/** Same size and the same four bytes in every pixel, alpha included (the drawing properties are
 *  not compared). A failure names both sizes, or the first pixel that differs, both its values
 *  and how many pixels differ in all. */
inline ::testing::AssertionResult SamePixels(const TBitmap32& a, const TBitmap32& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return ::testing::AssertionFailure() << "sizes differ: " << a.Width() << " x " << a.Height() << " against "
                                             << b.Width() << " x " << b.Height();
    int firstX = -1;
    int firstY = -1;
    long long differing = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) {
                if (differing++ == 0) {
                    firstX = x;
                    firstY = y;
                }
            }
    if (differing == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << firstX << ", " << firstY << ") is "
                                         << PixelText(a.Pixel(firstX, firstY)) << " against "
                                         << PixelText(b.Pixel(firstX, firstY)) << "; " << differing << " of "
                                         << (long long)a.Width() * a.Height() << " pixels differ";
}

/** SamePixels, and the same drawing properties (draw and combine mode, master alpha, outer
 *  colour): what a full copy keeps. */
inline ::testing::AssertionResult SameBitmap(const TBitmap32& a, const TBitmap32& b)
{
    if (::testing::AssertionResult pixels = SamePixels(a, b); !pixels)
        return pixels;
    if (a.DrawMode() != b.DrawMode())
        return ::testing::AssertionFailure() << "draw modes differ: " << int(a.DrawMode()) << " against "
                                             << int(b.DrawMode());
    if (a.CombineMode() != b.CombineMode())
        return ::testing::AssertionFailure() << "combine modes differ: " << int(a.CombineMode()) << " against "
                                             << int(b.CombineMode());
    if (a.MasterAlpha() != b.MasterAlpha())
        return ::testing::AssertionFailure() << "master alphas differ: " << int(a.MasterAlpha()) << " against "
                                             << int(b.MasterAlpha());
    if (a.OuterColor() != b.OuterColor())
        return ::testing::AssertionFailure() << "outer colours differ: " << PixelText(a.OuterColor()) << " against "
                                             << PixelText(b.OuterColor());
    return ::testing::AssertionSuccess();
}
