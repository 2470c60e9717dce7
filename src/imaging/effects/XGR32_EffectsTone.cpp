// The tone effects: noise, posterize, solarize and the grey gradient.

#include "imaging/effects/XGR32_Basic.h"
#include "imaging/effects/XGR32_EffectsCommon.h"
#include "imaging/effects/XGR32_PixelPaths.h"

#include "platform/core/Rounding.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <random>
#include <vector>

namespace StandardEffects {
namespace {

// --- noise -------------------------------------------------------------------------------

// The noise of a draw depends only on the call's seed and the draw's number (pixel by pixel,
// blue, green and red in that order), so bands on several threads draw what one thread draws.
uint32_t NoiseBits(uint64_t seed, uint64_t draw)
{
    // splitmix64's finaliser: every input bit reaches every output bit.
    uint64_t z = seed + (draw + 1) * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    // Only the top 32 bits of the mixed value are returned; NoiseValue scales them into its range.
    return uint32_t((z ^ (z >> 31)) >> 32);
}

uint64_t NextNoiseSeed()
{
    // Seeded once from std::random_device on first use; fetch_add is atomic and returns the value
    // before the step, so effects made on different threads still get distinct seeds.
    static std::atomic<uint64_t> counter{std::random_device{}()};
    return counter.fetch_add(0x632BE59BD9B4E019ull);
}

/** Uniform in 0..amount - 1 (0 for 0), less amount div 2, clamped to 0..255: noise only
 *  brightens. */
int NoiseValue(uint32_t bits, int amount)
{
    // Multiplying by amount and keeping the high 32 bits maps the bits onto 0..amount - 1. With
    // amount 10 the draw is 0..9, less 5 gives -5..4, clamped to 0..4, so about half the draws add
    // nothing.
    const int drawn = int((uint64_t(bits) * uint64_t(amount)) >> 32);
    return std::clamp(drawn - amount / 2, 0, 255);
}

class TNoise : public TStandardEffect {
public:
    // Each instance takes a fresh seed; SetSeed replaces it when a repeatable result is wanted.
    explicit TNoise(bool mono) : FMono(mono), FSeed(NextNoiseSeed()) {}
    void SetSeed(uint64_t seed) { FSeed = seed; }

    bool Apply(TBitmap32& bitmap) const override
    {
        const int w = bitmap.Width();
        // Rows are numbered from y * w, the same numbering ApplyScalar uses, so banded and scalar
        // runs with one seed give the same picture.
        ForRowBands(bitmap.Height(), int64_t(w) * bitmap.Height(), [&](int first, int end) {
            for (int y = first; y < end; ++y)
                NoiseRow(bitmap.ScanLine(y), w, uint64_t(y) * uint64_t(w));
        });
        // Amount 0 or 1 can only draw 0 (for 1: drawn 0, less 1 div 2 = 0), so false means no
        // pixel changed.
        return FValues[0] > 1;
    }

    bool ApplyScalar(TBitmap32& bitmap) const override
    {
        const int w = bitmap.Width();
        for (int y = 0; y < bitmap.Height(); ++y)
            NoiseRow(bitmap.ScanLine(y), w, uint64_t(y) * uint64_t(w));
        return FValues[0] > 1;
    }

private:
    void NoiseRow(TColor32* row, int w, uint64_t firstPixel) const
    {
        const int amount = FValues[0];
        for (int x = 0; x < w; ++x) {
            const uint64_t pixel = firstPixel + uint64_t(x);
            // Mono uses one draw per pixel for all three channels; colour uses draws 3 * pixel +
            // c, so no two channels or pixels share a draw.
            int n[3]; // blue, green, red
            if (FMono) {
                n[0] = n[1] = n[2] = NoiseValue(NoiseBits(FSeed, pixel), amount);
            } else {
                for (int c = 0; c < 3; ++c)
                    n[c] = NoiseValue(NoiseBits(FSeed, 3 * pixel + uint64_t(c)), amount);
            }
            const TColor32 p = row[x];
            // Each channel is capped at 255 and alpha is copied unchanged.
            row[x] = Color32(uint8_t(std::min(RedComponent(p) + n[2], 255)), uint8_t(std::min(GreenComponent(p) + n[1], 255)),
                             uint8_t(std::min(BlueComponent(p) + n[0], 255)), AlphaComponent(p));
        }
    }

    bool FMono;
    uint64_t FSeed;
};

// --- lookup-table effects ----------------------------------------------------------------

class TPosterize : public TStandardEffect {
public:
    void SetValues(const TEffectValues& values, int width, int height) override
    {
        TStandardEffect::SetValues(values, width, height);
        // A step below 1 is taken as 1, which keeps the division defined. With step 64, value 200
        // gives 3.125, rounded to 3, so 192; value 230 rounds to 4, which gives 256 and is capped
        // to 255.
        const int s = std::max(values[0], 1);
        for (int c = 0; c < 256; ++c)
            FTable[size_t(c)] = uint8_t(std::min<int64_t>(255, s * Round(double(c) / double(s))));
    }

    bool Apply(TBitmap32& bitmap) const override
    {
        // Source and destination are the same buffer, so the table is applied in place over all
        // width x height pixels.
        RunLookupTable(bitmap.Bits(), bitmap.Bits(), int64_t(bitmap.Width()) * bitmap.Height(), bitmap.Height(),
                       FTable);
        return true;
    }

    bool ApplyScalar(TBitmap32& bitmap) const override
    {
        const int s = FValues[0];
        for (int y = 0; y < bitmap.Height(); ++y)
            for (int x = 0; x < bitmap.Width(); ++x) {
                const TColor32 p = bitmap.Pixel(x, y);
                // Per channel this is the same formula as the table built in SetValues.
                auto level = [s](uint8_t c) { return uint8_t(std::min<int64_t>(255, s * Round(double(c) / s))); };
                bitmap.SetPixel(x, y, Color32(level(RedComponent(p)), level(GreenComponent(p)), level(BlueComponent(p)),
                                              AlphaComponent(p)));
            }
        return true;
    }

private:
    TLookupTable FTable{};
};

class TSolarize : public TStandardEffect {
public:
    bool Apply(TBitmap32& bitmap) const override
    {
        // (r + g + b) div 3 > T exactly when r + g + b >= 3 (T + 1).
        const uint32_t least = 3u * uint32_t(FValues[0] + 1);
        const int w = bitmap.Width();
        ForRowBands(bitmap.Height(), int64_t(w) * bitmap.Height(), [&](int first, int end) {
            for (int y = first; y < end; ++y) {
                TColor32* row = bitmap.ScanLine(y);
                for (int x = 0; x < w; ++x) {
                    const TColor32 p = row[x];
                    // Only the red, green and blue bytes are summed. With threshold 127 the least
                    // sum is 384: 128, 128, 128 is inverted, while 127, 128, 128 (383, and 383 div
                    // 3 = 127) is kept.
                    const uint32_t sum = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
                    row[x] = p ^ (sum >= least ? ColourMask : 0u);
                }
            }
        });
        return true;
    }

    bool ApplyScalar(TBitmap32& bitmap) const override
    {
        for (int y = 0; y < bitmap.Height(); ++y)
            for (int x = 0; x < bitmap.Width(); ++x) {
                const TColor32 p = bitmap.Pixel(x, y);
                const int r = RedComponent(p), g = GreenComponent(p), b = BlueComponent(p);
                // Integer division truncates, which matches the sum test on the banded path.
                if ((r + g + b) / 3 > FValues[0])
                    bitmap.SetPixel(x, y, Color32(uint8_t(255 - r), uint8_t(255 - g), uint8_t(255 - b), AlphaComponent(p)));
            }
        return true;
    }
};

// --- black and white --------------------------------------------------------------------

class TDitherBW : public TStandardEffect {
public:
    bool Apply(TBitmap32& bitmap) const override
    {
        DitherBlackWhite(bitmap);
        // An empty bitmap reports no change.
        return !bitmap.Empty();
    }
    bool ApplyScalar(TBitmap32& bitmap) const override
    {
        ScalarPath::DitherBlackWhite(bitmap);
        return !bitmap.Empty();
    }
};

// --- gradient ----------------------------------------------------------------------------

/** t along an axis of n pixels; a picture one pixel wide or high takes t = 0 (the ramp's
 *  formula would divide by zero). Falling: the ramp measured from the far end. */
double RampT(int i, int n, bool falling)
{
    if (n <= 1)
        return 0.0;
    // With n = 5 and i = 1, t is 0.25 when rising and 0.75 when falling.
    return falling ? double(n - 1 - i) / double(n - 1) : double(i) / double(n - 1);
}

/** h or v of the gradient's mode from t along that axis. */
double ModeShare(double t, int mode, bool horizontal)
{
    // Mode 0 ramps across columns only and mode 1 down rows only. Mode 2 gives each axis half, so
    // the far corner reaches 1. Any other mode peaks at 0.25 per axis in the middle and gives 0 at
    // both ends.
    switch (mode) {
    case 0:
        return horizontal ? t : 0.0;
    case 1:
        return horizontal ? 0.0 : t;
    case 2:
        return t / 2;
    default:
        return t < 0.5 ? t / 2 : (1 - t) / 2;
    }
}

class TGradient : public TStandardEffect {
public:
    void SetValues(const TEffectValues& values, int width, int height) override
    {
        TStandardEffect::SetValues(values, width, height);
        // Falling pairs the reversed t with a negative span. With a = 200, b = 50, width 3 and
        // mode 0, x = 0 has t = 1 and takes 50, and x = 2 takes 200.
        const bool falling = values[1] < values[0];
        // A negative size gives an empty table instead of a failed resize.
        FH.resize(size_t(std::max(width, 0)));
        FV.resize(size_t(std::max(height, 0)));
        for (int x = 0; x < width; ++x)
            FH[size_t(x)] = ModeShare(RampT(x, width, falling), values[2], true);
        for (int y = 0; y < height; ++y)
            FV[size_t(y)] = ModeShare(RampT(y, height, falling), values[2], false);
    }

    bool Apply(TBitmap32& bitmap) const override
    {
        const int w = bitmap.Width();
        const double a = FValues[0], span = FValues[1] - FValues[0];
        ForRowBands(bitmap.Height(), int64_t(w) * bitmap.Height(), [&](int first, int end) {
            for (int y = first; y < end; ++y) {
                TColor32* row = bitmap.ScanLine(y);
                // FH and FV are indexed by this bitmap's size, so SetValues must have been given
                // the same width and height.
                const double v = FV[size_t(y)];
                // Alpha bits are kept from the pixel; only the colour bits come from the grey.
                for (int x = 0; x < w; ++x)
                    row[x] = (row[x] & AlphaMask) | (Gray32(Clamp255(int(Round((FH[size_t(x)] + v) * span + a)))) & ColourMask);
            }
        });
        return true;
    }

    bool ApplyScalar(TBitmap32& bitmap) const override
    {
        const int w = bitmap.Width(), h = bitmap.Height();
        const int a = FValues[0], b = FValues[1], mode = FValues[2];
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Recomputes both shares per pixel instead of reading FH and FV, with the same
                // formula.
                const double hs = ModeShare(RampT(x, w, b < a), mode, true);
                const double vs = ModeShare(RampT(y, h, b < a), mode, false);
                const int value = Clamp255(int(Round((hs + vs) * double(b - a) + double(a))));
                bitmap.SetPixel(x, y, Gray32(uint8_t(value), AlphaComponent(bitmap.Pixel(x, y))));
            }
        return true;
    }

private:
    // One share per column (FH) and one per row (FV), summed per pixel in Apply.
    std::vector<double> FH, FV;
};

} // namespace

std::unique_ptr<TStandardEffect> MakeAddMonoNoise() { return std::make_unique<TNoise>(true); }
std::unique_ptr<TStandardEffect> MakeAddColorNoise() { return std::make_unique<TNoise>(false); }
std::unique_ptr<TStandardEffect> MakePosterize() { return std::make_unique<TPosterize>(); }
std::unique_ptr<TStandardEffect> MakeSolarize() { return std::make_unique<TSolarize>(); }
std::unique_ptr<TStandardEffect> MakeGradient() { return std::make_unique<TGradient>(); }
std::unique_ptr<TStandardEffect> MakeDitherBW() { return std::make_unique<TDitherBW>(); }

void SetNoiseSeed(TStandardEffect& noise, uint64_t seed)
{
    // Any other effect type gives null here and is left unchanged.
    if (auto* n = dynamic_cast<TNoise*>(&noise))
        n->SetSeed(seed);
}

} // namespace StandardEffects
