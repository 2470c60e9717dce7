#pragma once
// The standard effects: 27 numbered picture effects with up to three integer parameters each
// (tone, noise, blurs, layout, distortions and grey-level operations), each one small unit of
// work behind TStandardEffect, reached by number through ApplyStandardEffect. The names and
// parameter ranges are one table; the "Standard Effects" dialog and the image editor's submenu
// are built from it. The colour-model shifts of the colour dialogs belong to the same unit and
// come with it.

#include "imaging/effects/XGR32_ColorShifts.h"
#include "platform/gfx/Bitmap32.h"

#include <QString>
#include <array>
#include <memory>

constexpr int StandardEffectCount = 28;

/** The effects by number; entry 0 is "No Filtering". Shown exactly so ("Wave Horizonal" too). */
extern const std::array<QString, StandardEffectCount> StandardEffectNames;

/** Where a parameter's maximum comes from: the table, or the picture's width or height less
 *  one ("Scroll"). */
enum class TEffectBound { ebFixed, ebWidthLess1, ebHeightLess1 };

/** One parameter of an effect. The dialog shows no caption for it, only its range. */
struct TEffectParameter {
    QString Name; // what the effect calls it ("Amount", "Distance", ...)
    int Min = 0;
    int Max = 0; // ignored for a bound taken from the picture
    int Start = 0;
    TEffectBound MaxFrom = TEffectBound::ebFixed;
};

/** An effect's row of the table: its parameters are P0, P1, P2 in this order, the others hidden. */
struct TStandardEffectInfo {
    QString Name;
    int ParameterCount = 0;
    std::array<TEffectParameter, 3> Parameters;
};

/** The table entry of an effect 0..27; an effect outside answers entry 0. */
const TStandardEffectInfo& StandardEffectInfo(int effect);

/** The values of P0, P1, P2; a hidden parameter is 0. */
using TEffectValues = std::array<int, 3>;

/** One parameter row of the dialog for a picture of this size: a hidden row is all 0 and not
 *  Shown; Caption is empty, since the dialog labels a row only with its range. */
struct TEffectParameterRow {
    bool Shown = false;
    QString Caption;
    int Min = 0;
    int Max = 0;
    int Value = 0;
};
std::array<TEffectParameterRow, 3> StandardEffectRows(int effect, int width, int height);

/** The values clamped into the effect's ranges for a picture of this size (hidden ones 0). A
 *  range that the picture leaves empty ("Scroll" on an empty picture) gives its minimum. */
TEffectValues ClampStandardEffectValues(int effect, const TEffectValues& values, int width, int height);

/** One standard effect: SetValues takes values within the effect's ranges and builds what the
 *  pixels need (tables, steps); Apply changes the bitmap in place and answers whether it may
 *  have changed it. ApplyScalar is the plain form of Apply (one thread, one pixel at a time, in
 *  the order the effect is defined in) that gives the same bytes. */
class TStandardEffect {
public:
    virtual ~TStandardEffect() = default;
    virtual void SetValues(const TEffectValues& values, int width, int height);
    virtual bool Apply(TBitmap32& bitmap) const = 0;
    virtual bool ApplyScalar(TBitmap32& bitmap) const { return Apply(bitmap); }

protected:
    TEffectValues FValues{};
};

/** A fresh effect of this number (1..27), or null. */
std::unique_ptr<TStandardEffect> MakeStandardEffect(int effect);

/** Runs effect 1..27 on the bitmap in place with P0, P1, P2 clamped into its ranges for the
 *  bitmap's size (so no caller can make an effect address pixels outside the picture or
 *  allocate beyond 4096 x 4096 for a border); 0 and numbers outside change nothing. The bitmap
 *  signals its change once, when the effect ran. */
void ApplyStandardEffect(TBitmap32& bitmap, int effect, int p0, int p1, int p2);
