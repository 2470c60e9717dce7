/*
 * Holds an affine mapping as a 3 by 3 matrix applied to row vectors, composes each translate,
 * scale, skew and rotate after the ones before it, and draws a source bitmap through the mapping.
 * Any change clears the valid flag; Transform then calls PrepareTransform, which inverts the
 * matrix into six fixed-point numbers with 12 fractional bits that turn a destination pixel into a
 * source position. For each destination row inside the clipped bounds, TRowSampler solves once for
 * the run of pixels that land in the source area. It then samples that run by nearest pixel or
 * bilinearly, or takes a whole-pixel slice of a source row, and hands the colours to the span
 * transfer.
 */
#include "imaging/XGR32_Transforms.h"

#include "platform/core/Rounding.h"
#include "platform/gfx/SpanTransfer.h"
#include "platform/gfx/Transforms.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

// Determinants smaller than this in magnitude count as singular, and the mapping then falls back
// to the identity.
constexpr double SingularDeterminant = 1e-5;

// Rounds toward negative infinity, where C++ division truncates toward zero: -7 / 2 gives -4, not
// -3. d must not be zero.
int64_t FloorDiv(int64_t n, int64_t d)
{
    int64_t q = n / d;
    if (n % d != 0 && ((n < 0) != (d < 0)))
        --q;
    return q;
}

// Takes the ceiling through the floor of the negation: CeilDiv(7, 2) = -FloorDiv(-7, 2) = 4.
int64_t CeilDiv(int64_t n, int64_t d) { return -FloorDiv(-n, d); }

int ClampToInt(int64_t v)
{
    return int(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Converts to 12 fractional bits, rounded in the current rounding mode and saturated to the int32
// range: 1.5 becomes 6144.
int32_t Fixed4096(double v)
{
    const double scaled = std::nearbyint(v * 4096.0);
    return int32_t(std::clamp(scaled, double(std::numeric_limits<int32_t>::min()),
                              double(std::numeric_limits<int32_t>::max())));
}

// Narrows [x0, x1] to the x where lo <= a x + k <= hi. The source position runs linearly
// along a row, so the pixels a row draws form one run that is found here once instead of
// testing every pixel.
void Restrict(int64_t a, int64_t k, int64_t lo, int64_t hi, int& x0, int& x1)
{
    // A zero slope leaves the position fixed along the row, so the run is either kept whole or,
    // when k is outside, emptied by setting x1 below x0.
    if (a == 0) {
        if (k < lo || k > hi)
            x1 = x0 - 1;
        return;
    }
    // With a negative slope the inequality flips, and hi gives the lower end. Example: a = 2048, k
    // = 0, lo = 0, hi = 4095 gives x from 0 to floor(4095 / 2048) = 1.
    const int64_t from = a > 0 ? CeilDiv(lo - k, a) : CeilDiv(hi - k, a);
    const int64_t to = a > 0 ? FloorDiv(hi - k, a) : FloorDiv(lo - k, a);
    // Bounds are clamped to int first, so a huge bound from a tiny slope leaves that side as it
    // was.
    x0 = std::max(x0, ClampToInt(from));
    x1 = std::min(x1, ClampToInt(to));
}

// The whole source area, edges inclusive, within the bitmap.
struct TSourceArea {
    int L, T, R, B;
    bool Empty() const { return R < L || B < T; }
};

// Rect edges are rounded to whole pixels and clamped to the bitmap. R and B stay inclusive, so a
// rect reaching past the bitmap ends at Width() - 1 and Height() - 1.
TSourceArea SourceAreaOf(const TSrcRect& r, const TBitmap32& source)
{
    return {std::max(int(Round(double(r.Left))), 0), std::max(int(Round(double(r.Top))), 0),
            std::min(int(Round(double(r.Right))), source.Width() - 1),
            std::min(int(Round(double(r.Bottom))), source.Height() - 1)};
}

// Bilinear read where all four neighbours lie inside: the same weights as GET_T256.
inline TColor32 InteriorSample(const TColor32* bits, int width, int64_t sx, int64_t sy)
{
    // Reads p[1] and p[width + 1], so sx >> 8 must stay below the last column and sy >> 8 below
    // the last row; Linear sends only its interior run here.
    const TColor32* p = bits + (sy >> 8) * width + (sx >> 8);
    const int fx = int(sx & 0xFF);
    const int fy = int(sy & 0xFF);
    return Lerp256(Lerp256(p[0], p[1], fx), Lerp256(p[width], p[width + 1], fx), fy);
}

// One destination row: where it draws and how its source position runs along it.
struct TRowRun {
    int X0, X1;      // drawn pixels, inclusive
    int64_t Vx, Vy;  // the unshifted sums at X0
};

class TRowSampler {
public:
    // Keeps references to the source and the transformation, so the sampler must not outlive
    // either; A to F must already be prepared.
    TRowSampler(const TBitmap32& source, const TXAffineTransformation& t, const TSourceArea& area)
        : FSource(source), FT(t), FArea(area)
    {
    }

    // Nearest: source pixel (Vx >> 12, Vy >> 12) with the + 2047 of ReverseTransformInt.
    bool NearestRun(int y, int x0, int x1, TRowRun& run) const
    {
        // The position at pixel x of row y is A x + kx. Adding 2047 before the shift by 12 rounds
        // to the nearest source pixel with exact halves going down, as ReverseTransformInt does.
        const int64_t kx = int64_t(y) * FT.B + FT.C + 2047;
        const int64_t ky = int64_t(y) * FT.E + FT.F + 2047;
        // Pixels L to R cover positions L * 4096 to R * 4096 + 4095, and each of these shifts to a
        // column inside the area; for L = 2, R = 5 that is 8192 to 24575.
        Restrict(FT.A, kx, int64_t(FArea.L) * 4096, int64_t(FArea.R) * 4096 + 4095, x0, x1);
        Restrict(FT.D, ky, int64_t(FArea.T) * 4096, int64_t(FArea.B) * 4096 + 4095, x0, x1);
        // Vx and Vy are the sums at the first drawn pixel; each pixel further along adds A and D.
        run = {x0, x1, FT.A * int64_t(x0) + kx, FT.D * int64_t(x0) + ky};
        return x0 <= x1;
    }

    void Nearest(const TRowRun& run, TColor32* out) const
    {
        const TColor32* bits = FSource.Bits();
        const int64_t w = FSource.Width();
        int64_t vx = run.Vx, vy = run.Vy;
        for (int x = run.X0; x <= run.X1; ++x, vx += FT.A, vy += FT.D)
            *out++ = bits[(vy >> 12) * w + (vx >> 12)];
    }

    // Linear: positions with 8 fractional bits, (V + 7) >> 4. A pixel is drawn when its source
    // position lies less than one pixel outside the area on each axis, so that the outer
    // colour alone is never drawn and the last column and row are.
    bool LinearRun(int y, int x0, int x1, TRowRun& run) const
    {
        const int64_t kx = int64_t(y) * FT.B + FT.C + 7;
        const int64_t ky = int64_t(y) * FT.E + FT.F + 7;
        // These bounds keep V >> 4 strictly between (L - 1) * 256 and (R + 1) * 256. With L = 0
        // the lower bound is -4080, whose shift is -255, one fraction step inside a whole pixel
        // outside.
        Restrict(FT.A, kx, 16 * (int64_t(FArea.L - 1) * 256 + 1), 16 * (int64_t(FArea.R + 1) * 256 - 1) + 15, x0, x1);
        Restrict(FT.D, ky, 16 * (int64_t(FArea.T - 1) * 256 + 1), 16 * (int64_t(FArea.B + 1) * 256 - 1) + 15, x0, x1);
        run = {x0, x1, FT.A * int64_t(x0) + kx, FT.D * int64_t(x0) + ky};
        return x0 <= x1;
    }

    void Linear(int y, const TRowRun& run, TColor32* out) const
    {
        // The interior run, where all four neighbours lie inside the area, needs no checks.
        int i0 = run.X0, i1 = run.X1;
        // Uses the same + 7 as LinearRun, so the interior run lines up with run.Vx.
        const int64_t kx = int64_t(y) * FT.B + FT.C + 7;
        const int64_t ky = int64_t(y) * FT.E + FT.F + 7;
        // Ending at R * 4096 - 1 keeps V >> 12, the top-left neighbour, at most R - 1, so the
        // right and lower neighbours exist.
        Restrict(FT.A, kx, int64_t(FArea.L) * 4096, int64_t(FArea.R) * 4096 - 1, i0, i1);
        Restrict(FT.D, ky, int64_t(FArea.T) * 4096, int64_t(FArea.B) * 4096 - 1, i0, i1);
        // An empty interior is moved past X1, so the first loop handles every pixel and the other
        // two do nothing.
        if (i0 > i1)
            i0 = i1 = run.X1 + 1;
        const TColor32* bits = FSource.Bits();
        const int w = FSource.Width();
        int64_t vx = run.Vx, vy = run.Vy;
        int x = run.X0;
        // Pixels before and after the interior go through GET_TS256 at the same positions with
        // 8-bit fractions.
        for (; x < i0; ++x, vx += FT.A, vy += FT.D)
            *out++ = GET_TS256(FSource, int(vx >> 4), int(vy >> 4));
        for (; x <= i1 && x <= run.X1; ++x, vx += FT.A, vy += FT.D)
            *out++ = InteriorSample(bits, w, vx >> 4, vy >> 4);
        for (; x <= run.X1; ++x, vx += FT.A, vy += FT.D)
            *out++ = GET_TS256(FSource, int(vx >> 4), int(vy >> 4));
    }

    // A row that only moves the source, by whole pixels: the samples are a piece of one source
    // row, whichever filter.
    const TColor32* WholePixelSlice(const TRowRun& run, bool nearest) const
    {
        // Only a mapping that steps one source pixel per destination pixel, with no vertical
        // drift, qualifies.
        if (FT.A != 4096 || FT.D != 0)
            return nullptr;
        if (nearest)
            return FSource.ScanLine(int(run.Vy >> 12)) + (run.Vx >> 12);
        const int64_t sx = run.Vx >> 4;
        const int64_t sy = run.Vy >> 4;
        // Any fraction would make the bilinear samples mix neighbours, so the slice is refused and
        // the row is sampled.
        if ((sx & 0xFF) != 0 || (sy & 0xFF) != 0)
            return nullptr;
        return FSource.ScanLine(int(sy >> 8)) + (sx >> 8);
    }

private:
    const TBitmap32& FSource;
    const TXAffineTransformation& FT;
    TSourceArea FArea;
};

} // namespace

TFloatMatrix Mult(const TFloatMatrix& P, const TFloatMatrix& Q)
{
    // c[i][j] sums Q[i][k] P[k][j] in double, so the result is Q times P. Apply passes op as P,
    // which places op after the existing matrix for row vectors.
    TFloatMatrix c{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            c[i][j] = TFloat(double(P[0][j]) * Q[i][0] + double(P[1][j]) * Q[i][1] + double(P[2][j]) * Q[i][2]);
    return c;
}

void TXTransformation::SetSrcRect(const TSrcRect& rect)
{
    FSrcRect = rect;
    // Marks the prepared fixed-point values stale, so the next Transform prepares them again.
    FTransformValid = false;
}

void TXAffineTransformation::Clear()
{
    FMatrix = IdentityMatrix;
    FTransformValid = false;
}

void TXAffineTransformation::Apply(const TFloatMatrix& op)
{
    // op acts after every earlier operation: after Scale(2, 2) and then Translate(10, 0), the
    // point (1, 0) goes to (2, 0) and then to (12, 0).
    FMatrix = Mult(op, FMatrix);
    FTransformValid = false;
}

void TXAffineTransformation::Translate(TFloat Dx, TFloat Dy)
{
    TFloatMatrix op = IdentityMatrix;
    op[2][0] = Dx;
    op[2][1] = Dy;
    Apply(op);
}

void TXAffineTransformation::Scale(TFloat Sx, TFloat Sy)
{
    TFloatMatrix op = IdentityMatrix;
    op[0][0] = Sx;
    op[1][1] = Sy;
    Apply(op);
}

void TXAffineTransformation::Skew(TFloat Fx, TFloat Fy)
{
    TFloatMatrix op = IdentityMatrix;
    op[1][0] = Fx;
    op[0][1] = Fy;
    Apply(op);
}

void TXAffineTransformation::Rotate(TFloat Cx, TFloat Cy, TFloat Alpha)
{
    // A centre of zero skips both translations; any other centre makes the rotation turn about
    // (Cx, Cy) by moving it to the origin and back.
    const bool about = Cx != 0 || Cy != 0;
    if (about)
        Translate(-Cx, -Cy);
    // The angle in radians is a single before its sine and cosine are taken.
    const TFloat a = TFloat(double(Alpha) * std::numbers::pi / 180.0);
    const TFloat c = TFloat(std::cos(double(a)));
    const TFloat s = TFloat(std::sin(double(a)));
    TFloatMatrix op = IdentityMatrix;
    op[0][0] = c;
    op[1][0] = s;
    op[0][1] = -s;
    op[1][1] = c;
    Apply(op);
    if (about)
        Translate(Cx, Cy);
}

void TXAffineTransformation::PrepareTransform()
{
    const TFloatMatrix& m = FMatrix;
    const double det = double(m[0][0]) * m[1][1] - double(m[0][1]) * m[1][0];
    // Below the threshold no inverse is taken; the fixed-point identity is stored instead, one
    // source pixel per destination pixel.
    FSingular = std::fabs(det) < SingularDeterminant;
    if (FSingular) {
        A = 4096, B = 0, C = 0, D = 0, E = 4096, F = 0;
    } else {
        // These are the inverse of the 2 by 2 part with the translation carried through: source X
        // = A x + B y + C and source Y = D x + E y + F, all scaled by 4096.
        A = Fixed4096(m[1][1] / det);
        B = Fixed4096(-double(m[1][0]) / det);
        C = Fixed4096((double(m[1][0]) * m[2][1] - double(m[1][1]) * m[2][0]) / det);
        D = Fixed4096(-double(m[0][1]) / det);
        E = Fixed4096(m[0][0] / det);
        F = Fixed4096((double(m[0][1]) * m[2][0] - double(m[0][0]) * m[2][1]) / det);
    }
    FTransformValid = true;
}

void TXAffineTransformation::ReverseTransformInt(int X, int Y, int& SrcX, int& SrcY) const
{
    // Exact halves round down: a sum of 2048 (half a pixel) gives 0, and 2049 gives 1.
    SrcX = ClampToInt((int64_t(X) * A + int64_t(Y) * B + C + 2047) >> 12);
    SrcY = ClampToInt((int64_t(X) * D + int64_t(Y) * E + F + 2047) >> 12);
}

void TXAffineTransformation::ReverseTransformFixed(int X, int Y, int& SrcX, int& SrcY) const
{
    // The same mapping kept with 8 fractional bits, which are 16 units of the 4096 scale rounded
    // with + 7.
    SrcX = ClampToInt((int64_t(X) * A + int64_t(Y) * B + C + 7) >> 4);
    SrcY = ClampToInt((int64_t(X) * D + int64_t(Y) * E + F + 7) >> 4);
}

QRect TXAffineTransformation::GetTransformedBounds() const
{
    const TSrcRect& r = FSrcRect;
    const TFloatPoint corners[4] = {
        TransformFloatPoint(*this, {r.Left, r.Top}), TransformFloatPoint(*this, {r.Right, r.Top}),
        TransformFloatPoint(*this, {r.Left, r.Bottom}), TransformFloatPoint(*this, {r.Right, r.Bottom})};
    TFloat minX = corners[0].X, maxX = corners[0].X, minY = corners[0].Y, maxY = corners[0].Y;
    for (const TFloatPoint& p : corners) {
        minX = std::min(minX, p.X);
        maxX = std::max(maxX, p.X);
        minY = std::min(minY, p.Y);
        maxY = std::max(maxY, p.Y);
    }
    // Clamping to plus or minus 1e9 before rounding keeps far-away corners within int.
    auto edge = [](double v) { return ClampToInt(Round(std::clamp(v, -1e9, 1e9))); };
    // The box is widened by half a pixel on each side before rounding, and both of its corners are
    // inclusive.
    return QRect(QPoint(edge(double(minX) - 0.5), edge(double(minY) - 0.5)),
                 QPoint(edge(double(maxX) + 0.5), edge(double(maxY) + 0.5)));
}

TFloatPoint TransformFloatPoint(const TXAffineTransformation& T, const TFloatPoint& P)
{
    const TFloatMatrix& m = T.Matrix();
    // In row-vector form the third row is the translation.
    return {m[0][0] * P.X + m[1][0] * P.Y + m[2][0], m[0][1] * P.X + m[1][1] * P.Y + m[2][1]};
}

void Transform(TBitmap32& Dest, const TBitmap32& Source, TXAffineTransformation& T)
{
    Transform(Dest, Source, T, Dest.BoundsRect());
}

void Transform(TBitmap32& Dest, const TBitmap32& Source, TXAffineTransformation& T, const QRect& DstClip)
{
    // Prepares lazily, which is why T is not const here.
    if (!T.TransformValid())
        T.PrepareTransform();
    const TSourceArea area = SourceAreaOf(T.SrcRect(), Source);
    // Bounds and clip both with inclusive right and bottom edges: an area of one column or
    // one row is drawn.
    const QRect bounds = T.GetTransformedBounds();
    const QRect clip = DstClip & Dest.BoundsRect();
    const int left = std::max(bounds.left(), clip.left());
    const int top = std::max(bounds.top(), clip.top());
    const int right = std::min(bounds.right(), clip.right());
    const int bottom = std::min(bounds.bottom(), clip.bottom());
    // When the source area or the clip is empty, or the bounds and clip do not meet, nothing is
    // drawn and Changed is not called.
    if (area.Empty() || clip.isEmpty() || right < left || bottom < top)
        return;

    const TSpanTransfer transfer = TSpanTransfer::For(Source);
    // Opaque drawing, or custom drawing without a combine callback, writes samples straight into
    // the destination row; other modes sample into a buffer and let the transfer combine them.
    const bool copies = Source.DrawMode() == TDrawMode::dmOpaque ||
                        (Source.DrawMode() == TDrawMode::dmCustom && !Source.OnPixelCombine);
    const bool nearest = Source.StretchFilter() == TStretchFilter::sfNearest;
    const TRowSampler sampler(Source, T, area);
    // One row's width is enough for any run, since runs lie within left..right.
    std::vector<TColor32> samples(copies ? 0 : size_t(right - left + 1));
    if (!transfer.DrawsNothing()) {
        for (int y = top; y <= bottom; ++y) {
            TRowRun run;
            if (!(nearest ? sampler.NearestRun(y, left, right, run) : sampler.LinearRun(y, left, right, run)))
                continue;
            TColor32* dst = Dest.ScanLine(y) + run.X0;
            const int count = run.X1 - run.X0 + 1;
            // A whole-pixel slice goes to the transfer directly, skipping sampling.
            if (const TColor32* slice = sampler.WholePixelSlice(run, nearest)) {
                transfer(slice, dst, count);
                continue;
            }
            TColor32* out = copies ? dst : samples.data();
            if (nearest)
                sampler.Nearest(run, out);
            else
                sampler.Linear(y, run, out);
            if (!copies)
                transfer(out, dst, count);
        }
    }
    // Called even when the transfer draws nothing.
    Dest.Changed();
}
