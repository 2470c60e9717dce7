/*
 * Walks an antialiased line one whole step of its major axis at a time. At each step it computes
 * the exact minor position and splits 255 coverage between the two pixels around it, calling plot
 * only for pixels inside the bitmap.
 */
#pragma once
// Template part of Lines.h.

#include <algorithm>
#include <cmath>

template <class F>
void WalkWuLine(const TBitmap32& bitmap, TFloat x1, TFloat y1, TFloat x2, TFloat y2, F&& plot)
{
    const double dx = double(x2) - double(x1);
    const double dy = double(y2) - double(y1);
    const bool xMajor = std::fabs(dx) >= std::fabs(dy);
    const double a1 = xMajor ? x1 : y1;
    const double a2 = xMajor ? x2 : y2;
    const double b1 = xMajor ? y1 : x1;
    const double db = xMajor ? dy : dx;
    const double da = xMajor ? dx : dy;
    // Far-away end points are held to a range whose whole steps still fit an int.
    constexpr double Far = 1e9;
    // The major end points are rounded to whole pixels, and step counts from the rounded start, so
    // a start outside the bitmap still gives the first visited column its true step number.
    const int s = int(std::nearbyint(std::clamp(a1, -Far, Far)));
    const int e = int(std::nearbyint(std::clamp(a2, -Far, Far)));
    const int dir = e >= s ? 1 : -1;
    const int majorLimit = xMajor ? bitmap.Width() : bitmap.Height();
    const int minorLimit = xMajor ? bitmap.Height() : bitmap.Width();
    // Only the steps whose major coordinate lies inside the bitmap are walked.
    const int lo = std::max(std::min(s, e), 0);
    const int hi = std::min(std::max(s, e), majorLimit - 1);
    if (lo > hi)
        return;
    const int from = dir > 0 ? lo : hi;
    const int to = dir > 0 ? hi : lo;
    for (int a = from;; a += dir) {
        const int step = (a - s) * dir;
        const double b = da == 0.0 ? b1 : b1 + (a - a1) * db / da;
        const double fb = std::floor(b);
        if (fb > -Far && fb < Far) {
            const int ib = int(fb);
            // Example: b = 3.25 gives ib = 3 and upper = lround(63.75) = 64, so pixel 3 gets 191
            // and pixel 4 gets 64; a whole b plots only ib, since covHigh is then 0.
            const int upper = int(std::lround((b - fb) * 255.0));
            const uint8_t covLow = uint8_t(255 - upper);
            const uint8_t covHigh = uint8_t(upper);
            if (ib >= 0 && ib < minorLimit && covLow)
                xMajor ? plot(a, ib, covLow, step) : plot(ib, a, covLow, step);
            if (ib + 1 >= 0 && ib + 1 < minorLimit && covHigh)
                xMajor ? plot(a, ib + 1, covHigh, step) : plot(ib + 1, a, covHigh, step);
        }
        // Testing before stepping ends the loop without moving a past to.
        if (a == to)
            break;
    }
}
