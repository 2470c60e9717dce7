/*
 * Draws lines and frames whose colours come from a TStipple. Each drawing call walks its pixels in
 * line order and takes one pattern colour per step. Steps that are clipped or skipped still
 * advance the counter, so the pattern falls where the unclipped line would put it. Each call
 * raises the bitmap's change once when it finishes.
 */
#include "platform/gfx/StippledLines.h"

#include "platform/gfx/LineWalk.h"
#include "platform/gfx/Lines.h"
#include "platform/gfx/Transforms.h"

#include <cmath>

TColor32 TStipple::Next()
{
    const int count = int(FPattern.size());
    if (count == 0) {
        FCounter += FStep;
        return 0;
    }
    // The counter is brought back into [0, count), with negative counters wrapped forward. For
    // example, with 4 entries a counter of -1.25 becomes 2.75.
    TFloat c = std::fmod(FCounter, TFloat(count));
    if (c < 0)
        c += TFloat(count);
    int i = int(std::floor(c));
    if (i >= count)   // fmod of a value just below a multiple may round up to count
        i = 0, c = 0;
    // The fraction becomes a 0..256 weight toward the next entry, which wraps to entry 0 after the
    // last. For example, c = 2.75 gives w = 192, mixing entries 2 and 3 three quarters of the way.
    const int w = int(std::lround((c - TFloat(i)) * 256.0f));
    const TColor32 result = w == 0 ? FPattern[size_t(i)] : Lerp256(FPattern[size_t(i)], FPattern[size_t((i + 1) % count)], w);
    // The reduced counter is stored, so it stays small over long runs and keeps its fractional
    // precision.
    FCounter = c + FStep;
    return result;
}

void TStipple::Advance(int pixels)
{
    // Step by step, as drawing would, so that clipped and unclipped lines agree exactly; a
    // very long stretch is multiplied out instead.
    if (pixels <= 0)
        return;
    // Past 100000 pixels, one multiplication replaces the loop. Its rounding may differ slightly
    // from adding the step that many times.
    if (pixels > 100000) {
        FCounter += FStep * TFloat(pixels);
        return;
    }
    for (int i = 0; i < pixels; ++i)
        FCounter += FStep;
}

namespace {

void StippledWalk(TBitmap32& bitmap, TStipple& stipple, int x1, int y1, int x2, int y2)
{
    const TLineWalk walk(x1, y1, x2, y2, bitmap.Width(), bitmap.Height());
    // Nothing of the line is inside the bitmap, but all N + 1 of its pixels still advance the
    // pattern.
    if (walk.First > walk.Last) {
        stipple.Advance(walk.N + 1);
        return;
    }
    // The pixels before First, those from First to Last, and the N - Last after them add up to N +
    // 1. The counter therefore ends where an unclipped walk would leave it.
    stipple.Advance(walk.First);
    for (int i = walk.First; i <= walk.Last; ++i) {
        int x, y;
        walk.At(i, x, y);
        const TColor32 c = stipple.Next();
        if (walk.Inside(x, y))
            BlendPixelAt(bitmap, x, y, c);
    }
    stipple.Advance(walk.N - walk.Last);
}

} // namespace

void HorzLineTSP(TBitmap32& bitmap, TStipple& stipple, int x1, int y, int x2)
{
    StippledWalk(bitmap, stipple, x1, y, x2, y);
    bitmap.Changed();
}

void VertLineTSP(TBitmap32& bitmap, TStipple& stipple, int x, int y1, int y2)
{
    StippledWalk(bitmap, stipple, x, y1, x, y2);
    bitmap.Changed();
}

void LineTSP(TBitmap32& bitmap, TStipple& stipple, int x1, int y1, int x2, int y2)
{
    StippledWalk(bitmap, stipple, x1, y1, x2, y2);
    bitmap.Changed();
}

void LineFSP(TBitmap32& bitmap, TStipple& stipple, TFloat x1, TFloat y1, TFloat x2, TFloat y2)
{
    LineFSP(bitmap, stipple, x1, y1, x2, y2, bitmap.BoundsRect());
}

void LineFSP(TBitmap32& bitmap, TStipple& stipple, TFloat x1, TFloat y1, TFloat x2, TFloat y2, const QRect& clip)
{
    const double dx = std::fabs(double(x2) - double(x1));
    const double dy = std::fabs(double(y2) - double(y1));
    const bool xMajor = dx >= dy;
    // This counts the major steps between the rounded ends. For example, x from 0.2 to 5.7 with dx
    // >= dy gives |6 - 0| + 1 = 7.
    const long steps = std::labs(std::lround(double(xMajor ? x2 : y2)) - std::lround(double(xMajor ? x1 : y1))) + 1;
    int lastStep = -1;
    TColor32 color = 0;
    WalkWuLine(bitmap, x1, y1, x2, y2, [&](int x, int y, uint8_t coverage, int step) {
        // One step can call back for several pixels, so a new colour is taken only when the step
        // changes. Any steps between are skipped with Advance.
        if (step != lastStep) {
            stipple.Advance(step - lastStep - 1);
            color = stipple.Next();
            lastStep = step;
        }
        if (clip.contains(x, y))
            BlendCoverageAt(bitmap, x, y, color, coverage);
    });
    // The steps left after the last one reported are advanced too, so the total advance is always
    // the steps counted above, even when nothing is drawn.
    stipple.Advance(int(steps - 1 - lastStep));
    bitmap.Changed();
}

void LineXSP(TBitmap32& bitmap, TStipple& stipple, TFixed x1, TFixed y1, TFixed x2, TFixed y2)
{
    LineXSP(bitmap, stipple, x1, y1, x2, y2, bitmap.BoundsRect());
}

void LineXSP(TBitmap32& bitmap, TStipple& stipple, TFixed x1, TFixed y1, TFixed x2, TFixed y2, const QRect& clip)
{
    LineFSP(bitmap, stipple, FixedToFloat(x1), FixedToFloat(y1), FixedToFloat(x2), FixedToFloat(y2), clip);
}

void FrameRectTSP(TBitmap32& bitmap, TStipple& stipple, int x1, int y1, int x2, int y2)
{
    // r and b are the inclusive right and bottom edges. With x2 <= x1 or y2 <= y1 nothing is drawn
    // and the change is not raised.
    const int r = x2 - 1;
    const int b = y2 - 1;
    if (r < x1 || b < y1)
        return;
    // A frame one pixel wide or high is a single line, so it is walked once to avoid drawing
    // pixels twice.
    if (r == x1 || b == y1) {
        StippledWalk(bitmap, stipple, x1, y1, r, b);
    } else {
        // Each side stops before the corner where the next side starts. For example, (0, 0, 3, 3)
        // gives r = b = 2 and four runs of 2 pixels, 8 in all, each pixel once.
        StippledWalk(bitmap, stipple, x1, y1, r - 1, y1);
        StippledWalk(bitmap, stipple, r, y1, r, b - 1);
        StippledWalk(bitmap, stipple, r, b, x1 + 1, b);
        StippledWalk(bitmap, stipple, x1, b, x1, y1 + 1);
    }
    bitmap.Changed();
}
