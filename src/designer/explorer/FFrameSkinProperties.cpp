/*
 * The skin properties frame edits one skin over three tabs: its title, author and comment; its six
 * menu and dialog colours, each with a swatch, a reset button and a hex field, drawn into a menu
 * preview and a dialog preview; and the pixel format its bitmaps are built with. ShowSkin hands it
 * the skin, or null, which empties and disables every tab; then it rebuilds the preview layers and
 * refreshes every control from the skin. Each edit handler writes one property into the skin and
 * ends in SkinChanged, which marks the skin changed and refreshes everything again. FRefreshing
 * stays true during a refresh, so the signals the refresh itself raises are ignored by the
 * handlers. Every signal runs through RunGuarded.
 */
#include "designer/explorer/FFrameSkinProperties.h"

#include "designer/app/FVelmoranProgramVars.h"
#include "designer/app/ProgramModule.h"
#include "designer/explorer/CaptionStrip.h"
#include "designer/explorer/SkinPropertiesPreview.h"
#include "designer/explorer/SourceTextMemo.h"
#include "designer/sources/UnitSkinToTextFileAPI.h"
#include "document/XSkin.h"
#include "imaging/colour/Shapes.h"
#include "platform/core/IniFiles.h"
#include "platform/widgets/ImageViewWidget.h"
#include "platform/widgets/UiBoundary.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// The six menu colours by tag - 1: the caption the frame shows and the skin's property.
struct TMenuColorSlot {
    const char* Caption;
    // Get and Set hold the macro's lambdas: they capture nothing, so they convert to plain
    // function pointers and the table can be a constant array.
    TColor (*Get)(const TSkinComponent&);
    void (*Set)(TSkinComponent&, TColor);
};
// One slot from a caption and a property name: Get calls s.ColorForHighlight (), for example, and
// Set pastes "Set" before the name to call s.SetColorForHighlight (c).
#define VELMORAN_MENU_COLOR(caption, property)                                                    \
    {caption, [](const TSkinComponent& s) { return s.property(); },                                \
     [](TSkinComponent& s, TColor c) { s.Set##property(c); }}
// The order fixes the tags and the grid rows: tag 1 is Base Background, tag 6 Button Face, and
// every lookup reads MenuColorSlots[tag - 1].
const TMenuColorSlot MenuColorSlots[TFrameSkinProperties::MenuColorCount] = {
    VELMORAN_MENU_COLOR("Base Background", ColorForBackground),
    VELMORAN_MENU_COLOR("Base Foreground Text", ColorForForeground),
    VELMORAN_MENU_COLOR("Highlight Background", ColorForHighlight),
    VELMORAN_MENU_COLOR("Highlight Text", ColorForHighlightText),
    VELMORAN_MENU_COLOR("Dialog Background", ColorForDialogBackground),
    VELMORAN_MENU_COLOR("Button Face", ColorForButtonFace),
};
#undef VELMORAN_MENU_COLOR

// The pixel formats the list offers, from pf8bit on: item index = ordinal - pf8bit.
const char* const PixelFormatItems[] = {"pf8bit", "pf15bit", "pf16bit", "pf24bit", "pf32bit"};
// ComboBox1Change adds this back to the item index. A skin format before pf8bit or past the list
// gives an index out of range, and RefreshControls then shows no item.
constexpr int FirstListedPixelFormat = int(TSkinPixelFormat::pf8bit);

// The image list's pictures of the tool bar's three actions.
constexpr int LoadColorsIcon = 12;
constexpr int SaveColorsIcon = ImageList1Index::Save;
constexpr int ResetColorsIcon = ImageList1Index::Clear;

// The load and save dialogs share this filter, so both offer the same file type.
const QString MenuColorsFilter = QStringLiteral("Velmoran Menu Colors File (*.VL6)|*.VL6");

// The views' own pictures: the page the previews are drawn over.
void LoadBackdrop(TBitmap32& bitmap, const char* resource, int width, int height)
{
    // A missing resource gives a null image of width 0, so the size test fails and the bitmap is
    // only sized and filled white: either way it ends up width by height, the size the preview
    // layers are made for.
    const QImage image(QString::fromLatin1(resource));
    if (image.width() == width && image.height() == height)
        bitmap.FromQImage(image);
    else
        bitmap.SetSize(width, height, clWhite32);
}

// A field shows a new text without losing the user's place in it: the refresh writes the
// title back without its blanks while the user types into it.
void SetTextKeepingCursor(QLineEdit* edit, const QString& text)
{
    // Same text: return before setText, which would move the cursor to the end and drop any
    // selection.
    if (edit->text() == text)
        return;
    // The cursor walks the new text on each case-insensitive match with the text before the old
    // cursor; characters the new text dropped are skipped. Example: "a b" with the cursor at 3 and
    // new text "ab": 'a' matches (1), the blank does not, 'b' matches (2), so the cursor lands at
    // 2, after "ab".
    const QString before = edit->text().left(edit->cursorPosition());
    int cursor = 0;
    for (int i = 0; i < before.size() && cursor < text.size(); ++i)
        if (before[i].toUpper() == text[cursor].toUpper())
            ++cursor;
    edit->setText(text);
    edit->setCursorPosition(cursor);
}

// Replaces only a different text: setPlainText also clears the memo's undo history and moves its
// cursor, which a refresh writing back what was just typed must not do.
void SetMemoText(TSourceTextMemo* memo, const QString& text)
{
    if (memo->toPlainText() != text)
        memo->setPlainText(text);
}

// Clears the view's layers first, so each call leaves exactly one layer per view. The layer fields
// must be reassigned from this result on every call, as SetupPreviewLayers does.
TBitmapLayer* AddPreviewLayer(TImage32Widget* view, int width, int height)
{
    TLayerCollection& layers = view->Image().Layers();
    layers.Clear();
    auto* layer = layers.Add<TBitmapLayer>();
    layer->Bitmap().SetDrawMode(TDrawMode::dmBlend);
    layer->Bitmap().SetSize(width, height, clTransparentWhite32);
    // In the view's bitmap pixels: the layer follows the picture wherever the view shows it.
    layer->SetScaled(true);
    // The location covers the whole backdrop, width by height in its pixels, so the drawing lies
    // exactly over the backdrop.
    layer->SetLocation(TFloatRect{0, 0, TFloat(width), TFloat(height)});
    return layer;
}

// The widget size, 247 by 358 for the menu for example, is fixed apart from the backdrop's pixel
// size; scale 1 shows the backdrop pixel for pixel.
TImage32Widget* MakePreviewView(QWidget* parent, const char* backdrop, int width, int height, QSize size)
{
    auto* view = new TImage32Widget(parent);
    view->setFixedSize(size);
    view->setFrameShape(QFrame::NoFrame);
    TImgView32& image = *view->ImgView();
    image.SetColor(clGray);
    image.SetScale(1);
    LoadBackdrop(image.Bitmap(), backdrop, width, height);
    return view;
}

} // namespace

// Both dialogs are set up once and kept, so the file name of the last load or save is offered
// again next time.
TFrameSkinProperties::TFrameSkinProperties(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("FrameSkinProperties"));
    OpenDialog1.Title = QStringLiteral("Load Menu Colors File");
    OpenDialog1.Filter = MenuColorsFilter;
    OpenDialog1.DefaultExt = QStringLiteral("VL6");
    SaveDialog1.Title = QStringLiteral("Save Menu Colors File");
    SaveDialog1.Filter = MenuColorsFilter;
    SaveDialog1.DefaultExt = QStringLiteral("VL6");
    SaveDialog1.OverwritePrompt = true;

    // Without the module the two artwork bitmaps stay as they were made and are still handed to
    // DrawMenu4Preview.
    if (const TSkinModule* module = SkinModule()) {
        module->LoadStoreBitmap(ImageStoreIndex::MenuZn4xx, FMenu4Artwork);
        module->LoadStoreBitmap(ImageStoreIndex::MenuZn4xxMasked, FMenu4ArtworkMask);
    }

    CaptionStrip = MakeCaptionStrip(QStringLiteral("Skin Properties"), this);
    FlatPageControl1 = new QTabWidget(this);
    FlatPageControl1->setDocumentMode(true);
    FlatPageControl1->addTab(MakePropertiesPage(), QStringLiteral("Properties"));
    FlatPageControl1->addTab(MakeColorsPage(), QStringLiteral("Menu/Dialogs Colors Editor"));
    FlatPageControl1->addTab(MakeOtherPage(), QStringLiteral("Other"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(CaptionStrip);
    layout->addWidget(FlatPageControl1, 1);

    // Last, because ShowSkin reaches the warning label, the previews, the colour fields and the
    // combo box, which all exist only once the three pages are built.
    ShowSkin(nullptr);
}

TFrameSkinProperties::~TFrameSkinProperties()
{
    // A colour field that has the focus finishes its editing while the frame's widgets are
    // taken down, after this frame is gone: it must reach nothing of it.
    for (QLineEdit* edit : ColorEdits)
        if (edit)
            disconnect(edit, nullptr, this, nullptr);
}

QWidget* TFrameSkinProperties::MakePropertiesPage()
{
    auto* page = new QWidget(this);
    Edit1 = new QLineEdit(page);
    Memo1 = new TSourceTextMemo(QStringLiteral("The skin's AUTHOR"), page);
    Memo2 = new TSourceTextMemo(QStringLiteral("The skin's COMMENT"), page);
    Memo1->setMaximumHeight(90);
    EntryWarning = new QLabel(page);
    EntryWarning->setObjectName(QStringLiteral("EntryWarning"));
    EntryWarning->setWordWrap(true);
    EntryWarning->setStyleSheet(QStringLiteral("QLabel { color: #b00000; }"));
    EntryWarning->hide();

    // Each change goes through RunGuarded; the handler itself drops what a refresh or a missing
    // skin caused.
    connect(Edit1, &QLineEdit::textChanged, this, [this] { RunGuarded([this] { Edit1Change(); }); });
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { RunGuarded([this] { Memo1Change(); }); });
    connect(Memo2, &QPlainTextEdit::textChanged, this, [this] { RunGuarded([this] { Memo2Change(); }); });
    // A refused memo entry shows the warning and beeps. Memo2 gets a copy of the same callback,
    // and either memo's next accepted change hides the warning again.
    Memo1->OnRefused = [this](const QString& message) { ShowEntryRefused(message); };
    Memo2->OnRefused = Memo1->OnRefused;

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Skin TITLE"), page));
    layout->addWidget(Edit1);
    layout->addWidget(new QLabel(QStringLiteral("Skin AUTHOR"), page));
    layout->addWidget(Memo1);
    layout->addWidget(new QLabel(QStringLiteral("Skin COMMENT"), page));
    layout->addWidget(Memo2, 1);
    layout->addWidget(EntryWarning);
    return page;
}

QWidget* TFrameSkinProperties::MakeColorsPage()
{
    auto* page = new QWidget(this);
    const TSkinModule* module = SkinModule();
    // Without the module every icon is empty, and the page is still built.
    auto icon = [module](int index) { return module ? module->ImageList1.Icon(index) : QIcon(); };

    // The tool bar stands under the colours it acts on, one command a row: beside each other
    // the three captions need more room than the explorer gives at the main window's first size.
    ColorsToolBar = new QToolBar(page);
    ColorsToolBar->setOrientation(Qt::Vertical);
    ColorsToolBar->setMovable(false);
    // All three rows always: the page scrolls rather than fold them behind an overflow button.
    ColorsToolBar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ColorsToolBar->setIconSize(QSize(16, 16));
    ColorsToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ActionLoad = ColorsToolBar->addAction(icon(LoadColorsIcon), QStringLiteral("Load Colors from file"));
    ActionSave = ColorsToolBar->addAction(icon(SaveColorsIcon), QStringLiteral("Save Colors to file"));
    ActionResetColors = ColorsToolBar->addAction(icon(ResetColorsIcon), QStringLiteral("Reset All Colors"));
    connect(ActionLoad, &QAction::triggered, this, [this] { RunGuarded([this] { ActionLoadExecute(); }); });
    connect(ActionSave, &QAction::triggered, this, [this] { RunGuarded([this] { ActionSaveExecute(); }); });
    connect(ActionResetColors, &QAction::triggered, this, [this] { RunGuarded([this] { ActionResetColorsExecute(); }); });

    // The version is not stored in the skin: both buttons only pick which menu preview DrawPreview
    // draws, version 4 by default.
    cZentrel3 = new QRadioButton(QStringLiteral("Zentrel 3.xx"), page);
    cZentrel4 = new QRadioButton(QStringLiteral("Zentrel 4.xx"), page);
    cZentrel4->setChecked(true);
    for (QRadioButton* button : {cZentrel3, cZentrel4})
        connect(button, &QRadioButton::clicked, this, [this] { RunGuarded([this] { cZentrel3Click(); }); });
    auto* versions = new QHBoxLayout;
    versions->addWidget(cZentrel3);
    versions->addWidget(cZentrel4);
    versions->addStretch(1);

    auto* colors = new QGridLayout;
    colors->setHorizontalSpacing(6);
    colors->setVerticalSpacing(4);
    // One validator, parented to the page, serves all six fields; with the length limit of 6 a
    // field holds at most six hex digits.
    const auto* hexDigits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,6}")), page);
    for (int i = 0; i < MenuColorCount; ++i) {
        // Tags start at 1, matching MenuColorSlots[tag - 1] and the Panels, ResetButtons and
        // ColorEdits arrays at tag - 1.
        const int tag = i + 1;
        auto* swatch = new TShapeControl(std::make_unique<TRoundRectShape>(), page);
        swatch->setFixedSize(46, 22);
        swatch->setToolTip(QStringLiteral("Click to set color"));
        swatch->setCursor(Qt::PointingHandCursor);
        swatch->Shape().OnMouseDown = [this, tag](TCustomShape&, TMouseButton, TShiftState, int, int) {
            RunGuarded([this, tag] { Panel1MouseDown(tag); });
        };
        auto* reset = new QToolButton(page);
        reset->setIcon(icon(ImageList1Index::Clear));
        reset->setAutoRaise(true);
        reset->setToolTip(QStringLiteral("Click to Reset Color"));
        connect(reset, &QToolButton::clicked, this, [this, tag] { RunGuarded([this, tag] { SpeedButton2Click(tag); }); });
        auto* edit = new QLineEdit(page);
        edit->setToolTip(QStringLiteral("Set Manual Color"));
        edit->setValidator(hexDigits);
        edit->setMaxLength(6);
        edit->setPlaceholderText(QStringLiteral("none"));
        // Six of the widest letter plus 12 pixels, so any six digits show whole.
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("WWWWWW")) + 12);
        // textEdited fires only when the user types, not on setText from a refresh.
        // editingFinished writes the field back from the skin, so an unfinished "12a" returns to
        // the stored colour, or empty for none.
        connect(edit, &QLineEdit::textEdited, this, [this, tag] { RunGuarded([this, tag] { ColorEditChange(tag); }); });
        connect(edit, &QLineEdit::editingFinished, this, [this, tag] { RefreshColorEdit(tag); });
        Panels[size_t(i)] = swatch;
        ResetButtons[size_t(i)] = reset;
        ColorEdits[size_t(i)] = edit;
        colors->addWidget(new QLabel(QString::fromLatin1(MenuColorSlots[i].Caption), page), i, 0);
        colors->addWidget(swatch, i, 1);
        colors->addWidget(reset, i, 2);
        colors->addWidget(edit, i, 3);
    }
    colors->setColumnStretch(0, 1);

    ImgView = MakePreviewView(page, ":/velmoran/PreviewMenuBackdrop.png", SkinPreview::MenuWidth,
                              SkinPreview::MenuHeight, QSize(247, 358));
    ImgView2 = MakePreviewView(page, ":/velmoran/PreviewDialogBackdrop.png", SkinPreview::DialogWidth,
                               SkinPreview::DialogHeight, QSize(247, 198));

    auto* left = new QVBoxLayout;
    left->addLayout(versions);
    left->addSpacing(6);
    left->addLayout(colors);
    left->addSpacing(6);
    left->addWidget(ColorsToolBar, 0, Qt::AlignLeft);
    left->addSpacing(10);
    left->addWidget(ImgView2, 0, Qt::AlignLeft);
    left->addStretch(1);
    FColorsLeft = left;
    // Kept in FColorsBody, with the left column in FColorsLeft, so ArrangeColorsPage can turn the
    // row into a column and back.
    FColorsBody = new QBoxLayout(QBoxLayout::LeftToRight);
    FColorsBody->addLayout(left);
    FColorsBody->addSpacing(10);
    FColorsBody->addWidget(ImgView, 0, Qt::AlignTop | Qt::AlignLeft);
    FColorsBody->addStretch(1);

    // The page scrolls up and down in what room there is; the menu preview goes beside the
    // colours where the room is wide enough for both, else below them (ArrangeColorsPage).
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("ColorsBody"));
    body->setLayout(FColorsBody);
    ColorsScroller = new QScrollArea(page);
    ColorsScroller->setObjectName(QStringLiteral("ColorsScroller"));
    ColorsScroller->setFrameShape(QFrame::NoFrame);
    ColorsScroller->setWidgetResizable(true);
    ColorsScroller->setWidget(body);
    // This frame sees the viewport's resizes in eventFilter, where the page's layout is chosen.
    ColorsScroller->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ColorsScroller, 1);
    return page;
}

bool TFrameSkinProperties::eventFilter(QObject* watched, QEvent* event)
{
    // Only the viewport's resizes are acted on; every event, that one too, goes on to the base
    // class.
    if (ColorsScroller && watched == ColorsScroller->viewport() && event->type() == QEvent::Resize)
        ArrangeColorsPage(static_cast<QResizeEvent*>(event)->size().width());
    return QFrame::eventFilter(watched, event);
}

void TFrameSkinProperties::ArrangeColorsPage(int width)
{
    const QMargins margins = FColorsBody->contentsMargins();
    // The width of the row laid side by side: margins, the colour column's minimum, the 10 of
    // spacing added in MakeColorsPage, and the menu preview. Example: margins 9 and 9, column 300,
    // preview 247 need 575; a viewport 560 wide stacks the preview below the colours.
    const int sideBySide = margins.left() + FColorsLeft->minimumSize().width() + 10 + ImgView->width() + margins.right();
    const auto direction = width >= sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // Changed only when it differs, so a resize that keeps the direction does not lay the page out
    // again.
    if (FColorsBody->direction() != direction)
        FColorsBody->setDirection(direction);
}

QWidget* TFrameSkinProperties::MakeOtherPage()
{
    auto* page = new QWidget(this);
    ComboBox1 = new QComboBox(page);
    for (const char* item : PixelFormatItems)
        ComboBox1->addItem(QString::fromLatin1(item));
    // Also raised by RefreshControls' setCurrentIndex and by its -1; ComboBox1Change drops both.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { RunGuarded([this] { ComboBox1Change(); }); });

    auto* group = new QGroupBox(QStringLiteral("Build this Skin Bitmaps with"), page);
    auto* row = new QHBoxLayout(group);
    row->addWidget(new QLabel(QStringLiteral("Color bits Numbers: "), group));
    row->addWidget(ComboBox1);
    row->addStretch(1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addStretch(1);
    return page;
}

void TFrameSkinProperties::ShowSkin(TSkinComponent* skin)
{
    FSkin = skin;
    // With no skin the three tabs are disabled, so no handler gets input from them.
    FlatPageControl1->setEnabled(FSkin != nullptr);
    EntryWarning->hide();
    // The layers are rebuilt before RefreshControls, whose DrawPreview draws into them.
    SetupPreviewLayers();
    RefreshControls();
}

// Index 1 is the colours tab, the second one added in the constructor.
void TFrameSkinProperties::ShowColorsEditor() { FlatPageControl1->setCurrentIndex(1); }

void TFrameSkinProperties::SetupPreviewLayers()
{
    FMenuLayer = AddPreviewLayer(ImgView, SkinPreview::MenuWidth, SkinPreview::MenuHeight);
    FDialogLayer = AddPreviewLayer(ImgView2, SkinPreview::DialogWidth, SkinPreview::DialogHeight);
    ImgView->Image().SetScale(1);
}

void TFrameSkinProperties::RefreshControls()
{
    // FRefreshing is true until return, so the signals of the writes below are ignored. The
    // rollback restores the value it found, so the nested RefreshColorEdit leaves it true.
    const QScopedValueRollback refreshing(FRefreshing, true);
    const QString none;
    SetTextKeepingCursor(Edit1, FSkin ? FSkin->TITLE() : none);
    SetMemoText(Memo1, FSkin ? FSkin->AUTHOR() : none);
    SetMemoText(Memo2, FSkin ? FSkin->COMMENT() : none);
    for (int tag = 1; tag <= MenuColorCount; ++tag) {
        // With no skin every swatch shows none: an outline, and an empty field.
        const TColor color = FSkin ? MenuColor(tag) : clNone;
        TCustomShape& swatch = Panels[size_t(tag - 1)]->Shape();
        // A colour that is none shows as an empty outline, as the toolkit's brush draws it.
        swatch.SetBrush(TBrush32{color, color == clNone ? TBrushStyle::bsClear : TBrushStyle::bsSolid});
        RefreshColorEdit(tag);
    }
    // An index of -1 shows the combo box with no item, for no skin as for a format it does not
    // list.
    const int item = FSkin ? int(FSkin->PixelFormat()) - FirstListedPixelFormat : -1;
    ComboBox1->setCurrentIndex(item >= 0 && item < ComboBox1->count() ? item : -1);
    DrawPreview();
}

// Also called from a field's editingFinished, outside RefreshControls, hence its own FRefreshing
// guard.
void TFrameSkinProperties::RefreshColorEdit(int tag)
{
    const QScopedValueRollback refreshing(FRefreshing, true);
    // A colour that is none has no digits: its field stays empty under the word "none", as the
    // sources and the compiler name it, never the digits of its value.
    const bool none = !FSkin || MenuColor(tag) == clNone;
    SetTextKeepingCursor(ColorEdits[size_t(tag - 1)], none ? QString() : ColorToHexText(MenuColor(tag)));
}

void TFrameSkinProperties::DrawPreview()
{
    // No skin: both layers are cleared to transparent, showing the bare backdrops.
    if (!FSkin) {
        for (TBitmapLayer* layer : {MenuLayer(), DialogLayer()})
            if (layer)
                layer->Bitmap().Clear(clTransparentWhite32);
        return;
    }
    const TMenuPreviewColors colors = MenuPreviewColors(*FSkin);
    if (TBitmapLayer* layer = MenuLayer()) {
        // The version buttons choose the menu drawing; the dialog preview is the same for both.
        if (cZentrel3->isChecked())
            DrawMenu3Preview(layer->Bitmap(), colors);
        else
            DrawMenu4Preview(layer->Bitmap(), colors, &FMenu4Artwork, &FMenu4ArtworkMask);
    }
    if (TBitmapLayer* layer = DialogLayer())
        DrawDialogPreview(layer->Bitmap(), colors, DialogPreviewTexts(*FSkin));
}

// Every edit handler ends here. The refresh writes the skin's stored values back into every field
// and redraws the previews, so what the controls show is what the skin took.
void TFrameSkinProperties::SkinChanged()
{
    if (FRefreshing || !FSkin)
        return;
    if (OnNameChanged)
        OnNameChanged();
    FSkin->SetHasChange(true);
    RefreshControls();
}

TColor TFrameSkinProperties::PickColor(TColor color)
{
    // A cancelled picker gives no value, and the colour stays what it was.
    return ::PickColor(color).value_or(color);
}

// Needs a skin and a tag from 1 to MenuColorCount; every caller checks FSkin first.
TColor TFrameSkinProperties::MenuColor(int tag) const
{
    return MenuColorSlots[tag - 1].Get(*FSkin);
}

void TFrameSkinProperties::SetMenuColor(int tag, TColor color)
{
    MenuColorSlots[tag - 1].Set(*FSkin, color);
}

void TFrameSkinProperties::Edit1Change()
{
    if (FRefreshing || !FSkin)
        return;
    FSkin->SetTITLE(Edit1->text());
    SkinChanged();
}

void TFrameSkinProperties::Memo1Change()
{
    if (FRefreshing || !FSkin)
        return;
    EntryWarning->hide();
    FSkin->SetAUTHOR(Memo1->toPlainText());
    SkinChanged();
}

void TFrameSkinProperties::Memo2Change()
{
    if (FRefreshing || !FSkin)
        return;
    EntryWarning->hide();
    FSkin->SetCOMMENT(Memo2->toPlainText());
    SkinChanged();
}

void TFrameSkinProperties::Panel1MouseDown(int tag)
{
    if (FRefreshing || !FSkin)
        return;
    SetMenuColor(tag, PickColor(MenuColor(tag)));
    SkinChanged();
}

void TFrameSkinProperties::SpeedButton2Click(int tag)
{
    if (FRefreshing || !FSkin)
        return;
    SetMenuColor(tag, clNone);
    SkinChanged();
}

// Only a complete entry is applied: typing "FF00" changes nothing, the sixth digit, as in
// "FF0000", sets the colour. Emptying the field sets nothing; the reset button sets none.
void TFrameSkinProperties::ColorEditChange(int tag)
{
    if (FRefreshing || !FSkin)
        return;
    const QString text = ColorEdits[size_t(tag - 1)]->text();
    if (text.size() != 6)
        return;
    SetMenuColor(tag, HexTextToColor(text));
    SkinChanged();
}

void TFrameSkinProperties::ComboBox1Change()
{
    // Index -1, no item, is the refresh's way of showing an unlisted format and must not be
    // written back.
    if (FRefreshing || !FSkin || ComboBox1->currentIndex() < 0)
        return;
    FSkin->SetPixelFormat(TSkinPixelFormat(ComboBox1->currentIndex() + FirstListedPixelFormat));
    SkinChanged();
}

// Redraws only, since the version choice is no skin property.
void TFrameSkinProperties::cZentrel3Click() { DrawPreview(); }

QString TFrameSkinProperties::LibrariesFolder() const
{
    const TProgramSettings* settings = GetProgramSettings();
    // Without the settings the dialogs get an empty initial folder.
    return settings ? settings->LibrariesFolder : QString();
}

void TFrameSkinProperties::ActionLoadExecute()
{
    if (!FSkin)
        return;
    OpenDialog1.InitialDir = LibrariesFolder();
    const std::optional<QString> fileName = OpenFileName(OpenDialog1);
    if (!fileName)
        return;
    // Kept so the dialog offers this file again next time.
    OpenDialog1.FileName = *fileName;
    const TIniFile ini(*fileName);
    FSkin->LoadMenuColors(&ini);
    // Writes the loaded colours into the fields and swatches and redraws the previews.
    RefreshControls();
}

void TFrameSkinProperties::ActionSaveExecute()
{
    if (!FSkin)
        return;
    SaveDialog1.InitialDir = LibrariesFolder();
    const std::optional<QString> fileName = SaveFileName(SaveDialog1);
    if (!fileName)
        return;
    SaveDialog1.FileName = *fileName;
    TIniFile ini(*fileName);
    FSkin->SaveMenuColors(&ini);
}

void TFrameSkinProperties::ActionResetColorsExecute()
{
    if (!FSkin)
        return;
    FSkin->ResetMenuColors();
    RefreshControls();
}

// Called by the memos when they refuse an entry; the next accepted memo change and the next
// ShowSkin hide the warning.
void TFrameSkinProperties::ShowEntryRefused(const QString& message)
{
    EntryWarning->setText(message);
    EntryWarning->show();
    QApplication::beep();
}
