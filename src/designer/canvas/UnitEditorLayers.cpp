#include "designer/canvas/UnitEditorLayers.h"

#include "designer/app/FVelmoranProgramVars.h"
#include "designer/app/ProgramModule.h"
#include "designer/canvas/LabelFontFaces.h"
#include "designer/canvas/ObjectFades.h"
#include "designer/objecteditors/PageObjectEditorForm.h"
#include "designer/sources/UnitSkinToTextFileAPI.h"
#include "document/XSkinPageObjects.h"
#include "document/XSkinXLabelTextArguments.h"
#include "imaging/files/XGR32_Procedures.h"
#include "kernel/IDEFormRegistry.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Exceptions.h"
#include "platform/gfx/Picture.h"
#include "platform/gfx/Resamplers.h"
#include "platform/gfx/TextRender.h"
#include "platform/gfx/Transforms.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace {

namespace Kind = PageObjectLayerKind;

/** Rendered bitmaps stay within this many pixels a side whatever Width and Height a damaged
 *  file gives; the layer stretches them over its full place. */
constexpr int MaxRenderSide = 1024;

/** The part of a label's text that can show: its bitmap is at most MaxRenderSide wide and the
 *  text is rasterised whole before it is clipped, so a text of a damaged file is cut to what
 *  four times that width holds at a quarter of the font's height a character. */
QString ShownText(const QString& text, const TFont32& font)
{
    const int em = std::max(1, MulDiv(font.Size, 96, 72));
    return text.left(std::clamp(16 * MaxRenderSide / em, 1, 4 * MaxRenderSide));
}

/** The TODAY sample's font, as the phone draws its agenda. */
const QString TodayFont = QStringLiteral("SwissA");
constexpr int TodayFontSize = 13;

/** The bitmap sized for a rendered kind and cleared to transparent white. */
void ClearRendered(TBitmap32& bitmap, int width, int height)
{
    bitmap.SetSize(std::clamp(width, 0, MaxRenderSide), std::clamp(height, 0, MaxRenderSide), clTransparentWhite32);
}

std::vector<TPageObjectLayer*>& LiveLayers()
{
    static std::vector<TPageObjectLayer*> layers;
    return layers;
}

/** An object's six-digit colour text as an opaque colour. A text that does not convert
 *  answers nothing and its error is shown once for that object and text, so that a bad
 *  colour never throws out of painting nor repeats its message on every rebuild. */
std::optional<TColor32> ObjectColor(const TPageObject* obj, const QString& text)
{
    try {
        return SetAlpha(Color32(HexTextToColor(text)), 0xFF);
    } catch (const Exception& e) {
        static std::set<std::pair<const TPageObject*, QString>> reported;
        if (reported.emplace(obj, text).second)
            MessageDlg(e.Message(), TMsgDlgType::mtError, mbOK);
        return std::nullopt;
    }
}

/** Takes the pixels of source and keeps the layer bitmap's own drawing properties. */
void ShowPixels(TBitmap32& layerBitmap, const TBitmap32& source)
{
    CopyBitmapPixels(source, layerBitmap);
    layerBitmap.Changed();
}

/** The image drawn opaque and linearly stretched into a new transparent-white bitmap of the
 *  layer's size, whose content and size it then takes. */
void Resample(TBitmap32& image, QSize size)
{
    TBitmap32 out(size.width(), size.height());
    out.Clear(clTransparentWhite32);
    image.SetStretchFilter(TStretchFilter::sfLinear);
    image.SetDrawMode(TDrawMode::dmOpaque);
    StretchDraw(image, out, out.BoundsRect());
    image.TakePixels(out);
}

/** A mask of another size than its picture is rescaled to the picture's size in the object,
 *  as the next store would do (linearly) and the picture editors promise: the canvas then shows
 *  the picture whole, as it is saved and built, not cut to the mask. */
void FitMaskToImage(const TBitmap32& image, TBitmap32& mask)
{
    if (!image.Empty() && !mask.Empty() && (mask.Width() != image.Width() || mask.Height() != image.Height()))
        Resample(mask, QSize(image.Width(), image.Height()));
}

void ShowMasked(TBitmap32& layerBitmap, TBitmap32& image, TBitmap32& mask)
{
    FitMaskToImage(image, mask);
    TBitmap32 merged;
    MergeColorAndMask(&image, &merged, &mask);
    layerBitmap.TakePixels(merged);
}

/** The layer's size: each edge rounded to the nearest whole pixel; at least one pixel, so a
 *  stored image is never empty. */
QSize RoundedSize(const TFloatRect& r)
{
    return QSize(std::max<int>(1, int(Round(double(r.Right)) - Round(double(r.Left)))),
                 std::max<int>(1, int(Round(double(r.Bottom)) - Round(double(r.Top)))));
}

/** The layer bitmap stretched over the whole image at the layer's size with its own stretch
 *  filter (its master alpha is the store's fade). The layer bitmap is drawn onto nothing: a
 *  blend over the image's old pixels would raise the alpha of every translucent pixel on
 *  each store. */
void CopyBack(const TBitmap32& layerBitmap, TBitmap32& image, QSize size)
{
    TBitmap32 out(size.width(), size.height());
    out.Clear(clTransparentWhite32);
    StretchTransfer(out, out.BoundsRect(), out.BoundsRect(), layerBitmap, layerBitmap.BoundsRect(),
                    layerBitmap.StretchFilter(), TSpanTransfer(TDrawMode::dmOpaque, TCombineMode::cmBlend, 255));
    image.TakePixels(out);
}

void ResampleAll(std::initializer_list<TBitmap32*> images, QSize size)
{
    for (TBitmap32* image : images)
        Resample(*image, size);
}

/** One element of the TODAY sample: a text, or (Text null) a line from X to X2, both ends
 *  included. A negative Y counts from the bottom (H + Y), a negative X2 from the right. */
struct TTodayElement {
    const char* Text;
    int X;
    int X2;
    int Y;
    bool Bold;
    bool Selected;
};

// In drawing order: later elements go over earlier ones.
constexpr TTodayElement TodaySample[] = {
    {"No Events", 15, 0, 51, false, true},
    {"Tuesday 20", 29, 0, 3, true, false},
    {nullptr, 30, 100, 18, false, false},
    {"May 2004", 145, 0, 0, false, false},
    {"Week: 17", 145, 0, 13, false, false},
    {nullptr, 4, -6, 27, false, false},
    {nullptr, 4, -6, 28, false, false},
    {"Agenda - All", 43, 0, 29, true, false},
    {"+", 194, 0, 29, false, false},
    {nullptr, 30, 185, 44, false, false},
    {nullptr, 4, -6, -58, false, false},
    {nullptr, 4, -6, -57, false, false},
    {"2 Due this date", 30, 0, -57, false, false},
    {"3 Undated", 143, 0, -57, false, false},
    {"1 Past due", 30, 0, -45, false, false},
    {"2 Scheduled", 130, 0, -45, false, false},
    {nullptr, 4, -6, -30, false, false},
    {nullptr, 4, -6, -29, false, false},
    {"2/50 SMS", 31, 0, -24, false, false},
    {"0/0 MMS", 148, 0, -24, false, false},
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Kinds and label text

uint8_t GetObjectLayerKind(const TPageObject* obj)
{
    struct TKindOf {
        const TWItemClassRef& Class;
        uint8_t Kind;
    };
    static const TKindOf kinds[] = {
        {TPageMaskedCustomButton::StaticClass(), Kind::MaskedButton},
        {TPageCustomButton::StaticClass(), Kind::Button},
        {TPageMaskedPicture::StaticClass(), Kind::MaskedPicture},
        {TPagePicture::StaticClass(), Kind::Picture},
        {TPageLABEL::StaticClass(), Kind::Label},
        {TPageTODAY::StaticClass(), Kind::Today},
        {TPageMaskedPicture3Stages::StaticClass(), Kind::ThreeStages},
    };
    if (obj)
        for (const TKindOf& k : kinds)
            if (obj->InheritsFrom(k.Class))
                return k.Kind;
    return Kind::None;
}

void DrawLabelText(TBitmap32& bitmap, const QString& text, int x, int y, const QString& fontName, int fontSize,
                   TColor32 color, bool bold)
{
    if (!text.isEmpty())
        RenderText(bitmap, x, y, text, 0, color, LabelFont32(fontName, fontSize, bold));
}

QString LabelDisplayText(int labelType, const QString& textArgument)
{
    switch (labelType) {
    case 0: return textArgument;
    case 1: return QStringLiteral("12:35");
    case 2: return QStringLiteral("[Status Line]");
    case 3: return QStringLiteral("8123 Kb");
    case 4: return QStringLiteral("5122 Kb");
    case 5: return QStringLiteral("128000 Kb");
    case 6: return GetDateFormatExample(textArgument);
    default: return QStringLiteral("[??LabelType??]");
    }
}

int LabelTextX(int align, int bitmapWidth, int textWidth)
{
    switch (TLabelAlign(align)) {
    case TLabelAlign::taLeftAligned: return 0;
    case TLabelAlign::taRightAligned: return bitmapWidth - textWidth;
    case TLabelAlign::taCentered: return int(Round((bitmapWidth - textWidth) / 2.0));
    }
    return 0;   // an alignment read from a file that names none of the three
}

void MergeWithFittedMask(TBitmap32& image, const TBitmap32& mask, TBitmap32& merged)
{
    TBitmap32 fitted;
    CopyBitmapPixels(mask, fitted);
    FitMaskToImage(image, fitted);
    MergeColorAndMask(&image, &merged, &fitted);
}

uint8_t HighlightAlpha(int opacity) { return uint8_t(std::clamp<int64_t>(Round(opacity * 255.0 / 100.0), 0, 255)); }

// ---------------------------------------------------------------------------------------------
// TPageObjectLayer

TPageObjectLayer::TPageObjectLayer(TLayerCollection* collection, TPageObject* obj, TLayerMouseEvent onMouseDown,
                                   int offsetX, int offsetY, TObjectFades* fades)
    : TBitmapLayer(collection)
    , FObj(obj)
    , FKind(GetObjectLayerKind(obj))
    , FOffsetX(offsetX)
    , FOffsetY(offsetY)
    , FOwnFades(fades ? nullptr : std::make_unique<TObjectFades>())
    , FFades(fades ? fades : FOwnFades.get())
{
    LiveLayers().push_back(this);
    FWatch.SetObject(obj);
    FWatch.OnGone = [this](const TPageObject*) {
        FObj = nullptr;
        if (OnObjectGone)
            OnObjectGone(*this);
    };
    if (FKind == Kind::Label) {
        const auto* label = static_cast<const TPageLABEL*>(obj);
        ClearRendered(Bitmap(), label->Width(), label->Height());
    } else {
        Bitmap().SetSize(10, 10, clTransparentWhite32);
    }
    Bitmap().SetDrawMode(TDrawMode::dmBlend);
    SetScaled(true);
    SetCropped(true);
    SetMouseEvents(true);
    OnMouseDown = std::move(onMouseDown);
}

TPageObjectLayer::~TPageObjectLayer()
{
    std::vector<TPageObjectLayer*>& layers = LiveLayers();
    layers.erase(std::remove(layers.begin(), layers.end(), this), layers.end());
}

void TPageObjectLayer::AfterConstruction()
{
    UpdateFromObject();
    Bitmap().SetStretchFilter(FKind == Kind::Today ? TStretchFilter::sfNearest : TStretchFilter::sfLinear);
}

TPageObjectLayer* TPageObjectLayer::FindLayerOf(const TPageObject* obj)
{
    if (!obj)
        return nullptr;
    // A view that only shows the object (the tester) may have made its layer first; the
    // layer the user moved must be the one whose move an editor's apply keeps.
    TPageObjectLayer* first = nullptr;
    for (TPageObjectLayer* layer : LiveLayers())
        if (layer->FObj == obj) {
            if (layer->FModified)
                return layer;
            if (!first)
                first = layer;
        }
    return first;
}

std::optional<QRect> TPageObjectLayer::PaintArea() const { return StretchedArea(); }

bool TPageObjectLayer::PaintsWithinClip() const { return true; }

void TPageObjectLayer::UpdateFromObject()
{
    if (!FObj)
        return;
    GivePictureDefaults(*FObj);
    TBitmap32& shown = Bitmap();
    shown.SetDrawMode(TDrawMode::dmBlend);
    const TFloat l = TFloat(FObj->X() + FOffsetX);
    const TFloat t = TFloat(FObj->Y() + FOffsetY);
    auto placeOver = [&](const TBitmap32& image) {
        SetLocation({l, t, l + TFloat(image.Width()), t + TFloat(image.Height())});
    };
    // The faded picture as it was before the fade kept for it, shown at that opacity: the
    // canvas shows what the store wrote, and the slider goes on from where the user left it.
    // The picture shown is the object's first look.
    auto beforeFade = [&](const TBitmap32& faded) -> const TBitmap32& {
        uint8_t opacity = 255;
        if (const std::vector<TBitmap32>* unfaded = FFades->Unfaded(FObj, opacity)) {
            shown.SetMasterAlpha(opacity);
            FFadeStored = true;
            return unfaded->front();
        }
        if (FFadeStored) {
            // Changed by another road since the store faded it: the picture holds the fade.
            shown.SetMasterAlpha(255);
            FFadeStored = false;
        }
        return faded;
    };
    auto showMasked = [&](TBitmap32& image, TBitmap32& mask) {
        placeOver(image);
        FitMaskToImage(image, mask);
        const TBitmap32& unfaded = beforeFade(mask);
        if (&unfaded == &mask) {
            ShowMasked(shown, image, mask);
        } else {
            TBitmap32 kept;
            CopyBitmapPixels(unfaded, kept);
            ShowMasked(shown, image, kept);
        }
    };
    switch (FKind) {
    case Kind::Picture:
    case Kind::Button: {
        auto* picture = static_cast<TPagePicture*>(FObj);
        placeOver(picture->Bitmap);
        ShowPixels(shown, beforeFade(picture->Bitmap));
        break;
    }
    case Kind::MaskedPicture: {
        auto* picture = static_cast<TPageMaskedPicture*>(FObj);
        showMasked(picture->Bitmap, picture->MaskBitmap);
        break;
    }
    case Kind::MaskedButton: {
        auto* button = static_cast<TPageMaskedCustomButton*>(FObj);
        showMasked(button->Bitmap, button->MaskBitmap);
        break;
    }
    case Kind::ThreeStages: {
        auto* stages = static_cast<TPageMaskedPicture3Stages*>(FObj);
        showMasked(stages->DeSelBitmap, stages->DeSelMaskedBitmap);
        break;
    }
    case Kind::Label: {
        const auto* label = static_cast<const TPageLABEL*>(FObj);
        SetLocation({l, t, l + TFloat(label->Width()), t + TFloat(label->Height())});
        RenderLabel();
        break;
    }
    case Kind::Today: {
        const auto* today = static_cast<const TPageTODAY*>(FObj);
        SetLocation({l, t, l + TFloat(today->Width()), t + TFloat(today->Height())});
        RenderToday();
        break;
    }
    default: break;
    }
}

void TPageObjectLayer::ShowPicture(const TBitmap32& image) { ShowPixels(Bitmap(), image); }

void TPageObjectLayer::ShowMaskedPicture(TBitmap32& image, TBitmap32& mask) { ShowMasked(Bitmap(), image, mask); }

void TPageObjectLayer::RenderLabel()
{
    const auto* label = static_cast<const TPageLABEL*>(FObj);
    TBitmap32& bitmap = Bitmap();
    // The bitmap follows the label's size, so a width typed into the inspector does not
    // stretch the text.
    bitmap.BeginUpdate();
    ClearRendered(bitmap, label->Width(), label->Height());
    if (const std::optional<TColor32> color = ObjectColor(FObj, label->TextColor())) {
        const TFont32 font = LabelFont32(label->FontName(), label->FontSize(), label->IsBold());
        const QString text = ShownText(LabelDisplayText(label->LabelType(), label->TextArgument()), font);
        const int x = LabelTextX(int(label->Align()), bitmap.Width(), TextWidth(font, text));
        DrawLabelText(bitmap, text, x, 0, label->FontName(), label->FontSize(), *color, label->IsBold());
    }
    bitmap.EndUpdate();
    bitmap.Changed();
}

void TPageObjectLayer::RenderToday()
{
    const auto* today = static_cast<const TPageTODAY*>(FObj);
    TBitmap32& bitmap = Bitmap();
    bitmap.BeginUpdate();
    ClearRendered(bitmap, today->Width(), today->Height());
    const int w = bitmap.Width();
    const int h = bitmap.Height();
    if (const TSkinModule* module = SkinModule()) {
        module->TodayUpBitmap.DrawTo(bitmap, 0, 0);
        module->TodayDownBitmap.DrawTo(bitmap, 0, h - module->TodayDownBitmap.Height());
    }
    if (const std::optional<TColor32> highlight = ObjectColor(FObj, today->HighlightColor()))
        bitmap.FillRect(4, 51, w - 4, 68, SetAlpha(*highlight, HighlightAlpha(today->HighlightOpacity())));
    const std::optional<TColor32> textColor = ObjectColor(FObj, today->TextColor());
    const std::optional<TColor32> selectedColor = ObjectColor(FObj, today->SelectedTextColor());
    for (const TTodayElement& e : TodaySample) {
        const std::optional<TColor32>& color = e.Selected ? selectedColor : textColor;
        if (!color)
            continue;
        const int y = e.Y < 0 ? h + e.Y : e.Y;
        if (e.Text)
            DrawLabelText(bitmap, QString::fromLatin1(e.Text), e.X, y, TodayFont, TodayFontSize, *color, e.Bold);
        else
            bitmap.HorzLineS(e.X, y, e.X2 < 0 ? w + e.X2 : e.X2, *color);
    }
    bitmap.EndUpdate();
    bitmap.Changed();
}

void TPageObjectLayer::StorePlace()
{
    FObj->SetX(int(Round(double(Location().Left) - FOffsetX)));
    FObj->SetY(int(Round(double(Location().Top) - FOffsetY)));
}

void TPageObjectLayer::StoreToObject()
{
    if (!FObj)
        return;
    StorePlace();
    const TFloatRect& r = Location();
    const QSize size = RoundedSize(r);
    // Every look is made again from before the fade the last store put into it, so that
    // stored twice at 50 % it stays at 50 %; the store's fade then reaches each look alike.
    RestoreUnfadedLooks();
    switch (FKind) {
    case Kind::Picture:
        CopyBack(Bitmap(), static_cast<TPagePicture*>(FObj)->Bitmap, size);
        StoreFade();
        break;
    case Kind::MaskedPicture: {
        auto* picture = static_cast<TPageMaskedPicture*>(FObj);
        ResampleAll({&picture->Bitmap, &picture->MaskBitmap}, size);
        StoreFade();
        break;
    }
    case Kind::Button: {
        auto* button = static_cast<TPageCustomButton*>(FObj);
        CopyBack(Bitmap(), button->Bitmap, size);
        Resample(button->PressedBitmap, size);
        StoreFade();
        break;
    }
    case Kind::MaskedButton: {
        auto* button = static_cast<TPageMaskedCustomButton*>(FObj);
        ResampleAll({&button->Bitmap, &button->PressedBitmap, &button->MaskBitmap, &button->MaskPressedBitmap}, size);
        StoreFade();
        break;
    }
    case Kind::Label: {
        auto* label = static_cast<TPageLABEL*>(FObj);
        label->SetWidth(int(Round(double(r.Right - r.Left))));
        label->SetHeight(int(Round(double(r.Bottom - r.Top))));
        break;
    }
    case Kind::Today:
        static_cast<TPageTODAY*>(FObj)->SetHeight(int(Round(double(r.Bottom - r.Top))));
        break;
    case Kind::ThreeStages: {
        auto* s = static_cast<TPageMaskedPicture3Stages*>(FObj);
        ResampleAll({&s->DeSelBitmap, &s->DeSelMaskedBitmap, &s->SelBitmap, &s->SelMaskedBitmap, &s->PressedBitmap,
                     &s->PressedMaskedBitmap},
                    size);
        StoreFade();
        break;
    }
    default: break;
    }
}

void TPageObjectLayer::RestoreUnfadedLooks()
{
    uint8_t kept = 255;
    const std::vector<TBitmap32>* unfaded = FFades->Unfaded(FObj, kept);
    if (!unfaded)
        return;
    const std::vector<TFadedLook> looks = FadedLooksOf(FObj);
    for (size_t i = 0; i < looks.size() && i < unfaded->size(); ++i)
        CopyBitmapPixels((*unfaded)[i], *looks[i].Picture);
}

void TPageObjectLayer::StoreFade()
{
    const std::vector<TFadedLook> looks = FadedLooksOf(FObj);
    if (looks.empty())
        return;
    const TBitmap32& shown = Bitmap();
    const uint8_t opacity = shown.DrawMode() == TDrawMode::dmOpaque ? 255 : shown.MasterAlpha();
    // The layer goes on showing the picture before the fade at its master alpha, which is what
    // the faded picture looks like; the fade is kept so that re-reading and storing again
    // start from the unfaded looks. Every look the phone shows takes the same fade, so the
    // object is as translucent pressed or selected as it is on the canvas.
    std::vector<TBitmap32> unfaded(opacity != 255 ? looks.size() : 0);
    for (size_t i = 0; i < looks.size(); ++i) {
        if (opacity != 255)
            CopyBitmapPixels(*looks[i].Picture, unfaded[i]);
        FadePicture(*looks[i].Picture, opacity, looks[i].Mask);
    }
    FFades->Remember(*FObj, opacity, std::move(unfaded));
    FFadeStored = opacity != 255;
}

void TPageObjectLayer::EditObject()
{
    if (!FObj || FKind == Kind::Label)
        return;
    StoreToObject();
    // Stored now: left set, the store that the editor's Apply starts with would write this
    // layer's old picture over the images just applied.
    FModified = false;
    const QString name = PageObjectEditorName(FObj);
    if (name.isEmpty())
        return;   // the TODAY list has no editor
    if (auto* editor = dynamic_cast<TPageObjectEditorForm*>(GetIDEForm(name, nullptr))) {
        // Bound to the object, not to this layer: a rebuild may free the layer while the
        // editor stays open.
        const TPageObject* edited = FObj;
        editor->OnApply = [edited](TCommonIDEForm* sender) {
            if (TPageObjectLayer* layer = FindLayerOf(edited))
                layer->ObjectEdited(sender);
        };
    }
    ShowIDEForm(name, FObj, 0, 0, 0);
}

void TPageObjectLayer::ObjectEdited(TCommonIDEForm*)
{
    if (FModified) {
        StorePlace();
        FModified = false;
    }
    StoreEditorLayers(0);
    FModified = true;
    UpdateFromObject();
    RefreshEditors(0);   // may free this layer: nothing may follow
}

void TPageObjectLayer::Turn(void (*turn)(TBitmap32&), bool flip)
{
    if (!FObj || FKind == Kind::Label)
        return;
    StoreToObject();
    std::vector<TBitmap32*> images;
    switch (FKind) {
    case Kind::Picture:
    case Kind::MaskedPicture:
    case Kind::Button:
    case Kind::MaskedButton:
        // Their images in picture-block order are exactly the ones that turn.
        images = FObj->Pictures();
        break;
    case Kind::ThreeStages:
        // A mirror keeps the indicator's size, so its three looks mirror with the one shown;
        // a quarter turn leaves it as it is.
        if (flip)
            images = FObj->Pictures();
        break;
    default: break;
    }
    for (TBitmap32* image : images)
        turn(*image);
    if (!images.empty())
        FFades->Turn(FObj, turn);
    UpdateFromObject();
}

void TPageObjectLayer::RotateRight90() { Turn(&Rotate90, false); }
void TPageObjectLayer::RotateRight180() { Turn(&Rotate180, false); }
void TPageObjectLayer::RotateRight270() { Turn(&Rotate270, false); }
void TPageObjectLayer::FlipHorizontally() { Turn(&FlipHorz, true); }
void TPageObjectLayer::FlipVertically() { Turn(&FlipVert, true); }

// ---------------------------------------------------------------------------------------------
// TPageObjectRubberLayer

TPageObjectRubberLayer::TPageObjectRubberLayer(TLayerCollection* collection) : TRubberbandLayer(collection) {}

namespace {

const TPageObject* ChildObject(const TPositionedLayer* child)
{
    const auto* layer = dynamic_cast<const TPageObjectLayer*>(child);
    return layer ? layer->Obj() : nullptr;
}

} // namespace

TRBDragState TPageObjectRubberLayer::GetDragState(int x, int y)
{
    const TRBDragState state = TRubberbandLayer::GetDragState(x, y);
    const TPageObject* obj = ChildObject(ChildLayer());
    if (!obj)
        return state;
    using enum TRBDragState;
    if (obj->InheritsFrom(TPageBackGround::StaticClass())
        && (state == dsMove || state == dsSizeT || state == dsSizeTL || state == dsSizeTR))
        return dsNone;
    if (obj->InheritsFrom(TPageTODAY::StaticClass())
        && (state == dsSizeL || state == dsSizeR || state == dsSizeTL || state == dsSizeTR || state == dsSizeBL
            || state == dsSizeBR))
        return dsNone;
    return state;
}

bool TPageObjectRubberLayer::DoHitTest(int x, int y)
{
    if (!TRubberbandLayer::DoHitTest(x, y))
        return false;
    if (GetDragState(x, y) != TRBDragState::dsMove)
        return true;   // a handle: the frame sizes its child
    // Inside the frame the topmost object under the pointer is picked, so a large selected
    // object (or the popup's area) does not hide the objects on it; a drag on the child itself
    // still moves it.
    const TPageObjectLayer* topmost = TopmostObjectLayerAt(x, y);
    return !topmost || topmost == ChildLayer();
}

const TPageObjectLayer* TPageObjectRubberLayer::TopmostObjectLayerAt(int x, int y) const
{
    const TLayerCollection* layers = LayerCollection();
    if (!layers)
        return nullptr;
    for (int i = layers->Count() - 1; i >= 0; --i) {
        auto* layer = dynamic_cast<TPageObjectLayer*>(layers->Items(i));
        if (layer && layer->Visible() && layer->MouseEvents() && layer->HitTest(x, y))
            return layer;
    }
    return nullptr;
}

void TPageObjectRubberLayer::DoSetLocation(const TFloatRect& location)
{
    TFloatRect r = location;
    const TPageObject* obj = ChildObject(ChildLayer());
    if (obj && obj->InheritsFrom(TPageTODAY::StaticClass())) {
        r.Left = 0;
        r.Right = TFloat(PhoneScreenWidth);
    }
    TRubberbandLayer::DoSetLocation(r);
}

std::optional<QRect> TPageObjectRubberLayer::PaintArea() const { return FrameArea(); }
