#include "designer/objecteditors/PageObjectImageEditors.h"

#include "designer/app/ProgramModule.h"
#include "designer/inspector/PropertyEditorForms.h"
#include "imaging/colour/Shapes.h"
#include "imaging/files/XGR32_Procedures.h"
#include "kernel/WHtmlHelp.h"
#include "platform/core/Dialogs.h"
#include "platform/gfx/Picture.h"
#include "platform/widgets/ImageViewWidget.h"
#include "platform/widgets/ModalRunner.h"
#include "platform/widgets/UiBoundary.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>
#include <memory>
#include <utility>

namespace {

constexpr int SlotWidth = 270;
constexpr int SlotHeight = 230;
constexpr int SwatchSide = 26;

/** A slot button: a short caption, the hint the editors give it. */
QAction* AddSlotAction(QToolBar& bar, const QString& objectName, const QString& caption, const QString& hint,
                       int image, std::function<void()> handler)
{
    QAction* action = AddToolAction(bar, objectName, caption, image, std::move(handler));
    action->setToolTip(hint);
    return action;
}

} // namespace

TPageObjectImagesForm::TPageObjectImagesForm(const TImageEditorDesc& desc, QWidget* parent)
    : TPageObjectEditorForm(parent)
    , FModel(desc)
    , FSlots(desc.Slots.size())
{
    // The registered name is the form's name; the window type stays CFTNone, so the closing
    // routines leave the window alone and it follows its object through the model's watch.
    setObjectName(QLatin1String(desc.RegisteredName));
    setWindowTitle(QLatin1String(desc.Caption));
    SetBorderStyle(TFormBorderStyle::bsSizeToolWin);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(16, 16));
    ActionExitOk = AddToolAction(*ToolBar1, QStringLiteral("ActionExitOk"), QLatin1String(desc.ApplyAndExitCaption), -1,
                                 [this] { ActionExitOkExecute(); });
    ActionExitCancel = AddToolAction(*ToolBar1, QStringLiteral("ActionExitCancel"), QLatin1String(desc.ExitCaption), -1,
                                     [this] { ActionExitCancelExecute(); });
    ActionApply = AddToolAction(*ToolBar1, QStringLiteral("ActionApply"), QStringLiteral("Apply"), -1,
                                [this] { ActionApplyExecute(); });
    ToolBar1->addSeparator();
    ActionResetZoom = AddToolAction(*ToolBar1, QStringLiteral("ActionResetZoom"),
                                    QStringLiteral("Action Reset Zoom (Zoom=1) "), ImageList1Index::Refresh,
                                    [this] { ActionResetZoomExecute(); });
    column->addWidget(ToolBar1);

    // Rows of two, colour left and mask (or pressed) right, with splitters between rows and
    // between the two of a row.
    auto* rows = new QSplitter(Qt::Vertical, this);
    rows->setObjectName(QStringLiteral("SplitterRows"));
    rows->setChildrenCollapsible(false);
    const int count = int(desc.Slots.size());
    for (int first = 0; first < count; first += 2) {
        auto* row = new QSplitter(Qt::Horizontal, rows);
        row->setChildrenCollapsible(false);
        row->addWidget(MakeSlotPanel(first));
        if (first + 1 < count)
            row->addWidget(MakeSlotPanel(first + 1));
    }
    column->addWidget(rows, 1);

    if (!desc.Note.empty()) {
        QStringList lines;
        for (const char* line : desc.Note)
            lines << QLatin1String(line);
        Note = new QPlainTextEdit(this);
        Note->setObjectName(QStringLiteral("Memo1"));
        Note->setReadOnly(true);
        Note->setPlainText(lines.join(u'\n'));
        Note->setFixedHeight(Note->fontMetrics().lineSpacing() * int(lines.size()) + 12);
        column->addWidget(Note);
    }

    // F1 shows the editor's help topic.
    auto* contextHelp = new QAction(this);
    contextHelp->setShortcut(QKeySequence::HelpContents);
    const int help = desc.HelpContext;
    connect(contextHelp, &QAction::triggered, this, [help] { ApplicationHelpContext(help); });
    addAction(contextHelp);

    FModel.OnChanged = [this] { ShowModel(); };
    FModel.OnObjectGone = [this] { ObjectGone(); };

    const int columns = count > 1 ? 2 : 1;
    const int rowCount = (count + 1) / 2;
    resize(std::max(columns * SlotWidth, ToolBar1->sizeHint().width()),
           ToolBar1->sizeHint().height() + rowCount * SlotHeight + (Note ? Note->height() : 0));
    ShowModel();
}

TPageObjectImagesForm::~TPageObjectImagesForm()
{
    FModel.OnChanged = nullptr;
    FModel.OnObjectGone = nullptr;
    for (size_t i = 0; i < FSlots.size(); ++i)
        View(int(i)).OnMouseDown = nullptr;
}

QWidget* TPageObjectImagesForm::MakeSlotPanel(int index)
{
    const TImageSlotDesc& desc = Desc().Slots[size_t(index)];
    TSlotControls& c = FSlots[size_t(index)];
    const QString name = QLatin1String(desc.ViewName);

    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("Panel") + name);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(2);

    c.Caption = new QLabel(QLatin1String(desc.Caption), panel);
    QFont bold = c.Caption->font();
    bold.setBold(true);
    c.Caption->setFont(bold);
    layout->addWidget(c.Caption);

    using namespace ImageList1Index;
    c.Bar = new QToolBar(panel);
    c.Bar->setObjectName(QStringLiteral("ToolBar") + name);
    c.Bar->setIconSize(QSize(16, 16));
    const TImageEditorDesc& editor = Desc();
    c.Load = AddSlotAction(*c.Bar, name + QStringLiteral("Load"), QStringLiteral("Load"),
                           QLatin1String(editor.LoadHint), Open, [this, index] { FModel.LoadClick(index); });
    c.Save = AddSlotAction(*c.Bar, name + QStringLiteral("Save"), QStringLiteral("Save"),
                           QLatin1String(editor.SaveHint), Save, [this, index] { FModel.SaveClick(index); });
    c.EditImage = AddSlotAction(*c.Bar, name + QStringLiteral("EditImage"), QStringLiteral("Edit Image"),
                                QStringLiteral("Edit Image"), ImageEditor, [this, index] { FModel.EditImageClick(index); });
    c.Bar->addSeparator();
    c.Copy = AddSlotAction(*c.Bar, name + QStringLiteral("Copy"), QStringLiteral("Copy"),
                           QStringLiteral("Copy to Clipboard"), Copy, [this, index] { FModel.CopyClick(index); });
    c.Paste = AddSlotAction(*c.Bar, name + QStringLiteral("Paste"), QStringLiteral("Paste"), QStringLiteral("Paste"),
                            Paste, [this, index] { FModel.PasteClick(index); });
    c.Clear = AddSlotAction(*c.Bar, name + QStringLiteral("Clear"), QStringLiteral("Clear"),
                            QStringLiteral("Clear Image"), Clear, [this, index] { FModel.ClearClick(index); });
    c.Bar->addSeparator();
    c.ZoomIn = AddSlotAction(*c.Bar, name + QStringLiteral("ZoomIn"), QStringLiteral("+"), QStringLiteral("Zoom In"),
                             ZoomIn, [this, index] { FModel.ZoomInClick(index); });
    c.ZoomOut = AddSlotAction(*c.Bar, name + QStringLiteral("ZoomOut"), QStringLiteral("-"),
                              QStringLiteral("Zoom Out"), ZoomOut, [this, index] { FModel.ZoomOutClick(index); });
    layout->addWidget(c.Bar);

    c.View = new TImage32Widget(panel);
    c.View->setObjectName(name);
    c.View->setMinimumSize(120, 90);
    TImgView32& view = *c.View->ImgView();
    view.SetColor(clSilver);
    view.Bitmap().SetStretchFilter(TStretchFilter::sfNearest);
    view.Bitmap().SetDrawMode(TDrawMode::dmBlend);
    layout->addWidget(c.View, 1);

    if (desc.MaskSlot >= 0) {
        // A click on the picture picks the colour that turns transparent, and makes the mask.
        view.OnMouseDown = [this, index](TCustomImage32& sender, TMouseButton button, TShiftState, int x, int y,
                                         TCustomLayer*) {
            if (button != TMouseButton::mbLeft)
                return;
            TColor color = clNone;
            const std::optional<TColor> picked =
                GetImageViewColorAt(&sender, x, y, color) ? std::optional<TColor>(color) : std::nullopt;
            RunGuarded([&] { FModel.ColorViewClicked(index, picked); });
        };
        auto* maskRow = new QHBoxLayout;
        maskRow->setSpacing(6);
        c.Swatch = new TShapeControl(std::make_unique<TRoundSquareShape>(), panel);
        c.Swatch->setObjectName(QLatin1String(desc.SwatchName));
        c.Swatch->setToolTip(QStringLiteral("Mask Convert Color"));
        c.Swatch->setFixedSize(SwatchSide, SwatchSide);
        c.Swatch->Shape().OnMouseDown = [this, index](TCustomShape&, TMouseButton button, TShiftState, int, int) {
            if (button == TMouseButton::mbLeft)
                RunGuarded([&] { FModel.SwatchClicked(index); });
        };
        c.MakeMask = new QPushButton(QStringLiteral("Click to Make Mask Image"), panel);
        c.MakeMask->setObjectName(QLatin1String(desc.MakeMaskName));
        connect(c.MakeMask, &QPushButton::clicked, this, [this, index] { RunGuarded([&] { FModel.MakeMask(index); }); });
        maskRow->addWidget(c.Swatch);
        maskRow->addWidget(c.MakeMask, 1);
        layout->addLayout(maskRow);
    }
    return panel;
}

TImgView32& TPageObjectImagesForm::View(int index) const { return *FSlots[size_t(index)].View->ImgView(); }

void TPageObjectImagesForm::ShowModel()
{
    for (int i = 0; i < FModel.SlotCount(); ++i) {
        const TPageObjectImagesModel::TSlot& slot = FModel.Slot(i);
        const TSlotControls& c = FSlots[size_t(i)];
        TImgView32& view = View(i);
        CopyBitmapPixels(slot.Bitmap, view.Bitmap());
        view.Bitmap().Changed();
        if (view.Scale() != slot.Scale)
            view.SetScale(slot.Scale);
        const bool picture = FModel.HasPicture(i);
        c.Copy->setEnabled(picture);
        c.Save->setEnabled(picture);
        c.Clear->setEnabled(picture);
        if (c.Swatch) {
            c.Swatch->Shape().SetBrushColor(slot.MaskColor);
            c.MakeMask->setEnabled(FModel.CanMakeMask(i));
        }
    }
    ActionExitOk->setEnabled(FModel.AllSlotsFilled());
    ActionApply->setEnabled(!FModal);
}

int TPageObjectImagesForm::ExecuteFor(TPersistent* obj, int, int arg2, int)
{
    const bool modal = arg2 == 1;
    // A modal run cannot take another object, and a modal opening cannot take over the open
    // window: the caller then discards its new object, and the window's work goes on as it was.
    if (isVisible() && (modal || FModal))
        return 0;
    if (isVisible()) {
        // Opening it again re-binds the window, and the caller has set the new opening's
        // callback already: the open work is asked about first with its own, so that an apply
        // re-renders the object it was editing. Staying keeps the work, its object and its
        // callback; nothing is opened.
        std::function<void(TCommonIDEForm*)> offered = std::exchange(OnApply, FWorkApply);
        if (AskAboutUnapplied() == TUnappliedAnswer::Stay)
            return 0;
        OnApply = std::move(offered);
    }
    FModal = modal;
    FWorkApply = OnApply;
    auto* object = ClassCast<TPageObject>(obj);
    const bool opened = FModel.Open(object);
    SetEditedObject(opened ? object : nullptr);
    ShowModel();
    if (!opened)
        return 0;
    if (modal)
        return RunModal(*this);
    if (!isVisible())
        show();
    return 0;
}

void TPageObjectImagesForm::ApplyToObject()
{
    if (FModel.ApplyToObject() && OnApply) {
        // A copy: the callback may rebuild the canvases, and the window's own may be replaced.
        const auto callback = OnApply;
        callback(this);
    }
}

void TPageObjectImagesForm::ActionExitOkExecute()
{
    if (!FModel.AllSlotsFilled())
        return;
    ApplyToObject();
    OnApply = nullptr;
    if (FModal)
        done(mrOk);
    else
        close();
}

void TPageObjectImagesForm::ActionExitCancelExecute()
{
    // Both go through reject, which asks about what was not applied; OnApply stays until the
    // answer is in, so that an Apply answer re-renders the canvas.
    if (FModal)
        reject();
    else
        close();
}

TPageObjectImagesForm::TUnappliedAnswer TPageObjectImagesForm::AskAboutUnapplied()
{
    if (!FModel.HasUnappliedChanges())
        return TUnappliedAnswer::Nothing;
    const QString changed = QLatin1Char('"') + QLatin1String(Desc().Caption) + QStringLiteral("\" has Changed \r");
    // "Apply and Exit" is refused while a picture is missing, and the question does not apply
    // it either: an empty slot would reach the object as its empty-picture default (an all
    // black mask hides the object), in a modal run for a new object as in a modeless one.
    if (!FModel.AllSlotsFilled()) {
        const int answer = MessageDlg(changed + QStringLiteral("Every picture is needed to apply. Close without applying?"),
                                      TMsgDlgType::mtConfirmation, mbOKCancel);
        return answer == mrOk ? TUnappliedAnswer::Dropped : TUnappliedAnswer::Stay;
    }
    switch (MessageDlg(changed + QStringLiteral("Apply the changes before close?"), TMsgDlgType::mtConfirmation,
                       mbYesNoCancel)) {
    case mrYes:
        ApplyToObject();
        return TUnappliedAnswer::Applied;
    case mrNo:
        return TUnappliedAnswer::Dropped;
    default:
        return TUnappliedAnswer::Stay;
    }
}

bool TPageObjectImagesForm::CloseQuery()
{
    switch (AskAboutUnapplied()) {
    case TUnappliedAnswer::Stay: return false;
    case TUnappliedAnswer::Dropped: FModel.DropUnappliedChanges(); return true;
    default: return true;
    }
}

void TPageObjectImagesForm::ActionApplyExecute()
{
    if (FModal)
        return;
    // "Apply" stays enabled in a modeless opening, but an empty slot never reaches the object:
    // its empty-picture default would be an all-black mask, the object gone from every view.
    if (!FModel.AllSlotsFilled()) {
        ShowMessage(QStringLiteral("Every picture is needed to apply."));
        return;
    }
    ApplyToObject();
}

void TPageObjectImagesForm::ActionResetZoomExecute() { FModel.ResetZoom(); }

void TPageObjectImagesForm::ObjectGone()
{
    SetEditedObject(nullptr);
    OnApply = nullptr;
    FWorkApply = nullptr;
    if (isVisible())
        close();
}

void TPageObjectImagesForm::done(int result)
{
    // Every ending of the work: the next caller sets its own callback, or none, and an image
    // editor still on a copy of a slot applies into no slot of work that has ended.
    OnApply = nullptr;
    FWorkApply = nullptr;
    FModel.LetGoOfImageEditor();
    TPageObjectEditorForm::done(result);
}

void TPageObjectImagesForm::reject()
{
    // Every closing but "Apply and Exit" comes here: "Exit", the close box and close().
    switch (AskAboutUnapplied()) {
    case TUnappliedAnswer::Stay: return;
    case TUnappliedAnswer::Applied: done(FModal ? mrOk : mrCancel); return;
    default: done(mrCancel); return;
    }
}

TEditPicture::TEditPicture(QWidget* parent) : TPageObjectImagesForm(EditPictureDesc(), parent) {}
TEditMasked::TEditMasked(QWidget* parent) : TPageObjectImagesForm(EditMaskedDesc(), parent) {}
TEditButton::TEditButton(QWidget* parent) : TPageObjectImagesForm(EditButtonDesc(), parent) {}
TEditMaskedButton::TEditMaskedButton(QWidget* parent) : TPageObjectImagesForm(EditMaskedButtonDesc(), parent) {}
TEditMasked3StageObj::TEditMasked3StageObj(QWidget* parent) : TPageObjectImagesForm(EditMasked3StageObjDesc(), parent) {}
