/*
 * Builds the curves dialog: a 256 x 256 graph with a 12-pixel range bar beside and below it, a
 * channel choice, two reset buttons, and paired speed buttons for the histogram scale and the
 * curve type. All of these are drawn and edited through a TGimpCurvesTool32, made each time the
 * program shows the form, from the protocol's preview base. Control handlers and graph mouse
 * events forward to the tool and then redraw only the pictures named in their flags. A reset, or
 * the release of a mouse press on the graph, runs a preview, and ApplyOperation fills it by
 * applying the tool's curves. Closing drops the tool and removes any override cursor this form
 * set.
 */
#include "imaging/effects/dialogs/XGR32_DlgCurvesAdj.h"

#include "platform/core/FlagScope.h"
#include "platform/widgets/Cursors.h"
#include "platform/widgets/ImageControl.h"
#include "platform/widgets/UiBoundary.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Picture sizes in pixels, placed by hand in the panel: the graph at x 40 ends at 296, and the X
// bar at y 285 ends at 297, both inside 313.
constexpr int GraphSide = 256;
constexpr int BarSide = 12;
constexpr int PanelSide = 313;

// The speed buttons' pictures, drawn in black on a transparent 20 x 20 square.
enum class TCurvesGlyph { LinearHistogram, LogHistogram, SmoothCurve, FreeCurve };

QIcon GlyphIcon(TCurvesGlyph glyph)
{
    constexpr int S = 20;
    // The background is transparent so that only the black ink shows on the button.
    TBitmap32 b(S, S);
    b.Clear(clTransparent32);
    constexpr TColor32 ink = clBlack32;
    switch (glyph) {
    case TCurvesGlyph::LinearHistogram:
    case TCurvesGlyph::LogHistogram: {
        // Five columns standing on a base line: heights in proportion, or their logarithms.
        const int linear[5] = {3, 6, 9, 12, 15};
        const int logarithmic[5] = {7, 11, 13, 14, 15};
        const int* heights = glyph == TCurvesGlyph::LinearHistogram ? linear : logarithmic;
        // Column i starts at x 2 + 3i and rises from y 18 by its height. Example: i = 4 with
        // height 15 fills from (14, 3) to (16, 18).
        for (int i = 0; i < 5; ++i)
            b.FillRect(2 + 3 * i, 18 - heights[i], 4 + 3 * i, 18, ink);
        b.HorzLine(1, 18, 18, ink);
        break;
    }
    case TCurvesGlyph::SmoothCurve: {
        // A bowed curve through three control points, as the graph shows one.
        const auto curveY = [](int x) {
            // t runs 0..1 as x goes 2..17, and y = 17 - 15(1 - (1 - t)^2) climbs fast, then
            // flattens. x 2 gives 17, x 17 gives 2, and x 7 (t = 1/3) gives 8.67, rounded to 9.
            const double t = (x - 2) / 15.0;
            return int(std::lround(17 - 15 * (1 - (1 - t) * (1 - t))));
        };
        // Each segment starts at the previous x, so there are no gaps where y jumps by more than
        // one pixel.
        for (int x = 3; x <= 17; ++x)
            b.LineS(x - 1, curveY(x - 1), x, curveY(x), ink);
        // Small squares at x 2, 7 and 17 sit on the curve as its control points.
        for (const int x : {2, 7, 17})
            b.FillRect(x - 1, curveY(x) - 1, x + 2, curveY(x) + 2, ink);
        break;
    }
    case TCurvesGlyph::FreeCurve: {
        const int points[][2] = {{2, 16}, {5, 11}, {7, 13}, {10, 6}, {12, 9}, {15, 3}, {17, 4}};
        for (size_t i = 1; i < std::size(points); ++i)
            b.LineS(points[i - 1][0], points[i - 1][1], points[i][0], points[i][1], ink);
        break;
    }
    }
    // copy() gives the icon an image with pixels of its own, independent of b, which is destroyed
    // on return.
    return QIcon(QPixmap::fromImage(b.AsQImage().copy()));
}

// The button is checkable, so the group in ButtonPair can keep one of each pair pressed. Its fixed
// 30 x 28 size frames the 20 x 20 icon.
QToolButton* SpeedButton(QWidget* parent, const QString& name, TCurvesGlyph glyph)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setCheckable(true);
    button->setAutoRaise(false);
    button->setIcon(GlyphIcon(glyph));
    button->setIconSize(QSize(20, 20));
    button->setFixedSize(30, 28);
    return button;
}

QGroupBox* ButtonPair(QWidget* parent, const QString& name, const QString& caption, QToolButton*& first,
                      const QString& firstName, TCurvesGlyph firstGlyph, QToolButton*& second,
                      const QString& secondName, TCurvesGlyph secondGlyph)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    first = SpeedButton(box, firstName, firstGlyph);
    second = SpeedButton(box, secondName, secondGlyph);
    // Each pair starts on its left choice (linear, smooth); the exclusive group then keeps exactly
    // one checked.
    first->setChecked(true);
    // The group is owned by the box, so it lives as long as the buttons it groups.
    auto* group = new QButtonGroup(box);
    group->setExclusive(true);
    group->addButton(first);
    group->addButton(second);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(6, 4, 6, 6);
    row->setSpacing(4);
    row->addWidget(first);
    row->addWidget(second);
    row->addStretch(1);
    return box;
}

TImage32Control* PictureControl(QWidget* parent, const QString& name, int x, int y, int w, int h)
{
    // The control is handed a w x h black bitmap of its own to show; GraphPicture and the other
    // accessors reach it through Image().Bitmap().
    auto image = std::make_unique<TCustomImage32>();
    image->Bitmap().SetSize(w, h, clBlack32);
    image->SetSize(w, h);
    auto* control = new TImage32Control(std::move(image), parent);
    control->setObjectName(name);
    control->setGeometry(x, y, w, h);
    return control;
}

} // namespace

// Unlike the tool-window default of the base class, this form is a plain Qt::Dialog window.
TfrmGimpCurves::TfrmGimpCurves(QWidget* parent)
    : TAdjustmentForm(parent, TAdjustmentProtocol::TPreviewBase::OwnCopy, TAdjustmentProtocol::TCopies::Emptied,
                      Qt::Dialog)
{
    setObjectName(u"frmGimpCurves"_s);
    setWindowTitle(u"Adjust Curves"_s);
    // The size is fixed, so the layouts below arrange the controls but never resize the window.
    setFixedSize(ClientWidth, ClientHeight);

    lblCurvesChannel = new QLabel(u"Channel:"_s, this);
    lblCurvesChannel->setObjectName(u"lblCurvesChannel"_s);
    cmbbxCurvesChannel = new QComboBox(this);
    cmbbxCurvesChannel->setObjectName(u"cmbbxCurvesChannel"_s);
    cmbbxCurvesChannel->addItems({u"Value"_s, u"Red"_s, u"Green"_s, u"Blue"_s});
    cmbbxCurvesChannel->setMinimumWidth(100);
    lblCurvesChannel->setBuddy(cmbbxCurvesChannel);
    btnCurveChannelRest = new QPushButton(u"Channel Rest"_s, this);
    btnCurveChannelRest->setObjectName(u"btnCurveChannelRest"_s);
    // Not auto-default, so Enter still goes to OK, the dialog's default button.
    btnCurveChannelRest->setAutoDefault(false);
    btnCurvesResetAllChannels = new QPushButton(u"Reset"_s, this);
    btnCurvesResetAllChannels->setObjectName(u"btnCurvesResetAllChannels"_s);
    btnCurvesResetAllChannels->setAutoDefault(false);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(u"Panel1"_s);
    Panel1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // The panel has no layout; its fixed size keeps the pictures placed by coordinates inside it.
    Panel1->setFixedSize(PanelSide, PanelSide);
    img32YRange = PictureControl(Panel1, u"img32YRange"_s, 16, 17, BarSide, GraphSide);
    img32Graph = PictureControl(Panel1, u"img32Graph"_s, 40, 17, GraphSide, GraphSide);
    img32XRange = PictureControl(Panel1, u"img32XRange"_s, 40, 285, GraphSide, BarSide);
    // Mouse tracking lets moves without a button held reach img32GraphMouseMove. The event filter
    // catches the pointer leaving the graph.
    img32Graph->setCursor(CursorOf(crCross));
    img32Graph->setMouseTracking(true);
    img32Graph->installEventFilter(this);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(u"GroupBox1"_s);
    lblXCoord = new QLabel(GroupBox1);
    lblXCoord->setObjectName(u"lblXCoord"_s);
    lblYCoord = new QLabel(GroupBox1);
    lblYCoord->setObjectName(u"lblYCoord"_s);
    auto* coords = new QVBoxLayout(GroupBox1);
    coords->setContentsMargins(8, 6, 6, 6);
    // Room for "X: 255" however the labels start.
    for (QLabel* label : {lblXCoord, lblYCoord}) {
        label->setMinimumHeight(label->fontMetrics().height());
        coords->addWidget(label);
    }

    // The histogram pair has no caption; the tooltips below name its two choices instead.
    grpbxHistogramType = ButtonPair(this, u"grpbxHistogramType"_s, QString(), spdbtnLinearHistogram,
                                    u"spdbtnLinearHistogram"_s, TCurvesGlyph::LinearHistogram, spdbtnLogHistogram,
                                    u"spdbtnLogHistogram"_s, TCurvesGlyph::LogHistogram);
    spdbtnLinearHistogram->setToolTip(u"Linear"_s);
    spdbtnLogHistogram->setToolTip(u"Logarithmic"_s);
    grpbxCurvesType = ButtonPair(this, u"grpbxCurvesType"_s, u"Curves Type:"_s, spdbtnSmoothCurve,
                                 u"spdbtnSmoothCurve"_s, TCurvesGlyph::SmoothCurve, spdbtnFreeCurve,
                                 u"spdbtnFreeCurve"_s, TCurvesGlyph::FreeCurve);

    auto* top = new QHBoxLayout;
    top->addWidget(lblCurvesChannel);
    top->addWidget(cmbbxCurvesChannel);
    top->addStretch(1);
    top->addWidget(btnCurveChannelRest);
    top->addWidget(btnCurvesResetAllChannels);

    auto* side = new QVBoxLayout;
    side->addWidget(GroupBox1);
    side->addWidget(grpbxHistogramType);
    side->addWidget(grpbxCurvesType);
    side->addStretch(1);

    auto* middle = new QHBoxLayout;
    middle->addWidget(Panel1, 0, Qt::AlignTop);
    middle->addLayout(side, 1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    column->addLayout(top);
    column->addLayout(middle, 1);
    column->addWidget(ButtonRow());

    connect(cmbbxCurvesChannel, &QComboBox::currentIndexChanged, this,
            [this] { RunGuarded([this] { ChangeCurvesChannel(); }); });
    connect(btnCurveChannelRest, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnCurveChannelRestClick(); }); });
    connect(btnCurvesResetAllChannels, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { btnCurvesResetAllChannelsClick(); }); });
    // The button is captured so that one handler can tell the two choices of a pair apart.
    for (QToolButton* button : {spdbtnLinearHistogram, spdbtnLogHistogram})
        connect(button, &QToolButton::clicked, this,
                [this, button] { RunGuarded([this, button] { ChangeHistogramType(button); }); });
    for (QToolButton* button : {spdbtnSmoothCurve, spdbtnFreeCurve})
        connect(button, &QToolButton::clicked, this,
                [this, button] { RunGuarded([this, button] { ChangneCurvesType(button); }); });

    // The image's callbacks pass only x and y on; the handlers map these to graph coordinates
    // themselves.
    TCustomImage32& graph = img32Graph->Image();
    graph.OnMouseDown = [this](TCustomImage32&, TMouseButton, TShiftState, int x, int y, TCustomLayer*) {
        img32GraphMouseDown(x, y);
    };
    graph.OnMouseMove = [this](TCustomImage32&, TShiftState, int x, int y, TCustomLayer*) { img32GraphMouseMove(x, y); };
    graph.OnMouseUp = [this](TCustomImage32&, TMouseButton, TShiftState, int x, int y, TCustomLayer*) {
        img32GraphMouseUp(x, y);
    };
}

TfrmGimpCurves::~TfrmGimpCurves()
{
    // Without this, a form destroyed while its override cursor is set would leave that cursor on
    // the whole application. It is removed only if this form set one.
    SetScreenCursor(crDefault);
}

TBitmap32& TfrmGimpCurves::GraphPicture() { return img32Graph->Image().Bitmap(); }
TBitmap32& TfrmGimpCurves::XRangePicture() { return img32XRange->Image().Bitmap(); }
TBitmap32& TfrmGimpCurves::YRangePicture() { return img32YRange->Image().Bitmap(); }

bool TfrmGimpCurves::Execute(TBitmap32* Bitmap)
{
    // No first preview: the picture changes only once a curve is drawn or reset.
    return ExecuteOn(Bitmap, nullptr);
}

void TfrmGimpCurves::showEvent(QShowEvent* event)
{
    TAdjustmentForm::showEvent(event);
    // Only showings made by the program rebuild the tool. A spontaneous show from the window
    // system keeps the curves drawn so far.
    if (!event->spontaneous())
        RunGuarded([this] { FormShow(); });
}

void TfrmGimpCurves::FormShow()
{
    lblXCoord->clear();
    lblYCoord->clear();
    // Gives the tool an empty bitmap when the protocol has no preview base, as when Execute gets
    // no bitmap. Being static, it exists past this call.
    static const TBitmap32 none;
    const TBitmap32* working = Protocol().PreviewBase();
    FTool = std::make_unique<TGimpCurvesTool32>(working ? *working : none);
    FDragging = false;
    {
        // FTool already exists here, so without the updating flag ChangeCurvesChannel would set
        // the channel and draw. The full drawing below covers that.
        const TFlagScope updating(Protocol().UpdatingFlag());
        cmbbxCurvesChannel->setCurrentIndex(0);
    }
    // setChecked emits no clicked signal, so these only put the buttons back on their first
    // choice, without calling ChangeHistogramType or ChangneCurvesType.
    spdbtnLinearHistogram->setChecked(true);
    spdbtnSmoothCurve->setChecked(true);
    // Draws all three pictures for the new tool.
    DrawTool(CurvesDrawXBar | CurvesDrawYBar | CurvesDrawGraph);
}

void TfrmGimpCurves::FormClose(int modalResult)
{
    // The base class runs first: it runs a pending preview, which calls ApplyOperation and so
    // still needs FTool. Only then is the tool dropped.
    TAdjustmentForm::FormClose(modalResult);
    FTool.reset();
    FDragging = false;
    // Any override cursor left by a drag or a hover goes away with the dialog.
    SetScreenCursor(crDefault);
}

void TfrmGimpCurves::ApplyOperation(TBitmap32& target)
{
    // Without a tool, the target stays as RunPreview left it, with the base copied back.
    if (FTool)
        FTool->ApplyCurves(target);
}

void TfrmGimpCurves::DrawTool(int Flags)
{
    if (FTool)
        FTool->Draw(Flags, &GraphPicture(), &XRangePicture(), &YRangePicture());
}

void TfrmGimpCurves::ChangeCurvesChannel()
{
    // Updating is true during FormShow's channel reset. There is no tool before the first showing
    // or after closing.
    if (Updating() || !FTool)
        return;
    FTool->SetChannel(cmbbxCurvesChannel->currentIndex());
    // A new channel redraws all three pictures.
    DrawTool(CurvesDrawXBar | CurvesDrawYBar | CurvesDrawGraph);
}

void TfrmGimpCurves::ChangeHistogramType(const QToolButton* Sender)
{
    if (!FTool)
        return;
    // Only the graph flag is passed, so the bars keep their pictures.
    FTool->SetHistogramScale(Sender == spdbtnLogHistogram ? HistogramLogarithmic : HistogramLinear);
    DrawTool(CurvesDrawGraph);
}

void TfrmGimpCurves::ChangneCurvesType(const QToolButton* Sender)
{
    if (!FTool)
        return;
    FTool->SetCurveType(Sender == spdbtnFreeCurve ? CurveFree : CurveSmooth);
    // Redraws the graph and the X bar; the Y bar is left as it is.
    DrawTool(CurvesDrawXBar | CurvesDrawGraph);
}

void TfrmGimpCurves::btnCurveChannelRestClick() { Reset(&TGimpCurvesTool32::ResetChannel); }

void TfrmGimpCurves::btnCurvesResetAllChannelsClick() { Reset(&TGimpCurvesTool32::ResetAllChannels); }

// Takes the tool's reset member, for one channel or for all, so that both buttons share the redraw
// and the preview.
void TfrmGimpCurves::Reset(void (TGimpCurvesTool32::*reset)())
{
    if (!FTool)
        return;
    (FTool.get()->*reset)();
    DrawTool(CurvesDrawXBar | CurvesDrawGraph);
    // Runs at once rather than through RequestPreview. RunPreview copies the base back first, so
    // the reset curves apply to the untouched picture, not on top of the last preview.
    RunPreview();
}

void TfrmGimpCurves::img32GraphMouseDown(int X, int Y)
{
    if (!FTool)
        return;
    const TBitmap32& graph = GraphPicture();
    // Maps the control's pixel position to graph coordinates using the picture's own size, 256 x
    // 256 here.
    const QPoint p = TGimpCurvesTool32::GraphCoordinates(X, Y, graph.Width(), graph.Height());
    FTool->GraphMouseDown(p.x(), p.y());
    DrawTool(CurvesDrawXBar | CurvesDrawGraph);
    // Set after the tool has taken the press, so every move from now on counts as a drag until the
    // release.
    FDragging = true;
}

void TfrmGimpCurves::img32GraphMouseMove(int X, int Y)
{
    if (!FTool)
        return;
    const TBitmap32& graph = GraphPicture();
    const QPoint p = TGimpCurvesTool32::GraphCoordinates(X, Y, graph.Width(), graph.Height());
    // A cursor is set only when the tool returns one; an empty result leaves the current cursor.
    if (const std::optional<TCursor> cursor = FTool->GraphMouseMove(p.x(), p.y(), FDragging))
        SetScreenCursor(*cursor);
    // A hover without a drag skips the redraw but still updates the coordinate labels.
    if (FDragging)
        DrawTool(CurvesDrawXBar | CurvesDrawGraph);
    lblXCoord->setText(u"X: %1"_s.arg(p.x()));
    lblYCoord->setText(u"Y: %1"_s.arg(p.y()));
}

void TfrmGimpCurves::img32GraphMouseUp(int, int)
{
    // The drag ends and the cursor resets even without a tool, so no override cursor outlives a
    // release.
    FDragging = false;
    SetScreenCursor(crDefault);
    if (!FTool)
        return;
    FTool->GraphMouseUp();
    // One preview per drag, at its end, instead of one at every move.
    RunPreview();
}

bool TfrmGimpCurves::eventFilter(QObject* watched, QEvent* event)
{
    // The size-all cursor says what a click on the graph would do; off the graph it would say
    // nothing true, so it goes when the pointer leaves.
    if (watched == img32Graph && event->type() == QEvent::Leave)
        SetScreenCursor(crDefault);
    // Leave is only observed here; every event passes on to the base filter.
    return TAdjustmentForm::eventFilter(watched, event);
}

void TfrmGimpCurves::SetScreenCursor(TCursor Cursor)
{
    // Keeps at most one override cursor on Qt's stack. The first cursor other than the default
    // pushes one and sets FScreenCursorSet, later ones replace it, and crDefault pops it only if
    // this form pushed it. Calls from mouse up, leave, close and the destructor therefore never
    // pop a cursor set by others.
    if (Cursor == crDefault) {
        if (FScreenCursorSet)
            QGuiApplication::restoreOverrideCursor();
        FScreenCursorSet = false;
    } else if (FScreenCursorSet) {
        QGuiApplication::changeOverrideCursor(CursorOf(Cursor));
    } else {
        QGuiApplication::setOverrideCursor(CursorOf(Cursor));
        FScreenCursorSet = true;
    }
}
