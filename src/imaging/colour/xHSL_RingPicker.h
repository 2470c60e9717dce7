#pragma once
// The interactive colour pickers, headless: each model keeps its properties, paints itself into
// a bitmap of its size and takes mouse and keys in client pixels. The widgets that show them
// are in xHSL_RingPickerControls.h.
//
// - TnvHRingPicker: a hue/saturation disc shown as a ring band (Hue 0 to the right of the
//   centre, growing counter-clockwise; saturation from the centre out). Its hint shows the
//   colour under the mouse in seven colour models.
// - TnvSLColorPicker32: a saturation (left to right) / brightness (top to bottom) square of
//   one hue over a checkerboard, with an alpha (xAlpha) of its own. Creating one switches the
//   program's HSL ranges to 360/255/255 for good.
// - TnvHSLRingPicker: the ring with the square in its hole, picking a TColor32. This is the
//   one the forms use: set and read SelectedColor(), listen to OnChange.
//
// OnChange rules: setters raise it only while the control's change events are enabled (they
// are disabled while the control sets its own properties); mouse selection on the ring raises
// it at the next paint; keys and mouse on the square raise it at once. Setting SelectedColor in
// code raises no OnChange on the square or the composite.

#include "platform/core/Colors.h"
#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Canvas32.h"
#include "imaging/colour/XGR32_Panel32.h"
#include "platform/widgets/MouseInput.h"

#include <QRect>
#include <QRegion>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

enum class TMarkerStyle { msCircle, msSquare, msCross, msCrossCirc };

/** The seven-line hint: hex, RGB, HSL, HSV, CMYK, L*a*b*, XYZ. */
QString DefaultPickerHintFormat();
/** Replaces the placeholders of format, each without regard to case and everywhere, in a fixed
 *  order (later ones are searched in what earlier ones produced): %hex; %cieL %cieA %cieB;
 *  %cieX %cieY %cieZ; %cieC %cieH; %hslH %hslS %hslL (current HSL ranges); %hsvH %hsvS %hsvV;
 *  %r %g %b; %c %m %y %k (the colour value's four bytes from the highest down: no conversion
 *  to CMYK is made); %h (HSL hue), %s (HSL saturation), %l (HSL lightness), %v (HSV value).
 *  CIE values are rounded (halves to even). */
QString FormatPickerHint(const QString& format, TColor c);

/** What the control does on the hint request. */
struct TPickerHint {
    enum class TKind { Default, Show, Suppress };
    TKind Kind = TKind::Default;
    QString Text;
    int ReshowPauseMs = 1;
    int HideTimeoutMs = 5000;
};

/** The common part of the ring: size, background colour, hint, web-safe switch, the last mouse
 *  position, and the callbacks through which its widget repaints and confines the cursor. */
class TnvCustomPicker {
public:
    TnvCustomPicker();
    virtual ~TnvCustomPicker() = default;
    TnvCustomPicker(const TnvCustomPicker&) = delete;
    TnvCustomPicker& operator=(const TnvCustomPicker&) = delete;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetSize(int width, int height);
    /** The background (a toolkit colour; the parent's when the control takes its colour). */
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    /** The control takes its parent's colour (on for a new control; its widget applies it). */
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool on) { FParentColor = on; }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool show) { FShowHint = show; }
    const QString& HintFormat() const { return FHintFormat; }
    void SetHintFormat(const QString& format) { FHintFormat = format; }
    bool WebSafe() const { return FWebSafe; }
    void SetWebSafe(bool webSafe);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled) { FEnabled = enabled; }
    /** Design mode takes no mouse selection (always off at run time). */
    bool DesignMode() const { return FDesignMode; }
    void SetDesignMode(bool on) { FDesignMode = on; }
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor cursor) { FCursor = cursor; }

    TColor SelectedColor() const { return GetSelectedColor(); }
    void SetSelectedColor(TColor c) { DoSetSelectedColor(c); }

    QPoint LastMousePos() const { return FLastMouse; }
    /** The mouse left the control: the last position becomes (0, 0). */
    void MouseLeave() { FLastMouse = QPoint(0, 0); }
    TPickerHint HintShow() const;

    virtual void Paint(TBitmap32& canvas) = 0;
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    /** Answers whether the control took the key; OnKeyDown hears every key. */
    virtual bool KeyDown(int key, TShiftState shift);

    /** The picture changed: the widget repaints. */
    std::function<void()> OnInvalidate;
    /** Confine the cursor to a rectangle in client pixels, or (nullopt) release it. */
    std::function<void(std::optional<QRect> rect)> OnConfineCursor;
    std::function<void(TMouseButton, TShiftState, int x, int y)> OnMouseDown;
    std::function<void(TShiftState, int x, int y)> OnMouseMove;
    std::function<void(TMouseButton, TShiftState, int x, int y)> OnMouseUp;
    std::function<void(int key, TShiftState shift)> OnKeyDown;

protected:
    virtual TColor GetSelectedColor() const { return clNone; }
    virtual void DoSetSelectedColor(TColor) {}
    virtual void WebSafeChanged() {}
    virtual TColor GetColorUnderCursor(int, int) const { return clNone; }
    virtual void Resized() {}
    void Invalidate();
    void Confine(std::optional<QRect> rect);

private:
    int FWidth = 0;
    int FHeight = 0;
    TColor FColor = clBtnFace;
    bool FParentColor = true;
    bool FShowHint = false;
    QString FHintFormat;
    bool FWebSafe = false;
    bool FEnabled = true;
    bool FDesignMode = false;
    TCursor FCursor = crDefault;
    QPoint FLastMouse;
};

/** The toolkit's standard control properties on the picker: nothing of its own. */
class TnvColorPickerControl : public TnvCustomPicker {};

class TnvHRingPicker : public TnvColorPickerControl {
public:
    /** 204 x 204, Hue 0, Saturation 0, Value 255. */
    TnvHRingPicker();

    /** 0..360. */
    int Hue() const { return FHue; }
    void SetHue(int hue);
    /** 0..255. */
    int Saturation() const { return FSaturation; }
    void SetSaturation(int saturation);
    /** 0..255; rebuilds the ring picture. */
    int Value() const { return FValue; }
    void SetValue(int value);
    /** Kept and repaints; the hue line is drawn black whatever it holds. */
    TColor HueLineColor() const { return FHueLineColor; }
    void SetHueLineColor(TColor color);
    /** The width of the ring band in pixels (30). */
    int Radius() const { return FRadius; }
    void SetRadius(int radius);

    /** The ring picture: Min(Width, Height) pixels square, opaque. */
    const TBitmap32& RingPicture() const { return FRing; }
    /** size = Min(Width, Height), r = size div 2: inside when (x - r)^2 + (y - r)^2 <= r^2. */
    bool PointInCircle(int x, int y) const;
    /** The hue and saturation a click at (x, y) selects: the point right of the centre is 360;
     *  the band's outer edge and beyond is 255. */
    std::pair<int, int> HueSaturationAt(int x, int y) const;

    void Paint(TBitmap32& canvas) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    /** Left: Hue + 1, Right: Hue - 1, with Ctrl 10, wrapping past 0 and 360. */
    bool KeyDown(int key, TShiftState shift) override;

    std::function<void()> OnChange;

protected:
    TColor GetSelectedColor() const override;
    void DoSetSelectedColor(TColor c) override;
    void WebSafeChanged() override;
    TColor GetColorUnderCursor(int x, int y) const override;
    void Resized() override;

private:
    void CreateHSVCircle();
    void BuildRingGeometry(int size);
    void SelectionChanged(int x, int y);
    void Changed();
    void MarkPendingChange();

    int FHue = 0;
    int FSaturation = 0;
    int FValue = 255;
    TColor FHueLineColor = clGray;
    int FRadius = 30;
    TColor FSelectedColor = clNone;
    bool FChangeEventsEnabled = true;
    bool FPendingChange = false;
    TBitmap32 FRing;
    QRegion FBand;
    int FGeometrySize = -1;
    std::vector<int16_t> FPixelHue;        // -1 outside the disc
    std::vector<uint8_t> FPixelSaturation;
};

class TnvSLColorPicker32 : public TGR32Panel {
public:
    /** 255 x 255, Hue 0, Saturation 0, Luminance 255, xAlpha 255, marker msCircle. Sets the
     *  HSL ranges to 360/255/255. */
    TnvSLColorPicker32();

    int Hue() const { return FHue; }
    void SetHue(int hue);
    int Saturation() const { return FSaturation; }
    void SetSaturation(int saturation);
    /** The brightness (HSV value), 0..255. */
    int Luminance() const { return FLuminance; }
    void SetLuminance(int luminance);
    int xAlpha() const { return FxAlpha; }
    void SetxAlpha(int alpha);
    TMarkerStyle MarkerStyle() const { return FMarkerStyle; }
    void SetMarkerStyle(TMarkerStyle style);
    bool WebSafe() const { return FWebSafe; }
    void SetWebSafe(bool webSafe);
    const QString& HintFormat() const { return FHintFormat; }
    void SetHintFormat(const QString& format) { FHintFormat = format; }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool show) { FShowHint = show; }
    bool DesignMode() const { return FDesignMode; }
    void SetDesignMode(bool on) { FDesignMode = on; }

    TColor32 SelectedColor() const { return GetSelectedColor(); }
    /** Takes hue, saturation and brightness (integer HSV) and the alpha; no OnChange. With
     *  WebSafe the colour is snapped first and keeps its own alpha. */
    void SetSelectedColor(TColor32 c) { DoSetSelectedColor(c); }
    virtual TColor32 GetColorAtPoint(int x, int y) const;

    /** The 256 x 256 picture of the hue: saturation 0..255 left to right, brightness 255..0
     *  top to bottom. */
    const TBitmap32& SquarePicture() const { return FSquare; }
    QPoint MarkerPos() const { return FMarker; }

    /** The control's picture: checkerboard, the square over it, the marker. Only the part
     *  the marker left and the part it reached are redrawn when nothing else changed. */
    const TBitmap32& Picture();

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void MouseMove(TShiftState shift, int x, int y);
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    /** Arrows move the marker by 1 (Ctrl: 10) while it stays inside 0..W and 0..H. */
    bool KeyDown(int key, TShiftState shift);
    QPoint LastMousePos() const { return FLastMouse; }
    void MouseLeave() { FLastMouse = QPoint(0, 0); }
    TPickerHint HintShow() const;

    void RebuildPanelBitmap() override;

    std::function<void()> OnChange;
    /** A part of the picture (client pixels) must go to the screen again. */
    std::function<void(const QRect&)> OnInvalidateRect;
    std::function<void(std::optional<QRect> rect)> OnConfineCursor;
    std::function<void(int key, TShiftState shift)> OnKeyDown;

protected:
    virtual TColor32 GetSelectedColor() const;
    virtual void DoSetSelectedColor(TColor32 c);
    virtual void WebSafeChanged();
    void Resized() override;

private:
    void CreateSLGradient();
    void UpdateCoords();
    void SelectionChanged(int x, int y);
    void MarkerChanged();
    void DrawMarker(TBitmap32& target) const;
    QRect MarkerBounds() const;
    void Changed();
    TColor32 ColorOf(int saturation, int luminance) const;

    int FHue = 0;
    int FSaturation = 0;
    int FLuminance = 255;
    int FxAlpha = 255;
    TMarkerStyle FMarkerStyle = TMarkerStyle::msCircle;
    bool FWebSafe = false;
    QString FHintFormat;
    bool FShowHint = false;
    bool FDesignMode = false;
    bool FChangeEventsEnabled = true;
    QPoint FMarker;
    QPoint FLastMouse;
    TBitmap32 FSquare;
    // What the control's bitmap was last drawn from: a marker move alone leaves it.
    struct TDrawnKey {
        int Hue = -1, Alpha = -1, Width = -1, Height = -1;
        bool WebSafe = false;
        friend bool operator==(const TDrawnKey&, const TDrawnKey&) = default;
    } FDrawn;
    TBitmap32 FPicture;
    QRect FPictureMarker; // where the marker was drawn into FPicture
    bool FPictureValid = false;
};

class TnvHSLRingPicker {
public:
    /** 245 x 245, ring filling it (Saturation 255, Value 255, Hue 0), square 120 x 120 at
     *  (63, 63) with msSquare, SelectedColor $000000FF. */
    TnvHSLRingPicker();
    TnvHSLRingPicker(const TnvHSLRingPicker&) = delete;
    TnvHSLRingPicker& operator=(const TnvHSLRingPicker&) = delete;

    TnvHRingPicker& RingPicker() { return FRing; }
    TnvSLColorPicker32& SLPicker() { return FSquare; }

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    /** The ring's Radius (its band width) = Min(W, H) * 30 div 245; the square at Radius * 21
     *  div 10, Radius * 4 wide. */
    void SetSize(int width, int height);
    QRect SLPickerRect() const { return FSquareRect; }

    /** The button-face colour unless the parent's background is taken. */
    TColor Color() const { return FRing.Color(); }
    void SetColor(TColor color) { FRing.SetColor(color); }
    bool ParentBackground() const { return FParentBackground; }
    void SetParentBackground(bool on) { FParentBackground = on; }

    TColor32 SelectedColor() const { return FSelectedColor; }
    /** Shows c in the ring (its hue, full saturation and value) and the square; reads back c
     *  and raises no OnChange. */
    void SetSelectedColor(TColor32 c);

    QString RingPickerHintFormat() const { return FRing.HintFormat(); }
    void SetRingPickerHintFormat(const QString& f) { FRing.SetHintFormat(f); }
    QString SLPickerHintFormat() const { return FSquare.HintFormat(); }
    void SetSLPickerHintFormat(const QString& f) { FSquare.SetHintFormat(f); }
    /** Whatever is given, the composite and both parts show crCross. */
    TCursor RingPickerCursor() const { return FRingCursor; }
    void SetRingPickerCursor(TCursor cursor);
    TCursor SLPickerCursor() const { return FSLCursor; }
    void SetSLPickerCursor(TCursor cursor);
    TCursor Cursor() const { return FCursor; }
    bool ShowHint() const { return FRing.ShowHint(); }
    void SetShowHint(bool show);

    /** The whole control (ring, then the square in its place), as the widgets show it. */
    void Paint(TBitmap32& canvas);

    std::function<void()> OnChange;
    /** The ring's mouse moves, repeated with the composite as sender. */
    std::function<void(TShiftState, int x, int y)> OnMouseMove;

private:
    void ChangeStep();

    TnvHRingPicker FRing;
    TnvSLColorPicker32 FSquare;
    int FWidth = 0;
    int FHeight = 0;
    QRect FSquareRect;
    TColor32 FSelectedColor = 0x000000FFu;
    bool FParentBackground = false;
    bool FSettingColor = false;
    TCursor FCursor = crCross;
    TCursor FRingCursor = crCross;
    TCursor FSLCursor = crCross;
};
