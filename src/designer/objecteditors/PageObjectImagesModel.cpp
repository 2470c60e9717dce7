#include "designer/objecteditors/PageObjectImagesModel.h"

#include "designer/app/ProgramModule.h"
#include "document/XSkinPageObjects.h"
#include "imageeditor/xImgDlgRGBALoader.h"
#include "imaging/files/XGR32_Procedures.h"
#include "kernel/IDEFormRegistry.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Paths.h"
#include "platform/gfx/Color32.h"
#include "platform/gfx/Picture.h"

#include <utility>

namespace {

constexpr float ZoomStep = 1.5f;

TImageEditOutcome RegisteredImageEditor(TBitmap32& bitmap)
{
    // The editor answers OK after "Close Editor..." whether or not it applied; either way the
    // bitmap holds what the last Apply painted into it, or is as it was.
    // An editor that is open already takes the bitmap and answers at once (0), going on with it,
    // or, asked about the work it holds, stays with it and answers Cancel.
    const QString name = QStringLiteral("VelmoranImageEditor");
    const QWidget* editor = GetIDEForm(name, nullptr);
    const bool open = editor && editor->isVisible();
    const int result = ShowIDEForm(name, &bitmap, 0, -1, 0);
    if (result < 0)
        return TImageEditOutcome::NotAvailable;
    if (result == 0)
        return TImageEditOutcome::Editing;
    if (open)
        return TImageEditOutcome::Kept;
    return result == mrOk ? TImageEditOutcome::Applied : TImageEditOutcome::Cancelled;
}

TImageEditorSeam& Seam()
{
    static TImageEditorSeam seam = RegisteredImageEditor;
    return seam;
}

/** The data module's dialog, or one like it when the module is not made (tests). */
TFileDialogOptions OpenPictureOptions()
{
    if (const TSkinModule* module = SkinModule())
        return module->OpenPictureDialog1;
    TFileDialogOptions options;
    options.Title = QStringLiteral("Open Image File");
    options.Filter = TPicture::GraphicFilter(TGraphic::StaticClass());
    return options;
}

TFileDialogOptions SavePictureOptions()
{
    if (const TSkinModule* module = SkinModule())
        return module->SavePictureDialog1;
    TFileDialogOptions options;
    options.Title = QStringLiteral("Save Image File");
    options.DefaultExt = QStringLiteral("Bmp");
    options.Filter = QStringLiteral("Window Bitmap File|*.Bmp");
    options.OverwritePrompt = true;
    return options;
}

} // namespace

const QString ImageEditorNotAvailableText = QStringLiteral("The image editor is not available.");

void MakeTransparentColorMask(const TBitmap32& source, TBitmap32& mask, TColor color)
{
    if (source.Empty())
        return;
    MakeColorMask(&source, &mask, color);
    TColor32* bits = mask.Bits();
    const size_t n = size_t(mask.Width()) * size_t(mask.Height());
    for (size_t i = 0; i < n; ++i)
        bits[i] = bits[i] == clWhite32 ? clBlack32 : clWhite32;
    mask.Changed();
}

TImageEditorSeam SetImageEditorSeam(TImageEditorSeam seam)
{
    TImageEditorSeam previous = std::move(Seam());
    Seam() = seam ? std::move(seam) : TImageEditorSeam(RegisteredImageEditor);
    return previous;
}

TImageEditOutcome EditInImageEditor(TBitmap32& bitmap)
{
    // A copy of the seam: an editor run may install another one.
    const TImageEditorSeam seam = Seam();
    return seam(bitmap);
}

// ---------------------------------------------------------------------------------------------

TPageObjectImagesModel::TPageObjectImagesModel(const TImageEditorDesc& desc)
    : FDesc(desc)
    , FSlots(desc.Slots.size())
    , FApplied(desc.Slots.size())
{
    FWatch.OnGone = [this](const TPageObject*) {
        if (OnObjectGone)
            OnObjectGone();
    };
}

TPageObjectImagesModel::TSlot& TPageObjectImagesModel::Slot(int index)
{
    if (index < 0 || index >= SlotCount())
        RaiseListIndexError(index);
    return FSlots[size_t(index)];
}

const TPageObjectImagesModel::TSlot& TPageObjectImagesModel::Slot(int index) const
{
    return const_cast<TPageObjectImagesModel*>(this)->Slot(index);
}

bool TPageObjectImagesModel::IsMaskSlot(int slot) const { return FDesc.Slots[size_t(slot)].Mask; }

void TPageObjectImagesModel::Changed()
{
    if (OnChanged)
        OnChanged();
}

void TPageObjectImagesModel::Reset()
{
    FEditing.reset();
    FWatch.SetObject(nullptr);
    for (TSlot& slot : FSlots) {
        slot.Bitmap.SetSize(0, 0);
        slot.Name.clear();
    }
}

bool TPageObjectImagesModel::Open(TPageObject* object)
{
    Reset();
    if (!object || !object->InheritsFrom(FDesc.EditedClass)) {
        Changed();
        return false;
    }
    FWatch.SetObject(object);
    for (size_t i = 0; i < FSlots.size(); ++i) {
        const TImageSlotDesc& desc = FDesc.Slots[i];
        CopyBitmapPixels(desc.Bitmap(*object), FSlots[i].Bitmap);
        FSlots[i].Name = desc.Name(*object);
        FSlots[i].Scale = 1.0f;
    }
    UpdateControls();
    // The default names the controls gave count as opened, not as a change.
    NoteApplied();
    return true;
}

bool TPageObjectImagesModel::HasPicture(int slot) const { return !Slot(slot).Bitmap.Empty(); }

bool TPageObjectImagesModel::CanMakeMask(int colorSlot) const
{
    return FDesc.Slots[size_t(colorSlot)].MaskSlot >= 0 && HasPicture(colorSlot);
}

bool TPageObjectImagesModel::AllSlotsFilled() const
{
    for (const TSlot& slot : FSlots)
        if (slot.Bitmap.Empty())
            return false;
    return true;
}

int TPageObjectImagesModel::ObjectIndex() const
{
    const TPageObject* object = Object();
    return object ? object->GetIndex() : -1;
}

void TPageObjectImagesModel::UpdateControls()
{
    if (AllSlotsFilled()) {
        // In slot order: a default made of another slot's name takes that name's default.
        for (size_t i = 0; i < FSlots.size(); ++i) {
            if (!FSlots[i].Name.isEmpty())
                continue;
            const TSlotNameDefault& d = FDesc.Slots[i].NameDefault;
            const QString base = d.FromSlot < 0 ? QLatin1String(d.Prefix) + QString::number(ObjectIndex())
                                                : FSlots[size_t(d.FromSlot)].Name;
            FSlots[i].Name = base + QLatin1String(d.Suffix);
        }
    }
    Changed();
}

// ---------------------------------------------------------------------------------------------
// Slot buttons

void TPageObjectImagesModel::LoadClick(int slot)
{
    Slot(slot);
    if (const std::optional<QString> file = OpenFileName(OpenPictureOptions()))
        LoadFromFile(slot, *file);
}

void TPageObjectImagesModel::LoadFromFile(int slot, const QString& fileName)
{
    TSlot& s = Slot(slot);
    try {
        LoadBitmap32FromFile(&s.Bitmap, fileName);
    } catch (...) {
        s.Name = ExtractFileBaseName(fileName);
        UpdateControls();
        throw;
    }
    if (IsMaskSlot(slot))
        TurnIntoGray(s.Bitmap);
    s.Name = ExtractFileBaseName(fileName);
    UpdateControls();
}

void TPageObjectImagesModel::SaveClick(int slot)
{
    if (!HasPicture(slot))
        return;
    if (const std::optional<QString> file = SaveFileName(SavePictureOptions()))
        SaveToFile(slot, *file);
}

void TPageObjectImagesModel::SaveToFile(int slot, const QString& fileName)
{
    TSlot& s = Slot(slot);
    if (s.Bitmap.Empty())
        return;
    SaveBitmapWithPixelFormat(&s.Bitmap, fileName, TPixelFormat::pf32bit);
    s.Name = ExtractFileBaseName(fileName);
    Changed();
}

void TPageObjectImagesModel::EditImageClick(int slot)
{
    TSlot& s = Slot(slot);
    auto copy = std::make_unique<TBitmap32>();
    CopyBitmapPixels(s.Bitmap, *copy);
    // The copy an open editor goes on with still lives while the new one is handed in: the
    // editor asks about its work on it first, and an Apply answer lands in its slot (OnChange),
    // and in the new copy too when that is made of the same slot.
    struct THandingIn {
        TPageObjectImagesModel& Model;
        ~THandingIn() { Model.FHandingIn = nullptr; }
    } handing{*this};
    FHandingIn = copy.get();
    FHandingInSlot = slot;
    const TImageEditOutcome outcome = EditInImageEditor(*copy);
    switch (outcome) {
    case TImageEditOutcome::NotAvailable: ShowMessage(ImageEditorNotAvailableText); return;
    case TImageEditOutcome::Kept:
        // The editor stayed with its work: it goes on with the copy it had.
        return;
    case TImageEditOutcome::Editing:
        // The editor was open already and goes on with the copy, which must live until it has
        // applied: the slot takes each Apply as it comes. The earlier copy goes: the editor
        // took this one instead.
        CopyBitmapPixels(*copy, s.Bitmap);
        copy->OnChange = [this, slot](TBitmap32& applied) {
            CopyBitmapPixels(applied, Slot(slot).Bitmap);
            if (FHandingIn && FHandingInSlot == slot)
                CopyBitmapPixels(applied, *FHandingIn);
            UpdateControls();
        };
        FEditing = std::move(copy);
        break;
    case TImageEditOutcome::Applied:
    case TImageEditOutcome::Cancelled:
        // A modal run: the editor was closed, so it edits no earlier copy any more.
        FEditing.reset();
        s.Bitmap.TakePixels(*copy);
        break;
    }
    UpdateControls();
}

void TPageObjectImagesModel::CopyClick(int slot)
{
    if (HasPicture(slot))
        CopyBitmap32ToClipboard(&Slot(slot).Bitmap);
}

void TPageObjectImagesModel::PasteClick(int slot)
{
    TSlot& s = Slot(slot);
    if (!ClipboardHasBitmap())
        return;
    // Into a copy first: a clipboard whose alpha block does not fit fails, and the slot keeps
    // what the user had.
    TBitmap32 pasted;
    PasteBitmap32FromClipboard(&pasted);
    if (IsMaskSlot(slot))
        TurnIntoGray(pasted);
    s.Bitmap.TakePixels(pasted);
    UpdateControls();
}

void TPageObjectImagesModel::ClearClick(int slot)
{
    Slot(slot).Bitmap.SetSize(0, 0);
    UpdateControls();
}

void TPageObjectImagesModel::ZoomInClick(int slot)
{
    Slot(slot).Scale *= ZoomStep;
    Changed();
}

void TPageObjectImagesModel::ZoomOutClick(int slot)
{
    Slot(slot).Scale /= ZoomStep;
    Changed();
}

void TPageObjectImagesModel::ResetZoom()
{
    for (TSlot& slot : FSlots)
        slot.Scale = 1.0f;
    Changed();
}

// ---------------------------------------------------------------------------------------------
// Masks

void TPageObjectImagesModel::ColorViewClicked(int colorSlot, std::optional<TColor> picked)
{
    TSlot& s = Slot(colorSlot);
    if (FDesc.Slots[size_t(colorSlot)].MaskSlot < 0)
        return;
    if (picked)
        s.MaskColor = *picked;
    MakeMask(colorSlot);
}

void TPageObjectImagesModel::SwatchClicked(int colorSlot)
{
    TSlot& s = Slot(colorSlot);
    if (FDesc.Slots[size_t(colorSlot)].MaskSlot < 0)
        return;
    if (const std::optional<TColor> color = PickColor(s.MaskColor)) {
        s.MaskColor = *color;
        MakeMask(colorSlot);
    }
}

void TPageObjectImagesModel::MakeMask(int colorSlot)
{
    const TSlot& color = Slot(colorSlot);
    const int maskSlot = FDesc.Slots[size_t(colorSlot)].MaskSlot;
    if (maskSlot < 0)
        return;
    MakeTransparentColorMask(color.Bitmap, Slot(maskSlot).Bitmap, color.MaskColor);
    UpdateControls();
}

// ---------------------------------------------------------------------------------------------

bool TPageObjectImagesModel::ApplyToObject()
{
    TPageObject* object = Object();
    if (!object)
        return false;
    for (size_t i = 0; i < FSlots.size(); ++i) {
        const TImageSlotDesc& desc = FDesc.Slots[i];
        CopyBitmapPixels(FSlots[i].Bitmap, desc.Bitmap(*object));
        desc.SetName(*object, FSlots[i].Name);
    }
    GivePictureDefaults(*object);
    NoteApplied();
    // The page or popup now differs from what was saved: the question before unsaved changes
    // are dropped has to know.
    if (const TWCollection* list = object->Collection())
        if (auto* item = dynamic_cast<TSkinCollectionItem*>(list->Owner()))
            item->SetHasChange(true);
    return true;
}

void TPageObjectImagesModel::NoteApplied()
{
    for (size_t i = 0; i < FSlots.size(); ++i) {
        CopyBitmapPixels(FSlots[i].Bitmap, FApplied[i].Bitmap);
        FApplied[i].Name = FSlots[i].Name;
    }
}

bool TPageObjectImagesModel::HasUnappliedChanges() const
{
    if (!Object())
        return false;
    for (size_t i = 0; i < FSlots.size(); ++i)
        if (FSlots[i].Name != FApplied[i].Name || !SameBitmapPixels(FSlots[i].Bitmap, FApplied[i].Bitmap))
            return true;
    return false;
}

void TPageObjectImagesModel::DropUnappliedChanges()
{
    if (TPageObject* object = Object())
        Open(object);
}
