#include "imaging/effects/XGR32_Gradient.h"

#include "platform/core/Rounding.h"
#include "platform/gfx/Color32.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The radial patterns are 181 pixels from the centre to the edge; a full one is two halves
// of 181 with no shared middle row or column (x = 180 and x = 181 both lie at distance 0).
int Half(int v) { return v <= 180 ? 180 - v : v - 181; }
int Radial(int dx, int dy) { return std::min<int>(255, int(Round(std::sqrt(double(dx * dx + dy * dy))))); }

using TIndexOf = int (*)(int x, int y);

struct TPatternShape {
    int Width;
    int Height;
    TIndexOf IndexOf; // the table entry of pattern pixel (x, y), 0..255
};

// By style ordinal; gsCustom is laid out from the two colours, not the table.
constexpr TPatternShape PatternShapes[GradientStyleCount] = {
    {2, 2, nullptr},                                                    // gsCustom
    {362, 362, [](int x, int y) { return Radial(Half(x), Half(y)); }}, // gsRadialC
    {362, 181, [](int x, int y) { return Radial(Half(x), y); }},       // gsRadialT
    {362, 181, [](int x, int y) { return Radial(Half(x), 180 - y); }}, // gsRadialB
    {181, 362, [](int x, int y) { return Radial(x, Half(y)); }},       // gsRadialL
    {181, 362, [](int x, int y) { return Radial(180 - x, Half(y)); }}, // gsRadialR
    {181, 181, [](int x, int y) { return Radial(x, y); }},             // gsRadialTL
    {181, 181, [](int x, int y) { return Radial(180 - x, y); }},       // gsRadialTR
    {181, 181, [](int x, int y) { return Radial(x, 180 - y); }},       // gsRadialBL
    {181, 181, [](int x, int y) { return Radial(180 - x, 180 - y); }}, // gsRadialBR
    {256, 1, [](int x, int) { return x; }},                            // gsLinearH
    {1, 256, [](int, int y) { return y; }},                            // gsLinearV
    // The reflected styles keep their names' quirk: "H" runs down a column, "V" along a row.
    {1, 512, [](int, int y) { return y <= 255 ? 255 - y : y - 256; }}, // gsReflectedH
    {512, 1, [](int x, int) { return x <= 255 ? 255 - x : x - 256; }}, // gsReflectedV
    {128, 129, [](int x, int y) { return x + y; }},                    // gsDiagonalLF
    {128, 129, [](int x, int y) { return y - x + 127; }},              // gsDiagonalLB
    {256, 256, [](int x, int y) { return x + y < 255 ? 255 - x - y : x + y - 255; }}, // gsDiagonalRF
    {256, 256, [](int x, int y) { return std::abs(x - y); }},                         // gsDiagonalRB
    {129, 256, [](int x, int y) { return y < 128 ? 255 - x - y : y - x; }},           // gsArrowL
    {129, 256, [](int x, int y) { return y < 128 ? x - y + 127 : x + y - 128; }},     // gsArrowR
    {256, 129, [](int x, int y) { return x < 128 ? 255 - x - y : x - y; }},           // gsArrowU
    {256, 129, [](int x, int y) { return x < 128 ? y - x + 127 : x + y - 128; }},     // gsArrowD
    {256, 256, [](int x, int y) {                                                      // gsDiamond
         if (y < 128)
             return x < 128 ? 255 - x - y : x - y;
         return x < 128 ? y - x : x + y - 255;
     }},
    {256, 256, [](int x, int y) { // gsButterfly
         if (y < 128)
             return x < 128 ? x - y + 128 : 383 - x - y;
         return x < 128 ? x + y - 128 : y - x + 128;
     }},
};

struct TRgb {
    int R, G, B;
};
TRgb Channels(TColor32 c) { return {RedComponent(c), GreenComponent(c), BlueComponent(c)}; }

// One channel of the table, entry i, from c1 and c2 after the shift; d = c2 - c1.
int TableChannel(int i, int c1, int c2, int k)
{
    const int d = c2 - c1;
    if (k == 0)
        return c1 + (i * d) / 255;
    if (k > 0) {
        const int m = 255 - k;
        return i < m ? c1 + (i * d) / m : c1 + ((255 - i) * d) / k;
    }
    const int e = -k;
    return i <= e ? c2 - (i * d) / e : c2 - ((255 - i) * d) / (255 - e);
}

int ClampPercent(int v) { return std::clamp(v, -100, 100); }

} // namespace

const QStringList& GradientStyleNames()
{
    static const QStringList names = {
        QStringLiteral("gsCustom"),     QStringLiteral("gsRadialC"),    QStringLiteral("gsRadialT"),
        QStringLiteral("gsRadialB"),    QStringLiteral("gsRadialL"),    QStringLiteral("gsRadialR"),
        QStringLiteral("gsRadialTL"),   QStringLiteral("gsRadialTR"),   QStringLiteral("gsRadialBL"),
        QStringLiteral("gsRadialBR"),   QStringLiteral("gsLinearH"),    QStringLiteral("gsLinearV"),
        QStringLiteral("gsReflectedH"), QStringLiteral("gsReflectedV"), QStringLiteral("gsDiagonalLF"),
        QStringLiteral("gsDiagonalLB"), QStringLiteral("gsDiagonalRF"), QStringLiteral("gsDiagonalRB"),
        QStringLiteral("gsArrowL"),     QStringLiteral("gsArrowR"),     QStringLiteral("gsArrowU"),
        QStringLiteral("gsArrowD"),     QStringLiteral("gsDiamond"),    QStringLiteral("gsButterfly"),
    };
    return names;
}

TGradientColorTable GradientColorTable(TColor32 C1, TColor32 C2, int Shift, int Rotation)
{
    TRgb a = Channels(C1);
    TRgb b = Channels(C2);
    const int s = ClampPercent(Shift);
    // Windows' MulDiv: halves away from zero.
    if (s > 0) {
        a.R += MulDiv(b.R - a.R, s, 100);
        a.G += MulDiv(b.G - a.G, s, 100);
        a.B += MulDiv(b.B - a.B, s, 100);
    } else if (s < 0) {
        b.R += MulDiv(b.R - a.R, s, 100);
        b.G += MulDiv(b.G - a.G, s, 100);
        b.B += MulDiv(b.B - a.B, s, 100);
    }
    const int k = MulDiv(255, ClampPercent(Rotation), 100);
    TGradientColorTable table;
    // Every entry lies between the two (shifted) colours, so no channel needs clamping.
    for (int i = 0; i < 256; ++i)
        table[size_t(i)] = Color32(uint8_t(TableChannel(i, a.R, b.R, k)), uint8_t(TableChannel(i, a.G, b.G, k)),
                                   uint8_t(TableChannel(i, a.B, b.B, k)));
    return table;
}

QSize GradientPatternSize(TGradient32Style Style)
{
    const TPatternShape& shape = PatternShapes[int(Style)];
    return QSize(shape.Width, shape.Height);
}

void BuildGradientPattern(TGradient32Style Style, const TGradientColorTable& Table, TColor32 C1, TColor32 C2,
                          TBitmap32& Pattern)
{
    const TPatternShape& shape = PatternShapes[int(Style)];
    Pattern.SetSize(shape.Width, shape.Height);
    if (!shape.IndexOf) {
        Pattern.SetPixel(0, 0, SetAlpha(C1, 0xFF));
        Pattern.SetPixel(1, 1, SetAlpha(C1, 0xFF));
        Pattern.SetPixel(1, 0, SetAlpha(C2, 0xFF));
        Pattern.SetPixel(0, 1, SetAlpha(C2, 0xFF));
        return;
    }
    for (int y = 0; y < shape.Height; ++y) {
        TColor32* row = Pattern.ScanLine(y);
        for (int x = 0; x < shape.Width; ++x)
            row[x] = Table[size_t(shape.IndexOf(x, y))];
    }
}

namespace {

// The pattern entry (column or row) that pixel Pixel of Pixels takes: the first pixel the first
// entry, the last pixel the last one, those between them in proportion, Pixel (Entries - 1) /
// (Pixels - 1) to the nearest entry with halves to the even one. Sampling at the pixels'
// centres instead would never reach the end entries on a picture smaller than the pattern.
int EdgeToEdgeIndex(int Pixel, int Pixels, int Entries)
{
    if (Pixels <= 1 || Entries <= 1)
        return 0;
    const int64_t q = int64_t(Pixel) * (Entries - 1), d = Pixels - 1;
    int64_t index = q / d;
    const int64_t twice = (q % d) * 2;
    if (twice > d || (twice == d && (index & 1) != 0))
        ++index;
    return int(index);
}

void StretchPatternEdgeToEdge(const TBitmap32& Pattern, TBitmap32& Target, const QRect& Rect)
{
    const QRect r = Rect & Target.BoundsRect();
    if (r.isEmpty() || Pattern.Empty())
        return;
    // Rect's own pixels decide the entries, also where the target cuts it.
    std::vector<int> columns(size_t(r.width()));
    for (int x = r.left(); x <= r.right(); ++x)
        columns[size_t(x - r.left())] = EdgeToEdgeIndex(x - Rect.left(), Rect.width(), Pattern.Width());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const TColor32* source = Pattern.ScanLine(EdgeToEdgeIndex(y - Rect.top(), Rect.height(), Pattern.Height()));
        TColor32* row = Target.ScanLine(y) + r.left();
        for (size_t i = 0; i < columns.size(); ++i)
            row[i] = source[columns[i]];
    }
}

} // namespace

// --- TGradient32 -------------------------------------------------------------------------

const TClassRef& TGradient32::StaticClass()
{
    // No factory: a painter is always made for a target.
    static const TClassRef ref(QStringLiteral("TGradient32"), &TPersistent::StaticClass());
    return ref;
}

TGradient32::TGradient32(TBitmap32* Target) : FTarget(Target)
{
    FPattern.SetDrawMode(TDrawMode::dmOpaque);
    FPattern.SetStretchFilter(TStretchFilter::sfNearest);
    // This class's own build; nothing derives from the painter.
    TGradient32::UpdatePattern();
}

TGradient32::~TGradient32() = default;

void TGradient32::SetStartColor(TColor Value)
{
    if (Value == FStartColor)
        return;
    FStartColor = Value;
    FUseSysColors = false;
    UpdatePattern();
}

void TGradient32::SetEndColor(TColor Value)
{
    if (Value == FEndColor)
        return;
    FEndColor = Value;
    FUseSysColors = false;
    UpdatePattern();
}

void TGradient32::SetUseSysColors(bool Value)
{
    if (Value == FUseSysColors)
        return;
    FUseSysColors = Value;
    if (Value)
        UpdateSysColors();
}

void TGradient32::SetStyle(TGradient32Style Value)
{
    if (Value == FStyle)
        return;
    FStyle = Value;
    UpdatePattern();
}

void TGradient32::SetShift(int Value)
{
    Value = ClampPercent(Value);
    if (Value == FShift)
        return;
    FShift = Value;
    UpdatePattern();
}

void TGradient32::SetRotation(int Value)
{
    Value = ClampPercent(Value);
    if (Value == FRotation)
        return;
    FRotation = Value;
    UpdatePattern();
}

void TGradient32::SetReverse(bool Value)
{
    if (Value == FReverse)
        return;
    FReverse = Value;
    UpdatePattern();
}

void TGradient32::SetBorderColor(TColor Value)
{
    if (Value == FBorderColor)
        return;
    FBorderColor = Value;
    Paint();
}

void TGradient32::SetBorderWidth(int Value)
{
    if (Value == FBorderWidth)
        return;
    FBorderWidth = Value;
    Paint();
}

void TGradient32::UpdateSysColors()
{
    FStartColor = clActiveCaption;
    FEndColor = clGradientActiveCaption;
    FUseSysColors = true;
    UpdatePattern();
}

void TGradient32::UpdatePattern()
{
    FPainting = true;
    try {
        TColor32 c1 = Color32(FStartColor);
        TColor32 c2 = Color32(FEndColor);
        if (FReverse)
            std::swap(c1, c2);
        FTable = GradientColorTable(c1, c2, FShift, FRotation);
        BuildGradientPattern(FStyle, FTable, c1, c2, FPattern);
    } catch (...) {
        FPainting = false;
        throw;
    }
    FPainting = false;
    Paint();
}

void TGradient32::Paint()
{
    TBitmap32* target = FTarget.get();
    if (FPainting || !target)
        return;
    target->BeginUpdate();
    target->SetDrawMode(TDrawMode::dmOpaque);
    target->Clear(clTransparentWhite32);
    QRect r = target->BoundsRect();
    if (FBorderWidth > 0) {
        // The pen lies inside the rectangle's edge: BorderWidth pixels on every side, the
        // whole picture when the two sides meet.
        const TColor32 pen = Color32(FBorderColor);
        const int w = std::min(FBorderWidth, std::max(r.width(), r.height()));
        target->FillRect(r.left(), r.top(), r.right() + 1, r.top() + w, pen);
        target->FillRect(r.left(), r.bottom() + 1 - w, r.right() + 1, r.bottom() + 1, pen);
        target->FillRect(r.left(), r.top(), r.left() + w, r.bottom() + 1, pen);
        target->FillRect(r.right() + 1 - w, r.top(), r.right() + 1, r.bottom() + 1, pen);
        r.adjust(w, w, -w, -w);
    }
    if (r.width() > 0 && r.height() > 0)
        StretchPatternEdgeToEdge(FPattern, *target, r);
    target->EndUpdate();
    target->Changed();
}
