/*
 * Paints a view model's stages into a buffer and maps points between control and bitmap
 * coordinates. PaintBuffer repaints the whole buffer when it is invalid, or only the merged
 * changed areas when they cover at most half of it. With an edited layer set, the picture as it
 * stands just before that layer is kept, keyed by everything that shaped it. Later repaints copy
 * that picture and paint only from the edited layer on. On large buffers the steps run area by
 * area on drawing threads, and a thread-local record tells PaintClip which rows each thread owns.
 * TImgView32 adds scrolling, centring and zooming around the control's centre.
 */
#include "platform/widgets/ImageView.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Rounding.h"
#include "platform/gfx/DrawThreads.h"
#include "platform/gfx/Resamplers.h"
#include "platform/gfx/SpanTransfer.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace {

// A whole repaint runs in areas of this many rows: the rows of one area stay at hand while
// every stage and layer paints them.
constexpr int AreaRows = 32;

// The view whose buffer the calling thread paints one area of, and that area.
thread_local struct {
    // Null when the thread is not painting an area. PaintClip compares it with this, so only the
    // named view's own buffer is clipped to Area.
    const TCustomImage32* View = nullptr;
    QRect Area;
} PaintingArea;

// The area's rows copied from one bitmap to another of the same size, in bands on the drawing
// threads: a whole buffer is megabytes.
void CopyArea(const TBitmap32& from, TBitmap32& to, const QRect& area)
{
    if (area.isEmpty())
        return;
    // Each band copies whole rows of the area. RectRight is the exclusive right edge, as
    // std::copy's end pointer needs.
    ForEachDrawBand(area.top(), area.top() + area.height(),
                    DrawBandCount(int64_t(area.width()) * area.height(), area.height(), true), [&](int, int first, int end) {
                        for (int y = first; y < end; ++y)
                            std::copy(from.ScanLine(y) + area.left(), from.ScanLine(y) + RectRight(area),
                                      to.ScanLine(y) + area.left());
                    });
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TPaintStages

TPaintStage& TPaintStages::Items(int index)
{
    // Any index outside [0, Count()) raises a list index error; the const overload below keeps the
    // same rule.
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return FItems[size_t(index)];
}

const TPaintStage& TPaintStages::Items(int index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return FItems[size_t(index)];
}

TPaintStage& TPaintStages::Add()
{
    FItems.emplace_back();
    return FItems.back();
}

TPaintStage& TPaintStages::Insert(int index)
{
    // Insert also accepts index == Count(), which appends the new stage.
    if (index < 0 || index > Count())
        RaiseListIndexError(index);
    return *FItems.insert(FItems.begin() + index, TPaintStage{});
}

void TPaintStages::Delete(int index)
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    FItems.erase(FItems.begin() + index);
}

void TPaintStages::MoveStage(int currentIndex, int newIndex)
{
    // The stage is copied before the erase, which also checks currentIndex through Items. newIndex
    // is clamped against the shortened list. Example: in a list of 4, moving index 1 to 10 clamps
    // 10 to 3 and puts the stage last.
    const TPaintStage stage = Items(currentIndex);
    FItems.erase(FItems.begin() + currentIndex);
    newIndex = std::clamp(newIndex, 0, Count());
    FItems.insert(FItems.begin() + newIndex, stage);
}

// ---------------------------------------------------------------------------------------------
// TCustomImage32

TCustomImage32::TCustomImage32() : FLayers(this)
{
    FBitmap.OnChange = [this](TBitmap32&) { BitmapChanged(); };
    FLayers.OnChange = [this] { LayersChanged(); };
    // Outside an update, a layer that moved or resized repaints only its old and new rectangles.
    // Inside an update, the change just marks the whole view as changed.
    FLayers.OnAreaChange = [this](const QRect& before, const QRect& after) {
        if (FUpdateCount > 0) {
            LayersChanged();
            return;
        }
        InvalidateArea(before);
        InvalidateArea(after);
        if (OnChange)
            OnChange(*this);
    };
    // Shown at the next repaint, which therefore paints everything.
    FLayers.OnQuietChange = [this] { FBufferValid = false; };
    // The kept picture holds the pixels of the layers below the edited one. A change to any of
    // those layers makes it stale, so it is dropped.
    FLayers.OnLayerChange = [this](TCustomLayer* layer) {
        if (FBelow && std::find(FBelow->Key.Layers.begin(), FBelow->Key.Layers.end(), layer) != FBelow->Key.Layers.end())
            DropPictureBelow();
    };
    InitDefaultStages();
}

TCustomImage32::~TCustomImage32()
{
    // The callbacks are cleared before the layers are freed, so freeing them cannot call back into
    // a view being destroyed.
    FLayers.OnChange = nullptr;
    FLayers.OnAreaChange = nullptr;
    FLayers.OnQuietChange = nullptr;
    FLayers.OnLayerChange = nullptr;
    FLayers.Clear();
    FBitmap.OnChange = nullptr;
}

// The default order is: background, bitmap, visible layers, then two frames. Both frames have
// RunTime false, and every runner here skips such stages.
void TCustomImage32::InitDefaultStages()
{
    FPaintStages.Clear();
    FPaintStages.Add().Stage = PST_CLEAR_BACKGND;
    FPaintStages.Add().Stage = PST_DRAW_BITMAP;
    TPaintStage& layers = FPaintStages.Add();
    layers.Stage = PST_DRAW_LAYERS;
    layers.Parameter = LOB_VISIBLE;
    TPaintStage& controlFrame = FPaintStages.Add();
    controlFrame.Stage = PST_CONTROL_FRAME;
    controlFrame.DsgnTime = true;
    controlFrame.RunTime = false;
    TPaintStage& bitmapFrame = FPaintStages.Add();
    bitmapFrame.Stage = PST_BITMAP_FRAME;
    bitmapFrame.DsgnTime = true;
    bitmapFrame.RunTime = false;
}

// Negative sizes clamp to zero, and an unchanged size returns without invalidating. Invalidate
// drops the kept picture before Resized and OnResize run.
void TCustomImage32::SetSize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == FWidth && height == FHeight)
        return;
    FWidth = width;
    FHeight = height;
    Invalidate();
    Resized();
    if (OnResize)
        OnResize(*this);
}

void TCustomImage32::SetColor(TColor color)
{
    if (color == FColor)
        return;
    FColor = color;
    Changed();
}

void TCustomImage32::SetScaleMode(TScaleMode mode)
{
    if (mode == FScaleMode)
        return;
    FScaleMode = mode;
    Changed();
}

void TCustomImage32::SetScale(float scale)
{
    // A scale that is no number counts as the smallest.
    scale = scale > MaxScale ? MaxScale : (scale >= 0.001f ? scale : 0.001f);
    if (scale == FScale)
        return;
    FScale = scale;
    if (OnScaleChange)
        OnScaleChange(*this);
    Changed();
}

void TCustomImage32::SetBitmapAlign(TBitmapAlign align)
{
    if (align == FBitmapAlign)
        return;
    FBitmapAlign = align;
    Changed();
}

void TCustomImage32::SetOffsetHorz(float offset)
{
    if (offset == FOffsetHorz)
        return;
    FOffsetHorz = offset;
    // Only baCustom alignment reads the offsets in GetBitmapRect, so any other alignment needs no
    // repaint.
    if (FBitmapAlign == TBitmapAlign::baCustom)
        Changed();
}

void TCustomImage32::SetOffsetVert(float offset)
{
    if (offset == FOffsetVert)
        return;
    FOffsetVert = offset;
    if (FBitmapAlign == TBitmapAlign::baCustom)
        Changed();
}

// smNormal and smResize keep the bitmap's own size, and smStretch fills the control whatever the
// aspect. smOptimal only ever shrinks. Example: a 400x200 bitmap in a 100x100 control gives s =
// min(0.25, 0.5) = 0.25, so 100x50. smOptimalScaled uses the scale unless the scaled size
// overflows, then fits the same way.
QSize TCustomImage32::BitmapSizeIn(int width, int height) const
{
    if (FBitmap.Empty())
        return QSize(0, 0);
    const double bw = FBitmap.Width();
    const double bh = FBitmap.Height();
    double s = 1.0;
    switch (FScaleMode) {
    case TScaleMode::smNormal:
    case TScaleMode::smResize:
        break;
    case TScaleMode::smStretch:
        return QSize(width, height);
    case TScaleMode::smScale:
        s = FScale;
        break;
    case TScaleMode::smOptimal:
        if (bw > width || bh > height)
            s = std::min(width / bw, height / bh);
        break;
    case TScaleMode::smOptimalScaled:
        s = FScale;
        if (bw * s > width || bh * s > height)
            s = std::min(width / bw, height / bh);
        break;
    }
    return QSize(int(Round(bw * s)), int(Round(bh * s)));
}

QSize TCustomImage32::GetBitmapSize() const { return BitmapSizeIn(FWidth, FHeight); }

QRect TCustomImage32::GetBitmapRect() const
{
    // In PaintTo mode the destination rectangle given there replaces all layout. An empty bitmap
    // gives a null rectangle, and baTile places the first tile at the origin.
    if (FPaintToMode)
        return FPaintToRect;
    if (FBitmap.Empty())
        return QRect();
    const QSize size = GetBitmapSize();
    QPoint topLeft(0, 0);
    switch (FBitmapAlign) {
    case TBitmapAlign::baTopLeft:
    case TBitmapAlign::baTile:
        break;
    case TBitmapAlign::baCenter:
        // The toolkit's div: truncation toward zero, also for a bitmap wider than the control.
        topLeft = QPoint((FWidth - size.width()) / 2, (FHeight - size.height()) / 2);
        break;
    case TBitmapAlign::baCustom:
        topLeft = QPoint(int(Round(double(FOffsetHorz))), int(Round(double(FOffsetVert))));
        break;
    }
    return QRect(topLeft, size);
}

// The scale factors are in fixed point. Example: a bitmap 100 wide shown 200 wide gives ScaleX = 2
// * FixedOne and RevScaleX = FixedOne / 2. The result is a member rewritten on each call, so the
// returned reference shows the latest call.
const TCoordXForm& TCustomImage32::CoordXForm() const
{
    const QRect r = GetBitmapRect();
    FXForm = TCoordXForm{};
    FXForm.ShiftX = r.left();
    FXForm.ShiftY = r.top();
    if (!FBitmap.Empty() && r.width() > 0 && r.height() > 0) {
        FXForm.ScaleX = MulDiv(r.width(), FixedOne, FBitmap.Width());
        FXForm.ScaleY = MulDiv(r.height(), FixedOne, FBitmap.Height());
        FXForm.RevScaleX = MulDiv(FBitmap.Width(), FixedOne, r.width());
        FXForm.RevScaleY = MulDiv(FBitmap.Height(), FixedOne, r.height());
    }
    return FXForm;
}

// The integer mappings use the same nearest-index rule as the stretch, so a control point maps to
// the source pixel actually shown there. With an empty bitmap or an empty rectangle they only
// shift by the top-left.
QPoint TCustomImage32::ControlToBitmap(const QPoint& p) const
{
    const QRect r = GetBitmapRect();
    if (FBitmap.Empty() || r.width() <= 0 || r.height() <= 0)
        return p - r.topLeft();
    return QPoint(NearestSourceIndex(p.x(), r.left(), r.width(), 0, FBitmap.Width()),
                  NearestSourceIndex(p.y(), r.top(), r.height(), 0, FBitmap.Height()));
}

QPoint TCustomImage32::BitmapToControl(const QPoint& p) const
{
    const QRect r = GetBitmapRect();
    if (FBitmap.Empty() || r.width() <= 0 || r.height() <= 0)
        return p + r.topLeft();
    return QPoint(NearestDestinationStart(p.x(), r.left(), r.width(), 0, FBitmap.Width()),
                  NearestDestinationStart(p.y(), r.top(), r.height(), 0, FBitmap.Height()));
}

// The float mappings scale linearly. Example: rectangle left 10, width 200, bitmap width 100:
// control x 30 gives (30 - 10) * 100 / 200 = 10.
TFloatPoint TCustomImage32::ControlToBitmap(const TFloatPoint& p) const
{
    const QRect r = GetBitmapRect();
    if (FBitmap.Empty() || r.width() <= 0 || r.height() <= 0)
        return {p.X - r.left(), p.Y - r.top()};
    return {TFloat((double(p.X) - r.left()) * FBitmap.Width() / r.width()),
            TFloat((double(p.Y) - r.top()) * FBitmap.Height() / r.height())};
}

TFloatPoint TCustomImage32::BitmapToControl(const TFloatPoint& p) const
{
    const QRect r = GetBitmapRect();
    if (FBitmap.Empty() || r.width() <= 0 || r.height() <= 0)
        return {p.X + r.left(), p.Y + r.top()};
    return {TFloat(double(p.X) * r.width() / FBitmap.Width() + r.left()),
            TFloat(double(p.Y) * r.height() / FBitmap.Height() + r.top())};
}

// Paints every run-time stage straight into another bitmap, with the bitmap rectangle set to
// destRect. The kept picture and area painting do not take part. The guard clears the mode even
// when a stage throws.
void TCustomImage32::PaintTo(TBitmap32& dest, const QRect& destRect)
{
    struct TModeGuard {
        TCustomImage32& View;
        ~TModeGuard() { View.FPaintToMode = false; }
    } guard{*this};
    FPaintToMode = true;
    FPaintToRect = destRect;
    for (int i = 0; i < FPaintStages.Count(); ++i)
        if (FPaintStages.Items(i).RunTime)
            ExecStage(dest, i);
}

TBitmap32& TCustomImage32::PaintBuffer()
{
    // A size mismatch resizes the buffer and forces a whole repaint. The changed areas are cleared
    // in either branch before painting starts.
    if (FBuffer.Width() != FWidth || FBuffer.Height() != FHeight) {
        FBuffer.SetSize(FWidth, FHeight);
        FBufferValid = false;
    }
    if (!FBufferValid) {
        // Valid before the stages run: a change made while painting asks for the next paint.
        FBufferValid = true;
        FChangedAreas.clear();
        RunStages(FBuffer);
    } else if (!FChangedAreas.empty()) {
        // Without areas, a whole repaint is cheaper or the class is not one of this unit's own;
        // otherwise each merged area is repainted under its own clip.
        const std::optional<std::vector<QRect>> areas = AreasToRepaint();
        FChangedAreas.clear();
        if (!areas)
            RunStages(FBuffer);
        else
            for (const QRect& area : *areas)
                RepaintArea(area);
    }
    return FBuffer;
}

void TCustomImage32::RunAllStages(TBitmap32& dest)
{
    for (int i = 0; i < FPaintStages.Count(); ++i)
        if (FPaintStages.Items(i).RunTime)
            ExecStage(dest, i);
}

void TCustomImage32::RunStages(TBitmap32& dest)
{
    // Only the view's own buffer can use a kept picture; PaintTo-style destinations never do.
    const std::optional<TPictureSplit> split = &dest == &FBuffer ? PictureSplit() : std::nullopt;
    // A whole repaint of the buffer by a view class of this unit runs as steps, in areas.
    const bool inAreas = &dest == &FBuffer && !FAreaClip && OwnViewClass();
    if (!split) {
        // Without a split there is nothing to keep, so a picture kept from an earlier split is
        // dropped.
        DropPictureBelow();
        if (inAreas)
            RunSteps(dest, PaintSteps(), 0, nullptr, 0);
        else
            RunAllStages(dest);
        return;
    }
    TPictureKey key = PictureKey(*split);
    const uint32_t mask = FPaintStages.Items(split->Stage).Parameter;
    if (FBelow && FBelow->Key == key) {
        // The key matches, so the picture is copied in only within the current clip, and painting
        // resumes at the edited layer.
        CopyArea(FBelow->Picture, dest, PaintClip(dest));
        if (inAreas) {
            const std::vector<TPaintStep> steps = PaintSteps();
            RunSteps(dest, steps, StepOfSplit(steps, *split), nullptr, 0);
            return;
        }
    } else {
        // Only a whole repaint composes the picture to keep.
        DropPictureBelow();
        // A clipped repaint would leave the picture partial outside the clip, so no picture is
        // made and every stage runs.
        if (FAreaClip) {
            RunAllStages(dest);
            return;
        }
        auto below = std::make_unique<TPictureBelow>();
        below->Key = std::move(key);
        // The last picture's memory, when it has the size: a fresh one would be cleared first,
        // only to be overwritten.
        below->Picture.SwapPixels(FSparePicture);
        below->Picture.SetSize(dest.Width(), dest.Height());
        const std::vector<TPaintStep> steps = PaintSteps();
        // RunSteps copies the buffer into the picture just before step keepAt, the edited layer's
        // step.
        RunSteps(dest, steps, 0, &below->Picture, StepOfSplit(steps, *split));
        FBelow = std::move(below);
        return;
    }
    // The kept picture already holds every step before the edited layer. Painting therefore
    // resumes at that layer within the layers stage, then runs the later run-time stages.
    DrawLayers(dest, mask, split->Layer, FLayers.Count());
    for (int i = split->Stage + 1; i < FPaintStages.Count(); ++i)
        if (FPaintStages.Items(i).RunTime)
            ExecStage(dest, i);
}

bool TCustomImage32::OwnViewClass() const
{
    // typeid must match exactly, so classes derived from these two do not qualify.
    return typeid(*this) == typeid(TCustomImage32) || typeid(*this) == typeid(TImgView32);
}

// Each run-time stage other than the layers stage is one step with Layer -1. A layers stage
// expands into one step for each layer whose options meet its mask. Example: stages clear, bitmap,
// layers, with layers 0 and 2 matching, give (0,-1), (1,-1), (2,0), (2,2).
std::vector<TCustomImage32::TPaintStep> TCustomImage32::PaintSteps() const
{
    std::vector<TPaintStep> steps;
    for (int i = 0; i < FPaintStages.Count(); ++i) {
        const TPaintStage& stage = FPaintStages.Items(i);
        if (!stage.RunTime)
            continue;
        if (stage.Stage != PST_DRAW_LAYERS) {
            steps.push_back({i, -1});
            continue;
        }
        for (int k = 0; k < FLayers.Count(); ++k)
            if ((FLayers.Items(k)->LayerOptions() & stage.Parameter) != 0)
                steps.push_back({i, k});
    }
    return steps;
}

// Finds the first step at or after the split. With the steps above and split {2,1}, step (2,0)
// comes before it and (2,2) does not, so the result is 3. The split layer need not have a step of
// its own.
int TCustomImage32::StepOfSplit(const std::vector<TPaintStep>& steps, const TPictureSplit& split)
{
    int s = 0;
    while (s < int(steps.size()) && (steps[size_t(s)].Stage < split.Stage ||
                                     (steps[size_t(s)].Stage == split.Stage && steps[size_t(s)].Layer < split.Layer)))
        ++s;
    return s;
}

// Tells whether a step may run on an area on any thread. For a layer step, the layer's
// PrepareConcurrentPaint answers; a true answer makes RunStep call PaintPrepared later instead of
// DoPaint. A custom stage qualifies only without a handler, or when the stage declares both
// concurrent painting and keeping to the clip. The bitmap frame never qualifies.
bool TCustomImage32::PrepareConcurrentStep(const TPaintStep& step)
{
    if (step.Layer >= 0)
        return FLayers.Items(step.Layer)->PrepareConcurrentPaint();
    const TPaintStage& stage = FPaintStages.Items(step.Stage);
    switch (stage.Stage) {
    case PST_CUSTOM:
        return !OnPaintStage || (stage.PaintsConcurrently && stage.KeepsToClip);
    case PST_DRAW_BITMAP:
        // A pixel-combine callback runs on the thread that draws.
        return TSpanTransfer::For(FBitmap).RunsOnAnyThread();
    case PST_BITMAP_FRAME:
        return false;
    default:
        return true; // clearing, the control's frame (nothing) and unknown stages (nothing)
    }
}

void TCustomImage32::RunStep(TBitmap32& dest, const TPaintStep& step, bool prepared)
{
    if (step.Layer < 0)
        ExecStage(dest, step.Stage);
    else if (prepared)
        FLayers.Items(step.Layer)->PaintPrepared(dest);
    else
        FLayers.Items(step.Layer)->DoPaint(dest);
}

void TCustomImage32::RunSteps(TBitmap32& dest, const std::vector<TPaintStep>& steps, int from, TBitmap32* picture,
                              int keepAt)
{
    // For a large buffer, the steps from `from` on that may paint several areas at once, as far
    // as they go, are readied first; they run area by area, each area of rows on a drawing
    // thread, all of them for one area while its rows are at hand (and the picture's rows are
    // copied there); the steps after them run on the whole buffer. So also on one thread: the
    // buffer's rows are read and written once for all layers instead of once for each, and a
    // turned layer's reading, broken at every area's edge, asks for its source lines early. A
    // small buffer stays at hand anyway: every step paints all of it in turn.
    const int count = int(steps.size());
    const QRect whole = dest.BoundsRect();
    // Below DrawThreadsFrom() pixels, limit equals from, so no step runs in areas.
    const bool large = int64_t(whole.width()) * whole.height() >= DrawThreadsFrom();
    const int limit = large ? count : from;
    int inAreas = from;
    // The run of area steps stops at the first step that cannot run concurrently. Example: steps 0
    // to 4 with step 3 refusing: steps 0 to 2 run per area, 3 and 4 on the whole buffer.
    while (inAreas < limit && PrepareConcurrentStep(steps[size_t(inAreas)]))
        ++inAreas;
    const auto keep = [&](const QRect& area) {
        if (picture)
            for (int y = area.top(); y <= area.bottom(); ++y)
                std::copy(dest.ScanLine(y) + area.left(), dest.ScanLine(y) + RectRight(area),
                          picture->ScanLine(y) + area.left());
    };
    const bool areas = inAreas > from && !whole.isEmpty();
    if (areas) {
        // The band count is the height divided by AreaRows, at least 1. Example: 1000 rows give 31
        // bands of about 32 rows.
        ForEachDrawBand(0, whole.height(), std::max(1, whole.height() / AreaRows), [&](int, int top, int end) {
            const QRect area(whole.left(), top, whole.width(), end - top);
            // The scope makes PaintClip return this area for this view's buffer on this thread. It
            // resets the record on leaving, also when a step throws.
            struct TAreaScope {
                TAreaScope(const TCustomImage32* view, const QRect& area)
                {
                    PaintingArea.View = view;
                    PaintingArea.Area = area;
                }
                ~TAreaScope() { PaintingArea.View = nullptr; }
            } scope(this, area);
            for (int s = from; s < inAreas; ++s) {
                // The picture takes the area's rows just before the edited layer's step paints
                // them.
                if (s == keepAt)
                    keep(area);
                RunStep(dest, steps[size_t(s)], true);
            }
            // When the split falls right after the last area step, the picture takes the rows once
            // all area steps are done.
            if (keepAt == inAreas)
                keep(area);
        });
    }
    // True when the picture was already filled area by area. Otherwise the whole buffer is copied
    // below: before step keepAt, or after every step when keepAt is past the end.
    const auto keptInAreas = [&] { return areas && keepAt <= inAreas; };
    for (int s = inAreas; s < count; ++s) {
        if (picture && s == keepAt && !keptInAreas())
            CopyArea(dest, *picture, whole);
        RunStep(dest, steps[size_t(s)], false);
    }
    if (picture && keepAt >= count && !keptInAreas())
        CopyArea(dest, *picture, whole);
}

void TCustomImage32::SetEditedLayer(TCustomLayer* layer)
{
    // FEditedLayer is compared by the layer it points to. Setting the same layer again keeps the
    // current picture.
    if (FEditedLayer.get() == layer)
        return;
    FEditedLayer = layer;
    DropPictureBelow();
    if (!layer)
        FSparePicture.SetSize(0, 0); // no picture is kept without an edited layer
}

void TCustomImage32::DropPictureBelow()
{
    if (!FBelow)
        return;
    // The pixels move to the spare, so the next kept picture of the same size reuses that memory.
    FSparePicture.SwapPixels(FBelow->Picture);
    FBelow.reset();
}

std::optional<TCustomImage32::TPictureSplit> TCustomImage32::PictureSplit() const
{
    // Only the view classes of this unit are known to run their stages as written here.
    if (typeid(*this) != typeid(TCustomImage32) && typeid(*this) != typeid(TImgView32))
        return std::nullopt;
    // A layer that is not in the list gives no split.
    const int edited = FLayers.IndexOf(FEditedLayer.get());
    if (edited < 0)
        return std::nullopt;
    // Only the first run-time layers stage is examined. Before it, a custom stage with a handler
    // that is not view-only prevents a split. Within it, any masked layer below the edited one
    // that cannot be cached prevents a split too.
    for (int i = 0; i < FPaintStages.Count(); ++i) {
        const TPaintStage& stage = FPaintStages.Items(i);
        if (!stage.RunTime)
            continue;
        if (stage.Stage == PST_CUSTOM && OnPaintStage && !stage.ViewOnly)
            return std::nullopt;
        if (stage.Stage != PST_DRAW_LAYERS)
            continue;
        for (int k = 0; k < edited; ++k) {
            const TCustomLayer* layer = FLayers.Items(k);
            if ((layer->LayerOptions() & stage.Parameter) != 0 && !layer->PaintCacheable())
                return std::nullopt;
        }
        return TPictureSplit{i, edited};
    }
    return std::nullopt;
}

TCustomImage32::TPictureKey TCustomImage32::PictureKey(const TPictureSplit& split) const
{
    // The key gathers what shapes the pixels below the split: buffer size, bitmap rectangle,
    // colour and alignment, the bitmap's drawing settings, the stages up to and including the
    // split stage, and the layers below the edited one with their options.
    TPictureKey key{QSize(FBuffer.Width(), FBuffer.Height()), GetBitmapRect(), FColor, FBitmapAlign,
                    FBitmap.DrawMode(), FBitmap.CombineMode(), FBitmap.MasterAlpha(), FBitmap.StretchFilter(),
                    FBitmap.OuterColor(), {}, {}, {}};
    for (int i = 0; i <= split.Stage; ++i)
        key.Stages.push_back(FPaintStages.Items(i));
    for (int k = 0; k < split.Layer; ++k) {
        key.Layers.emplace_back(FLayers.Items(k));
        key.Options.push_back(FLayers.Items(k)->LayerOptions());
    }
    return key;
}

bool TCustomImage32::TPictureKey::operator==(const TPictureKey& other) const
{
    // Stages and options compare by value. Layers compare by identity in the loop below.
    if (Buffer != other.Buffer || BitmapRect != other.BitmapRect || Color != other.Color || Align != other.Align ||
        DrawMode != other.DrawMode || CombineMode != other.CombineMode || MasterAlpha != other.MasterAlpha ||
        Filter != other.Filter || OuterColor != other.OuterColor || Stages != other.Stages ||
        Options != other.Options || Layers.size() != other.Layers.size())
        return false;
    // A layer freed since reads as none and matches nothing.
    for (size_t k = 0; k < Layers.size(); ++k)
        if (!Layers[k] || Layers[k].get() != other.Layers[k].get())
            return false;
    return true;
}

std::optional<std::vector<QRect>> TCustomImage32::AreasToRepaint() const
{
    // Only the view classes of this unit are known to paint their stages inside the clip.
    if (typeid(*this) != typeid(TCustomImage32) && typeid(*this) != typeid(TImgView32))
        return std::nullopt;
    std::vector<QRect> areas;
    // Each changed rectangle is clipped to the buffer. It then absorbs every collected area it
    // overlaps, repeatedly, so the areas stay pairwise disjoint. Example: (0,0,10,10) and
    // (5,5,10,10) become (0,0,15,15).
    for (const QRect& changed : FChangedAreas) {
        QRect r = changed & FBuffer.BoundsRect();
        if (r.isEmpty())
            continue;
        // Fold in every area it overlaps, until none does.
        for (bool merged = true; merged;) {
            merged = false;
            for (size_t i = 0; i < areas.size(); ++i)
                if (areas[i].intersects(r)) {
                    r |= areas[i];
                    areas.erase(areas.begin() + std::ptrdiff_t(i));
                    merged = true;
                    break;
                }
        }
        areas.push_back(r);
    }
    int64_t total = 0;
    for (const QRect& r : areas)
        total += int64_t(r.width()) * r.height();
    // Each area runs every stage once; past half the buffer one whole repaint is cheaper.
    if (2 * total > int64_t(FBuffer.Width()) * FBuffer.Height())
        return std::nullopt;
    return areas;
}

// Returns the union of what painters that ignore the clip may paint. The whole buffer counts when
// a custom handler does not keep to the clip, when a layer cannot tell its painted area, or when a
// bitmap frame runs. Otherwise it is the union of the areas of masked layers that do not keep to
// the clip.
QRect TCustomImage32::AreaOfPaintersIgnoringTheClip() const
{
    const QRect anywhere = FBuffer.BoundsRect();
    QRect area;
    for (int i = 0; i < FPaintStages.Count(); ++i) {
        const TPaintStage& stage = FPaintStages.Items(i);
        if (!stage.RunTime)
            continue;
        switch (stage.Stage) {
        case PST_CUSTOM:
            if (OnPaintStage && !stage.KeepsToClip)
                return anywhere;
            break;
        case PST_DRAW_LAYERS:
            for (int k = 0; k < FLayers.Count(); ++k) {
                const TCustomLayer* layer = FLayers.Items(k);
                if ((layer->LayerOptions() & stage.Parameter) == 0 || layer->PaintsOnlyInsideClip())
                    continue;
                const std::optional<QRect> painted = layer->PaintedArea();
                if (!painted)
                    return anywhere;
                area |= *painted;
            }
            break;
        case PST_BITMAP_FRAME:
            return anywhere;
        default:
            break;
        }
    }
    return area & anywhere;
}

void TCustomImage32::RepaintArea(const QRect& area)
{
    // Painters that do not keep to the clip paint all they paint; what they paint outside the
    // area is put back as it was.
    const QRect guarded = AreaOfPaintersIgnoringTheClip();
    // Saving and restoring is needed only when that union reaches outside the area; its rows are
    // saved one after another.
    const bool restore = !guarded.isEmpty() && !area.contains(guarded);
    std::vector<TColor32> before;
    if (restore)
        for (int y = guarded.top(); y <= guarded.bottom(); ++y)
            before.insert(before.end(), FBuffer.ScanLine(y) + guarded.left(), FBuffer.ScanLine(y) + RectRight(guarded));
    struct TClipGuard {
        std::optional<QRect>& Clip;
        ~TClipGuard() { Clip.reset(); }
    } guard{FAreaClip};
    FAreaClip = area;
    RunStages(FBuffer);
    FAreaClip.reset();
    if (!restore)
        return;
    const int w = guarded.width();
    for (int y = guarded.top(); y <= guarded.bottom(); ++y) {
        TColor32* row = FBuffer.ScanLine(y) + guarded.left();
        const TColor32* old = before.data() + size_t(y - guarded.top()) * size_t(w);
        // Rows above or below the area are restored whole. Within its rows, only the columns left
        // and right of the area are restored. Example: guarded x 0 to 99 and area left 30, width
        // 20 give inFrom 30 and inTo 50, so columns 0 to 29 and 50 to 99 are restored.
        if (y < area.top() || y > area.bottom()) {
            std::copy(old, old + w, row);
            continue;
        }
        // Left and right of the area within this row of the guarded part.
        const int inFrom = std::clamp(area.left() - guarded.left(), 0, w);
        const int inTo = std::clamp(RectRight(area) - guarded.left(), 0, w);
        std::copy(old, old + inFrom, row);
        std::copy(old + inTo, old + w, row + inTo);
    }
}

QRect TCustomImage32::PaintClip(const TBitmap32& dest) const
{
    // An area being painted by this thread wins, then a repaint clip limited to the bounds, then
    // the whole bitmap. Bitmaps other than the view's buffer are never clipped.
    if (PaintingArea.View == this && &dest == &FBuffer)
        return PaintingArea.Area;
    return FAreaClip && &dest == &FBuffer ? *FAreaClip & dest.BoundsRect() : dest.BoundsRect();
}

namespace {

// The first and the last column in [from, to] of a row whose pixel is not opaque, or none.
bool TranslucentEnds(const TColor32* row, int from, int to, int& first, int& last)
{
    // Eight at a time: an opaque run leaves all alpha bits set in the pixels' AND.
    auto opaqueFrom = [&](int x) {
        // The AND of eight pixels keeps the top byte 0xFF only when all eight have it, so one
        // comparison tests the block.
        TColor32 all = 0xFF000000u;
        for (int k = 0; k < 8; ++k)
            all &= row[x + k];
        return all >= 0xFF000000u;
    };
    int x = from;
    // Skips opaque blocks of eight from the left, then single pixels. Reaching past `to` means the
    // whole range is opaque.
    while (x + 8 <= to + 1 && opaqueFrom(x))
        x += 8;
    while (x <= to && row[x] >= 0xFF000000u)
        ++x;
    if (x > to)
        return false;
    first = x;
    int y = to;
    // Scans the same way from the right. The single-pixel loop needs no bound because row[first]
    // is known not to be opaque, so it stops there at the latest.
    while (y - 7 >= first && opaqueFrom(y - 7))
        y -= 8;
    while (row[y] >= 0xFF000000u)
        --y;
    last = y;
    return true;
}

} // namespace

// For each row of the area, gives the column span [left, right) of this stage's output that stays
// visible once the next run-time stage, if it draws the bitmap, has run. Spans start as the bitmap
// rectangle within the area, and other rows keep a default span. Tiling with its unshown layout,
// blending with partial master alpha, and filtered scaling leave that full span.
std::vector<TCustomImage32::TRowSpan> TCustomImage32::ShowingUnderBitmap(int stageNum, const QRect& area) const
{
    const QRect r = GetBitmapRect();
    const QRect inside = area & r;
    std::vector<TRowSpan> spans(size_t(std::max(area.height(), 0)));
    if (inside.isEmpty())
        return spans;
    const int rowOf = inside.top() - area.top();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        spans[size_t(rowOf + y - inside.top())] = {inside.left(), RectRight(inside)};

    int next = stageNum + 1;
    while (next < FPaintStages.Count() && !FPaintStages.Items(next).RunTime)
        ++next;
    if (next >= FPaintStages.Count() || FPaintStages.Items(next).Stage != PST_DRAW_BITMAP)
        return spans;
    if (FBitmapAlign == TBitmapAlign::baTile && !FPaintToMode)
        return spans;
    const TDrawMode mode = FBitmap.DrawMode();
    const bool copies = mode == TDrawMode::dmOpaque || (mode == TDrawMode::dmCustom && !FBitmap.OnPixelCombine);
    const bool blendsOpaquePixelsOver = mode == TDrawMode::dmBlend && FBitmap.MasterAlpha() == 255;
    // A bitmap drawn by plain copying hides everything under its rectangle, so every span is
    // emptied.
    if (copies) {
        for (TRowSpan& span : spans)
            span = {};
        return spans;
    }
    const int w = FBitmap.Width(), h = FBitmap.Height();
    const bool unscaled = r.width() == w && r.height() == h;
    if (!blendsOpaquePixelsOver || !(unscaled || FBitmap.StretchFilter() == TStretchFilter::sfNearest))
        return spans;
    // Every pixel the stretch shows, source column sx(d) for destination column d, rising.
    const auto sourceColumn = [&](int d) { return NearestSourceIndex(d, r.left(), r.width(), 0, w); };
    const auto firstShowing = [&](int s) { return NearestDestinationStart(s, r.left(), r.width(), 0, w); };
    // Each row's span narrows to the screen columns of its first and last translucent source
    // pixels. Example: unscaled, rectangle at x 0, a row opaque except source columns 10 to 20
    // gives [10, 21). A row with none gives an empty span.
    ForEachDrawBand(inside.top(), inside.bottom() + 1,
                    DrawBandCount(int64_t(inside.width()) * inside.height(), inside.height(), true),
                    [&](int, int top, int end) {
                        for (int y = top; y < end; ++y) {
                            const TColor32* row = FBitmap.ScanLine(NearestSourceIndex(y, r.top(), r.height(), 0, h));
                            TRowSpan& span = spans[size_t(rowOf + y - inside.top())];
                            int first = 0, last = 0;
                            const int from = sourceColumn(inside.left()), to = sourceColumn(inside.right());
                            if (!TranslucentEnds(row, from, to, first, last))
                                span = {};
                            else
                                span = {std::max(inside.left(), firstShowing(first)),
                                        std::min(RectRight(inside), firstShowing(last + 1))};
                        }
                    });
    return spans;
}

// Marks the whole buffer for repainting and drops the kept picture. Neither this nor
// InvalidateArea calls OnChange.
void TCustomImage32::Invalidate()
{
    DropPictureBelow();
    FBufferValid = false;
    if (OnInvalidate)
        OnInvalidate(*this);
}

void TCustomImage32::InvalidateArea(const QRect& area)
{
    // An area is recorded only while the buffer is valid; an invalid buffer is repainted whole
    // anyway.
    if (FBufferValid && !area.isEmpty())
        FChangedAreas.push_back(area);
    if (OnInvalidate)
        OnInvalidate(*this);
}

// View settings enter the picture key, yet the picture is dropped here at once. LayersChanged
// alone leaves it for the key to judge.
void TCustomImage32::Changed()
{
    DropPictureBelow();
    LayersChanged();
}

void TCustomImage32::LayersChanged()
{
    // Inside an update only a flag is set; the buffer stays valid until EndUpdate.
    if (FUpdateCount > 0) {
        FChangedInUpdate = true;
        return;
    }
    FBufferValid = false;
    if (OnInvalidate)
        OnInvalidate(*this);
    if (OnChange)
        OnChange(*this);
}

void TCustomImage32::EndUpdate()
{
    // What dropped the kept picture did so when it was made; the picture answers for the rest.
    if (FUpdateCount > 0 && --FUpdateCount == 0 && FChangedInUpdate) {
        FChangedInUpdate = false;
        LayersChanged();
    }
}

void TCustomImage32::ExecStage(TBitmap32& dest, int stageNum)
{
    // The stage is copied, so it stays valid even if OnPaintStage alters the stage list.
    const TPaintStage stage = FPaintStages.Items(stageNum);
    switch (stage.Stage) {
    case PST_CUSTOM:
        if (OnPaintStage)
            OnPaintStage(*this, dest, stageNum);
        break;
    case PST_CLEAR_BUFFER: ExecClearBuffer(dest); break;
    case PST_CLEAR_BACKGND: ExecClearBackgnd(dest); break;
    case PST_DRAW_BITMAP: ExecDrawBitmap(dest); break;
    case PST_DRAW_LAYERS: ExecDrawLayers(dest, stage.Parameter); break;
    case PST_BITMAP_FRAME: ExecBitmapFrame(dest); break;
    case PST_CONTROL_FRAME:   // the widget shows focus itself
    default: break;
    }
}

namespace {

// FillRect kept inside a clip rectangle (right and bottom edges excluded, as FillRect's).
void FillRectInside(TBitmap32& dest, const QRect& clip, int x1, int y1, int x2, int y2, TColor32 c)
{
    dest.FillRect(std::max(x1, clip.left()), std::max(y1, clip.top()), std::min(x2, RectRight(clip)),
                  std::min(y2, RectBottom(clip)), c);
}

} // namespace

// A clip covering the whole bitmap clears it; any other clip fills only its rectangle.
void TCustomImage32::ClearInsideClip(TBitmap32& dest) const
{
    const QRect clip = PaintClip(dest);
    if (clip == dest.BoundsRect())
        dest.Clear(Color32(FColor));
    else
        FillRectInside(dest, clip, clip.left(), clip.top(), RectRight(clip), RectBottom(clip), Color32(FColor));
}

void TCustomImage32::ExecClearBuffer(TBitmap32& dest) { ClearInsideClip(dest); }

void TCustomImage32::ExecClearBackgnd(TBitmap32& dest)
{
    const TColor32 c = Color32(FColor);
    // A bitmap that blends (or none) shows what lies under it: the whole area is cleared.
    if (FBitmap.Empty() || FBitmap.DrawMode() != TDrawMode::dmOpaque) {
        ClearInsideClip(dest);
        return;
    }
    if (FBitmapAlign == TBitmapAlign::baTile && !FPaintToMode)
        return;   // the tiles cover everything
    // An opaque bitmap gets only the four strips around it, each kept inside the clip. Example:
    // dest 100x100 and r (10,20,50,30): rows 0 to 19, rows 50 to 99, and in rows 20 to 49 columns
    // 0 to 9 and 60 to 99.
    const QRect clip = PaintClip(dest);
    const QRect r = GetBitmapRect();
    const int w = dest.Width();
    const int h = dest.Height();
    const int right = r.left() + r.width();
    const int bottom = r.top() + r.height();
    FillRectInside(dest, clip, 0, 0, w, r.top(), c);
    FillRectInside(dest, clip, 0, bottom, w, h, c);
    FillRectInside(dest, clip, 0, r.top(), r.left(), bottom, c);
    FillRectInside(dest, clip, right, r.top(), w, bottom, c);
}

void TCustomImage32::ExecDrawBitmap(TBitmap32& dest)
{
    if (FBitmap.Empty())
        return;
    const QRect r = GetBitmapRect();
    const QRect clip = PaintClip(dest);
    const TSpanTransfer transfer = TSpanTransfer::For(FBitmap);
    // Areas painted at once each work out their own stretch.
    TStretchCache* const cache = PaintingArea.View == this ? nullptr : &FBitmapStretchCache;
    // Tiles start at (0,0) and step by the bitmap rectangle's size, so its offset is ignored; each
    // tile is clipped.
    if (FBitmapAlign == TBitmapAlign::baTile && !FPaintToMode && r.width() > 0 && r.height() > 0) {
        for (int y = 0; y < dest.Height(); y += r.height())
            for (int x = 0; x < dest.Width(); x += r.width())
                StretchTransfer(dest, QRect(x, y, r.width(), r.height()), clip, FBitmap, FBitmap.BoundsRect(),
                                FBitmap.StretchFilter(), transfer, cache);
        return;
    }
    StretchTransfer(dest, r, clip, FBitmap, FBitmap.BoundsRect(), FBitmap.StretchFilter(), transfer, cache);
}

void TCustomImage32::ExecDrawLayers(TBitmap32& dest, uint32_t optionsMask)
{
    DrawLayers(dest, optionsMask, 0, FLayers.Count());
}

void TCustomImage32::DrawLayers(TBitmap32& dest, uint32_t optionsMask, int first, int end)
{
    // end is limited to the current layer count.
    for (int i = first; i < std::min(end, FLayers.Count()); ++i) {
        TCustomLayer* layer = FLayers.Items(i);
        if ((layer->LayerOptions() & optionsMask) != 0)
            layer->DoPaint(dest);
    }
}

void TCustomImage32::ExecBitmapFrame(TBitmap32& dest)
{
    // The frame lies one pixel outside the bitmap rectangle on every side.
    const QRect r = GetBitmapRect().adjusted(-1, -1, 1, 1);
    dest.FrameRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height(), clBlack32);
}

void TCustomImage32::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // A layer is looked up only while the layer list takes mouse events. The handler is copied
    // before the call, so it still runs completely if it reassigns OnMouseDown.
    TCustomLayer* layer = FLayers.MouseEvents() ? FLayers.MouseDown(button, shift, x, y) : nullptr;
    if (OnMouseDown) {
        const auto handler = OnMouseDown;
        handler(*this, button, shift, x, y, layer);
    }
}

void TCustomImage32::MouseMove(TShiftState shift, int x, int y)
{
    TCustomLayer* layer = FLayers.MouseEvents() ? FLayers.MouseMove(shift, x, y) : nullptr;
    // The cursor is updated before OnMouseMove runs, so the handler sees the cursor of the layer
    // under the mouse.
    UpdateCurrentCursor(layer);
    if (OnMouseMove) {
        const auto handler = OnMouseMove;
        handler(*this, shift, x, y, layer);
    }
}

void TCustomImage32::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomLayer* layer = FLayers.MouseEvents() ? FLayers.MouseUp(button, shift, x, y) : nullptr;
    if (OnMouseUp) {
        const auto handler = OnMouseUp;
        handler(*this, button, shift, x, y, layer);
    }
}

bool TCustomImage32::MouseWheel(TShiftState shift, int delta, const QPoint& pos)
{
    // Handlers are asked in turn until one reports the wheel handled: the general one, then the up
    // or down one chosen by the sign, then the default. A delta of 0 reaches only the general
    // handler and the default.
    bool handled = false;
    if (OnMouseWheel)
        OnMouseWheel(*this, shift, delta, pos, handled);
    if (!handled && delta < 0 && OnMouseWheelDown)
        OnMouseWheelDown(*this, shift, pos, handled);
    if (!handled && delta > 0 && OnMouseWheelUp)
        OnMouseWheelUp(*this, shift, pos, handled);
    if (!handled)
        handled = DefaultMouseWheel(shift, delta, pos);
    return handled;
}

bool TCustomImage32::DefaultMouseWheel(TShiftState, int, const QPoint&) { return false; }

void TCustomImage32::SetCursor(TCursor cursor)
{
    FCursor = cursor;
    UpdateCurrentCursor(nullptr);
}

void TCustomImage32::UpdateCurrentCursor(TCustomLayer* layer)
{
    // A layer's own cursor wins unless it is crDefault. OnCursorChange fires only when the shown
    // cursor actually changes.
    const TCursor cursor = layer && layer->Cursor() != crDefault ? layer->Cursor() : FCursor;
    if (cursor == FCurrentCursor)
        return;
    FCurrentCursor = cursor;
    if (OnCursorChange)
        OnCursorChange(*this, cursor);
}

void TCustomImage32::BitmapChanged()
{
    const QSize size(FBitmap.Width(), FBitmap.Height());
    // OnBitmapResize fires only when the size differs from the last one seen; every bitmap change
    // still calls Changed.
    if (size != FLastBitmapSize) {
        FLastBitmapSize = size;
        if (OnBitmapResize)
            OnBitmapResize(*this);
    }
    Changed();
}

// ---------------------------------------------------------------------------------------------
// TImgView32

TImgView32::TImgView32() { SetScaleMode(TScaleMode::smScale); }

void TImgView32::SetCentered(bool centered)
{
    if (centered == FCentered)
        return;
    FCentered = centered;
    Changed();
}

// The range is how far the scaled bitmap exceeds the control, and zero when it fits.
QSize TImgView32::ScrollRange() const
{
    const QSize size = GetBitmapSize();
    return QSize(std::max(0, size.width() - Width()), std::max(0, size.height() - Height()));
}

// The stored position is clamped on every read, so a range that shrank after a scale change never
// shows an out-of-range scroll.
int TImgView32::ScrollPosX() const { return std::clamp(FScrollX, 0, ScrollRange().width()); }
int TImgView32::ScrollPosY() const { return std::clamp(FScrollY, 0, ScrollRange().height()); }

void TImgView32::SetScrollPos(int x, int y)
{
    const QSize range = ScrollRange();
    x = std::clamp(x, 0, range.width());
    y = std::clamp(y, 0, range.height());
    // The last two tests compare the stored values, so a stored position clamped on read is still
    // written back.
    if (x == ScrollPosX() && y == ScrollPosY() && x == FScrollX && y == FScrollY)
        return;
    FScrollX = x;
    FScrollY = y;
    Changed();
    if (OnScroll)
        OnScroll(*this);
}

void TImgView32::Scroll(int dx, int dy) { SetScrollPos(ScrollPosX() + dx, ScrollPosY() + dy); }

void TImgView32::ScrollToCenter(TFloat bitmapX, TFloat bitmapY)
{
    if (Bitmap().Empty())
        return;
    const QSize size = GetBitmapSize();
    // The bitmap point is scaled to displayed pixels, then half the control subtracted. Example:
    // scale 2, point (50,40), control 100x100 give scroll (50,30).
    const double sx = double(size.width()) / Bitmap().Width();
    const double sy = double(size.height()) / Bitmap().Height();
    SetScrollPos(int(Round(bitmapX * sx - Width() / 2.0)), int(Round(bitmapY * sy - Height() / 2.0)));
}

void TImgView32::SetScale(float scale)
{
    // The bitmap point at the control's centre is taken before the scale changes, then scrolled
    // back to the centre. OnScroll fires here even when the position did not move.
    const TFloatPoint centre = ControlToBitmap(TFloatPoint{TFloat(Width() / 2.0), TFloat(Height() / 2.0)});
    const float before = Scale();
    TCustomImage32::SetScale(scale);
    if (Scale() == before)
        return;
    ScrollToCenter(centre.X, centre.Y);
    if (OnScroll)
        OnScroll(*this);
}

QRect TImgView32::GetBitmapRect() const
{
    if (PaintToMode() || Bitmap().Empty())
        return TCustomImage32::GetBitmapRect();
    const QSize size = GetBitmapSize();
    // A bitmap that fits sits at 0, or centred when FCentered is set. A larger one shifts by minus
    // the scroll position.
    auto place = [&](int shown, int control, int pos) {
        if (shown <= control)
            return FCentered ? (control - shown) / 2 : 0;
        return -pos;
    };
    return QRect(place(size.width(), Width(), ScrollPosX()), place(size.height(), Height(), ScrollPosY()), size.width(),
                 size.height());
}

bool TImgView32::DefaultMouseWheel(TShiftState, int delta, const QPoint&)
{
    // Without vertical range the wheel stays unhandled. Example: delta -120 calls Scroll(0, 30),
    // which scrolls down.
    if (ScrollRange().height() <= 0)
        return false;
    // One notch (120) scrolls 30 pixels.
    Scroll(0, -delta / 4);
    return true;
}
