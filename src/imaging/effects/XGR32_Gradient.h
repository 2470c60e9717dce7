#pragma once
// The gradient painter: a two-colour table of 256 entries (with shift and rotation) laid out
// into a small pattern bitmap whose shape depends on the style, stretched over a target bitmap
// that it replaces whole, optionally inside a border. No widgets: the "Gradient" dialog
// (XGR32_DlgGradient.h) only feeds it the values of its controls.
//
//     TGradient32 painter(&bitmap);          // paints the default radial gradient at once
//     painter.SetStyle(TGradient32Style::gsLinearH);
//     painter.SetBorderWidth(4);

#include "platform/core/ClassRef.h"
#include "platform/core/Colors.h"
#include "platform/gfx/Bitmap32.h"

#include <QSize>
#include <QStringList>
#include <array>

enum class TGradient32Style {
    gsCustom,
    gsRadialC,
    gsRadialT,
    gsRadialB,
    gsRadialL,
    gsRadialR,
    gsRadialTL,
    gsRadialTR,
    gsRadialBL,
    gsRadialBR,
    gsLinearH,
    gsLinearV,
    gsReflectedH,
    gsReflectedV,
    gsDiagonalLF,
    gsDiagonalLB,
    gsDiagonalRF,
    gsDiagonalRB,
    gsArrowL,
    gsArrowR,
    gsArrowU,
    gsArrowD,
    gsDiamond,
    gsButterfly,
};
constexpr int GradientStyleCount = int(TGradient32Style::gsButterfly) + 1;

/** The identifiers of the styles by ordinal ("gsCustom" .. "gsButterfly"). */
const QStringList& GradientStyleNames();

/** 256 opaque colours from c1 (entry 0) to c2 (entry 255), shaped by the shift and the
 *  rotation (both taken as -100..100 after clamping). Shift > 0 moves c1 toward c2 by
 *  MulDiv(c2 - c1, Shift, 100), Shift < 0 moves c2 toward c1 by the same amount; the rotation
 *  k = MulDiv(255, Rotation, 100) folds the ramp: k > 0 rises to c2 at entry 255 - k and falls
 *  back, k < 0 falls from c2 to c1 at entry -k and rises again. Per channel, div truncating. */
using TGradientColorTable = std::array<TColor32, 256>;
TGradientColorTable GradientColorTable(TColor32 C1, TColor32 C2, int Shift, int Rotation);

/** The pattern's size for a style (2 x 2 for gsCustom, 362 x 362 for gsRadialC ...). */
QSize GradientPatternSize(TGradient32Style Style);
/** Lays the table out into Pattern (resized to the style's size). gsCustom ignores the table
 *  and takes C1 at (0, 0) and (1, 1), C2 at (1, 0) and (0, 1). */
void BuildGradientPattern(TGradient32Style Style, const TGradientColorTable& Table, TColor32 C1, TColor32 C2,
                          TBitmap32& Pattern);

class TGradient32 : public TPersistent {
    DECLARE_CLASSREF()
public:
    /** StartColor white, EndColor clBtnFace, gsRadialC, Shift and Rotation 0, no reverse, no
     *  system colours, BorderColor clActiveBorder, BorderWidth 0; builds the pattern and paints
     *  Target. The target is not owned; once it is freed the painter paints nothing. */
    explicit TGradient32(TBitmap32* Target);
    ~TGradient32() override;
    TGradient32(const TGradient32&) = delete;
    TGradient32& operator=(const TGradient32&) = delete;

    // Toolkit colours; system colours are resolved when the table is built.
    TColor StartColor() const { return FStartColor; }
    TColor EndColor() const { return FEndColor; }
    /** A changed colour also turns the system colours off, then rebuilds. */
    void SetStartColor(TColor Value);
    void SetEndColor(TColor Value);
    bool UseSysColors() const { return FUseSysColors; }
    /** Switching them on takes the system caption colours (UpdateSysColors). */
    void SetUseSysColors(bool Value);
    TGradient32Style Style() const { return FStyle; }
    void SetStyle(TGradient32Style Value);
    int Shift() const { return FShift; }
    int Rotation() const { return FRotation; }
    /** Both clamp into -100..100. */
    void SetShift(int Value);
    void SetRotation(int Value);
    bool Reverse() const { return FReverse; }
    /** Exchanges the two colours in the table and the pattern. */
    void SetReverse(bool Value);
    TColor BorderColor() const { return FBorderColor; }
    int BorderWidth() const { return FBorderWidth; }
    /** Both repaint without rebuilding the pattern. */
    void SetBorderColor(TColor Value);
    void SetBorderWidth(int Value);

    const TBitmap32& Pattern() const { return FPattern; }
    /** The table the pattern was last built from. */
    const TGradientColorTable& ColorTable() const { return FTable; }
    TBitmap32* Target() const { return FTarget.get(); }

    /** Builds the colour table and the pattern, then paints. */
    virtual void UpdatePattern();
    /** StartColor = clActiveCaption, EndColor = clGradientActiveCaption, UseSysColors on;
     *  rebuilds, so the picture shows them. */
    virtual void UpdateSysColors();
    /** Replaces Target's picture: opaque drawing, cleared to $00FFFFFF, the border (opaque,
     *  BorderWidth pixels inside the edge), then the pattern stretched over what the border
     *  leaves, edge to edge: the first and last pixels of each row and column take the
     *  pattern's first and last entries, those between the entries in proportion. Every painted pixel is opaque. Nothing while the pattern is
     *  being built. */
    void Paint();

private:
    TColor FStartColor = clWhite;
    TColor FEndColor = clBtnFace;
    bool FUseSysColors = false;
    TGradient32Style FStyle = TGradient32Style::gsRadialC;
    int FShift = 0;
    int FRotation = 0;
    bool FReverse = false;
    TBitmap32 FPattern;
    TGradientColorTable FTable{};
    TColor FBorderColor = clActiveBorder;
    int FBorderWidth = 0;
    TBitmap32Watch FTarget;
    bool FPainting = false;
};
