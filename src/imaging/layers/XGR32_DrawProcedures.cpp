/*
 * Paint-tool drawing, in four independent operations. Rectangles go straight to the bitmap's
 * blended fill or frame. Ellipses turn the pixel rectangle into 16.16 fixed point and draw it as a
 * Bezier ellipse. StampLine32 walks a Bresenham line and lays down the single stamp bitmap, which
 * is a function-local static shared by every caller and set to blend on first access.
 * MakeSoftBrush32 rewrites only the alpha of each pixel.
 */
#include "imaging/layers/XGR32_DrawProcedures.h"

#include "imaging/layers/XG32_Interface.h"
#include "platform/core/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

// Clamping before the multiply keeps the result inside 16.16 range: 40000 becomes 32767, and 32767
// × 65536 still stays below 2^31.
TFixed FixedPixels(int v) { return TFixed(std::clamp(v, -MaxFixedPixels, MaxFixedPixels)) * FixedOne; }


} // namespace

void DrawRectangle32(TBitmap32* Bitmap, const QRect& Rect, bool /*Antialiased*/, bool Filled, TColor32 Color)
{
    if (!Bitmap)
        return;
    if (Filled)
        Bitmap->FillRectT(Rect.left(), Rect.top(), RectRight(Rect), RectBottom(Rect), Color);
    else
        Bitmap->FrameRectT(Rect.left(), Rect.top(), RectRight(Rect), RectBottom(Rect), Color);
}

void DrawEllipse32(TBitmap32* Bitmap, const QRect& Rect, bool Antialiased, bool Filled, TColor32 Color)
{
    if (!Bitmap)
        return;
    // The fixed-point bit is never set, so an antialiased ellipse uses the plain antialiased path.
    const int flags = (Filled ? BezierFilled : 0) + (Antialiased ? BezierAntialiased : 0);
    const TFixedRect r{FixedPixels(Rect.left()), FixedPixels(Rect.top()), FixedPixels(RectRight(Rect)),
                       FixedPixels(RectBottom(Rect))};
    DrawBezierEllipse(Bitmap, r, Color, flags);
}

TBitmap32& GetStampBitmap()
{
    static TBitmap32 stamp;
    // The static initializer runs SetDrawMode exactly once, on the first call, and every later
    // call returns the already-blending bitmap.
    static const bool blended = (stamp.SetDrawMode(TDrawMode::dmBlend), true);
    (void)blended;
    return stamp;
}

void StampLine32(TBitmap32& Dest, int X1, int Y1, int X2, int Y2, int Size, int Spacing)
{
    const TBitmap32& stamp = GetStampBitmap();
    // The differences are taken in 64 bits so that X2 - X1 cannot overflow for extreme ints.
    const int64_t dx = std::llabs(int64_t(X2) - X1), dy = std::llabs(int64_t(Y2) - Y1);
    const int sx = X2 >= X1 ? 1 : -1, sy = Y2 >= Y1 ? 1 : -1;
    const bool yMajor = dy > dx;
    const int64_t major = yMajor ? dy : dx, minor = yMajor ? dx : dy;
    const int half = int(Round(Size / 2.0));
    // Bresenham error term. For (0,0) to (4,2), major is 4 and minor is 2, so the loop visits
    // (0,0), (1,1), (2,1), (3,2), (4,2).
    int64_t e = 2 * minor - major;
    int64_t x = X1, y = Y1;
    // Starting at 0 means that with Spacing <= 0 the first point is stamped; with a positive
    // Spacing the first stamp waits until that much length has been walked.
    double dist = 0;
    Dest.BeginUpdate();
    for (int64_t i = 0; i <= major; ++i) {
        // The test comes before the step, so each stamp lands on the point of this iteration. The
        // step taken after the last point is never drawn.
        if (dist >= Spacing) {
            stamp.DrawTo(Dest, int(x - half), int(y - half));
            dist = 0;
        }
        if (e < 0) {
            (yMajor ? y : x) += yMajor ? sy : sx;
            e += 2 * minor;
            dist += 1;
        } else {
            x += sx;
            y += sy;
            e += 2 * minor - 2 * major;
            // A diagonal step counts as √2 of walked length, an axial one as 1.
            dist += std::numbers::sqrt2;
        }
    }
    Dest.EndUpdate();
    Dest.Changed();
}

void MakeSoftBrush32(TBitmap32& Bitmap, int Divisor)
{
    const int cx = Bitmap.Width() / 2, cy = Bitmap.Height() / 2;
    // r is half the smaller side, so the brush circle fits the bitmap.
    const int r = Bitmap.Height() > Bitmap.Width() ? cx : cy;
    // cx < 3 means the bitmap is under 6 pixels wide.
    if (cx < 3 || r < 1)
        return;
    // Single precision, as the brush has always been computed.
    const float r2 = float(r) * float(r);
    const float divisor = float(std::max(Divisor, 1));
    for (int y = 0; y < Bitmap.Height(); ++y) {
        TColor32* row = Bitmap.ScanLine(y);
        const float dy2 = float(y - cy) * float(y - cy);
        for (int x = 0; x < Bitmap.Width(); ++x) {
            // At the centre g = 1, giving a = 0.875 × 255 = 223.125, which rounds to 223 (for
            // Divisor 1). At distance r, g = 2 and a = 1/8 − 0.125 = 0. Beyond r, a is negative
            // and Clamp255 takes it to 0.
            const float g = (float(x - cx) * float(x - cx) + dy2) / r2 + 1.0f;
            const float a = (1.0f / (g * g * g) - 0.125f) * 255.0f / divisor;
            row[x] = SetAlpha(row[x], Clamp255(int(Round(double(a)))));
        }
    }
    Bitmap.Changed();
}
