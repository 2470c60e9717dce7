/*
 * Builds the editor form shared by the page and popup editors: a tool bar, the position fields, an
 * opacity slider and a visibility button above the image view, and a splitter holding the object
 * list. Every action and control forwards to the bound controller through RunCanvas. The
 * controller reports back through OnControlsChanged, and ShowControls then writes Controls() into
 * the widgets with their signals blocked, so those writes never come back as user edits. The image
 * panel's width is kept in FWantedImageWidth and applied on each resize until the first show.
 * FLaidOut then makes ImagePanelWidth read the splitter's real size instead.
 */
#include "designer/canvas/ObjectsCanvasFrame.h"

#include "designer/app/ProgramModule.h"
#include "designer/canvas/FFramePageObjectsList.h"
#include "designer/canvas/ObjectsCanvasController.h"
#include "designer/canvas/PhoneScreenGeometry.h"
#include "platform/widgets/ImageViewWidget.h"
#include "platform/widgets/UiBoundary.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

/** The positions have no limit of their own; a spin box needs one. */
constexpr int PositionLimit = 99999;

// Actions that pass -1 get an empty icon, as does every action when no skin module is loaded.
QIcon ToolIcon(int index)
{
    const TSkinModule* module = SkinModule();
    return module && index >= 0 ? module->ImageList1.Icon(index) : QIcon();
}

// The state comes from the controller, so the blocker keeps the action from emitting toggled for a
// change the user did not make.
void SetChecked(QAction* action, bool checked)
{
    const QSignalBlocker blocker(action);
    action->setChecked(checked);
}

} // namespace

// Every widget gets a parent here, so Qt deletes them along with the frame; ImgView and
// ObjectsList sit inside their panels from the start.
TObjectsCanvasFrame::TObjectsCanvasFrame(QWidget* parent, int listKind)
    : QFrame(parent)
    , ToolBar1(new QToolBar(this))
    , PanelForImage(new QFrame(this))
    , PanelForObjectList(new QFrame(this))
    , Splitter1(new QSplitter(Qt::Horizontal, this))
    , ImgView(new TImage32Widget(PanelForImage))
    , ObjectsList(new TFrameSkinObjectsList(PanelForObjectList, listKind))
{
    // The order matters: CreateControls puts the actions on the tool bar and connects
    // ButtonReSample to ActionReSample_Nearest, and CreateMenus needs both the actions and
    // ButtonReSample.
    CreateActions();
    CreateControls();
    CreateMenus();
}

// The child widgets, menus and actions are QObject children of the frame and go with it.
TObjectsCanvasFrame::~TObjectsCanvasFrame() = default;

TImgView32& TObjectsCanvasFrame::View() const { return *ImgView->ImgView(); }

void TObjectsCanvasFrame::RunCanvas(const std::function<void(TObjectsCanvasController&)>& call)
{
    // With no canvas bound, or after Unbind, actions and controls do nothing.
    if (!FCanvas)
        return;
    RunGuarded([this, &call] { call(*FCanvas); });
}

QAction* TObjectsCanvasFrame::MakeAction(const char* caption, int imageIndex,
                                         const std::function<void(TObjectsCanvasController&)>& call)
{
    // The call is captured by value, so each action keeps its own copy of the std::function after
    // MakeAction returns.
    auto* action = new QAction(QString::fromUtf8(caption), this);
    action->setToolTip(action->text());
    action->setIcon(ToolIcon(imageIndex));
    connect(action, &QAction::triggered, this, [this, call] { RunCanvas(call); });
    return action;
}

void TObjectsCanvasFrame::CreateActions()
{
    using namespace ImageList1Index;
    using C = TObjectsCanvasController;
    ActionSelEditImages = MakeAction("Edit Images", Picture, [](C& c) { c.EditImages(); });
    ActionSelResetPosition = MakeAction("Reset Position (X=0,Y=0)", Undo, [](C& c) { c.ResetPosition(); });
    ActionSelOriginalSize = MakeAction("Set Original Size", Refresh, [](C& c) { c.OriginalSize(); });
    // Each filter action has no icon and captures its own filter value, so all seven share one
    // controller method.
    auto resample = [this](const char* caption, TStretchFilter filter) {
        return MakeAction(caption, -1, [filter](C& c) { c.ReSample(filter); });
    };
    ActionReSample_Nearest = resample("ReSample \"Nearest\"", TStretchFilter::sfNearest);
    ActionReSample_Draft = resample("ReSample \"Draft\"", TStretchFilter::sfDraft);
    ActionReSample_Linear = resample("ReSample \"Linear\"", TStretchFilter::sfLinear);
    ActionReSample_Cosine = resample("ReSample \"Cosine\"", TStretchFilter::sfCosine);
    ActionReSample_Spline = resample("ReSample \"Spline\"", TStretchFilter::sfSpline);
    ActionReSample_Lanczos = resample("ReSample \"Lanczos\"", TStretchFilter::sfLanczos);
    ActionReSample_Mitchell = resample("ReSample \"Mitchell\"", TStretchFilter::sfMitchell);
    ActionRotateRight90 = MakeAction("Rotate Right 90°", RotateRight, [](C& c) { c.RotateRight90(); });
    ActionRotateRight180 = MakeAction("Rotate Right 180°", -1, [](C& c) { c.RotateRight180(); });
    ActionRotateRight270 = MakeAction("Rotate Right 270°", RotateLeft, [](C& c) { c.RotateRight270(); });
    ActionSelFlipHorizontally = MakeAction("Flip Horizontally", FlipH, [](C& c) { c.FlipHorizontally(); });
    ActionSelFlipVertically = MakeAction("Flip Vertically", FlipV, [](C& c) { c.FlipVertically(); });
    ActionZoomIN = MakeAction("Zoom IN", ZoomIn, [](C& c) { c.ZoomIn(); });
    ActionZoomOUT = MakeAction("Zoom OUT", ZoomOut, [](C& c) { c.ZoomOut(); });
    ActionZoom100 = MakeAction("Set Zoom to 100%", -1, [](C& c) { c.Zoom100(); });
    // These two actions have no icon, so they get a short text for their tool buttons instead of
    // the long caption.
    ActionZoom100->setIconText(QStringLiteral("100%"));
    ActionRotateRight180->setIconText(QStringLiteral("180°"));
    mImageInterpolate = MakeAction("Interpolate", -1, [](C& c) { c.ImageInterpolateClicked(); });
    mImageInterpolate->setToolTip(QStringLiteral("Interpolate the view"));
    mSelInterpolate = MakeAction("Interpolate", -1, [](C& c) { c.SelInterpolateClicked(); });
    mSelCropped = MakeAction("Cropped", -1, [](C& c) { c.SelCroppedClicked(); });
    // The three check actions start checked; after Bind, ShowControls replaces these states with
    // the controller's.
    for (QAction* check : {mImageInterpolate, mSelInterpolate, mSelCropped}) {
        check->setCheckable(true);
        check->setChecked(true);
    }
}

void TObjectsCanvasFrame::CreateControls()
{
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(16, 16));
    // AddFileActions inserts before this action, so load and save end up in front of the zoom
    // group.
    FFirstViewAction = ActionZoomIN;
    ToolBar1->addActions({ActionZoomIN, ActionZoomOUT, ActionZoom100, mImageInterpolate});
    ToolBar1->addSeparator();
    ToolBar1->addAction(ActionSelEditImages);
    ToolBar1->addSeparator();
    ToolBar1->addActions({ActionSelResetPosition, ActionSelOriginalSize});
    ToolBar1->addSeparator();
    ToolBar1->addActions({ActionRotateRight90, ActionRotateRight180, ActionRotateRight270});
    ToolBar1->addSeparator();
    ToolBar1->addActions({ActionSelFlipHorizontally, ActionSelFlipVertically});
    ButtonReSample = new QToolButton(ToolBar1);
    ButtonReSample->setObjectName(QStringLiteral("ButtonReSample"));
    ButtonReSample->setText(QStringLiteral("ReSample"));
    ButtonReSample->setToolTip(QStringLiteral("ReSample (Default is Nearest)"));
    // In MenuButtonPopup mode, clicking the button itself triggers Nearest (connected below), and
    // the arrow opens the menu of all seven filters that CreateMenus attaches.
    ButtonReSample->setPopupMode(QToolButton::MenuButtonPopup);
    connect(ButtonReSample, &QToolButton::clicked, ActionReSample_Nearest, &QAction::trigger);
    ToolBar1->addWidget(ButtonReSample);

    // The position fields, the opacity and the visibility over the canvas.
    auto spin = [this](const char* name, int minimum, int maximum) {
        auto* box = new QSpinBox(PanelForImage);
        box->setObjectName(QLatin1String(name));
        box->setRange(minimum, maximum);
        box->setMinimumWidth(64);
        connect(box, &QSpinBox::valueChanged, this, [this] { PositionFieldChanged(); });
        return box;
    };
    auto label = [this](const char* text, QSpinBox* buddy) {
        auto* l = new QLabel(QString::fromUtf8(text), PanelForImage);
        l->setBuddy(buddy);
        return l;
    };
    // Positions may be negative and range from -99999 to 99999; width and height go from 1 to
    // MaxObjectSize.
    SpinEdit1 = spin("SpinEdit1", -PositionLimit, PositionLimit);
    SpinEdit2 = spin("SpinEdit2", -PositionLimit, PositionLimit);
    SpinEdit3 = spin("SpinEdit3", 1, MaxObjectSize);
    SpinEdit4 = spin("SpinEdit4", 1, MaxObjectSize);
    LabelPosX = label("Pos X :", SpinEdit1);
    LabelPosY = label("Pos Y :", SpinEdit2);
    LabelWidth = label("Width :", SpinEdit3);
    LabelHeight = label("Height :", SpinEdit4);
    // Two rows of label and field pairs; column 4 takes the spare width, so the fields stay packed
    // to the left.
    auto* fields = new QGridLayout;
    fields->setContentsMargins(4, 2, 4, 2);
    fields->setHorizontalSpacing(6);
    fields->setVerticalSpacing(2);
    fields->addWidget(LabelPosX, 0, 0);
    fields->addWidget(SpinEdit1, 0, 1);
    fields->addWidget(LabelPosY, 0, 2);
    fields->addWidget(SpinEdit2, 0, 3);
    fields->addWidget(LabelWidth, 1, 0);
    fields->addWidget(SpinEdit3, 1, 1);
    fields->addWidget(LabelHeight, 1, 2);
    fields->addWidget(SpinEdit4, 1, 3);
    fields->setColumnStretch(4, 1);

    LabelTransparency = new QLabel(QStringLiteral("Transparency:"), PanelForImage);
    cLayerOpacity = new QSlider(Qt::Horizontal, PanelForImage);
    cLayerOpacity->setObjectName(QStringLiteral("cLayerOpacity"));
    // The slider covers 0 to 255 and starts at 255, full opacity.
    cLayerOpacity->setRange(0, 255);
    cLayerOpacity->setValue(255);
    // The file keeps the faded pictures, not the slider: say what it fades and from where.
    cLayerOpacity->setToolTip(QStringLiteral(
        "Fades the selected object: every picture the phone shows of it, pressed and selected looks too.\n"
        "It starts at full opacity over the pictures as they were opened or last changed:\n"
        "the project keeps the faded pictures, not the slider's place."));
    LabelTransparency->setToolTip(cLayerOpacity->toolTip());
    LabelTransparency->setBuddy(cLayerOpacity);
    // Each move of the slider reaches the controller; ShowControls blocks this signal while it
    // sets the value from Controls().
    connect(cLayerOpacity, &QSlider::valueChanged, this,
            [this](int value) { RunCanvas([value](TObjectsCanvasController& c) { c.OpacityChanged(value); }); });
    ButtonVisible = new QToolButton(PanelForImage);
    ButtonVisible->setObjectName(QStringLiteral("ButtonVisible"));
    ButtonVisible->setText(QStringLiteral("Hidden"));
    ButtonVisible->setToolTip(QStringLiteral("Click to set Visible or not"));
    ButtonVisible->setCheckable(true);
    ButtonVisible->setAutoRaise(true);
    // toggled carries the button's new checked state, which the controller receives as down.
    connect(ButtonVisible, &QToolButton::toggled, this,
            [this](bool down) { RunCanvas([down](TObjectsCanvasController& c) { c.VisibleButtonClicked(down); }); });
    auto* opacity = new QHBoxLayout;
    opacity->setContentsMargins(4, 0, 4, 2);
    opacity->addWidget(LabelTransparency);
    opacity->addWidget(cLayerOpacity, 1);
    opacity->addWidget(ButtonVisible);

    ImgView->setObjectName(QStringLiteral("ImgView"));
    // The view is at least the phone screen's width plus 4 pixels wide, and 120 high.
    ImgView->setMinimumSize(PhoneScreen::Width + 4, 120);
    // Kept so that derived forms can add rows through ImageColumn(), and so that WholeSize can
    // read its size hint.
    FImageColumn = new QVBoxLayout(PanelForImage);
    FImageColumn->setContentsMargins(0, 0, 0, 0);
    FImageColumn->setSpacing(0);
    FImageColumn->addLayout(fields);
    FImageColumn->addLayout(opacity);
    FImageColumn->addWidget(ImgView, 1);
    PanelForImage->setObjectName(QStringLiteral("PanelForImage"));

    auto* listLayout = new QVBoxLayout(PanelForObjectList);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(ObjectsList);
    PanelForObjectList->setObjectName(QStringLiteral("PanelForObjectList"));

    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->addWidget(PanelForImage);
    Splitter1->addWidget(PanelForObjectList);
    // Neither panel can be dragged down to nothing.
    Splitter1->setChildrenCollapsible(false);
    // A wider window gives its room to the list: the canvas keeps the width the user chose.
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(Splitter1, 1);
}

void TObjectsCanvasFrame::CreateMenus()
{
    // The context menu gets its own entries for five of the filters; each entry forwards to the
    // shared action.
    MenuReSample = new QMenu(QStringLiteral("ReSample"), this);
    // The context menu's five filters, as the tool button's menu holds all seven.
    auto item = [this](const char* caption, QAction* action) {
        // The entry has its own short caption, so it is a separate QAction: triggering it triggers
        // the shared action, and its enabled state follows that action's enabledChanged.
        QAction* entry = MenuReSample->addAction(QLatin1String(caption));
        connect(entry, &QAction::triggered, action, &QAction::trigger);
        connect(action, &QAction::enabledChanged, entry, &QAction::setEnabled);
        // The enabled state is copied once here, because enabledChanged reports only later
        // changes.
        entry->setEnabled(action->isEnabled());
    };
    item("ReSample Nearest", ActionReSample_Nearest);
    item("ReSample Linear", ActionReSample_Linear);
    item("ReSample Spline", ActionReSample_Spline);
    item("ReSample Lanczos", ActionReSample_Lanczos);
    item("ReSample Mitchell", ActionReSample_Mitchell);
    // The tool button's menu holds the seven filter actions themselves, so their enabled states
    // show there with no extra wiring.
    auto* all = new QMenu(ButtonReSample);
    all->addActions({ActionReSample_Nearest, ActionReSample_Draft, ActionReSample_Linear, ActionReSample_Cosine,
                     ActionReSample_Spline, ActionReSample_Lanczos, ActionReSample_Mitchell});
    ButtonReSample->setMenu(all);

    PopupMenuForSelLayer = new QMenu(this);
    PopupMenuForSelLayer->setObjectName(QStringLiteral("PopupMenuForSelLayer"));
    PopupMenuForSelLayer->addAction(ActionSelEditImages);
    PopupMenuForSelLayer->addSeparator();
    PopupMenuForSelLayer->addActions({ActionSelResetPosition, ActionSelOriginalSize});
    PopupMenuForSelLayer->addMenu(MenuReSample);
    PopupMenuForSelLayer->addSeparator();
    PopupMenuForSelLayer->addActions({ActionRotateRight90, ActionRotateRight180, ActionRotateRight270});
    PopupMenuForSelLayer->addActions({ActionSelFlipHorizontally, ActionSelFlipVertically});
    PopupMenuForSelLayer->addSeparator();
    PopupMenuForSelLayer->addActions({mSelInterpolate, mSelCropped});
    PopupMenuForSelLayer->addSeparator();
    PopupMenuForSelLayer->addActions({ActionZoomIN, ActionZoomOUT, ActionZoom100});
    // The menu opens only for right clicks on the view's viewport; pos is in viewport coordinates,
    // hence mapToGlobal.
    QWidget* viewport = ImgView->viewport();
    viewport->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(viewport, &QWidget::customContextMenuRequested, this,
            [this, viewport](const QPoint& pos) { PopupMenuForSelLayer->popup(viewport->mapToGlobal(pos)); });
}

void TObjectsCanvasFrame::AddFileActions(QAction* load, QAction* save)
{
    // Produces: load, save, separator, Zoom IN and the rest of the view group.
    ToolBar1->insertActions(FFirstViewAction, {load, save});
    ToolBar1->insertSeparator(FFirstViewAction);
}

void TObjectsCanvasFrame::AddToolBarWidget(QWidget* widget)
{
    // Puts the widget between the separator that follows Interpolate and a new separator that
    // comes before Edit Images.
    ToolBar1->insertWidget(ActionSelEditImages, widget);
    ToolBar1->insertSeparator(ActionSelEditImages);
}

void TObjectsCanvasFrame::Bind(TObjectsCanvasController* canvas)
{
    // canvas is dereferenced below, so it must not be null; the form takes over the controller's
    // single OnControlsChanged slot.
    FCanvas = canvas;
    canvas->OnControlsChanged = [this] { ShowControls(); };
    // Shows the controller's current state right away instead of waiting for its first change.
    ShowControls();
}

void TObjectsCanvasFrame::Unbind()
{
    // Clears the callback so the controller stops calling into a form that is being destroyed.
    if (FCanvas)
        FCanvas->OnControlsChanged = nullptr;
    FCanvas = nullptr;
}

void TObjectsCanvasFrame::PositionFieldChanged()
{
    // All four current values are read, so the controller always receives a complete rectangle,
    // even when only one field changed.
    const int x = SpinEdit1->value();
    const int y = SpinEdit2->value();
    const int w = SpinEdit3->value();
    const int h = SpinEdit4->value();
    RunCanvas([=](TObjectsCanvasController& c) { c.PositionControlsChanged(x, y, w, h); });
}

void TObjectsCanvasFrame::ShowControls()
{
    // ShowControls is virtual; this base part shows only the shared controls and does nothing
    // while unbound.
    if (!FCanvas)
        return;
    const TCanvasControlStates& c = FCanvas->Controls();
    const std::pair<QSpinBox*, int> fields[] = {{SpinEdit1, c.PosX}, {SpinEdit2, c.PosY}, {SpinEdit3, c.Width},
                                                {SpinEdit4, c.Height}};
    for (const auto& [box, value] : fields) {
        // Without the blocker, setValue would emit valueChanged and PositionFieldChanged would
        // send the shown values straight back to the controller.
        const QSignalBlocker blocker(box);
        box->setValue(value);
    }
    // Each label is enabled together with its field, and the ReSample button follows the same
    // Resamples flag as the seven filter actions.
    const std::pair<QWidget*, bool> enabled[] = {
        {SpinEdit1, c.PosXEnabled}, {LabelPosX, c.PosXEnabled},     {SpinEdit2, c.PosYEnabled},
        {LabelPosY, c.PosYEnabled}, {SpinEdit3, c.WidthEnabled},    {LabelWidth, c.WidthEnabled},
        {SpinEdit4, c.HeightEnabled}, {LabelHeight, c.HeightEnabled}, {LabelTransparency, c.TransparencyEnabled},
        {cLayerOpacity, c.TransparencyEnabled}, {ButtonVisible, c.VisibleButtonEnabled},
        {ButtonReSample, c.Resamples},
    };
    for (const auto& [widget, on] : enabled)
        widget->setEnabled(on);
    // An empty style sheet puts the default colour back once PositionLabelsRed is false.
    const QString labelStyle = c.PositionLabelsRed ? QStringLiteral("color: red;") : QString();
    for (QLabel* l : {LabelPosX, LabelPosY, LabelWidth, LabelHeight})
        l->setStyleSheet(labelStyle);
    {
        const QSignalBlocker blocker(cLayerOpacity);
        cLayerOpacity->setValue(c.Opacity);
    }
    {
        const QSignalBlocker blocker(ButtonVisible);
        ButtonVisible->setChecked(c.VisibleButtonDown);
    }
    // Disabling a filter action here also disables its context-menu entry, through the
    // enabledChanged connections made in CreateMenus.
    const std::pair<QAction*, bool> actions[] = {
        {ActionSelEditImages, c.EditImages},     {ActionSelResetPosition, c.ResetPosition},
        {ActionSelOriginalSize, c.OriginalSize}, {ActionRotateRight90, c.Rotations},
        {ActionRotateRight180, c.Rotations},     {ActionRotateRight270, c.Rotations},
        {ActionSelFlipHorizontally, c.Flips},    {ActionSelFlipVertically, c.Flips},
        {ActionReSample_Nearest, c.Resamples},   {ActionReSample_Draft, c.Resamples},
        {ActionReSample_Linear, c.Resamples},    {ActionReSample_Cosine, c.Resamples},
        {ActionReSample_Spline, c.Resamples},    {ActionReSample_Lanczos, c.Resamples},
        {ActionReSample_Mitchell, c.Resamples},  {mSelInterpolate, c.SelInterpolateEnabled},
        {mSelCropped, c.SelCroppedEnabled},
    };
    for (const auto& [action, on] : actions)
        action->setEnabled(on);
    SetChecked(mSelInterpolate, c.SelInterpolateChecked);
    SetChecked(mSelCropped, c.SelCroppedChecked);
    SetChecked(mImageInterpolate, c.ImageInterpolateChecked);
}

void TObjectsCanvasFrame::ApplyLayout(int imagePanelWidth, int treeHeight)
{
    // A width or height of 0 or less leaves the form's current value in place.
    if (imagePanelWidth > 0) {
        FWantedImageWidth = imagePanelWidth;
        ApplyWantedWidth();
    }
    if (treeHeight > 0)
        ObjectsList->SetTreeHeight(treeHeight);
}

// Sets the splitter so the image panel gets the wanted width, within limits. For example, total
// 800 with wanted 300 gives 300 and 500; total 500 with wanted 600 gives 460 and 40.
void TObjectsCanvasFrame::ApplyWantedWidth()
{
    const int total = Splitter1->width();
    // Before the splitter has a width there is nothing to share out; the wanted width is kept for
    // a later call.
    if (total <= 0)
        return;
    // The upper limit leaves at least 40 pixels for the list.
    const int left = std::clamp(FWantedImageWidth, PanelForImage->minimumSizeHint().width(), std::max(1, total - 40));
    Splitter1->setSizes({left, std::max(total - left, 1)});
}

int TObjectsCanvasFrame::ImagePanelWidth() const
{
    // Before the first show the splitter's sizes are not real ones, so the width last asked for is
    // returned instead.
    return FLaidOut ? Splitter1->sizes().value(0) : FWantedImageWidth;
}

int TObjectsCanvasFrame::TreeHeight() const { return ObjectsList->TreeHeight(); }

QSize TObjectsCanvasFrame::WholeSize() const
{
    // The column over the canvas as its layout wants it, with the view's frame around the
    // whole screen in place of the view's own hint.
    const QSize screen(PhoneScreen::Width + 2 * ImgView->frameWidth(), PhoneScreen::Height + 2 * ImgView->frameWidth());
    // Takes the column's height hint, removes the view's own height hint and adds the whole framed
    // screen height.
    const QSize column = FImageColumn->sizeHint() - QSize(0, ImgView->sizeHint().height()) + QSize(0, screen.height());
    // The image side is as wide as the widest of the wanted width, the column, the framed screen
    // and the panel's minimum.
    const int imageWidth = std::max({FWantedImageWidth, column.width(), screen.width(),
                                     PanelForImage->minimumSizeHint().width()});
    const int width = std::max(ToolBar1->sizeHint().width(),
                               imageWidth + Splitter1->handleWidth() + ObjectsList->WholeWidth());
    // The height is the tool bar's plus the taller of the image column and the list's minimum.
    return QSize(width, ToolBar1->sizeHint().height() + std::max(column.height(), ObjectsList->minimumSizeHint().height()));
}

void TObjectsCanvasFrame::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    // Only the first show applies the wanted width; after that the splitter keeps whatever the
    // user drags it to.
    if (!FLaidOut) {
        FLaidOut = true;
        ApplyWantedWidth();
    }
}

void TObjectsCanvasFrame::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // Until the form is shown its size is not the one it will have: the wanted width is
    // applied again at the first showing.
    if (!FLaidOut)
        ApplyWantedWidth();
}
