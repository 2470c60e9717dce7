#pragma once
// The pixel walk shared by the library's plain and patterned lines: both end points included;
// step i of the major axis (0..N) sits at minor offset floor((2 * i * m + N) / (2 * N)), the
// minor coordinate rounded with halves forward (Bresenham's choice), so a line clipped to the
// bitmap visits exactly the pixels of the unclipped line that lie inside.

#include "platform/gfx/Bitmap32.h"

#include <algorithm>
#include <cstdlib>

struct TLineWalk {
    int X1, Y1, X2, Y2;
    int N;        // number of steps; the line has N + 1 pixels
    int First;    // first and last step whose major coordinate lies inside the bitmap
    int Last;     // (First > Last when none does)

    TLineWalk(int x1, int y1, int x2, int y2, int width, int height)
        : X1(x1), Y1(y1), X2(x2), Y2(y2)
    {
        const int dx = std::abs(x2 - x1);
        const int dy = std::abs(y2 - y1);
        XMajor = dx >= dy;
        N = XMajor ? dx : dy;
        const int start = XMajor ? x1 : y1;
        const int step = XMajor ? (x2 >= x1 ? 1 : -1) : (y2 >= y1 ? 1 : -1);
        const int limit = (XMajor ? width : height) - 1;
        if (step > 0) {
            First = std::max(0, -start);
            Last = std::min(N, limit - start);
        } else {
            First = std::max(0, start - limit);
            Last = std::min(N, start);
        }
        Width = width;
        Height = height;
    }

    /** Pixel of step i. */
    void At(int i, int& x, int& y) const
    {
        if (N == 0) {
            x = X1;
            y = Y1;
            return;
        }
        const int64_t m = XMajor ? std::abs(Y2 - Y1) : std::abs(X2 - X1);
        const int off = int((2 * int64_t(i) * m + N) / (2 * int64_t(N)));
        if (XMajor) {
            x = X1 + (X2 >= X1 ? i : -i);
            y = Y1 + (Y2 >= Y1 ? off : -off);
        } else {
            y = Y1 + (Y2 >= Y1 ? i : -i);
            x = X1 + (X2 >= X1 ? off : -off);
        }
    }

    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < Width && y < Height; }

    /** Calls plot(x, y, i) for every step inside the bitmap. */
    template <class F>
    void ForEachInside(F&& plot) const
    {
        for (int i = First; i <= Last; ++i) {
            int x, y;
            At(i, x, y);
            if (Inside(x, y))
                plot(x, y, i);
        }
    }

private:
    bool XMajor = true;
    int Width = 0;
    int Height = 0;
};

/** Blends c onto one pixel with the bitmap's combine mode and master alpha. */
inline void BlendPixelAt(TBitmap32& bitmap, int x, int y, TColor32 c)
{
    TColor32* p = bitmap.ScanLine(y) + x;
    *p = CombinePixel(c, *p, bitmap.CombineMode(), bitmap.MasterAlpha());
}

/** As BlendPixelAt with the colour's alpha scaled by a coverage 0..255 first. */
inline void BlendCoverageAt(TBitmap32& bitmap, int x, int y, TColor32 c, uint8_t coverage)
{
    if (coverage == 0)
        return;
    BlendPixelAt(bitmap, x, y, coverage == 255 ? c : SetAlpha(c, ApplyMasterAlpha(AlphaComponent(c), coverage)));
}
