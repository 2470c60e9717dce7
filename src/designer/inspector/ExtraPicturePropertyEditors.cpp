/*
 * Holds the inspector's property editors for TPicture, TBitmap and TIcon values and the floating
 * picture editor window they open. Edit creates a TPicEditForm, copies the value into the form's
 * own TPicture through LoadIntoForm, and links the form back to the editor. The form's tools
 * change only that copy; the apply button writes it back through the editor's StoreFromForm and
 * reports EditorModified. Closing the form drops the link, so a later apply does nothing.
 * PictureEditorFolder seeds both file dialogs when they have no folder, and
 * RegisterPicturePropertyEditors binds the three editors to their class names once.
 */
#include "designer/inspector/ExtraPicturePropertyEditors.h"

#include "designer/inspector/PropertyEditorForms.h"
#include "imaging/files/XGR32_Procedures.h"
#include "platform/gfx/Bitmap32.h"
#include "platform/widgets/PropertyEditorRegistry.h"
#include "platform/widgets/PropertyInspector.h"

#include <QCloseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Shown when there is no value or its graphic is empty.
const QString NoneText = QStringLiteral("(None)");

/** A new graphic of class G holding the pixels of the picture's graphic (none: empty). */
template <class G>
std::unique_ptr<G> PixelsAs(const TPicture& picture)
{
    // A new G on every call, into which Assign copies the picture's graphic; a picture without a
    // graphic gives an empty G.
    auto graphic = std::make_unique<G>();
    if (picture.Graphic())
        graphic->Assign(picture.Graphic());
    return graphic;
}

/** The picture := a copy of the graphic; no graphic empties it. */
void LoadGraphic(TPicture& picture, const TPersistent* value)
{
    picture.Assign(ClassCast<TGraphic>(value));
}

} // namespace

QString& PictureEditorFolder()
{
    // A function-local static: one folder shared by every form, empty until something sets it.
    static QString folder;
    return folder;
}

// ---------------------------------------------------------------------------------------------
// TGlyphEdit and descendants

QString TGlyphEdit::GetValue()
{
    const TPersistent* value = Value();
    const auto* graphic = ClassCast<TGraphic>(value);
    // No value and an empty graphic both read "(None)"; anything else shows its class name in
    // parentheses, e.g. "(TBitmap)".
    if (!value || (graphic && graphic->Empty()))
        return NoneText;
    return u'(' + value->ClassName() + u')';
}

// praDialog is added so the inspector offers the dialog button that leads to Edit.
TELPropAttrs TGlyphEdit::GetAttrs() { return TELPropEditor::GetAttrs() | praDialog; }

void TGlyphEdit::Edit()
{
    TELPropertyInspector* inspector = Inspector();
    // A new form for every Edit, parented to the inspector's window, or to none without an
    // inspector.
    auto* form = new TPicEditForm(inspector ? inspector->window() : nullptr);
    FForm = form;
    form->setWindowTitle(ComponentQualifiedText(GetObject(), EditorCommonValueText()));
    // The picture is loaded and repainted before the form is linked and shown, so the form opens
    // showing the current value.
    LoadIntoForm(*form);
    form->PictureChanged();
    form->SetGlyphEditor(this);
    form->show();
}

QString TPictureEdit::GetValue()
{
    const auto* picture = ClassCast<TPicture>(Value());
    // Only a missing graphic reads "(None)" here; an empty graphic still shows its class.
    if (!picture || !picture->Graphic())
        return NoneText;
    return u'(' + picture->Graphic()->ClassName() + u')';
}

void TPictureEdit::LoadIntoForm(TPicEditForm& form) { form.Picture().Assign(ClassCast<TPicture>(Value())); }

void TPictureEdit::StoreFromForm(TPicEditForm& form)
{
    if (auto* picture = ClassCast<TPicture>(Value()))
        picture->Assign(&form.Picture());
}

void TBitmapEdit::LoadIntoForm(TPicEditForm& form) { LoadGraphic(form.Picture(), Value()); }

void TBitmapEdit::StoreFromForm(TPicEditForm& form)
{
    if (auto* bitmap = ClassCast<TBitmap>(Value()))
        bitmap->Assign(PixelsAs<TBitmap>(form.Picture()).get());
}

// Always "(TIcon)", whether or not the icon holds anything.
QString TIconEdit::GetValue() { return QStringLiteral("(TIcon)"); }

void TIconEdit::LoadIntoForm(TPicEditForm& form) { LoadGraphic(form.Picture(), Value()); }

void TIconEdit::StoreFromForm(TPicEditForm& form)
{
    if (auto* icon = ClassCast<TIcon>(Value()))
        icon->Assign(PixelsAs<TIcon>(form.Picture()).get());
}

// ---------------------------------------------------------------------------------------------
// TPictureImage

TPictureImage::TPictureImage(TPicture& picture, QWidget* parent)
    : QWidget(parent)
    , FPicture(picture)
{
}

QSize TPictureImage::sizeHint() const
{
    const TGraphic* graphic = FPicture.Graphic();
    // The graphic's own size, or 120 × 80 when there is nothing to show.
    return graphic && !graphic->Empty() ? QSize(graphic->Bitmap().Width(), graphic->Bitmap().Height())
                                        : QSize(120, 80);
}

void TPictureImage::paintEvent(QPaintEvent*)
{
    const TGraphic* graphic = FPicture.Graphic();
    if (!graphic || graphic->Empty())
        return;
    const QImage image = graphic->Bitmap().AsQImage();
    QPainter painter(this);
    // The image is centred: a 120-pixel-wide image in a 200-pixel-wide widget is drawn at x 40.
    painter.drawImage(QPoint((width() - image.width()) / 2, (height() - image.height()) / 2), image);
}

// ---------------------------------------------------------------------------------------------
// TPicEditForm

TPicEditForm::TPicEditForm(QWidget* parent)
    : TPictureToolWindow(QStringLiteral("PicEditForm"), QStringLiteral("Picture Editor"), QStringLiteral("ToolButton1"),
                         parent)
{
    ToolButton1 = ApplyAction();
    // Image refers to the form's FPicture, so each change to it shows after PictureChanged.
    Image = new TPictureImage(FPicture, this);
    Image->setObjectName(QStringLiteral("Image"));
    Column().addWidget(Image, 1);

    // The filter offers every graphic class the filter function lists for TGraphic; the save
    // dialog writes bitmap files only.
    OpenPictureDialog1.Filter = TPicture::GraphicFilter(TGraphic::StaticClass());
    OpenPictureDialog1.FileMustExist = true;
    SaveDialog1.DefaultExt = QStringLiteral("bmp");
    SaveDialog1.Filter = QStringLiteral("Windows Bitmap file (*.bmp)|*.bmp");
    SaveDialog1.OverwritePrompt = true;

    ResizeShowingToolBar(360, 260);
}

TPicEditForm::~TPicEditForm() = default;

void TPicEditForm::PictureChanged() { Image->update(); }

void TPicEditForm::ApplyToProperty()
{
    // Null before SetGlyphEditor and after the form closes; then nothing is applied.
    TGlyphEdit* editor = FGlyphEditor;
    if (!editor)
        return;
    editor->StoreFromForm(*this);
    EditorModified(editor);
}

void TPicEditForm::ToolButton1Click() { ApplyToProperty(); }

void TPicEditForm::ToolOpenClick()
{
    // PictureEditorFolder is used only while the dialog has no folder of its own.
    if (OpenPictureDialog1.InitialDir.isEmpty())
        OpenPictureDialog1.InitialDir = PictureEditorFolder();
    if (const std::optional<QString> file = OpenFileName(OpenPictureDialog1)) {
        LoadPictureFile(FPicture, *file);
        PictureChanged();
    }
}

void TPicEditForm::ToolSaveClick()
{
    if (SaveDialog1.InitialDir.isEmpty())
        SaveDialog1.InitialDir = PictureEditorFolder();
    if (const std::optional<QString> file = SaveFileName(SaveDialog1))
        FPicture.SaveToFile(*file);
}

void TPicEditForm::ToolCopyClick()
{
    // Copies nothing when the picture has no graphic.
    if (const TGraphic* graphic = FPicture.Graphic())
        CopyBitmap32ToClipboard(&graphic->Bitmap());
}

void TPicEditForm::ToolPasteClick()
{
    if (!ClipboardHasBitmap())
        return;
    TBitmap32 pasted;
    PasteBitmap32FromClipboard(&pasted);
    // The pasted TBitmap32 replaces the form's picture; the property changes only on apply.
    FPicture.Assign(&pasted);
    PictureChanged();
}

void TPicEditForm::ToolClearClick()
{
    // Empties the form's copy only; applying afterwards stores the empty picture.
    FPicture.Assign(nullptr);
    PictureChanged();
}

void TPicEditForm::closeEvent(QCloseEvent* event)
{
    // The link is dropped before the base close, so nothing reaches the editor after the form
    // closes.
    FGlyphEditor = nullptr;
    TPictureToolWindow::closeEvent(event);
}

void RegisterPicturePropertyEditors()
{
    // The flag makes every call after the first do nothing, so each editor is registered only
    // once.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    AddInspectorEditor<TPictureEdit>(QStringLiteral("TPicture"), nullptr, QString());
    AddInspectorEditor<TBitmapEdit>(QStringLiteral("TBitmap"), nullptr, QString());
    AddInspectorEditor<TIconEdit>(QStringLiteral("TIcon"), nullptr, QString());
}
