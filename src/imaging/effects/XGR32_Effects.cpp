/*
 * Holds the numbered table of standard effects (name, maker, up to three parameter ranges) and the
 * routines built on it: dialog rows and clamped values sized to a picture, creation of an effect
 * by number, and ApplyStandardEffect, which clamps the values, hands them to a fresh effect and
 * runs it inside one BeginUpdate/EndUpdate pair. The StandardEffects helpers at the end split rows
 * into bands for the drawing threads and copy a new bitmap's drawing properties.
 */
#include "imaging/effects/XGR32_Effects.h"

#include "imaging/effects/XGR32_EffectsCommon.h"

#include "platform/gfx/DrawThreads.h"

#include <algorithm>

using namespace StandardEffects;

namespace {

using TMaker = std::unique_ptr<TStandardEffect> (*)();

struct TEffectEntry {
    TStandardEffectInfo Info;
    TMaker Make;
};

// The bound defaults to ebFixed, so only the Scroll entries pass a bound taken from the picture;
// their Max of 0 is then never read.
TEffectParameter Param(const char* name, int min, int max, int start, TEffectBound from = TEffectBound::ebFixed)
{
    return {QString::fromLatin1(name), min, max, start, from};
}

// The parameters fill Parameters from P0 onwards and the rest keep their defaults (all 0,
// ebFixed). ParameterCount is what hides the others in the dialog and in clamping.
TEffectEntry Entry(const char* name, TMaker make, std::initializer_list<TEffectParameter> parameters = {})
{
    TEffectEntry e{{QString::fromLatin1(name), int(parameters.size()), {}}, make};
    std::copy(parameters.begin(), parameters.end(), e.Info.Parameters.begin());
    return e;
}

// The effects by number: name, maker and P0, P1, P2 with their ranges and start values.
const std::array<TEffectEntry, StandardEffectCount>& Table()
{
    // A function-local static is built on first call, so StandardEffectNames can be initialised
    // from it during static initialisation whatever order the units start in. Entry 0 has no
    // maker: MakeStandardEffect answers null for it.
    static const std::array<TEffectEntry, StandardEffectCount> table = {
        Entry("No Filtering", nullptr),
        Entry("Add Mono Noise", &MakeAddMonoNoise, {Param("Amount", 0, 1000, 128)}),
        Entry("Add Color Noise", &MakeAddColorNoise, {Param("Amount", 0, 1000, 128)}),
        Entry("Gaussian Blur", &MakeGaussianBlur, {Param("Passes", 0, 20, 0)}),
        Entry("Split Blur", &MakeSplitBlur, {Param("Distance", 0, 30, 0)}),
        Entry("Posterize", &MakePosterize, {Param("Step", 1, 255, 128)}),
        Entry("Solarize", &MakeSolarize, {Param("Threshold", 0, 255, 128)}),
        Entry("Mosaic", &MakeMosaic, {Param("Block size", 0, 255, 10)}),
        Entry("Twist", &MakeTwist, {Param("Amount", 1, 255, 50)}),
        Entry("Fish Eye", &MakeFishEye, {Param("Amount", 1, 50, 10)}),
        Entry("Wave Horizonal", &MakeWaveHorizontal,
              {Param("Amplitude", 1, 50, 25), Param("Period", 1, 50, 1), Param("Mode", 0, 2, 0)}),
        Entry("Wave Vertical", &MakeWaveVertical,
              {Param("Amplitude", 1, 50, 25), Param("Period", 1, 50, 1), Param("Mode", 0, 2, 0)}),
        Entry("Wave2", &MakeWave2, {Param("Amplitude", 1, 50, 25), Param("Period", 1, 50, 1), Param("Mode", 0, 2, 0)}),
        Entry("Add Border", &MakeAddBorder, {Param("New width", 0, 4096, 512), Param("New height", 0, 4096, 512)}),
        Entry("Emboss", &MakeEmboss),
        Entry("Dither BW", &MakeDitherBW),
        Entry("Scroll", &MakeScroll,
              {Param("DX", 0, 0, 0, TEffectBound::ebWidthLess1), Param("DY", 0, 0, 0, TEffectBound::ebHeightLess1)}),
        Entry("Gradient", &MakeGradient, {Param("Start", 0, 255, 0), Param("End", 0, 255, 255), Param("Mode", 0, 3, 0)}),
        Entry("Average", &MakeAverage),
        Entry("Median", &MakeMedian),
        Entry("GreyScale Erosion", &MakeGreyErosion),
        Entry("GreyScale Dilation", &MakeGreyDilation),
        Entry("GreyScale Opening", &MakeGreyOpening),
        Entry("GreyScale Closing", &MakeGreyClosing),
        Entry("ItAndMiss", &MakeItAndMiss),
        Entry("Kuwahara", &MakeKuwahara),
        Entry("Outline", &MakeOutline),
        Entry("Tile", &MakeTile, {Param("Count", 1, 16, 2)}),
    };
    return table;
}

// Copies the names out of the table by index, so StandardEffectNames[i] is always the name of
// effect i.
std::array<QString, StandardEffectCount> Names()
{
    std::array<QString, StandardEffectCount> names;
    for (int i = 0; i < StandardEffectCount; ++i)
        names[size_t(i)] = Table()[size_t(i)].Info.Name;
    return names;
}

bool Known(int effect) { return effect >= 0 && effect < StandardEffectCount; }

// For Scroll on a 640 x 480 picture, DX runs 0..639 and DY 0..479. On an empty picture this gives
// -1, which callers raise to Min.
int MaxFor(const TEffectParameter& p, int width, int height)
{
    switch (p.MaxFrom) {
    case TEffectBound::ebWidthLess1:
        return width - 1;
    case TEffectBound::ebHeightLess1:
        return height - 1;
    case TEffectBound::ebFixed:
        break;
    }
    return p.Max;
}

} // namespace

const std::array<QString, StandardEffectCount> StandardEffectNames = Names();

// Numbers outside 0..27 read entry 0, whose ParameterCount of 0 leaves every row hidden and every
// value 0.
const TStandardEffectInfo& StandardEffectInfo(int effect) { return Table()[size_t(Known(effect) ? effect : 0)].Info; }

std::array<TEffectParameterRow, 3> StandardEffectRows(int effect, int width, int height)
{
    std::array<TEffectParameterRow, 3> rows{};
    const TStandardEffectInfo& info = StandardEffectInfo(effect);
    for (int k = 0; k < info.ParameterCount; ++k) {
        const TEffectParameter& p = info.Parameters[size_t(k)];
        // Raising the maximum to Min keeps std::clamp's precondition lo <= hi when the picture
        // leaves the range empty.
        const int max = std::max(p.Min, MaxFor(p, width, height));
        rows[size_t(k)] = {true, QString(), p.Min, max, std::clamp(p.Start, p.Min, max)};
    }
    return rows;
}

TEffectValues ClampStandardEffectValues(int effect, const TEffectValues& values, int width, int height)
{
    // Zero-initialised, so parameters past ParameterCount stay 0 whatever the caller passed.
    // Example: Posterize with Step 0 gives 1, with 300 gives 255.
    TEffectValues out{};
    const TStandardEffectInfo& info = StandardEffectInfo(effect);
    for (int k = 0; k < info.ParameterCount; ++k) {
        const TEffectParameter& p = info.Parameters[size_t(k)];
        out[size_t(k)] = std::clamp(values[size_t(k)], p.Min, std::max(p.Min, MaxFor(p, width, height)));
    }
    return out;
}

// The base keeps the values only; width and height matter to effects that override it to build
// tables.
void TStandardEffect::SetValues(const TEffectValues& values, int, int) { FValues = values; }

std::unique_ptr<TStandardEffect> MakeStandardEffect(int effect)
{
    // Covers numbers outside the table and entry 0, whose maker is null.
    if (!Known(effect) || !Table()[size_t(effect)].Make)
        return nullptr;
    return Table()[size_t(effect)].Make();
}

void ApplyStandardEffect(TBitmap32& bitmap, int effect, int p0, int p1, int p2)
{
    std::unique_ptr<TStandardEffect> e = MakeStandardEffect(effect);
    if (!e)
        return;
    const int w = bitmap.Width(), h = bitmap.Height();
    e->SetValues(ClampStandardEffectValues(effect, {p0, p1, p2}, w, h), w, h);
    // The steps of an effect (copies, assignments) do not notify one by one: the bitmap
    // signals once, when the effect is done.
    bool changed = false;
    // BeginUpdate and EndUpdate must pair even when Apply throws, so the catch closes the update
    // before rethrowing.
    bitmap.BeginUpdate();
    try {
        changed = e->Apply(bitmap);
    } catch (...) {
        bitmap.EndUpdate();
        throw;
    }
    bitmap.EndUpdate();
    // Changed is signalled only when Apply says the bitmap may have changed, and only after
    // EndUpdate.
    if (changed)
        bitmap.Changed();
}

namespace StandardEffects {

void ForRowBands(int rows, int64_t pixels, const std::function<void(int first, int end)>& band)
{
    // No rows means band is never called, not called once with an empty range.
    if (rows <= 0)
        return;
    // DrawBandCount picks the number of bands from the pixel count, so a small picture may run as
    // a single band; the band index is dropped.
    ForEachDrawBand(0, rows, DrawBandCount(pixels, rows, true), [&](int, int first, int end) { band(first, end); });
}

void TakeNewBitmapProperties(TBitmap32& bitmap)
{
    // A default-constructed bitmap is the source of the defaults, so these follow whatever
    // TBitmap32's constructor sets.
    const TBitmap32 fresh;
    bitmap.SetDrawMode(fresh.DrawMode());
    bitmap.SetCombineMode(fresh.CombineMode());
    bitmap.SetMasterAlpha(fresh.MasterAlpha());
    bitmap.SetOuterColor(fresh.OuterColor());
    bitmap.SetWrapMode(fresh.WrapMode());
    bitmap.SetStretchFilter(fresh.StretchFilter());
}

} // namespace StandardEffects
