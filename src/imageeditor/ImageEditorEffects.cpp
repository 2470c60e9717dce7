// The image editor's "Effects" menu: the adjustment dialogs on the paint tools' bitmap, and the
// submenus of the standard and the matrix effects.
#include "imageeditor/ImageEditorDocument.h"

#include "imageeditor/ImageEditorDrawing.h"
#include "imaging/effects/XGR32_Convolution.h"
#include "imaging/effects/XGR32_Effects.h"
#include "platform/core/FlagScope.h"

namespace {

/** An effect changes a bitmap's pixels, never how the editor composes the layer or the
 *  background: several effects give their bitmap the drawing properties of a new one (opaque
 *  drawing, full master alpha), which would make a translucent layer cover what lies below it.
 *  While a dialog works on the bitmap, every change it signals (each preview) finds the
 *  bitmap's own drawing properties back before anyone is told of it, and once the dialog is
 *  done they are put back in any case. */
class TKeepDrawingProperties {
public:
    explicit TKeepDrawingProperties(TBitmap32& bitmap)
        : FBitmap(&bitmap), FProperties(TDrawingProperties::Of(bitmap)), FPrevious(bitmap.OnChange)
    {
        bitmap.OnChange = [this](TBitmap32& changed) {
            FProperties.PutInto(changed);
            if (FPrevious)
                FPrevious(changed);
        };
    }
    ~TKeepDrawingProperties()
    {
        TBitmap32* bitmap = FBitmap.get();
        if (!bitmap)
            return;
        bitmap->OnChange = FPrevious;
        if (!FProperties.In(*bitmap)) {
            FProperties.PutInto(*bitmap);
            bitmap->Changed();
        }
    }
    TKeepDrawingProperties(const TKeepDrawingProperties&) = delete;
    TKeepDrawingProperties& operator=(const TKeepDrawingProperties&) = delete;

private:
    TBitmap32Watch FBitmap;
    TDrawingProperties FProperties;
    std::function<void(TBitmap32&)> FPrevious;
};

QString Caption(const QString& name) { return name; }
QString Caption(const char* name) { return QString::fromLatin1(name); }

/** The dialog item (tag 0), a separator, then the entries 1 to 27 with their numbers as tags. */
template <class TNames>
std::vector<TEffectMenuItem> EffectMenuItems(const QString& dialogItem, const TNames& names)
{
    std::vector<TEffectMenuItem> items;
    items.push_back({dialogItem, 0, false});
    items.push_back({QString(), -1, true});
    for (int tag = 1; tag < int(names.size()); ++tag)
        items.push_back({Caption(names[size_t(tag)]), tag, false});
    return items;
}

} // namespace

TBitmap32* TImageEditorDocument::EffectBitmap() const { return FHost.ToolBitmap(); }

void TImageEditorDocument::BuildEffectsMenu()
{
    BuildEffectMenu(FStandardEffectsMenu, [] {
        return EffectMenuItems(QStringLiteral("Open Standard Effects Dialog..."), StandardEffectNames);
    });
}

void TImageEditorDocument::BuildMatrixEffectsMenu()
{
    BuildEffectMenu(FMatrixEffectsMenu, [] {
        return EffectMenuItems(QStringLiteral("Open Matrix Effects Dialog..."), MatrixPresetNames);
    });
}

void TImageEditorDocument::BuildEffectMenu(std::vector<TEffectMenuItem>& Menu,
                                           const std::function<std::vector<TEffectMenuItem>()>& Make)
{
    if (!Menu.empty())
        return;
    Menu = Make();
    if (OnEffectMenusChanged)
        OnEffectMenusChanged();
}

void TImageEditorDocument::EffectsMenuClick(int Tag) { EffectMenuClick(TImgAdjustment::StandardEffects, Tag); }
void TImageEditorDocument::MatrixEffectsMenuClick(int Tag) { EffectMenuClick(TImgAdjustment::MatrixEffects, Tag); }

void TImageEditorDocument::EffectMenuClick(TImgAdjustment Kind, int Tag)
{
    if (Tag >= 0 && RunAdjustment(Kind, Tag))
        FModified = true;
}

bool TImageEditorDocument::RunAdjustment(TImgAdjustment Kind, int Index)
{
    TBitmap32* bitmap = EffectBitmap();
    if (!bitmap)
        return false;
    // Apply then Cancel leaves the applied effect in the picture though the dialog answers
    // False: what counts is whether the picture changed.
    TBitmap32 picture;
    picture.Assign(*bitmap);
    const QSize before(bitmap->Width(), bitmap->Height());
    // A preview that resizes the bitmap ("Add Border") is followed at once: the view tells of
    // every change it repaints.
    struct TFollowSize {
        TImageEditorDocument& Doc;
        std::function<void(TCustomImage32&)> Previous;
        explicit TFollowSize(TImageEditorDocument& doc) : Doc(doc), Previous(doc.FView.OnChange)
        {
            Doc.FView.OnChange = [this](TCustomImage32& view) {
                if (Previous)
                    Previous(view);
                Doc.FollowEffectBitmapSize();
            };
        }
        ~TFollowSize() { Doc.FView.OnChange = std::move(Previous); }
        TFollowSize(const TFollowSize&) = delete;
        TFollowSize& operator=(const TFollowSize&) = delete;
    };
    {
        const TFollowSize follow(*this);
        const TKeepDrawingProperties keep(*bitmap);
        FHost.RunAdjustmentDialog(Kind, *bitmap, Index);
    }
    if (QSize(bitmap->Width(), bitmap->Height()) != before) {
        FollowEffectBitmapSize();
        RebuildLayerList();
        RefreshMenus();
    }
    return !SamePicture(*bitmap, picture);
}

void TImageEditorDocument::FollowEffectBitmapSize()
{
    // Binding the frame again changes it, which the view reports in turn.
    if (FFollowingSize)
        return;
    const TFlagScope following(FFollowingSize);
    TExtBitmapLayer* layer = SelectedLayer();
    TExtRubberBandLayer* frame = SelectionFrame();
    if (layer && frame && frame->ChildLayer() == layer &&
        (frame->ChildWidth() != layer->Bitmap().Width() || frame->ChildHeight() != layer->Bitmap().Height())) {
        frame->SetChildLayer(layer);
        FHost.BindSelectionFrame(frame);
        // A bound frame repaints only with its child, whose area leaves out the handles
        // outside the larger of the two sizes: everything is painted again.
        FView.Changed();
    }
    UpdateStatusBar();
}
