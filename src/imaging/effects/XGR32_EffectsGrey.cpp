// The grey-level effects on the 3 x 3 neighbourhood: erosion, dilation, opening, closing,
// "ItAndMiss" and outline. Grey level g = (red + green + blue) div 3. The outer ring is worked
// out too, from the part of its neighbourhood inside the picture (so no transparent black frame
// appears); every pixel keeps its alpha. The result is a new bitmap that replaces the picture by
// full assignment, so the picture ends with a new bitmap's drawing properties.

#include "imaging/effects/XGR32_EffectSpans.h"
#include "imaging/effects/XGR32_EffectsCommon.h"
#include "imaging/effects/XGR32_blending.h"

#include <algorithm>
#include <vector>

namespace StandardEffects {
namespace {

using TGrey = std::vector<uint8_t>;

uint8_t GreyOf(TColor32 p) { return uint8_t((RedComponent(p) + GreenComponent(p) + BlueComponent(p)) / 3); }

enum class TGreyOp { goErosion, goDilation, goOutline };

// --- the plain forms, step by step ---------------------------------------------------------

TGrey GreyLevels(const TBitmap32& b)
{
    TGrey g(size_t(b.Width()) * size_t(b.Height()));
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            g[size_t(y) * size_t(b.Width()) + size_t(x)] = GreyOf(b.Pixel(x, y));
    return g;
}

void NeighbourhoodScalar(TBitmap32& picture, TGreyOp op)
{
    const int w = picture.Width(), h = picture.Height();
    const TGrey g = GreyLevels(picture);
    TBitmap32 result(w, h); // every pixel 0
    auto at = [&](int x, int y) { return g[size_t(y) * size_t(w) + size_t(x)]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int least = 255, most = 0;
            bool touchesBlack = false;
            for (int j = std::max(y - 1, 0); j <= std::min(y + 1, h - 1); ++j)
                for (int i = std::max(x - 1, 0); i <= std::min(x + 1, w - 1); ++i) {
                    least = std::min<int>(least, at(i, j));
                    most = std::max<int>(most, at(i, j));
                    if ((i != x || j != y) && at(i, j) == 0)
                        touchesBlack = true;
                }
            int v = at(x, y);
            if (op == TGreyOp::goErosion)
                v = least;
            else if (op == TGreyOp::goDilation)
                v = most;
            else if (v == 255 && !touchesBlack)
                v = 0;
            result.SetPixel(x, y, Gray32(uint8_t(v), AlphaComponent(picture.Pixel(x, y))));
        }
    picture.Assign(result);
}

// --- the fast forms: grey levels in bytes, each 3 x 3 minimum or maximum as a vertical then a
// horizontal pass of three, in bands of rows ---------------------------------------------------

TGrey GreyLevelsFast(const TBitmap32& b)
{
    const int w = b.Width();
    TGrey g(size_t(w) * size_t(b.Height()));
    ForRowBands(b.Height(), int64_t(w) * b.Height(), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const TColor32* row = b.ScanLine(y);
            uint8_t* out = g.data() + size_t(y) * size_t(w);
            for (int x = 0; x < w; ++x)
                out[x] = uint8_t((((row[x] >> 16) & 0xFF) + ((row[x] >> 8) & 0xFF) + (row[x] & 0xFF)) / 3);
        }
    });
    return g;
}

/** The smallest (largest) value of each pixel's 3 x 3 neighbourhood inside the picture; at the
 *  edges the neighbourhood is the picture's part, which for a minimum or maximum is the same as
 *  repeating the edge row or column. */
TGrey Extreme3x3(const TGrey& g, int w, int h, bool largest)
{
    TGrey out(g.size());
    const TEffectSpans& spans = ActiveEffectSpans();
    auto three = largest ? spans.Max3 : spans.Min3;
    ForRowBands(h, int64_t(w) * h, [&](int first, int end) {
        std::vector<uint8_t> column(size_t(w) + 2);
        for (int y = first; y < end; ++y) {
            const uint8_t* up = g.data() + size_t(std::max(y - 1, 0)) * size_t(w);
            const uint8_t* mid = g.data() + size_t(y) * size_t(w);
            const uint8_t* down = g.data() + size_t(std::min(y + 1, h - 1)) * size_t(w);
            three(up, mid, down, column.data() + 1, w);
            column[0] = column[1];
            column[size_t(w) + 1] = column[size_t(w)];
            three(column.data(), column.data() + 1, column.data() + 2, out.data() + size_t(y) * size_t(w), w);
        }
    });
    return out;
}

/** Writes the grey levels into the picture's colours, each pixel with alpha (or its own when
 *  alpha is negative), and gives the picture a new bitmap's drawing properties. */
template <class TLevel>
void WriteGrey(TBitmap32& picture, const TLevel& level, int alpha = -1)
{
    const int w = picture.Width();
    ForRowBands(picture.Height(), int64_t(w) * picture.Height(), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            TColor32* row = picture.ScanLine(y);
            const size_t base = size_t(y) * size_t(w);
            for (int x = 0; x < w; ++x) {
                const TColor32 a = alpha < 0 ? row[x] & AlphaMask : TColor32(alpha) << 24;
                row[x] = a | (Gray32(level(base + size_t(x))) & ColourMask);
            }
        }
    });
    TakeNewBitmapProperties(picture);
}

class TGreyEffect : public TStandardEffect {
public:
    enum TKind { gkErosion, gkDilation, gkOpening, gkClosing, gkItAndMiss, gkOutline };
    explicit TGreyEffect(TKind kind) : FKind(kind) {}

    bool Apply(TBitmap32& picture) const override
    {
        const int w = picture.Width(), h = picture.Height();
        if (picture.Empty())
            return false;
        const TGrey g = GreyLevelsFast(picture);
        auto from = [](const TGrey& v) { return [&v](size_t i) { return v[i]; }; };
        switch (FKind) {
        case gkErosion:
        case gkDilation:
            WriteGrey(picture, from(Extreme3x3(g, w, h, FKind == gkDilation)));
            break;
        case gkOpening:
        case gkClosing: {
            // The grey level of a grey result pixel (v, v, v) is v again.
            const bool dilateFirst = FKind == gkClosing;
            WriteGrey(picture, from(Extreme3x3(Extreme3x3(g, w, h, dilateFirst), w, h, !dilateFirst)));
            break;
        }
        case gkItAndMiss: {
            const TGrey eroded = Extreme3x3(g, w, h, false), dilated = Extreme3x3(g, w, h, true);
            WriteGrey(picture, [&](size_t i) { return uint8_t(dilated[i] - eroded[i]); }, 255);
            // As the "difference" blend leaves its target.
            picture.SetMasterAlpha(255);
            picture.SetDrawMode(TDrawMode::dmBlend);
            break;
        }
        case gkOutline: {
            // A white pixel touches a black one exactly when the least of its neighbourhood is 0.
            const TGrey eroded = Extreme3x3(g, w, h, false);
            WriteGrey(picture, [&](size_t i) { return uint8_t(g[i] == 255 && eroded[i] != 0 ? 0 : g[i]); });
            break;
        }
        }
        return true;
    }

    bool ApplyScalar(TBitmap32& picture) const override
    {
        if (picture.Empty())
            return false;
        switch (FKind) {
        case gkErosion:
            NeighbourhoodScalar(picture, TGreyOp::goErosion);
            break;
        case gkDilation:
            NeighbourhoodScalar(picture, TGreyOp::goDilation);
            break;
        case gkOpening:
        case gkClosing: {
            TBitmap32 copy;
            copy.Assign(picture);
            NeighbourhoodScalar(copy, FKind == gkOpening ? TGreyOp::goErosion : TGreyOp::goDilation);
            NeighbourhoodScalar(copy, FKind == gkOpening ? TGreyOp::goDilation : TGreyOp::goErosion);
            picture.Assign(copy);
            break;
        }
        case gkItAndMiss: {
            TBitmap32 dilated, eroded;
            dilated.Assign(picture);
            eroded.Assign(picture);
            NeighbourhoodScalar(dilated, TGreyOp::goDilation);
            NeighbourhoodScalar(eroded, TGreyOp::goErosion);
            BlendBitmaps(dilated, eroded, QStringLiteral("difference"));
            picture.Assign(eroded);
            break;
        }
        case gkOutline:
            NeighbourhoodScalar(picture, TGreyOp::goOutline);
            break;
        }
        return true;
    }

private:
    TKind FKind;
};

} // namespace

std::unique_ptr<TStandardEffect> MakeGreyErosion() { return std::make_unique<TGreyEffect>(TGreyEffect::gkErosion); }
std::unique_ptr<TStandardEffect> MakeGreyDilation() { return std::make_unique<TGreyEffect>(TGreyEffect::gkDilation); }
std::unique_ptr<TStandardEffect> MakeGreyOpening() { return std::make_unique<TGreyEffect>(TGreyEffect::gkOpening); }
std::unique_ptr<TStandardEffect> MakeGreyClosing() { return std::make_unique<TGreyEffect>(TGreyEffect::gkClosing); }
std::unique_ptr<TStandardEffect> MakeItAndMiss() { return std::make_unique<TGreyEffect>(TGreyEffect::gkItAndMiss); }
std::unique_ptr<TStandardEffect> MakeOutline() { return std::make_unique<TGreyEffect>(TGreyEffect::gkOutline); }

} // namespace StandardEffects
