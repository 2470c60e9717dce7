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
    const auto differ = [](const char* what, const auto& x, const auto& y) {
        return ::testing::AssertionFailure() << what << " differ: " << x << " against " << y;
    };
    if (a.DrawMode() != b.DrawMode())
        return differ("draw modes", int(a.DrawMode()), int(b.DrawMode()));
    if (a.CombineMode() != b.CombineMode())
        return differ("combine modes", int(a.CombineMode()), int(b.CombineMode()));
    if (a.MasterAlpha() != b.MasterAlpha())
        return differ("master alphas", int(a.MasterAlpha()), int(b.MasterAlpha()));
    if (a.OuterColor() != b.OuterColor())
        return differ("outer colours", PixelText(a.OuterColor()), PixelText(b.OuterColor()));
    return ::testing::AssertionSuccess();
}
