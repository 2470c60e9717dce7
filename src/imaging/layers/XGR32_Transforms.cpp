#include "imaging/layers/XGR32_Transforms.h"

#include "imaging/layers/XGR32_TransformKernels.h"
#include "platform/core/Rounding.h"
#include "platform/gfx/DrawThreads.h"
#include "platform/gfx/SpanTransfer.h"
#include "platform/gfx/Transforms.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

namespace {

constexpr double SingularDeterminant = 1e-5;

int64_t FloorDiv(int64_t n, int64_t d)
{
    int64_t q = n / d;
    if (n % d != 0 && ((n < 0) != (d < 0)))
        --q;
    return q;
}

int64_t CeilDiv(int64_t n, int64_t d) { return -FloorDiv(-n, d); }

int ClampToInt(int64_t v)
{
    return int(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int32_t Fixed4096(double v)
{
    // A matrix whose single-precision entries overflowed gives no number here: it maps to 0.
    if (std::isnan(v))
        return 0;
    const double scaled = std::nearbyint(v * 4096.0);
    return int32_t(std::clamp(scaled, double(std::numeric_limits<int32_t>::min()),
                              double(std::numeric_limits<int32_t>::max())));
}

// Narrows [x0, x1] to the x where lo <= a x + k <= hi. The source position runs linearly
// along a row, so the pixels a row draws form one run that is found here once instead of
// testing every pixel.
void Restrict(int64_t a, int64_t k, int64_t lo, int64_t hi, int& x0, int& x1)
{
    if (a == 0) {
        if (k < lo || k > hi)
            x1 = x0 - 1;
        return;
    }
    const int64_t from = a > 0 ? CeilDiv(lo - k, a) : CeilDiv(hi - k, a);
    const int64_t to = a > 0 ? FloorDiv(hi - k, a) : FloorDiv(lo - k, a);
    x0 = std::max(x0, ClampToInt(from));
    x1 = std::min(x1, ClampToInt(to));
}

// The whole source area, edges inclusive, within the bitmap.
struct TSourceArea {
    int L, T, R, B;
    bool Empty() const { return R < L || B < T; }
};

TSourceArea SourceAreaOf(const TSrcRect& r, const TBitmap32& source)
{
    return {std::max(int(Round(double(r.Left))), 0), std::max(int(Round(double(r.Top))), 0),
            std::min(int(Round(double(r.Right))), source.Width() - 1),
            std::min(int(Round(double(r.Bottom))), source.Height() - 1)};
}

// One destination row: the pixels it draws, those of them whose four neighbours all lie inside
// the area (the linear filter's interior), and the unshifted source sums at its first pixel.
struct TRowRun {
    int X0, X1;      // drawn pixels, inclusive
    int I0, I1;      // interior, inclusive; empty when I0 > I1
    int64_t Vx, Vy;
};

class TRowSampler {
public:
    TRowSampler(const TBitmap32& source, const TXAffineTransformation& t, const TSourceArea& area)
        : FSource(source), FT(t), FArea(area), FNearest(source.StretchFilter() == TStretchFilter::sfNearest)
    {
    }

    // Nearest: the whole pixel (V >> 12) with the + 2047 of ReverseTransformInt. Linear: the
    // position with 8 fractional bits, (V + 7) >> 4; a pixel is drawn when its source position
    // lies less than one pixel outside the area on each axis, so that the outer colour alone
    // is never drawn and the last column and row are.
    bool Run(int y, int x0, int x1, TRowRun& run) const
    {
        const int64_t a = FT.A, d = FT.D;
        const int64_t kx = int64_t(y) * FT.B + FT.C + (FNearest ? 2047 : 7);
        const int64_t ky = int64_t(y) * FT.E + FT.F + (FNearest ? 2047 : 7);
        const TSourceArea& s = FArea;
        if (FNearest) {
            Restrict(a, kx, int64_t(s.L) * 4096, int64_t(s.R) * 4096 + 4095, x0, x1);
            Restrict(d, ky, int64_t(s.T) * 4096, int64_t(s.B) * 4096 + 4095, x0, x1);
        } else {
            Restrict(a, kx, 16 * (int64_t(s.L - 1) * 256 + 1), 16 * (int64_t(s.R + 1) * 256 - 1) + 15, x0, x1);
            Restrict(d, ky, 16 * (int64_t(s.T - 1) * 256 + 1), 16 * (int64_t(s.B + 1) * 256 - 1) + 15, x0, x1);
        }
        run = {x0, x1, x1 + 1, x1, a * x0 + kx, d * x0 + ky};
        if (!FNearest && x0 <= x1) {
            int i0 = x0, i1 = x1;
            Restrict(a, kx, int64_t(s.L) * 4096, int64_t(s.R) * 4096 - 1, i0, i1);
            Restrict(d, ky, int64_t(s.T) * 4096, int64_t(s.B) * 4096 - 1, i0, i1);
            if (i0 <= i1)
                run.I0 = i0, run.I1 = i1;
        }
        return x0 <= x1;
    }

    // The samples of the run's pixels from..to into out: the edge pixels one by one with the
    // edge-safe read, the rest by the kernels. The nearest kernel asks early for what the same
    // pixels `ahead` rows further down read.
    void Sample(const TRowRun& run, int from, int to, TColor32* out, int ahead = 0) const
    {
        const int64_t a = FT.A, d = FT.D;
        int64_t vx = run.Vx + a * (from - run.X0);
        int64_t vy = run.Vy + d * (from - run.X0);
        const TSampleKernels& kernels = ActiveSampleKernels();
        if (FNearest) {
            kernels.Nearest({FSource.Bits(), FSource.Width(), vx, vy, a, d, to - from + 1, ahead * int64_t(FT.B),
                             ahead * int64_t(FT.E)},
                            out);
            return;
        }
        auto edges = [&](int& x, int last) {
            for (; x <= last; ++x, vx += a, vy += d)
                *out++ = GET_TS256(FSource, int(vx >> 4), int(vy >> 4));
        };
        int x = from;
        edges(x, std::min(to, run.I0 - 1));
        const int interiorTo = std::min(to, run.I1);
        if (x <= interiorTo) {
            const int count = interiorTo - x + 1;
            kernels.Linear({FSource.Bits(), FSource.Width(), vx, vy, a, d, count}, out);
            out += count;
            vx += a * count;
            vy += d * count;
            x += count;
        }
        edges(x, to);
    }

    // A row that only moves the source by whole pixels: its samples from `from` on are a piece
    // of one source row, whichever filter.
    const TColor32* WholePixelSlice(const TRowRun& run, int from) const
    {
        if (FT.A != 4096 || FT.D != 0)
            return nullptr;
        const int64_t vx = run.Vx + int64_t(4096) * (from - run.X0);
        if (FNearest)
            return FSource.ScanLine(int(run.Vy >> 12)) + (vx >> 12);
        const int64_t sx = vx >> 4;
        const int64_t sy = run.Vy >> 4;
        if ((sx & 0xFF) != 0 || (sy & 0xFF) != 0)
            return nullptr;
        return FSource.ScanLine(int(sy >> 8)) + (sx >> 8);
    }

private:
    const TBitmap32& FSource;
    const TXAffineTransformation& FT;
    TSourceArea FArea;
    bool FNearest;
};

// A row is sampled in pieces of this many pixels, each blended from a buffer that stays at hand.
constexpr int SampleChunk = 512;
// The rows are drawn whole, one after the other. A turned source is read along slanted lines
// that the hardware does not foresee: each row asks early for the source lines that the row
// this many rows further down reads, so that they have come by the time that row is sampled.
// (Blocks of narrower columns keep more at hand but cut every row short, and lose.)
constexpr int PrefetchRows = 4;

} // namespace

TFloatMatrix Mult(const TFloatMatrix& P, const TFloatMatrix& Q)
{
    TFloatMatrix c{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            c[i][j] = TFloat(double(P[0][j]) * Q[i][0] + double(P[1][j]) * Q[i][1] + double(P[2][j]) * Q[i][2]);
    return c;
}

void TXTransformation::SetSrcRect(const TSrcRect& rect)
{
    FSrcRect = rect;
    FTransformValid = false;
}

void TXAffineTransformation::Clear()
{
    FMatrix = IdentityMatrix;
    FTransformValid = false;
}

void TXAffineTransformation::Apply(const TFloatMatrix& op)
{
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
    FSingular = std::fabs(det) < SingularDeterminant;
    if (FSingular) {
        A = 4096, B = 0, C = 0, D = 0, E = 4096, F = 0;
    } else {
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
    SrcX = ClampToInt((int64_t(X) * A + int64_t(Y) * B + C + 2047) >> 12);
    SrcY = ClampToInt((int64_t(X) * D + int64_t(Y) * E + F + 2047) >> 12);
}

void TXAffineTransformation::ReverseTransformFixed(int X, int Y, int& SrcX, int& SrcY) const
{
    SrcX = ClampToInt((int64_t(X) * A + int64_t(Y) * B + C + 7) >> 4);
    SrcY = ClampToInt((int64_t(X) * D + int64_t(Y) * E + F + 7) >> 4);
}

QRect TXAffineTransformation::GetTransformedBounds() const
{
    const TSrcRect& r = FSrcRect;
    const TFloatPoint corners[4] = {
        TransformFloatPoint(*this, {r.Left, r.Top}), TransformFloatPoint(*this, {r.Right, r.Top}),
        TransformFloatPoint(*this, {r.Left, r.Bottom}), TransformFloatPoint(*this, {r.Right, r.Bottom})};
    // Corners that are no number (entries that overflowed to infinities of both signs) bound
    // nothing, so nothing is drawn.
    for (const TFloatPoint& p : corners)
        if (std::isnan(p.X) || std::isnan(p.Y))
            return QRect();
    TFloat minX = corners[0].X, maxX = corners[0].X, minY = corners[0].Y, maxY = corners[0].Y;
    for (const TFloatPoint& p : corners) {
        minX = std::min(minX, p.X);
        maxX = std::max(maxX, p.X);
        minY = std::min(minY, p.Y);
        maxY = std::max(maxY, p.Y);
    }
    auto edge = [](double v) { return ClampToInt(Round(std::clamp(v, -1e9, 1e9))); };
    return QRect(QPoint(edge(double(minX) - 0.5), edge(double(minY) - 0.5)),
                 QPoint(edge(double(maxX) + 0.5), edge(double(maxY) + 0.5)));
}

TFloatPoint TransformFloatPoint(const TXAffineTransformation& T, const TFloatPoint& P)
{
    const TFloatMatrix& m = T.Matrix();
    return {m[0][0] * P.X + m[1][0] * P.Y + m[2][0], m[0][1] * P.X + m[1][1] * P.Y + m[2][1]};
}

void Transform(TBitmap32& Dest, const TBitmap32& Source, TXAffineTransformation& T)
{
    Transform(Dest, Source, T, Dest.BoundsRect());
}

void Transform(TBitmap32& Dest, const TBitmap32& Source, TXAffineTransformation& T, const QRect& DstClip)
{
    if (!T.TransformValid())
        T.PrepareTransform();
    TransformPrepared(Dest, Source, T, DstClip);
}

void TransformPrepared(TBitmap32& Dest, const TBitmap32& Source, const TXAffineTransformation& T, const QRect& DstClip)
{
    const TSourceArea area = SourceAreaOf(T.SrcRect(), Source);
    // Bounds and clip both with inclusive right and bottom edges: an area of one column or
    // one row is drawn.
    const QRect bounds = T.GetTransformedBounds();
    const QRect clip = DstClip & Dest.BoundsRect();
    const int left = std::max(bounds.left(), clip.left());
    const int top = std::max(bounds.top(), clip.top());
    const int right = std::min(bounds.right(), clip.right());
    const int bottom = std::min(bounds.bottom(), clip.bottom());
    if (area.Empty() || clip.isEmpty() || right < left || bottom < top)
        return;

    const TSpanTransfer transfer = TSpanTransfer::For(Source);
    if (!transfer.DrawsNothing()) {
        const bool copies = Source.DrawMode() == TDrawMode::dmOpaque ||
                            (Source.DrawMode() == TDrawMode::dmCustom && !Source.OnPixelCombine);
        const TRowSampler sampler(Source, T, area);
        std::vector<std::pair<int, TRowRun>> runs;
        runs.reserve(size_t(bottom - top + 1));
        for (int y = top; y <= bottom; ++y) {
            TRowRun run;
            if (sampler.Run(y, left, right, run))
                runs.emplace_back(y, run);
        }
        int64_t pixels = 0;
        for (const auto& [y, run] : runs)
            pixels += run.X1 - run.X0 + 1;
        // Each band of rows draws on a thread of its own, in samples of its own.
        auto drawRows = [&](int first, int end) {
            std::array<TColor32, SampleChunk> samples;
            for (int i = first; i < end; ++i) {
                const auto& [y, run] = runs[size_t(i)];
                const int ahead = i + PrefetchRows < end ? PrefetchRows : 0;
                for (int from = run.X0; from <= run.X1; from += SampleChunk) {
                    const int to = std::min(run.X1, from + SampleChunk - 1);
                    TColor32* dst = Dest.ScanLine(y) + from;
                    const int count = to - from + 1;
                    if (const TColor32* slice = sampler.WholePixelSlice(run, from)) {
                        transfer(slice, dst, count);
                        continue;
                    }
                    TColor32* out = copies ? dst : samples.data();
                    sampler.Sample(run, from, to, out, ahead);
                    if (!copies)
                        transfer(out, dst, count);
                }
            }
        };
        // A turned bitmap's rows differ in length: the bands split its pixels, not its rows, evenly.
        const int rows = int(runs.size());
        const int bands = DrawBandCount(pixels, rows, transfer.RunsOnAnyThread());
        std::vector<int> starts{0};
        int64_t drawn = 0;
        for (int i = 0; i < rows && int(starts.size()) < bands; ++i) {
            drawn += runs[size_t(i)].second.X1 - runs[size_t(i)].second.X0 + 1;
            if (drawn * bands >= pixels * int64_t(starts.size()))
                starts.push_back(i + 1);
        }
        starts.push_back(rows);
        ForEachDrawBand(0, int(starts.size()) - 1, int(starts.size()) - 1,
                        [&](int, int band, int) { drawRows(starts[size_t(band)], starts[size_t(band) + 1]); });
    }
    Dest.Changed();
}
