#include "imaging/effects/XGR32_ColorShifts.h"

#include "platform/gfx/DrawThreads.h"
#include "platform/gfx/VectorTargets.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <vector>

// This file is compiled with -O3 in every build type (see CMakeLists.txt): the loops below are
// written for the vectoriser, and the tests must exercise the vector code that ships.

namespace {

static_assert(std::endian::native == std::endian::little, "the RGB loop reads a pixel's bytes as B, G, R, A");

VELMORAN_INLINE int Clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }
VELMORAN_INLINE int Max3(int a, int b, int c) { return std::max(a, std::max(b, c)); }
VELMORAN_INLINE int Min3(int a, int b, int c) { return std::min(a, std::min(b, c)); }

// Exact truncating n div d for |n| < 2^24 and d >= 1: the quotient rounded once to a float can
// reach the next whole number only from within q * 2^-24 of it, and a true quotient that is
// not whole lies at least 1 / d below it, which is more as long as n = q d < 2^24.
VELMORAN_INLINE int DivSmall(int n, int d) { return int(float(n) / float(d)); }

// x div 255 for 0 <= x <= 65025 (the product of two bytes) by multiply and shift; the tests
// check every x.
VELMORAN_INLINE int Div255Bytes(int x) { return int((uint32_t(x) * 32897u) >> 23); }

// ---- RGB: each byte of the row clamped by its channel's offset, in blocks of 16 pixels.

constexpr int RGBBlock = 64; // bytes

// A positive offset as a saturating add, min(v, 255 - up) + up; a negative one as a saturating
// subtract, max(v, down) - down: both in byte lanes, without widening.
VELMORAN_INLINE uint8_t ShiftByte(uint8_t v, uint8_t up, uint8_t down)
{
    v = uint8_t(std::min<uint8_t>(v, uint8_t(255 - up)) + up);
    return uint8_t(std::max<uint8_t>(v, down) - down);
}

VELMORAN_INLINE void RGBLoop(TColor32* row, int count, int dR, int dG, int dB)
{
    // The pattern of one block: the channel offsets at B, G, R, A of each pixel (alpha 0).
    uint8_t up[RGBBlock], down[RGBBlock];
    const int offsets[4] = {dB, dG, dR, 0};
    for (int j = 0; j < RGBBlock; ++j) {
        const int d = offsets[j & 3];
        up[j] = uint8_t(std::max(d, 0));
        down[j] = uint8_t(std::max(-d, 0));
    }
    uint8_t* bytes = reinterpret_cast<uint8_t*>(row);
    const size_t n = size_t(count) * 4;
    size_t i = 0;
    for (; i + RGBBlock <= n; i += RGBBlock) {
        uint8_t* b = bytes + i;
        for (int j = 0; j < RGBBlock; ++j)
            b[j] = ShiftByte(b[j], up[j], down[j]);
    }
    for (int j = 0; i < n; ++i, ++j)
        bytes[i] = ShiftByte(bytes[i], up[j], down[j]);
}

// ---- CMYK: per pixel. K = 255 - max, C - K = max - red and so on.

VELMORAN_INLINE TColor32 CMYKPixel(TColor32 c, int dC, int dM, int dY, int dK)
{
    const int r = int(c >> 16) & 255, g = int(c >> 8) & 255, b = int(c) & 255;
    const int mx = Max3(r, g, b);
    const int k = Clamp255(255 - mx + dK);
    const int nr = std::max(255 - Clamp255(mx - r + dC) - k, 0);
    const int ng = std::max(255 - Clamp255(mx - g + dM) - k, 0);
    const int nb = std::max(255 - Clamp255(mx - b + dY) - k, 0);
    return (c & 0xFF000000u) | uint32_t(nr) << 16 | uint32_t(ng) << 8 | uint32_t(nb);
}

VELMORAN_INLINE void CMYKLoop(TColor32* row, int count, int dC, int dM, int dY, int dK)
{
    for (int i = 0; i < count; ++i)
        row[i] = CMYKPixel(row[i], dC, dM, dY, dK);
}

// ---- HSL: the byte conversion both ways without branches, in 32-bit lanes.

VELMORAN_INLINE TColor32 HSLPixel(TColor32 c, int dH, int dS, int dL)
{
    const int r = int(c >> 16) & 255, g = int(c >> 8) & 255, b = int(c) & 255;
    const int mx = Max3(r, g, b), mn = Min3(r, g, b);
    const int sum = mx + mn, diff = mx - mn;
    int l = sum >> 1;
    // A grey has diff 0, so its S and hue fraction come out 0 by themselves; its divisor, 0 for
    // black and white, only has to be kept off 0. The divisor is sum for L <= 127, else
    // 510 - sum, picked by a mask: a select feeding a division keeps the loop scalar.
    const int den = sum + ((127 - l) >> 31 & (510 - 2 * sum));
    int s = DivSmall(diff * 255, std::max(den, 1));
    // (num) x 65025 div (diff x 255 x 6) is the same fraction as num x 255 div (diff x 6).
    const int num = r == mx ? g - b : g == mx ? b - r : r - g;
    const int base = r == mx ? 0 : g == mx ? 85 : 170;
    int h = base + DivSmall(num * 255, std::max(diff, 1) * 6);
    h += h < 0 ? 510 : 0;
    h = (h + dH) & 255;
    s = Clamp255(s + dS);
    l = Clamp255(l + dL);

    // Back. Lightness 0 gives v = 0 and then m = f = 0: black, as the V <= 0 step says.
    const int v = l <= 127 ? (l * (256 + s)) >> 8 : l + s - Div255Bytes(l * s);
    const int m = 2 * l - v;
    const int h6 = h * 6;
    const int f = ((v - m) * (h6 & 255)) >> 8;
    const int m1 = m + f, m2 = v - f;
    const int sector = h6 >> 8;
    // Each channel is one of v, m1, m2 and m by sector: picked by masks, as chains of selects
    // over the sector would be branches the vectoriser gives up on.
    const int k0 = -int(sector == 0), k1 = -int(sector == 1), k2 = -int(sector == 2), k3 = -int(sector == 3),
              k4 = -int(sector == 4), k5 = -int(sector == 5);
    const int nr = (v & (k0 | k5)) | (m2 & k1) | (m & (k2 | k3)) | (m1 & k4);
    const int ng = (m1 & k0) | (v & (k1 | k2)) | (m2 & k3) | (m & (k4 | k5));
    const int nb = (m & (k0 | k1)) | (m1 & k2) | (v & (k3 | k4)) | (m2 & k5);
    return (c & 0xFF000000u) | uint32_t(nr) << 16 | uint32_t(ng) << 8 | uint32_t(nb);
}

VELMORAN_INLINE void HSLLoop(TColor32* row, int count, int dH, int dS, int dL)
{
    for (int i = 0; i < count; ++i)
        row[i] = HSLPixel(row[i], dH, dS, dL);
}

#define VELMORAN_SHIFT_KERNELS(suffix, target)                                                          \
    target void RGBRow##suffix(TColor32* row, int count, int dR, int dG, int dB)                        \
    {                                                                                                   \
        RGBLoop(row, count, dR, dG, dB);                                                                \
    }                                                                                                   \
    target void HSLRow##suffix(TColor32* row, int count, int dH, int dS, int dL)                        \
    {                                                                                                   \
        HSLLoop(row, count, dH, dS, dL);                                                                \
    }                                                                                                   \
    target void CMYKRow##suffix(TColor32* row, int count, int dC, int dM, int dY, int dK)               \
    {                                                                                                   \
        CMYKLoop(row, count, dC, dM, dY, dK);                                                           \
    }

VELMORAN_SHIFT_KERNELS(Baseline, )
VELMORAN_SHIFT_KERNELS(Avx2, VELMORAN_TARGET_AVX2)
VELMORAN_SHIFT_KERNELS(Avx512, VELMORAN_TARGET_AVX512)

// ---- The scalar twin: the steps as they are written, one pixel at a time.

void RGBRowScalar(TColor32* row, int count, int dR, int dG, int dB)
{
    for (int i = 0; i < count; ++i) {
        const TColor32 c = row[i];
        const int r = Clamp255(int(c >> 16 & 255) + dR);
        const int g = Clamp255(int(c >> 8 & 255) + dG);
        const int b = Clamp255(int(c & 255) + dB);
        row[i] = (c & 0xFF000000u) | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
    }
}

void HSLRowScalar(TColor32* row, int count, int dH, int dS, int dL)
{
    for (int i = 0; i < count; ++i) {
        uint8_t h, s, l;
        RGBToHSLBytes(row[i], h, s, l);
        const TColor32 n = HSLBytesToRGB((h + dH) % 256, Clamp255(s + dS), Clamp255(l + dL));
        row[i] = (row[i] & 0xFF000000u) | (n & 0x00FFFFFFu);
    }
}

void CMYKRowScalar(TColor32* row, int count, int dC, int dM, int dY, int dK)
{
    for (int i = 0; i < count; ++i) {
        const TColor32 px = row[i];
        int c = 255 - int(px >> 16 & 255), m = 255 - int(px >> 8 & 255), y = 255 - int(px & 255);
        const int k = Min3(c, m, y);
        c = Clamp255(c - k + dC);
        m = Clamp255(m - k + dM);
        y = Clamp255(y - k + dY);
        const int k2 = Clamp255(k + dK);
        const int r = c + k2 < 255 ? 255 - c - k2 : 0;
        const int g = m + k2 < 255 ? 255 - m - k2 : 0;
        const int b = y + k2 < 255 ? 255 - y - k2 : 0;
        row[i] = (px & 0xFF000000u) | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
    }
}

constexpr TColorShiftKernels ScalarSet{"scalar", RGBRowScalar, HSLRowScalar, CMYKRowScalar};
constexpr TColorShiftKernels BaselineSet{"x86-64", RGBRowBaseline, HSLRowBaseline, CMYKRowBaseline};
constexpr TColorShiftKernels Avx2Set{"avx2", RGBRowAvx2, HSLRowAvx2, CMYKRowAvx2};
constexpr TColorShiftKernels Avx512Set{"avx512", RGBRowAvx512, HSLRowAvx512, CMYKRowAvx512};

const std::vector<TColorShiftKernels>& Sets()
{
    static const std::vector<TColorShiftKernels>& sets =
        KeptToProcessEnd(KernelSetsThisCpuRuns(ScalarSet, BaselineSet, Avx2Set, Avx512Set));
    return sets;
}

std::atomic<const TColorShiftKernels*> Chosen{nullptr};

// An offset beyond +-255 clamps a channel exactly as +-255 does; bringing it in first keeps
// the sums inside int whatever a caller passes.
int Offset(int d) { return std::clamp(d, -255, 255); }

// Every row once, in bands on the drawing threads when the picture is large.
template <class TRowShift>
void ShiftRows(TBitmap32& bitmap, const TRowShift& shift)
{
    const int w = bitmap.Width(), h = bitmap.Height();
    if (w > 0 && h > 0) {
        const int bands = DrawBandCount(int64_t(w) * h, h, true);
        ForEachDrawBand(0, h, bands, [&](int, int first, int end) {
            for (int y = first; y < end; ++y)
                shift(bitmap.ScanLine(y), w);
        });
    }
    bitmap.Changed();
}

} // namespace

void RGBToHSLBytes(TColor32 Colour, uint8_t& H, uint8_t& S, uint8_t& L)
{
    const int r = int(Colour >> 16 & 255), g = int(Colour >> 8 & 255), b = int(Colour & 255);
    const int mx = Max3(r, g, b), mn = Min3(r, g, b);
    L = uint8_t((mx + mn) / 2);
    if (mx == mn) {
        H = 0;
        S = 0;
        return;
    }
    const int d = (mx - mn) * 255;
    S = uint8_t(L <= 127 ? d / (mx + mn) : d / (510 - mx - mn));
    const int e = d * 6;
    int h;
    if (r == mx)
        h = (g - b) * 65025 / e;
    else if (g == mx)
        h = 85 + (b - r) * 65025 / e;
    else
        h = 170 + (r - g) * 65025 / e;
    if (h < 0)
        h += 510;
    H = uint8_t(h % 256);
}

TColor32 HSLBytesToRGB(int H, int S, int L)
{
    H = ((H % 256) + 256) % 256;
    S = Clamp255(S);
    L = Clamp255(L);
    const int v = L <= 127 ? (L * (256 + S)) >> 8 : L + S - L * S / 255;
    if (v <= 0)
        return 0;
    const int m = 2 * L - v;
    const int h6 = H * 6;
    const int f = ((v - m) * (h6 % 256)) >> 8;
    const int m1 = m + f, m2 = v - f;
    int r, g, b;
    switch (h6 >> 8) {
    case 0: r = v, g = m1, b = m; break;
    case 1: r = m2, g = v, b = m; break;
    case 2: r = m, g = v, b = m1; break;
    case 3: r = m, g = m2, b = v; break;
    case 4: r = m1, g = m, b = v; break;
    default: r = v, g = m, b = m2; break;
    }
    return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

std::span<const TColorShiftKernels> SupportedColorShiftKernels() { return Sets(); }

const TColorShiftKernels& ActiveColorShiftKernels()
{
    const TColorShiftKernels* chosen = Chosen.load();
    return chosen ? *chosen : Sets().back();
}

void UseColorShiftKernels(const char* Name)
{
    const auto& sets = Sets();
    const auto it = std::find_if(sets.begin(), sets.end(),
                                 [&](const TColorShiftKernels& k) { return Name && std::strcmp(k.Name, Name) == 0; });
    Chosen.store(it != sets.end() ? &*it : &sets.back());
}

void AdjustRGBChannels(TBitmap32& Bitmap, int dR, int dG, int dB)
{
    const auto row = ActiveColorShiftKernels().RGB;
    dR = Offset(dR), dG = Offset(dG), dB = Offset(dB);
    ShiftRows(Bitmap, [&](TColor32* r, int n) { row(r, n, dR, dG, dB); });
}

void AdjustHSLChannels(TBitmap32& Bitmap, int dH, int dS, int dL)
{
    const auto row = ActiveColorShiftKernels().HSL;
    // The hue wraps: its shift modulo 256, taken upward for negative shifts (-128 is 128).
    dH = ((dH % 256) + 256) % 256;
    dS = Offset(dS), dL = Offset(dL);
    ShiftRows(Bitmap, [&](TColor32* r, int n) { row(r, n, dH, dS, dL); });
}

void AdjustCMYKChannels(TBitmap32& Bitmap, int dC, int dM, int dY, int dK)
{
    const auto row = ActiveColorShiftKernels().CMYK;
    dC = Offset(dC), dM = Offset(dM), dY = Offset(dY), dK = Offset(dK);
    ShiftRows(Bitmap, [&](TColor32* r, int n) { row(r, n, dC, dM, dY, dK); });
}
