/*
 * Implements three pickers: a hue ring, a saturation/lightness square, and a combined picker that
 * sets the square inside the ring. All three share the placeholder-based hint text built here. The
 * ring works out the hue and saturation of each pixel for its size, colours them at its current
 * value, and shows only the band between the disc and a disc inset by Radius. The square draws a
 * 256 by 256 HSL gradient for its hue and stretches it over the control. Setters clamp and store a
 * value, redraw what depends on it, and raise OnChange only while the change-event flag is set.
 * Selection code holds that flag while it sets several properties, then reports once. The combined
 * picker passes the ring's hue to the square through the ring's OnChange.
 */
#include "imaging/colour/xHSL_RingPicker.h"

#include "imaging/colour/xHSL_HTMLColors.h"
#include "imaging/colour/xHSL_RGBCIEUtils.h"
#include "imaging/colour/xHSL_RGBHSLUtils.h"
#include "imaging/colour/xHSL_RGBHSVUtils.h"
#include "platform/core/Rounding.h"
#include "platform/gfx/Resamplers.h"

#include "platform/core/ChangeField.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr long double Pi = std::numbers::pi_v<long double>;

// Runs a property change with the control's change events held, then puts the flag back.
template <class F> void WithChangeEventsHeld(bool& flag, F&& change)
{
    const bool was = flag;
    flag = false;
    change();
    flag = was;
}

QString ReplaceAll(QString text, const char* placeholder, const QString& value)
{
    return text.replace(QLatin1String(placeholder), value, Qt::CaseInsensitive);
}

QString Num(long long v) { return QString::number(v); }

bool IsArrow(int key) { return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down; }

} // namespace

QString DefaultPickerHintFormat()
{
    // Lines end in a line feed followed by a carriage return, as the control has always joined
    // them.
    return QStringList{QStringLiteral("Hex #%hex"), QStringLiteral("RGB[%r, %g, %b]"),
                       QStringLiteral("HSL[%hslH, %hslS, %hslL]"), QStringLiteral("HSV[%hsvH, %hsvS, %hsvV]"),
                       QStringLiteral("CMYK[%c, %m, %y, %k]"), QStringLiteral("L*a*b*[%cieL, %cieA, %cieB]"),
                       QStringLiteral("XYZ[%cieX, %cieY, %cieZ]")}
        .join(QStringLiteral("\n\r"));
}

QString FormatPickerHint(const QString& format, TColor c)
{
    // Where one placeholder begins with another, the longer one is replaced first: %hex, %hslH and
    // %hsvH go before %h, and every %cie name goes before %c. Otherwise the shorter name would eat
    // the start of the longer one, turning "%hex" into the hue followed by "ex".
    QString t = ReplaceAll(format, "%hex", ColorToHex(c));
    double l, a, b, x, y, z, ch, h;
    RGBToLab(c, l, a, b);
    RGBToXYZ(c, x, y, z);
    RGBToLCh(c, l, ch, h);
    t = ReplaceAll(t, "%cieL", Num(Round(l)));
    t = ReplaceAll(t, "%cieA", Num(Round(a)));
    t = ReplaceAll(t, "%cieB", Num(Round(b)));
    t = ReplaceAll(t, "%cieX", Num(Round(x)));
    t = ReplaceAll(t, "%cieY", Num(Round(y)));
    t = ReplaceAll(t, "%cieZ", Num(Round(z)));
    t = ReplaceAll(t, "%cieC", Num(Round(ch)));
    t = ReplaceAll(t, "%cieH", Num(Round(h)));
    t = ReplaceAll(t, "%hslH", Num(GetHValue(c)));
    t = ReplaceAll(t, "%hslS", Num(GetSValue(c)));
    t = ReplaceAll(t, "%hslL", Num(GetLValue(c)));
    t = ReplaceAll(t, "%hsvH", Num(GetHSVHue(c)));
    t = ReplaceAll(t, "%hsvS", Num(GetHSVSat(c)));
    t = ReplaceAll(t, "%hsvV", Num(GetHSVValue(c)));
    // The channel placeholders read bytes of the colour value directly: %r is bits 0-7, %g bits
    // 8-15 and %b bits 16-23.
    const uint32_t v = uint32_t(c);
    t = ReplaceAll(t, "%r", Num(v & 0xFF));
    t = ReplaceAll(t, "%g", Num(v >> 8 & 0xFF));
    t = ReplaceAll(t, "%b", Num(v >> 16 & 0xFF));
    t = ReplaceAll(t, "%c", Num(v >> 24 & 0xFF));
    t = ReplaceAll(t, "%m", Num(v >> 16 & 0xFF));
    t = ReplaceAll(t, "%y", Num(v >> 8 & 0xFF));
    t = ReplaceAll(t, "%k", Num(v & 0xFF));
    t = ReplaceAll(t, "%h", Num(GetHValue(c)));
    // The square's own format names %s beside %l: the HSL saturation, so the pair describes
    // one model.
    t = ReplaceAll(t, "%s", Num(GetSValue(c)));
    t = ReplaceAll(t, "%l", Num(GetLValue(c)));
    t = ReplaceAll(t, "%v", Num(GetHSVValue(c)));
    return t;
}

namespace {

TPickerHint HintFor(bool showHint, TColor c, const QString& format)
{
    TPickerHint hint;
    // A colour of clNone, which the pickers return away from their picture, gives a
    // default-constructed hint. Otherwise the kind follows showHint, and text is formatted only
    // when it will be shown.
    if (c == clNone)
        return hint;
    hint.Kind = showHint ? TPickerHint::TKind::Show : TPickerHint::TKind::Suppress;
    if (showHint)
        hint.Text = FormatPickerHint(format, c);
    return hint;
}

} // namespace

// --- TnvCustomPicker ----------------------------------------------------------------------

TnvCustomPicker::TnvCustomPicker() : FHintFormat(DefaultPickerHintFormat()) {}

void TnvCustomPicker::SetSize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == FWidth && height == FHeight)
        return;
    FWidth = width;
    FHeight = height;
    Resized();
    Invalidate();
}

void TnvCustomPicker::SetColor(TColor color)
{
    if (!ChangeField(FColor, color))
        return;
    Resized(); // the ring picture is filled with it
    Invalidate();
}

void TnvCustomPicker::SetWebSafe(bool webSafe)
{
    if (ChangeField(FWebSafe, webSafe))
        WebSafeChanged();
}

void TnvCustomPicker::Invalidate()
{
    if (OnInvalidate)
        OnInvalidate();
}

void TnvCustomPicker::Confine(std::optional<QRect> rect)
{
    if (OnConfineCursor)
        OnConfineCursor(rect);
}

TPickerHint TnvCustomPicker::HintShow() const
{
    // The hint describes the colour under the last position a mouse handler recorded, not the
    // selected colour.
    return HintFor(FShowHint, GetColorUnderCursor(FLastMouse.x(), FLastMouse.y()), FHintFormat);
}

void TnvCustomPicker::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    FLastMouse = QPoint(x, y);
    if (OnMouseDown)
        OnMouseDown(button, shift, x, y);
}

void TnvCustomPicker::MouseMove(TShiftState shift, int x, int y)
{
    FLastMouse = QPoint(x, y);
    if (OnMouseMove)
        OnMouseMove(shift, x, y);
}

void TnvCustomPicker::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    FLastMouse = QPoint(x, y);
    if (OnMouseUp)
        OnMouseUp(button, shift, x, y);
}

bool TnvCustomPicker::KeyDown(int key, TShiftState shift)
{
    if (OnKeyDown)
        OnKeyDown(key, shift);
    return false;
}

// --- TnvHRingPicker -----------------------------------------------------------------------

TnvHRingPicker::TnvHRingPicker()
{
    FRing.SetDrawMode(TDrawMode::dmOpaque);
    SetSize(204, 204);
}

void TnvHRingPicker::Changed()
{
    if (FChangeEventsEnabled && OnChange)
        OnChange();
}

void TnvHRingPicker::SetHue(int hue)
{
    hue = ClampInt(hue, 0, 360);
    if (!ChangeField(FHue, hue))
        return;
    Invalidate();
    Changed();
}

void TnvHRingPicker::SetSaturation(int saturation)
{
    saturation = ClampInt(saturation, 0, 255);
    if (!ChangeField(FSaturation, saturation))
        return;
    Invalidate();
    Changed();
}

void TnvHRingPicker::SetValue(int value)
{
    value = ClampInt(value, 0, 255);
    if (!ChangeField(FValue, value))
        return;
    // Every ring pixel's colour depends on the value, so the picture is rebuilt here. Hue and
    // saturation only move the hand, so their setters just repaint.
    CreateHSVCircle();
    Invalidate();
    Changed();
}

void TnvHRingPicker::SetHueLineColor(TColor color)
{
    if (ChangeField(FHueLineColor, color))
        Invalidate();
}

void TnvHRingPicker::SetRadius(int radius)
{
    if (!ChangeField(FRadius, radius))
        return;
    // Resized rebuilds the picture and the band for the new inset.
    Resized();
    Invalidate();
}

void TnvHRingPicker::Resized() { CreateHSVCircle(); }

void TnvHRingPicker::WebSafeChanged()
{
    CreateHSVCircle();
    Invalidate();
}

void TnvHRingPicker::BuildRingGeometry(int size)
{
    // Hue and saturation of each pixel depend on the size alone: a Value or WebSafe change
    // only colours them again.
    const int r = size / 2;
    FGeometrySize = size;
    // Pixels outside the disc keep hue −1 and are skipped when colouring, so they show the
    // background colour.
    FPixelHue.assign(size_t(size) * size_t(size), -1);
    FPixelSaturation.assign(size_t(size) * size_t(size), 0);
    for (int row = 0; row < size; ++row) {
        const int dy = row - r;
        for (int j = 0; j < size; ++j) {
            const int dx = j - r;
            if (dx * dx + dy * dy > r * r)
                continue;
            const size_t at = size_t(row) * size_t(size) + size_t(j);
            // Saturation grows with the distance from the centre: the centre gives 0 and the rim
            // gives 255.
            FPixelSaturation[at] =
                uint8_t(r == 0 ? 0 : Round(std::sqrt(static_cast<long double>(dx * dx + dy * dy)) * 255 / r));
            // Hue runs counter-clockwise from the right. The rightmost pixel (dx = r, dy = 0)
            // gives 180 × 1.5 + 90 = 360. The top pixel (dx = 0, dy = −r) gives 360 + 90 = 450,
            // wrapped to 90. The leftmost pixel gives 180.
            int h = int(Round((std::atan2(static_cast<long double>(dx), static_cast<long double>(dy)) / Pi + 1) * 180)) + 90;
            if (h > 360)
                h -= 360;
            FPixelHue[at] = int16_t(h);
        }
    }
}

void TnvHRingPicker::CreateHSVCircle()
{
    const int size = std::min(Width(), Height());
    if (size != FGeometrySize)
        BuildRingGeometry(size);
    // The picture is filled with the background colour first, so the corners outside the disc keep
    // that colour.
    FRing.SetSize(size, size, TCanvas32::Opaque(Color()));
    for (int row = 0; row < size; ++row) {
        TColor32* line = FRing.ScanLine(row);
        const int16_t* hues = FPixelHue.data() + size_t(row) * size_t(size);
        const uint8_t* saturations = FPixelSaturation.data() + size_t(row) * size_t(size);
        for (int j = 0; j < size; ++j) {
            if (hues[j] < 0)
                continue;
            const int h = hues[j], s = saturations[j];
            const uint32_t packed =
                WebSafe() ? SwapRedBlue(uint32_t(GetWebSafe(HSVToColor(h, s, FValue)))) : HSVToRGB32(h, s, FValue);
            line[j] = packed | 0xFF000000u;
        }
    }
    // The band: the disc less the disc inset by Radius on every side.
    const QRegion outer(QRect(0, 0, size, size), QRegion::Ellipse);
    const QRegion inner(QRect(FRadius, FRadius, size - 2 * FRadius, size - 2 * FRadius), QRegion::Ellipse);
    // When Radius leaves no inner disc, the band is the whole disc.
    FBand = size - 2 * FRadius > 0 ? outer.subtracted(inner) : outer;
}

bool TnvHRingPicker::PointInCircle(int x, int y) const
{
    const int r = std::min(Width(), Height()) / 2;
    return (x - r) * (x - r) + (y - r) * (y - r) <= r * r;
}

std::pair<int, int> TnvHRingPicker::HueSaturationAt(int x, int y) const
{
    const int r = std::min(Width(), Height()) / 2;
    // This uses the same orientation as the ring picture: y grows downwards, so r − y makes up
    // positive. The added 360 and the checks below keep the hue in 0..360. For example the top
    // pixel (x = r, y = 0) gives 90 + 360 = 450, which is reduced to 90.
    int hue = int(Round(std::atan2(static_cast<long double>(r - y), static_cast<long double>(x - r)) * 180 / Pi + 360));
    if (hue < 0)
        hue += 360;
    if (hue > 360)
        hue -= 360;
    const int d = int(Round(std::sqrt(static_cast<long double>((x - r) * (x - r) + (y - r) * (y - r)))));
    // Points on or beyond the rim count as full saturation. With r = 102 and d = 51 the result is
    // MulDiv(51, 255, 102), half of 255 rounded.
    const int saturation = d < r ? MulDiv(d, 255, r) : 255;
    return {hue, saturation};
}

void TnvHRingPicker::SelectionChanged(int x, int y)
{
    // Not a structured binding: clang 14 (the fuzz build's compiler) cannot capture one.
    const std::pair<int, int> hueSaturation = HueSaturationAt(x, y);
    // The flag is held so that hue and saturation do not each raise OnChange. The single report
    // comes from the pending flag at the next Paint.
    WithChangeEventsHeld(FChangeEventsEnabled, [&] {
        SetHue(hueSaturation.first);
        SetSaturation(hueSaturation.second);
    });
    // GetSelectedColor reads this field only to tell whether it is clNone; it works out the colour
    // itself.
    FSelectedColor = HSVToColor(FHue, FSaturation, FValue);
}

void TnvHRingPicker::MarkPendingChange()
{
    // OnChange is put off until Paint, which reads and clears this flag. Several mouse moves
    // before a repaint therefore report only once.
    FPendingChange = true;
    Invalidate();
}

void TnvHRingPicker::Paint(TBitmap32& canvasBitmap)
{
    canvasBitmap.Clear(TCanvas32::Opaque(Color()));
    // Only the band rectangles are copied from the ring picture, so the centre and the corners
    // keep the cleared background colour.
    for (const QRect& band : FBand) {
        const QRect r = band.intersected(canvasBitmap.BoundsRect());
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::copy_n(FRing.ScanLine(y) + r.left(), r.width(), canvasBitmap.ScanLine(y) + r.left());
    }
    const int size = std::min(Width(), Height());
    const int r = size / 2;
    if (FHue >= 0 && FHue <= 360) {
        TCanvas32 canvas(canvasBitmap);
        canvas.SetClipRegion(FBand);
        canvas.Pen.Width = 2;
        canvas.Pen.Color = clBlack;
        // The hand is clipped to the band. The angle is negated because y grows downwards, so hue
        // 90 points straight up: r + r·sin(−π/2) = 0.
        const long double angle = -FHue * Pi / 180;
        canvas.MoveTo(r, r);
        canvas.LineTo(r + int(Round(r * std::cos(angle))), r + int(Round(r * std::sin(angle))));
    }
    if (FPendingChange) {
        FPendingChange = false;
        if (OnChange)
            OnChange();
    }
}

void TnvHRingPicker::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == TMouseButton::mbLeft && !DesignMode() && PointInCircle(x, y)) {
        // The cursor is held in a rectangle one pixel larger than the control on each side, until
        // MouseUp releases it.
        Confine(QRect(-1, -1, Width() + 2, Height() + 2));
        MarkPendingChange();
        SelectionChanged(x, y);
    }
    TnvCustomPicker::MouseDown(button, shift, x, y);
}

void TnvHRingPicker::MouseMove(TShiftState shift, int x, int y)
{
    if ((shift & ssLeft) && !DesignMode() && PointInCircle(x, y)) {
        MarkPendingChange();
        SelectionChanged(x, y);
    }
    TnvCustomPicker::MouseMove(shift, x, y);
}

void TnvHRingPicker::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == TMouseButton::mbLeft && !DesignMode()) {
        Confine(std::nullopt);
        if (PointInCircle(x, y)) {
            MarkPendingChange();
            SelectionChanged(x, y);
        }
    }
    TnvCustomPicker::MouseUp(button, shift, x, y);
}

bool TnvHRingPicker::KeyDown(int key, TShiftState shift)
{
    if (key != Qt::Key_Left && key != Qt::Key_Right)
        return TnvCustomPicker::KeyDown(key, shift);
    const int step = (shift & ssCtrl) ? 10 : 1;
    // Left raises the hue, turning the hand counter-clockwise, and Right lowers it; Ctrl makes the
    // step 10. For example 355 + 10 = 365 wraps to 5, and 0 − 1 wraps to 359.
    int hue = FHue + (key == Qt::Key_Left ? step : -step);
    if (hue < 0)
        hue += 360;
    if (hue > 360)
        hue -= 360;
    WithChangeEventsHeld(FChangeEventsEnabled, [&] { SetHue(hue); });
    // OnChange is raised directly, not through Changed, so the held flag cannot suppress it. It
    // fires even when the hue did not change.
    if (OnChange)
        OnChange();
    if (OnKeyDown)
        OnKeyDown(key, shift);
    return true;
}

TColor TnvHRingPicker::GetSelectedColor() const
{
    if (FSelectedColor == clNone)
        return clNone;
    // The colour is built from the current hue, saturation and value, so it reflects keyboard and
    // setter changes made after the last mouse selection.
    const TColor c = HSVToColor(FHue, FSaturation, FValue);
    return WebSafe() ? GetWebSafe(c) : c;
}

void TnvHRingPicker::DoSetSelectedColor(TColor c)
{
    if (c == clNone) {
        FSelectedColor = clNone;
        return;
    }
    if (WebSafe())
        c = GetWebSafe(c);
    // Captured so that OnChange is raised afterwards only if change events were enabled on entry.
    const bool was = FChangeEventsEnabled;
    WithChangeEventsHeld(FChangeEventsEnabled, [&] {
        SetValue(GetHSVValue(c));
        SetHue(GetHSVHue(c));
        SetSaturation(GetHSVSat(c));
    });
    FSelectedColor = c;
    if (was && OnChange)
        OnChange();
}

TColor TnvHRingPicker::GetColorUnderCursor(int x, int y) const
{
    // Outside the disc the result is clNone, which HintFor turns into a default hint.
    if (!PointInCircle(x, y))
        return clNone;
    const auto [hue, saturation] = HueSaturationAt(x, y);
    const TColor c = HSVToColor(hue, saturation, FValue);
    return WebSafe() ? GetWebSafe(c) : c;
}

// --- TnvSLColorPicker32 -------------------------------------------------------------------

TnvSLColorPicker32::TnvSLColorPicker32() : FHintFormat(DefaultPickerHintFormat())
{
    MaxHue = 360;
    MaxSat = 255;
    MaxLum = 255;
    // The gradient is drawn at a fixed 256 by 256 and stretched to the control's size when the
    // panel bitmap is rebuilt.
    FSquare.SetSize(256, 256, clTransparentWhite32);
    FSquare.SetDrawMode(TDrawMode::dmBlend);
    CreateSLGradient();
    SetSize(255, 255);
    UpdateCoords();
}

void TnvSLColorPicker32::Changed()
{
    if (FChangeEventsEnabled && OnChange)
        OnChange();
}

void TnvSLColorPicker32::SetHue(int hue)
{
    hue = ClampInt(hue, 0, 360);
    if (!ChangeField(FHue, hue))
        return;
    // A new hue changes every pixel of the square, so the gradient is redrawn. UpdateCoords then
    // rebuilds the panel bitmap, because the hue is part of its key.
    CreateSLGradient();
    UpdateCoords();
    Changed();
}

void TnvSLColorPicker32::SetSaturation(int saturation)
{
    saturation = ClampInt(saturation, 0, 255);
    if (!ChangeField(FSaturation, saturation))
        return;
    UpdateCoords();
    Changed();
}

void TnvSLColorPicker32::SetLuminance(int luminance)
{
    luminance = ClampInt(luminance, 0, 255);
    if (!ChangeField(FLuminance, luminance))
        return;
    UpdateCoords();
    Changed();
}

void TnvSLColorPicker32::SetxAlpha(int alpha)
{
    alpha = ClampInt(alpha, 0, 255);
    if (!ChangeField(FxAlpha, alpha))
        return;
    // Alpha is part of the drawn key, so UpdateCoords rebuilds the panel bitmap with the new
    // master alpha.
    UpdateCoords();
    Changed();
}

void TnvSLColorPicker32::SetMarkerStyle(TMarkerStyle style)
{
    if (ChangeField(FMarkerStyle, style))
        MarkerChanged();
}

void TnvSLColorPicker32::SetWebSafe(bool webSafe)
{
    if (ChangeField(FWebSafe, webSafe))
        WebSafeChanged();
}

void TnvSLColorPicker32::WebSafeChanged()
{
    CreateSLGradient();
    UpdateCoords();
}

void TnvSLColorPicker32::CreateSLGradient()
{
    for (int i = 0; i < 256; ++i) {
        TColor32* row = FSquare.ScanLine(i);
        for (int j = 0; j < 256; ++j) {
            // Column j is the saturation and row i is the lightness 255 − i, so the top row has
            // lightness 255 and the bottom row 0. These use the 360/255/255 ranges set by the
            // constructor.
            const uint32_t packed = HSLRangeToRGB32(FHue, j, 255 - i);
            // The web-safe path goes from packed RGB to a colour value and back around GetWebSafe,
            // which keeps the packed order. The top byte is made opaque.
            row[j] = (FWebSafe ? SwapRedBlue(uint32_t(GetWebSafe(TColor(SwapRedBlue(packed))))) : packed) | 0xFF000000u;
        }
    }
    // Resets the drawn key, which UpdateCoords compares against when it decides whether to rebuild
    // the panel bitmap.
    FDrawn = {};
}

void TnvSLColorPicker32::Resized()
{
    TGR32Panel::Resized();
    UpdateCoords();
}

void TnvSLColorPicker32::RebuildPanelBitmap()
{
    TBitmap32& b = Bitmap();
    b.BeginUpdate();
    b.Clear(clTransparentWhite32);
    // The chosen transparency shows against the checkerboard, a little stronger than chosen
    // so that a fully transparent colour still shows its square.
    const int master = FxAlpha + 20;
    // Alpha 0 gives a master alpha of 20, a faint square. From alpha 235 upwards the master alpha
    // reaches 255 and the square is drawn opaque.
    FSquare.SetDrawMode(master >= 255 ? TDrawMode::dmOpaque : TDrawMode::dmBlend);
    FSquare.SetMasterAlpha(uint8_t(std::min(master, 255)));
    StretchDraw(FSquare, b, QRect(0, 0, Width(), Height()));
    b.EndUpdate();
    b.Changed();
    // Records what the bitmap now shows, so UpdateCoords can skip rebuilding as long as none of
    // these values change.
    FDrawn = {FHue, FxAlpha, Width(), Height(), FWebSafe};
}

void TnvSLColorPicker32::UpdateCoords()
{
    // With a 255 by 255 control, saturation 100 and luminance 200 put the marker at (100, 55):
    // lightness runs upwards.
    FMarker = QPoint(MulDiv(FSaturation, Width(), 255), MulDiv(255 - FLuminance, Height(), 255));
    const TDrawnKey key{FHue, FxAlpha, Width(), Height(), FWebSafe};
    if (!(key == FDrawn) || Bitmap().Width() != Width() || Bitmap().Height() != Height())
        RebuildPanelBitmap();
    MarkerChanged();
}

QRect TnvSLColorPicker32::MarkerBounds() const
{
    // Large enough for every style (the cross reaches 10 pixels out).
    return QRect(FMarker.x() - 11, FMarker.y() - 11, 23, 23);
}

void TnvSLColorPicker32::MarkerChanged()
{
    const QRect now = MarkerBounds();
    if (OnInvalidateRect) {
        // Both rectangles are invalidated: the marker as last drawn into the picture, and the new
        // one. This erases the old marker and draws the new one.
        OnInvalidateRect(FPictureMarker);
        OnInvalidateRect(now);
    }
}

void TnvSLColorPicker32::DrawMarker(TBitmap32& target) const
{
    TCanvas32 canvas(target);
    const int mx = FMarker.x(), my = FMarker.y();
    // The complement of the colour under the marker is used as a toolkit colour value (its
    // low three bytes), as the marker has always been drawn.
    const TColor complement = TColor(~GetColorAtPoint(mx, my) & 0x00FFFFFFu);
    switch (FMarkerStyle) {
    case TMarkerStyle::msCircle:
    case TMarkerStyle::msSquare:
        // Circle and square are drawn with an inverting pen and no fill, so the outline inverts
        // whatever lies under it.
        canvas.Pen.Mode = TPenMode::pmNot;
        canvas.Brush.Style = TBrushStyle::bsClear;
        if (FMarkerStyle == TMarkerStyle::msCircle)
            canvas.Ellipse(mx - 5, my - 5, mx + 5, my + 5);
        else
            canvas.Rectangle(mx - 5, my - 5, mx + 5, my + 5);
        break;
    case TMarkerStyle::msCross: {
        // The cross is four bars of the complement colour, each set a little off the centre, so
        // the marked point itself stays uncovered.
        const int l = mx - 10, t = my - 10, r = mx + 9, b = my + 9;
        canvas.Brush.Color = complement;
        canvas.FillRect(QRect(QPoint(l, t + 8), QPoint(l + 5 - 1, t + 11 - 1)));
        canvas.FillRect(QRect(QPoint(l + 8, t), QPoint(l + 11 - 1, t + 5 - 1)));
        canvas.FillRect(QRect(QPoint(r - 5, t + 8), QPoint(r - 1, t + 11 - 1)));
        canvas.FillRect(QRect(QPoint(l + 8, b - 5), QPoint(l + 11 - 1, b - 1)));
        break;
    }
    case TMarkerStyle::msCrossCirc:
        canvas.Pen.Color = complement;
        canvas.Brush.Style = TBrushStyle::bsClear;
        // Two thin strips through the centre are clipped out, so the two rings appear as four arcs
        // with gaps at the top, bottom, left and right.
        canvas.ExcludeClipRect(QRect(QPoint(mx - 6, my - 1), QPoint(mx + 6 - 1, my + 1 - 1)));
        canvas.ExcludeClipRect(QRect(QPoint(mx - 1, my - 6), QPoint(mx + 1 - 1, my + 6 - 1)));
        canvas.Ellipse(mx - 5, my - 5, mx + 5, my + 5);
        canvas.Ellipse(mx - 4, my - 4, mx + 4, my + 4);
        break;
    }
}

const TBitmap32& TnvSLColorPicker32::Picture()
{
    // This is checked before PaintBuffer is called, so the buffer's state before this call decides
    // between a full copy and patching only the marker area.
    const bool bufferWasValid = BufferValid() && FPicture.Width() == Width() && FPicture.Height() == Height();
    const TBitmap32& buffer = PaintBuffer();
    if (!bufferWasValid || !FPictureValid) {
        FPicture.Assign(buffer);
    } else {
        // Only the marker moved: put back what it covered, then draw it again.
        const QRect old = FPictureMarker.intersected(buffer.BoundsRect());
        for (int y = old.top(); y <= old.bottom(); ++y)
            std::copy_n(buffer.ScanLine(y) + old.left(), old.width(), FPicture.ScanLine(y) + old.left());
    }
    DrawMarker(FPicture);
    // Stored so that the next call, and MarkerChanged, know where the drawn marker lies.
    FPictureMarker = MarkerBounds();
    FPictureValid = true;
    return FPicture;
}

void TnvSLColorPicker32::SelectionChanged(int x, int y)
{
    WithChangeEventsHeld(FChangeEventsEnabled, [&] {
        // x = Width gives saturation 255; y = 0 gives luminance 255 and y = Height gives 0. Events
        // are held, so the mouse and key handlers report once afterwards.
        SetSaturation(MulDiv(255, x, Width()));
        SetLuminance(MulDiv(255, Height() - y, Height()));
    });
}

TColor32 TnvSLColorPicker32::ColorOf(int saturation, int luminance) const
{
    TColor c = RGBTripleToColor(HSLRangeToRGBTriple(FHue, saturation, luminance));
    if (FWebSafe)
        c = GetWebSafe(c);
    // Uses the global HSL ranges, which the constructor switched to 360/255/255, and the picker's
    // own alpha.
    return SetAlpha(Color32(c), uint8_t(ClampInt(FxAlpha, 0, 255)));
}

TColor32 TnvSLColorPicker32::GetColorAtPoint(int x, int y) const
{
    return ColorOf(MulDiv(255, x, Width()), MulDiv(255, Height() - y, Height()));
}

TColor32 TnvSLColorPicker32::GetSelectedColor() const { return ColorOf(FSaturation, FLuminance); }

void TnvSLColorPicker32::DoSetSelectedColor(TColor32 c)
{
    if (FWebSafe)
        c = SetAlpha(Color32(GetWebSafe(WinColor(c))), AlphaComponent(c));
    int h, s, v;
    RGBTripleToHSV(RGBtoRGBTriple(RedComponent(c), GreenComponent(c), BlueComponent(c)), h, s, v);
    // Events stay held throughout, so setting a colour raises no OnChange.
    WithChangeEventsHeld(FChangeEventsEnabled, [&] {
        SetHue(h);
        SetSaturation(s);
        SetLuminance(v);
        SetxAlpha(AlphaComponent(c));
    });
}

void TnvSLColorPicker32::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    FLastMouse = QPoint(x, y);
    // Only the left button inside the control starts a selection, and never in design mode. The
    // cursor is then confined to the control until MouseUp.
    if (button == TMouseButton::mbLeft && !FDesignMode && QRect(0, 0, Width(), Height()).contains(x, y)) {
        if (OnConfineCursor)
            OnConfineCursor(QRect(0, 0, Width(), Height()));
        FMarker = QPoint(x, y);
        SelectionChanged(x, y);
        MarkerChanged();
        // One OnChange follows the held setters, even if saturation and luminance did not change.
        if (OnChange)
            OnChange();
    }
    TCustomImage32::MouseDown(button, shift, x, y);
}

void TnvSLColorPicker32::MouseMove(TShiftState shift, int x, int y)
{
    FLastMouse = QPoint(x, y);
    if ((shift & ssLeft) && !FDesignMode && QRect(0, 0, Width(), Height()).contains(x, y)) {
        FMarker = QPoint(x, y);
        SelectionChanged(x, y);
        MarkerChanged();
        if (OnChange)
            OnChange();
    }
    TCustomImage32::MouseMove(shift, x, y);
}

void TnvSLColorPicker32::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    FLastMouse = QPoint(x, y);
    if (button == TMouseButton::mbLeft && !FDesignMode) {
        if (OnConfineCursor)
            OnConfineCursor(std::nullopt);
        if (QRect(0, 0, Width(), Height()).contains(x, y)) {
            FMarker = QPoint(x, y);
            SelectionChanged(x, y);
            MarkerChanged();
            if (OnChange)
                OnChange();
        }
    }
    TCustomImage32::MouseUp(button, shift, x, y);
}

bool TnvSLColorPicker32::KeyDown(int key, TShiftState shift)
{
    if (!IsArrow(key)) {
        if (OnKeyDown)
            OnKeyDown(key, shift);
        return false;
    }
    const int step = (shift & ssCtrl) ? 10 : 1;
    QPoint p = FMarker;
    switch (key) {
    case Qt::Key_Left: p.rx() -= step; break;
    case Qt::Key_Right: p.rx() += step; break;
    case Qt::Key_Up: p.ry() -= step; break;
    default: p.ry() += step; break;
    }
    // A step that would leave the range 0..Width by 0..Height is dropped, but the arrow is still
    // reported as handled.
    if (p.x() >= 0 && p.y() >= 0 && p.x() <= Width() && p.y() <= Height()) {
        FMarker = p;
        SelectionChanged(p.x(), p.y());
        MarkerChanged();
        if (OnChange)
            OnChange();
    }
    if (OnKeyDown)
        OnKeyDown(key, shift);
    return true;
}

TPickerHint TnvSLColorPicker32::HintShow() const
{
    const bool inside = QRect(0, 0, Width(), Height()).contains(FLastMouse);
    // Outside the control the colour is clNone, which gives a default hint.
    return HintFor(FShowHint, inside ? WinColor(GetColorAtPoint(FLastMouse.x(), FLastMouse.y())) : clNone, FHintFormat);
}

// --- TnvHSLRingPicker ---------------------------------------------------------------------

TnvHSLRingPicker::TnvHSLRingPicker()
{
    FRing.SetSaturation(255);
    // Value 255 draws the ring at full brightness.
    FRing.SetValue(255);
    FRing.SetHue(0);
    FRing.SetCursor(crCross);
    FRing.SetHintFormat(QStringLiteral("Hue: %h"));
    FSquare.SetMarkerStyle(TMarkerStyle::msSquare);
    FSquare.SetCursor(crCross);
    FSquare.SetHintFormat(QStringLiteral("S: %s L: %l\rHex: %hex"));
    FRing.SetColor(clBtnFace);
    // Every ring change passes its hue to the square, which redraws its gradient. ChangeStep then
    // reports the change unless a colour is being set.
    FRing.OnChange = [this] {
        FSquare.SetHue(FRing.Hue());
        ChangeStep();
    };
    FSquare.OnChange = [this] {
        if (!FSettingColor)
            FSelectedColor = FSquare.SelectedColor();
        ChangeStep();
    };
    FRing.OnMouseMove = [this](TShiftState shift, int x, int y) {
        if (OnMouseMove)
            OnMouseMove(shift, x, y);
    };
    SetSize(245, 245);
}

void TnvHSLRingPicker::ChangeStep()
{
    if (!FSettingColor && OnChange)
        OnChange();
}

void TnvHSLRingPicker::SetSize(int width, int height)
{
    FWidth = std::max(width, 0);
    FHeight = std::max(height, 0);
    // At 245 by 245 the radius is 30 and the square starts at 30 × 21 / 10 = 63 and is 120 wide.
    // Its corners then lie about 84 pixels from the centre, inside the inner disc of radius 92.5.
    const int radius = std::min(FWidth, FHeight) * 30 / 245;
    const int at = radius * 21 / 10;
    FSquareRect = QRect(at, at, radius * 4, radius * 4);
    // The band narrows with the control, so that the square never covers it.
    FRing.SetRadius(radius);
    FRing.SetSize(FWidth, FHeight);
    FSquare.SetSize(FSquareRect.width(), FSquareRect.height());
}

void TnvHSLRingPicker::SetSelectedColor(TColor32 c)
{
    // The ring's hue hand-over would otherwise replace the colour by the square's colour of
    // that moment (new hue, old saturation) and report it as a change.
    FSettingColor = true;
    // The ring takes the HSV hue of the colour, and its saturation and value go back to full.
    FRing.SetHue(GetHSVHue(WinColor(c)));
    FRing.SetSaturation(255);
    FRing.SetValue(255);
    FSquare.SetSelectedColor(c);
    FSettingColor = false;
    FSelectedColor = c;
}

void TnvHSLRingPicker::SetRingPickerCursor(TCursor)
{
    FCursor = crCross;
    FRingCursor = crCross;
    FRing.SetCursor(crCross);
}

void TnvHSLRingPicker::SetSLPickerCursor(TCursor)
{
    FCursor = crCross;
    FSLCursor = crCross;
    FSquare.SetCursor(crCross);
}

void TnvHSLRingPicker::SetShowHint(bool show)
{
    FRing.SetShowHint(show);
    FSquare.SetShowHint(show);
}

void TnvHSLRingPicker::Paint(TBitmap32& canvas)
{
    FRing.Paint(canvas);
    // The square's picture, marker included, is drawn over the ring's centre at the square's
    // rectangle.
    FSquare.Picture().DrawTo(canvas, FSquareRect.left(), FSquareRect.top());
}
