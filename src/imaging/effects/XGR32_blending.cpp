/*
 * Combines a source bitmap into a destination in place, channel by channel, with the blend mode
 * chosen by name. BlendBitmaps turns the name into an enum position and picks a row routine
 * specialised at compile time for that mode. It then runs that routine over bands of rows on the
 * drawing threads. The divide mode reads a shared 256 x 256 table that is built once, on first
 * use.
 */
#include "imaging/effects/XGR32_blending.h"

#include "platform/gfx/DrawThreads.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

enum class TBlendMode { Additive, Subtract, Multiply, Divide, Darkest, Lightest, Average, Difference, None };

// The position of a name in BlendModeNames is taken as the enum value, so the two lists must keep
// one order; a name with no match gives None.
TBlendMode ModeOfName(const QString& name)
{
    for (size_t i = 0; i < BlendModeNames.size(); ++i)
        if (name.compare(QLatin1String(BlendModeNames[i]), Qt::CaseInsensitive) == 0)
            return TBlendMode(i);
    return TBlendMode::None;
}

// round (255 k / f) for f > 0, halves to even, at most 255; 0 for f = 0.
struct TDivideTable {
    // Indexed [Dest channel][Source channel], 64 KiB in all. Example: f = 2 and k = 1 give 127.5,
    // which rounds to the even 128; f = 10 and k = 20 give 510, which is cut to 255.
    uint8_t Value[256][256];
    TDivideTable()
    {
        for (int f = 0; f < 256; ++f)
            for (int k = 0; k < 256; ++k)
                Value[f][k] = f == 0 ? 0 : uint8_t(std::min(255.0, std::nearbyint(255.0 * k / f)));
    }
};

const TDivideTable& DivideTable()
{
    static const TDivideTable table;
    return table;
}

template <TBlendMode Mode>
uint32_t BlendChannel(uint32_t f, uint32_t k)
{
    if constexpr (Mode == TBlendMode::Additive)
        return std::min(f + k, 255u);
    else if constexpr (Mode == TBlendMode::Subtract)
        return f + k > 256 ? f + k - 256 : 0;
    else if constexpr (Mode == TBlendMode::Multiply)
        return (f * k) >> 8;
    else if constexpr (Mode == TBlendMode::Divide)
        return DivideTable().Value[f][k];
    else if constexpr (Mode == TBlendMode::Darkest)
        return std::min(f, k);
    else if constexpr (Mode == TBlendMode::Lightest)
        return std::max(f, k);
    else if constexpr (Mode == TBlendMode::Average)
        return (f + k) >> 1;
    else
        return uint32_t(std::abs(int(k) - int(f)));
}

template <TBlendMode Mode>
void BlendRows(const TBitmap32& source, TBitmap32& dest, int width, int first, int end)
{
    for (int y = first; y < end; ++y) {
        const TColor32* k = source.ScanLine(y);
        TColor32* f = dest.ScanLine(y);
        // Alpha is forced to 255, and red, green and blue sit in bits 16, 8 and 0, each blended on
        // its own.
        for (int x = 0; x < width; ++x)
            f[x] = 0xFF000000u | (BlendChannel<Mode>((f[x] >> 16) & 255, (k[x] >> 16) & 255) << 16)
                 | (BlendChannel<Mode>((f[x] >> 8) & 255, (k[x] >> 8) & 255) << 8)
                 | BlendChannel<Mode>(f[x] & 255, k[x] & 255);
    }
}

using TBlendRows = void (*)(const TBitmap32&, TBitmap32&, int, int, int);

// Indexed by int(TBlendMode), so the order must follow the enum; None has no entry and is filtered
// out before the lookup.
constexpr TBlendRows BlendRowsOfMode[8] = {
    &BlendRows<TBlendMode::Additive>, &BlendRows<TBlendMode::Subtract>, &BlendRows<TBlendMode::Multiply>,
    &BlendRows<TBlendMode::Divide>,   &BlendRows<TBlendMode::Darkest>,  &BlendRows<TBlendMode::Lightest>,
    &BlendRows<TBlendMode::Average>,  &BlendRows<TBlendMode::Difference>};

} // namespace

void BlendBitmaps(const TBitmap32& Source, TBitmap32& Dest, const QString& Mode)
{
    // These two settings are changed even when the name matches no mode.
    Dest.SetMasterAlpha(255);
    Dest.SetDrawMode(TDrawMode::dmBlend);
    const TBlendMode mode = ModeOfName(Mode);
    // Only the pixels both bitmaps hold: the modes are meant for bitmaps of one size.
    const int width = std::min(Source.Width(), Dest.Width());
    const int height = std::min(Source.Height(), Dest.Height());
    if (mode != TBlendMode::None && width > 0 && height > 0) {
        const TBlendRows rows = BlendRowsOfMode[int(mode)];
        if (mode == TBlendMode::Divide)
            DivideTable(); // made once, before the bands share it
        ForEachDrawBand(0, height, DrawBandCount(int64_t(width) * height, height, true),
                        [&](int, int first, int end) { rows(Source, Dest, width, first, end); });
    }
    Dest.Changed();
}
