#pragma once
// The image view model: a base bitmap shown at a scale and offset in a control-sized buffer,
// a layer collection drawn over it, and the paint stages that compose the buffer. It has no
// widget: TImage32Widget (ImageViewWidget.h) shows the buffer and feeds it the mouse, and tests
// drive it directly.

#include "platform/core/Colors.h"
#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/FloatTypes.h"
#include "platform/gfx/Resamplers.h"
#include "platform/widgets/Layers.h"
#include "platform/widgets/MouseInput.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

/** How the bitmap's shown size is found: smNormal (and smResize) 1:1; smStretch fills the
 *  control; smScale uses Scale; smOptimal shrinks a bitmap larger than the control to fit
 *  (keeping its aspect), smOptimalScaled fits Scale likewise. */
enum class TScaleMode { smNormal, smStretch, smScale, smResize, smOptimal, smOptimalScaled };
/** Where the shown bitmap sits: top-left, centred, tiled over the control, or at the offsets. */
enum class TBitmapAlign { baTopLeft, baCenter, baTile, baCustom };

/** Paint stage kinds (the library's numbers). */
constexpr int PST_CUSTOM = 1;          // calls OnPaintStage
constexpr int PST_CLEAR_BUFFER = 2;    // the whole buffer in Color
constexpr int PST_CLEAR_BACKGND = 3;   // around the bitmap (all of it when the bitmap is not opaque)
constexpr int PST_DRAW_BITMAP = 4;
constexpr int PST_DRAW_LAYERS = 5;     // Parameter: layer option mask, LOB_VISIBLE by default
constexpr int PST_CONTROL_FRAME = 6;
constexpr int PST_BITMAP_FRAME = 7;

struct TPaintStage {
    bool DsgnTime = false;
    bool RunTime = true;
    int Stage = 0;
    uint32_t Parameter = 0;
    /** A custom stage whose OnPaintStage writes only inside the view's paint clip (PaintClip),
     *  so that a repaint of one area need not repaint what the handler painted elsewhere. */
    bool KeepsToClip = false;
    /** PST_CUSTOM: OnPaintStage draws from nothing but the view's size, mapping and colour (a
     *  checkerboard, say), so a picture the view keeps of it stays good until those change. */
    bool ViewOnly = false;
    /** PST_CUSTOM with KeepsToClip: OnPaintStage may run for several areas of the buffer at
     *  once, each on a drawing thread of its own (it changes nothing that another area or the
     *  view reads), so that a whole repaint runs in areas on the drawing threads. */
    bool PaintsConcurrently = false;
    friend bool operator==(const TPaintStage&, const TPaintStage&) = default;
};

class TPaintStages {
public:
    int Count() const { return int(FItems.size()); }
    /** Raises "List index out of bounds (%d)" for a bad index. */
    TPaintStage& Items(int index);
    const TPaintStage& Items(int index) const;
    TPaintStage& Add();
    TPaintStage& Insert(int index);
    void Delete(int index);
    void Clear() { FItems.clear(); }
    void MoveStage(int currentIndex, int newIndex);

private:
    std::vector<TPaintStage> FItems;
};

class TCustomImage32 {
public:
    TCustomImage32();
    virtual ~TCustomImage32();
    TCustomImage32(const TCustomImage32&) = delete;
    TCustomImage32& operator=(const TCustomImage32&) = delete;

    /** The base bitmap; its changes repaint the view. Do not rebind its OnChange. */
    TBitmap32& Bitmap() { return FBitmap; }
    const TBitmap32& Bitmap() const { return FBitmap; }
    TLayerCollection& Layers() { return FLayers; }
    const TLayerCollection& Layers() const { return FLayers; }
    TPaintStages& PaintStages() { return FPaintStages; }
    /** The composed picture, of the control's size, valid after PaintBuffer. */
    TBitmap32& Buffer() { return FBuffer; }

    /** The control's client size, set by the widget (or a test). */
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetSize(int width, int height);

    /** Background colour of the clearing stages (a toolkit colour). */
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    TScaleMode ScaleMode() const { return FScaleMode; }
    void SetScaleMode(TScaleMode mode);
    /** The largest scale a view shows, where the image editor's zoom stops too. Far above it
     *  the mapping of the bitmap into the control (16.16 fixed point) no longer holds and the
     *  picture would vanish. */
    static constexpr float MaxScale = 100.0f;
    /** Single precision, as the toolkit keeps it; values below 0.001 become 0.001, values above
     *  MaxScale MaxScale. */
    float Scale() const { return FScale; }
    virtual void SetScale(float scale);
    TBitmapAlign BitmapAlign() const { return FBitmapAlign; }
    void SetBitmapAlign(TBitmapAlign align);
    /** Position of the bitmap's top-left corner with baCustom, in control pixels. */
    float OffsetHorz() const { return FOffsetHorz; }
    float OffsetVert() const { return FOffsetVert; }
    void SetOffsetHorz(float offset);
    void SetOffsetVert(float offset);

    /** The bitmap's shown size, each side rounded (halves to even). */
    virtual QSize GetBitmapSize() const;
    /** Where the bitmap is shown in the control (empty for an empty bitmap). */
    virtual QRect GetBitmapRect() const;
    /** The mapping the layers use (recomputed from the current state). */
    const TCoordXForm& CoordXForm() const;
    /** Control pixel to bitmap pixel: the pixel the view shows there (the one under the control
     *  pixel's centre, as stretch drawing picks it), at any zoom; and back: the first control
     *  pixel that shows a bitmap pixel (or one after it). */
    QPoint ControlToBitmap(const QPoint& p) const;
    QPoint BitmapToControl(const QPoint& p) const;
    TFloatPoint ControlToBitmap(const TFloatPoint& p) const;
    TFloatPoint BitmapToControl(const TFloatPoint& p) const;

    /** Paints every run-time stage into dest with the bitmap over destRect (flattening: with
     *  destRect (0, 0, bitmap width, bitmap height) the base bitmap and the layers come out at
     *  scale 1). Layers see PaintToMode() and the matching mapping meanwhile. */
    void PaintTo(TBitmap32& dest, const QRect& destRect);
    bool PaintToMode() const { return FPaintToMode; }

    /** Sizes the buffer to the control and repaints it when invalid (only the areas that
     *  changed, when the changes said where); answers it. */
    TBitmap32& PaintBuffer();
    bool BufferValid() const { return FBufferValid; }
    /** The buffer must be repainted: OnInvalidate. */
    void Invalidate();
    /** Only this area of the buffer must be repainted (layers report their moves so): OnInvalidate. */
    void InvalidateArea(const QRect& area);
    /** Where the stage being run may write into dest: all of it, or while only changed areas
     *  are repainted, the area. The built-in stages and bitmap layers keep to it. */
    QRect PaintClip(const TBitmap32& dest) const;
    /** Columns [From, To) of one buffer row. */
    struct TRowSpan {
        int From = 0;
        int To = 0;
        friend bool operator==(const TRowSpan&, const TRowSpan&) = default;
    };
    /** What a stage painting under the bitmap must paint of each row of area (top first)
     *  inside the bitmap's rectangle (GetBitmapRect): the columns from the first to the last
     *  pixel there that the bitmap stage run next after stage stageNum leaves showing; none
     *  (From == To) where that stage covers the whole row with opaque pixels of its own. It
     *  covers a pixel when it copies (dmOpaque, dmCustom without a callback) or blends an
     *  opaque pixel at master alpha 255, unscaled or with the nearest filter and not tiled;
     *  every other way (another filter at another size, a translucent pixel, another stage
     *  next) covers nothing, and the whole part of the row inside the rectangle is to be
     *  painted. A row outside the rectangle has no part there (From == To). */
    std::vector<TRowSpan> ShowingUnderBitmap(int stageNum, const QRect& area) const;
    /** A change of the view or its content: Invalidate and OnChange (held while updating). */
    void Changed();

    /** The layer being edited or dragged (drawn on, moved through its frame), or none. The view
     *  keeps the picture that the stages and the layers below it compose, and every repaint
     *  starts from it: a change of this layer or of one above blends only those again. The
     *  picture is composed anew after anything below changes: the bitmap (through its change),
     *  a layer below (through its Changed), the order or options of the layers below, the
     *  view's size, zoom, scroll, colour or stages; Invalidate and Changed drop it too. It is
     *  kept only where all that lies below paints from its own state (PaintCacheable layers,
     *  custom stages marked ViewOnly) and only by the view classes of this unit. */
    void SetEditedLayer(TCustomLayer* layer);
    TCustomLayer* EditedLayer() const { return FEditedLayer.get(); }
    /** Whether a picture of what lies below the edited layer is kept now. */
    bool KeepsPictureBelowEditedLayer() const { return FBelow != nullptr; }
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    /** Mouse input in control pixels: routed to the layers (when the collection takes mouse
     *  events), then the view's own events with the layer that received it (nullptr when none,
     *  or when the layer freed itself in its handler). */
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void MouseMove(TShiftState shift, int x, int y);
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    /** delta > 0: turned up (away from the user). OnMouseWheel, then OnMouseWheelUp/Down, then
     *  the view's own default; answers whether anything handled it. */
    bool MouseWheel(TShiftState shift, int delta, const QPoint& pos);

    /** The view's own cursor; a layer under the mouse with a cursor other than crDefault shows
     *  its own. */
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor cursor);
    TCursor CurrentCursor() const { return FCurrentCursor; }

    std::function<void(TCustomImage32& sender)> OnChange;
    std::function<void(TCustomImage32& sender)> OnInvalidate;
    std::function<void(TCustomImage32& sender)> OnScaleChange;
    std::function<void(TCustomImage32& sender)> OnBitmapResize;
    std::function<void(TCustomImage32& sender)> OnResize;
    std::function<void(TCustomImage32& sender, TBitmap32& buffer, int stageNum)> OnPaintStage;
    std::function<void(TCustomImage32& sender, TMouseButton, TShiftState, int x, int y, TCustomLayer* layer)> OnMouseDown;
    std::function<void(TCustomImage32& sender, TShiftState, int x, int y, TCustomLayer* layer)> OnMouseMove;
    std::function<void(TCustomImage32& sender, TMouseButton, TShiftState, int x, int y, TCustomLayer* layer)> OnMouseUp;
    std::function<void(TCustomImage32& sender, TShiftState, int delta, QPoint pos, bool& handled)> OnMouseWheel;
    std::function<void(TCustomImage32& sender, TShiftState, QPoint pos, bool& handled)> OnMouseWheelUp;
    std::function<void(TCustomImage32& sender, TShiftState, QPoint pos, bool& handled)> OnMouseWheelDown;
    std::function<void(TCustomImage32& sender, TCursor cursor)> OnCursorChange;

protected:
    /** The control's size changed (before OnResize): a descendant keeps its own bitmap in step. */
    virtual void Resized() {}
    void InitDefaultStages();
    virtual void ExecStage(TBitmap32& dest, int stageNum);
    virtual void ExecClearBuffer(TBitmap32& dest);
    virtual void ExecClearBackgnd(TBitmap32& dest);
    virtual void ExecDrawBitmap(TBitmap32& dest);
    virtual void ExecDrawLayers(TBitmap32& dest, uint32_t optionsMask);
    /** The layers [first, end) that optionsMask selects. */
    void DrawLayers(TBitmap32& dest, uint32_t optionsMask, int first, int end);
    virtual void ExecBitmapFrame(TBitmap32& dest);
    /** What an unhandled wheel does (nothing here; the scrolling view scrolls). */
    virtual bool DefaultMouseWheel(TShiftState shift, int delta, const QPoint& pos);
    virtual void BitmapChanged();
    /** The size the bitmap is shown at when the control is width x height. */
    QSize BitmapSizeIn(int width, int height) const;
    void UpdateCurrentCursor(TCustomLayer* layer);

private:
    /** Where the kept picture ends: before layer Layer of the layer stage Stage. */
    struct TPictureSplit {
        int Stage;
        int Layer;
    };
    /** What the kept picture was composed from, beyond the changes that drop it. */
    struct TPictureKey {
        QSize Buffer;
        QRect BitmapRect;
        TColor Color;
        TBitmapAlign Align;
        TDrawMode DrawMode;
        TCombineMode CombineMode;
        uint8_t MasterAlpha;
        TStretchFilter Filter;
        TColor32 OuterColor;
        std::vector<TPaintStage> Stages;   // up to the split stage
        std::vector<TLayerRef<TCustomLayer>> Layers;   // below the edited layer
        std::vector<uint32_t> Options;
        bool operator==(const TPictureKey& other) const;
    };
    struct TPictureBelow {
        TPictureKey Key;
        TBitmap32 Picture;
    };
    /** One step of a repaint: stage Stage, or only layer Layer of that layer stage. */
    struct TPaintStep {
        int Stage;
        int Layer;   // -1: the whole stage
    };
    /** Where a picture may be kept now, or none. */
    std::optional<TPictureSplit> PictureSplit() const;
    /** A view class of this unit, known to run its stages as written here. */
    bool OwnViewClass() const;
    /** The steps of a whole repaint in order: each run-time stage, a layer stage as the layers
     *  its option mask selects. */
    std::vector<TPaintStep> PaintSteps() const;
    /** The first step at or after the split. */
    static int StepOfSplit(const std::vector<TPaintStep>& steps, const TPictureSplit& split);
    /** Readies a step to paint several areas at once and answers whether it may. */
    bool PrepareConcurrentStep(const TPaintStep& step);
    void RunStep(TBitmap32& dest, const TPaintStep& step, bool prepared);
    /** Runs steps [from, end) over the whole of dest; with a picture, it takes dest as it is
     *  before step keepAt (keepAt == end: after the last). */
    void RunSteps(TBitmap32& dest, const std::vector<TPaintStep>& steps, int from, TBitmap32* picture, int keepAt);
    TPictureKey PictureKey(const TPictureSplit& split) const;
    /** The picture is no longer good; its pixels' memory stays for the next one. */
    void DropPictureBelow();
    /** Invalidate and OnChange (held while updating), the kept picture left to its key. */
    void LayersChanged();
    void RunStages(TBitmap32& dest);
    void RunAllStages(TBitmap32& dest);
    /** Repaints one area of a valid buffer: the stages and layers that keep to the paint clip
     *  paint inside it; what the others paint outside it is put back after. */
    void RepaintArea(const QRect& area);
    /** Where the stages and layers that do not keep to the paint clip may paint (empty when all
     *  keep to it). */
    QRect AreaOfPaintersIgnoringTheClip() const;
    /** The changed areas merged where they overlap, within the buffer; none when the whole
     *  buffer is to be repainted (a view class of its own, or most of the buffer changed). */
    std::optional<std::vector<QRect>> AreasToRepaint() const;
    /** The background colour over the paint clip. */
    void ClearInsideClip(TBitmap32& dest) const;

    TBitmap32 FBitmap;
    TStretchCache FBitmapStretchCache;   // redraws at the same zoom reuse the resampling work
    TBitmap32 FBuffer;
    TLayerCollection FLayers;
    TPaintStages FPaintStages;
    int FWidth = 0;
    int FHeight = 0;
    TColor FColor = clBtnFace;
    TScaleMode FScaleMode = TScaleMode::smNormal;
    float FScale = 1.0f;
    TBitmapAlign FBitmapAlign = TBitmapAlign::baCenter;
    float FOffsetHorz = 0;
    float FOffsetVert = 0;
    TCursor FCursor = crDefault;
    TCursor FCurrentCursor = crDefault;
    bool FBufferValid = false;
    std::vector<QRect> FChangedAreas;   // of a valid buffer, still to repaint
    std::optional<QRect> FAreaClip;     // while one area is repainted
    bool FPaintToMode = false;
    QRect FPaintToRect;
    int FUpdateCount = 0;
    bool FChangedInUpdate = false;
    QSize FLastBitmapSize{0, 0};
    mutable TCoordXForm FXForm;
    TLayerRef<TCustomLayer> FEditedLayer;
    std::unique_ptr<TPictureBelow> FBelow;
    TBitmap32 FSparePicture;   // a dropped picture's pixels, reused by the next one
};

/** The scrolling view: a bitmap larger than the control scrolls (the widget shows scroll
 *  bars), a smaller one is centred (or at the top-left when not Centered). Scale mode smScale. */
class TImgView32 : public TCustomImage32 {
public:
    TImgView32();

    bool Centered() const { return FCentered; }
    void SetCentered(bool centered);
    /** Scroll positions in control pixels, 0..ScrollRange(). */
    int ScrollPosX() const;
    int ScrollPosY() const;
    QSize ScrollRange() const;
    void SetScrollPos(int x, int y);
    void Scroll(int dx, int dy);
    /** Scrolls so that the bitmap point lies at the control's centre (as far as the range
     *  allows). */
    void ScrollToCenter(TFloat bitmapX, TFloat bitmapY);
    /** Keeps the bitmap point under the control's centre while the scale changes. */
    void SetScale(float scale) override;
    QRect GetBitmapRect() const override;

    /** Range or position changed: the widget updates its bars. */
    std::function<void(TImgView32& sender)> OnScroll;

protected:
    bool DefaultMouseWheel(TShiftState shift, int delta, const QPoint& pos) override;

private:
    bool FCentered = true;
    int FScrollX = 0;
    int FScrollY = 0;
};
