/*
 * Backs the inspector's TBitmap32 property editor with its editor window. Edit builds a window
 * parented to the inspector's window, and ExecuteFor copies the property's bitmap into the view's
 * bitmap and remembers both the bitmap and the editor. The tool actions then load, save, copy,
 * paste, clear and zoom that copy. ApplyToProperty writes the pixels back only when Value confirms
 * that the editor still lives and still exposes the same bitmap; closing the window drops both
 * links. The view paints a checkerboard stage behind the bitmap, and the status bar shows the zoom
 * as a percentage.
 */
#include "designer/inspector/ExtraTBitMap32PropertyEditor.h"

#include "designer/app/ProgramModule.h"
#include "designer/inspector/PropertyEditorForms.h"
#include "imaging/files/XGR32_Procedures.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Rounding.h"
#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Picture.h"
#include "platform/widgets/ImageViewWidget.h"
#include "platform/widgets/PropertyEditorRegistry.h"
#include "platform/widgets/PropertyInspector.h"

#include <QCloseEvent>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

namespace {

// Each zoom-in multiplies the scale by this and each zoom-out divides by it: from 1.0, two
// zoom-ins give 1.96, shown as "Zoom 196%".
constexpr float ZoomStep = 1.4f;
constexpr TColor32 CheckerDark = 0xFFB0B0B0u;
constexpr TColor32 CheckerLight = 0xFFFFFFFFu;

QString ZoomText(float scale)
{
    // The scale as a whole percentage: a scale of 1.4 gives 140.0, so the text is "Zoom 140%".
    return QStringLiteral("Zoom %1%").arg(Round(double(scale) * 100.0));
}

} // namespace

QString& Bitmap32EditorFolder()
{
    // One folder shared by every window: the program's settings set it, and the open and save
    // actions read it.
    static QString folder;
    return folder;
}

// ---------------------------------------------------------------------------------------------
// TELBitmap32PropEditor

TBitmap32* TELBitmap32PropEditor::Bitmap32Value() const { return ClassCast<TBitmap32>(ValueObject()); }

QString TELBitmap32PropEditor::GetValue()
{
    const TPersistent* value = ValueObject();
    const auto* bitmap = ClassCast<TBitmap32>(value);
    // An object that is not a TBitmap32 makes the cast null but still shows its class name; only a
    // missing value or an empty TBitmap32 reads as "None ".
    if (!value || (bitmap && bitmap->Empty()))
        return QStringLiteral("None ");
    return u'(' + value->ClassName() + u')';
}

TELPropAttrs TELBitmap32PropEditor::GetAttrs() { return TELClassPropEditor::GetAttrs() | praDialog; }

void TELBitmap32PropEditor::Edit()
{
    try {
        TELPropertyInspector* inspector = Inspector();
        // Parented to the inspector's window when there is an inspector, so the window is freed
        // with it; without one it has no parent.
        auto* form = new TBitMap32EditorForm(inspector ? inspector->window() : nullptr);
        // ExecuteFor returns without showing the window when the bitmap is null, and the
        // visibility check below relies on that.
        form->ExecuteFor(Bitmap32Value(), this, -1, PropName());
        // A window that found nothing to edit is not kept.
        if (!form->isVisible())
            delete form;
    } catch (const Exception& e) {
        // Errors raised while building or filling the window end here in a message box, so they
        // never reach the inspector.
        ShowMessage(e.Message());
    }
}

// ---------------------------------------------------------------------------------------------
// TBitMap32EditorForm

TBitMap32EditorForm::TBitMap32EditorForm(QWidget* parent)
    : TPictureToolWindow(QStringLiteral("BitMap32EditorForm"), QStringLiteral("Bitmap32 Editor"),
                         QStringLiteral("ToolButton3"), parent)
{
    setMinimumSize(310, 200);
    // The base window's Apply action, kept under the form's own name for it.
    ToolButton3 = ApplyAction();

    using namespace ImageList1Index;
    ToolBar1->addSeparator();
    ToolButtonZoomIn = AddToolAction(*ToolBar1, QStringLiteral("ToolButtonZoomIn"), QStringLiteral("Zoom In"), ZoomIn,
                                     [this] { ToolButtonZoomInClick(); });
    ToolButtonZoomOut = AddToolAction(*ToolBar1, QStringLiteral("ToolButtonZoomOut"), QStringLiteral("Zoom Out"),
                                      ZoomOut, [this] { ToolButtonZoomOutClick(); });
    ToolButtonZoomReset = AddToolAction(*ToolBar1, QStringLiteral("ToolButtonZoomReset"), QStringLiteral("Reset Zoom"),
                                        Refresh, [this] { ToolButtonZoomResetClick(); });

    Img32 = new TImage32Widget(this);
    Img32->setObjectName(QStringLiteral("Img32"));
    TImgView32& view = View();
    // Blended drawing lets the checkerboard stage show through transparent pixels, and
    // nearest-neighbour stretching keeps each pixel a sharp block when zoomed.
    view.Bitmap().SetDrawMode(TDrawMode::dmBlend);
    view.Bitmap().SetStretchFilter(TStretchFilter::sfNearest);
    EnableCustomBackgroundStage(&view);
    view.OnPaintStage = [](TCustomImage32&, TBitmap32& buffer, int) { Img32PaintStage(buffer); };
    // Wheel down zooms in and wheel up zooms out, matching wheelEvent for the rest of the window;
    // the event is marked as handled.
    view.OnMouseWheelDown = [this](TCustomImage32&, TShiftState, QPoint, bool& handled) {
        ToolButtonZoomInClick();
        handled = true;
    };
    view.OnMouseWheelUp = [this](TCustomImage32&, TShiftState, QPoint, bool& handled) {
        ToolButtonZoomOutClick();
        handled = true;
    };
    Column().addWidget(Img32, 1);

    StaticText1 = new QLabel(this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setAutoFillBackground(true);
    QPalette lime = StaticText1->palette();
    lime.setColor(QPalette::Window, Qt::black);
    lime.setColor(QPalette::WindowText, QColor(0x00, 0xFF, 0x00));
    StaticText1->setPalette(lime);
    StaticText1->setContentsMargins(4, 1, 4, 1);
    Column().addWidget(StaticText1);

    auto* statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("StatusBar1"));
    statusBar->setSizeGripEnabled(false);
    StatusBarPanel = new QLabel(statusBar);
    statusBar->addWidget(StatusBarPanel, 1);
    Column().addWidget(statusBar);

    // The filter offers the formats the picture class registers for TGraphic and its descendants.
    OpenPictureDialog1.Filter = TPicture::GraphicFilter(TGraphic::StaticClass());
    OpenPictureDialog1.FileMustExist = true;

    ResizeShowingToolBar(420, 320);
    // Sets both the view scale and the status text, so the bar reads "Zoom 100%" from the start.
    SetZoom(1.0f);
}

TBitMap32EditorForm::~TBitMap32EditorForm()
{
    // The view is a child widget, freed only after this body runs, and its wheel handlers capture
    // this form, so all three handlers are cleared first.
    TImgView32& view = View();
    view.OnPaintStage = nullptr;
    view.OnMouseWheelDown = nullptr;
    view.OnMouseWheelUp = nullptr;
}

TImgView32& TBitMap32EditorForm::View() const { return *Img32->ImgView(); }

QString TBitMap32EditorForm::StatusText() const { return StatusBarPanel->text(); }

TBitmap32* TBitMap32EditorForm::Value() const
{
    // The property's bitmap is reached only through its live editor: once the inspector has
    // dropped the editor, the object it inspected may be gone too.
    const TELBitmap32PropEditor* editor = FPropEditor;
    // The link also breaks when the same editor now exposes a different bitmap, for example after
    // the property was set to a new object. That way Apply never writes into an object the window
    // was not opened on.
    return editor && FValue && editor->Bitmap32Value() == FValue ? FValue : nullptr;
}

int TBitMap32EditorForm::ExecuteFor(TBitmap32* bitmap, TELBitmap32PropEditor* editor, int, const QString& propName)
{
    // Leaves the window hidden, so Edit deletes it.
    if (!bitmap)
        return 0;
    FValue = bitmap;
    FPropEditor = editor;
    TPersistent* object = editor ? editor->GetObject() : nullptr;
    SetEditedObject(object);
    // The window works on a copy: the property's bitmap changes only through Apply.
    CopyBitmapPixels(*bitmap, View().Bitmap());
    const QString text = ComponentQualifiedText(object, propName);
    StaticText1->setText(text);
    StaticText1->setToolTip(QStringLiteral("Edit: ") + text);
    if (!isVisible())
        show();
    return 0;
}

void TBitMap32EditorForm::ApplyToProperty()
{
    TBitmap32* value = Value();
    if (!value)
        return;
    // Size and pixels only: the property's bitmap keeps its own drawing properties, the view
    // its blended drawing.
    CopyBitmapPixels(View().Bitmap(), *value);
    // The bitmap reports its own change first; EditorModified then tells the inspector through the
    // linked editor.
    value->Changed();
    EditorModified(FPropEditor);
}

void TBitMap32EditorForm::ToolButton3Click() { ApplyToProperty(); }

void TBitMap32EditorForm::ToolOpenClick()
{
    if (OpenPictureDialog1.InitialDir.isEmpty())
        OpenPictureDialog1.InitialDir = Bitmap32EditorFolder();
    if (const std::optional<QString> file = OpenFileName(OpenPictureDialog1))
        LoadBitmap32FromFile(&View().Bitmap(), *file);
}

void TBitMap32EditorForm::ToolSaveClick()
{
    CreateExportDialog();
    SaveBitmap32AsDialog(&View().Bitmap(), Bitmap32EditorFolder(), QString(), 1);
}

void TBitMap32EditorForm::ToolCopyClick() { CopyBitmap32ToClipboard(&View().Bitmap()); }

void TBitMap32EditorForm::ToolPasteClick() { PasteBitmap32FromClipboard(&View().Bitmap()); }

// Leaves a 0 x 0 bitmap; applying it empties the property's bitmap, which GetValue then shows as
// "None ".
void TBitMap32EditorForm::ToolClearClick() { View().Bitmap().SetSize(0, 0); }

void TBitMap32EditorForm::ToolButtonZoomInClick() { SetZoom(View().Scale() * ZoomStep); }

void TBitMap32EditorForm::ToolButtonZoomOutClick() { SetZoom(View().Scale() / ZoomStep); }

void TBitMap32EditorForm::ToolButtonZoomResetClick() { SetZoom(1.0f); }

void TBitMap32EditorForm::SetZoom(float scale)
{
    View().SetScale(scale);
    // The text reads the scale back from the view instead of using the argument, so it shows
    // whatever scale the view actually took.
    StatusBarPanel->setText(ZoomText(View().Scale()));
}

void TBitMap32EditorForm::Img32PaintStage(TBitmap32& buffer)
{
    // Each band of 8 rows starts with the other colour than the band above.
    for (int y = 0; y < buffer.Height(); ++y) {
        TColor32* row = buffer.ScanLine(y);
        // band is 0 for rows 0 to 7, 1 for rows 8 to 15, and so on. At (0, 0) both parities are 0,
        // so the square is dark; at (8, 0) the column parity is 1, so it is light; at (0, 8) the
        // band flips it to light.
        const int band = (y >> 3) & 1;
        for (int x = 0; x < buffer.Width(); ++x)
            row[x] = (((x >> 3) & 1) == band) ? CheckerDark : CheckerLight;
    }
}

void TBitMap32EditorForm::closeEvent(QCloseEvent* event)
{
    // Dropping both links makes Value answer null and Apply do nothing, even while the window
    // object still exists after the close.
    FValue = nullptr;
    FPropEditor = nullptr;
    TPictureToolWindow::closeEvent(event);
}

void TBitMap32EditorForm::wheelEvent(QWheelEvent* event)
{
    // Over the rest of the window as over the view: turning down zooms in.
    const int delta = event->angleDelta().y();
    // A negative vertical delta (wheel turned toward the user) zooms in, a positive one zooms out
    // and zero does nothing. The event is accepted in every case.
    if (delta < 0)
        ToolButtonZoomInClick();
    else if (delta > 0)
        ToolButtonZoomOutClick();
    event->accept();
}

void RegisterBitmap32PropertyEditor()
{
    // A function-local flag makes repeated calls register the editor only once.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    AddInspectorEditor<TELBitmap32PropEditor>(QStringLiteral("TBitmap32"), nullptr, QString());
}
