#pragma once
// The image editor's view composed the plain way, for the tests that hold the view's own
// composing (in areas, on threads, from a kept picture of the layers below the edited one, the
// checkerboard only where the image lets it show) to it: the checkerboard and the background
// worked out pixel by pixel, then each visible layer painted whole over them in order, on one
// thread, into a bitmap of the view's own.

#include "imaging/files/XGR32_Procedures.h"
#include "platform/gfx/Blend.h"
#include "platform/gfx/Resamplers.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/Layers.h"

#include <gtest/gtest.h>

#include <sstream>

/** The view as the editor shows it (checkerboard stage, background drawn blended, layers). */
inline void ComposeViewPlainly(TCustomImage32& view, TBitmap32& out)
{
    TBitmap32 shown; // the size of the view's buffer
    shown.SetSize(view.PaintBuffer().Width(), view.PaintBuffer().Height());
    const int bw = shown.Width(), bh = shown.Height();
    const TBitmap32& bg = view.Bitmap();
    const QRect r = view.GetBitmapRect();
    // Cells of 8 pixels, the top-left one grey; rows with bit 3 set start white.
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x)
            shown.SetPixel(x, y, ((x >> 3) & 1) == ((y >> 3) & 1) ? 0xFFB0B0B0u : 0xFFFFFFFFu);
    // Around the image the dark veil, then a one-pixel frame just outside it; right and bottom
    // edges exclusive, the veil's stopping one short of the buffer's last column and row.
    const int l = r.left(), t = r.top(), rr = r.left() + r.width(), b = r.top() + r.height();
    const auto blend = [&](int x1, int y1, int x2, int y2, TColor32 c) {
        for (int y = std::max(y1, 0); y < std::min(y2, bh); ++y)
            for (int x = std::max(x1, 0); x < std::min(x2, bw); ++x)
                shown.SetPixel(x, y, BlendReg(c, shown.Pixel(x, y)));
    };
    blend(0, 0, bw - 1, t - 1, UnUsedFillColorGlobal);
    blend(0, b + 1, bw - 1, bh - 1, UnUsedFillColorGlobal);
    blend(0, t - 1, l - 1, b + 1, UnUsedFillColorGlobal);
    blend(rr + 1, t - 1, bw - 1, b + 1, UnUsedFillColorGlobal);
    blend(l - 1, t - 1, rr + 1, t, UnUsedRectColorGlobal);
    blend(l - 1, b, rr + 1, b + 1, UnUsedRectColorGlobal);
    blend(l - 1, t, l, b, UnUsedRectColorGlobal);
    blend(rr, t, rr + 1, b, UnUsedRectColorGlobal);
    // The background blended over it: nearest takes the pixel whose span holds the view pixel's
    // centre; linear is the resampler's (held to its own plain computation).
    if (!bg.Empty() && bg.StretchFilter() == TStretchFilter::sfNearest) {
        for (int y = std::max(t, 0); y < std::min(b, bh); ++y)
            for (int x = std::max(l, 0); x < std::min(rr, bw); ++x) {
                const int sx = int((2 * int64_t(x - l) + 1) * bg.Width() / (2 * int64_t(r.width())));
                const int sy = int((2 * int64_t(y - t) + 1) * bg.Height() / (2 * int64_t(r.height())));
                shown.SetPixel(x, y, BlendReg(bg.Pixel(sx, sy), shown.Pixel(x, y)));
            }
    } else if (!bg.Empty()) {
        StretchTransfer(shown, r, shown.BoundsRect(), bg, bg.BoundsRect(), bg.StretchFilter(),
                        TSpanTransfer(TDrawMode::dmBlend, TCombineMode::cmBlend, 255));
    }
    for (int i = 0; i < view.Layers().Count(); ++i)
        if (view.Layers().Items(i)->Visible())
            view.Layers().Items(i)->DoPaint(shown);
    out.Assign(shown);
}

/** The view's buffer against the plain composition, naming the first pixel that differs. */
inline ::testing::AssertionResult ShowsThePlainComposition(TCustomImage32& view)
{
    TBitmap32 plain;
    ComposeViewPlainly(view, plain);
    const TBitmap32& shown = view.PaintBuffer();
    for (int y = 0; y < shown.Height(); ++y)
        for (int x = 0; x < shown.Width(); ++x)
            if (shown.Pixel(x, y) != plain.Pixel(x, y)) {
                std::ostringstream s;
                s << "pixel " << x << "," << y << " is 0x" << std::hex << shown.Pixel(x, y) << " instead of 0x"
                  << plain.Pixel(x, y);
                return ::testing::AssertionFailure() << s.str();
            }
    return ::testing::AssertionSuccess();
}
