/*
 * Tests a layer panel that is bound to a selection frame and shows and edits whatever layer that
 * frame holds. Values() reads the panel's numbers, LayerKind() sorts what is bound, and each
 * setter writes through to the layer and the frame. OnRefresh, OnLayerEdited and
 * OnLayerNameChanged report back to the editor. The TPanelView fixture builds a scene whose frame
 * already holds a 40 x 30 bitmap layer named Layer1 at (50, 50). The panel is bound in the
 * constructor, so every test starts with one refresh already counted.
 */
#include "imageeditor/xImgLayerPanel.h"

#include "imaging/layers/XGR32_GridLayer.h"

#include "common/MarkedPicture.h"
#include "imageeditor/support/LayerScene.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The scene, with the panel bound to its frame, counting the panel's refreshes.
struct TPanelView : TLayerScene {
    // OnRefresh is set before the panel is bound, so the refresh that binding fires is counted;
    // the first test expects exactly that one.
    TPanelView()
    {
        Panel.OnRefresh = [this] { ++Refreshes; };
        Panel.BindSelectionFrame(Frame);
    }
    // The panel is a member and the scene is the base, so the panel is destroyed before the
    // scene's frame and layer. That lets it give back the frame's change event while the frame
    // still exists.
    TLayerPanel Panel;
    int Refreshes = 0;
};

} // namespace

// The numbers come from the scene's layer: position 50, scale 1, opacity 255, 40 x 30, named
// Layer1. The single refresh is the one from binding in the fixture.
TEST(xImgLayerPanel, ABitmapLayerShowsItsTransformationAndProperties)
{
    TPanelView v;
    EXPECT_EQ(v.Panel.LayerKind(), lkBitmap);
    EXPECT_EQ(v.Panel.BoundLayer(), v.Layer);
    EXPECT_EQ(v.Refreshes, 1);
    const TLayerPanelValues values = v.Panel.Values();
    EXPECT_EQ(values.Transform.PositionX, 50);
    EXPECT_EQ(values.Transform.ScaleX, 1);
    EXPECT_EQ(values.Opacity, 255);
    EXPECT_FALSE(values.Interpolate);
    EXPECT_TRUE(values.Visible);
    EXPECT_EQ(values.Width, 40);
    EXPECT_EQ(values.Height, 30);
    EXPECT_EQ(values.Name, QStringLiteral("Layer1"));
}

// The kind is read from the frame's child when binding: no child gives lkNothing, a TPropertyLayer
// gives lkNamed, and a TGridLayer gives lkTransformation. The panel is bound again after each
// SetChildLayer so the new child is read.
TEST(xImgLayerPanel, KindsOfWhatIsBound)
{
    TCustomImage32 view;
    auto* frame = view.Layers().Add<TExtRubberBandLayer>();
    auto* named = view.Layers().Add<TPropertyLayer>();
    auto* grid = view.Layers().Add<TGridLayer>();
    TLayerPanel panel;
    panel.BindSelectionFrame(frame);
    EXPECT_EQ(panel.LayerKind(), lkNothing);
    frame->SetChildLayer(named);
    panel.BindSelectionFrame(frame);
    EXPECT_EQ(panel.LayerKind(), lkNamed);
    EXPECT_EQ(panel.BitmapLayer(), nullptr);
    frame->SetChildLayer(grid);
    panel.BindSelectionFrame(frame);
    EXPECT_EQ(panel.LayerKind(), lkTransformation);
    // The bitmap-only edits do nothing for another kind.
    panel.SetVisible(true);
    EXPECT_FALSE(grid->Visible());
    EXPECT_EQ(panel.SetName(QStringLiteral("x")), QStringLiteral("x"));
    panel.BindSelectionFrame(nullptr);
    EXPECT_EQ(panel.SelectionFrame(), nullptr);
    EXPECT_EQ(panel.LayerKind(), lkNothing);
}

TEST(xImgLayerPanel, NothingBoundShowsZerosAnOpaqueOpacityAndNoName)
{
    TPanelView v;
    v.Frame->SetChildLayer(nullptr);
    v.Panel.BindSelectionFrame(v.Frame);
    EXPECT_EQ(v.Panel.LayerKind(), lkNothing);
    const TLayerPanelValues values = v.Panel.Values();
    // Every one of the nine transform fields is zero, including ScaleX and ScaleY, which are 1 for
    // a bound bitmap.
    EXPECT_EQ(values.Transform, (TLayerTransformValues{0, 0, 0, 0, 0, 0, 0, 0, 0})) << "scaling included";
    EXPECT_EQ(values.Opacity, 255);
    EXPECT_FALSE(values.Interpolate);
    EXPECT_FALSE(values.Cropped);
    EXPECT_TRUE(values.Name.isEmpty());
    // Edits are inert.
    v.Panel.SetAngle(45);
    v.Panel.SetOpacity(10);
    EXPECT_EQ(v.Layer->Angle(), 0);
    EXPECT_EQ(v.Layer->Bitmap().MasterAlpha(), 255);
}

// Anchor 0 puts the pivot at the centre, so PivotX is 40 / 2 = 20. The layer is set as the frame's
// child again and rebound so the frame takes that pivot.
TEST(xImgLayerPanel, ATypedAngleRotatesTheLayerAtOnceAndTheRestStays)
{
    TPanelView v;
    v.Layer->SetPivotAnchor(0);
    v.Frame->SetChildLayer(v.Layer);
    v.Panel.BindSelectionFrame(v.Frame);
    v.Refreshes = 0;
    v.Panel.SetAngle(45);
    EXPECT_EQ(v.Layer->Angle(), 45);
    EXPECT_EQ(v.Frame->Angle(), 45);
    EXPECT_GE(v.Refreshes, 1);
    const TLayerPanelValues values = v.Panel.Values();
    EXPECT_EQ(values.Transform.Angle, 45);
    EXPECT_EQ(values.Transform.PositionX, 50);
    EXPECT_EQ(values.Transform.PivotX, 20);
    EXPECT_EQ(values.Transform.ScaleY, 1);

    v.Panel.SetPosition(10.5f, -3);
    v.Panel.SetScaling(2, 0.5f);
    v.Panel.SetSkew(0.25f, 0);
    v.Panel.SetPivot(1, 2);
    // Field order, matched to the setters above: angle, position X and Y, scale X and Y, pivot X
    // and Y, skew X and Y.
    const TLayerTransformValues expected{45, 10.5f, -3, 2, 0.5f, 1, 2, 0.25f, 0};
    EXPECT_EQ(v.Layer->TransformValues(), expected);
    EXPECT_EQ(v.Panel.Values().Transform, expected);
}

// The fixture's Drag goes through the frame, so the panel hears of the move only through the
// frame's change event.
TEST(xImgLayerPanel, ADragThroughTheSelectionFrameRefreshesTheValuesAsItMoves)
{
    TPanelView v;
    v.Refreshes = 0;
    // Inside the frame: a move by (15, 7).
    v.Drag({70, 65}, {85, 72});
    EXPECT_GE(v.Refreshes, 1);
    // A move of (15, 7) takes position (50, 50) to (65, 57).
    EXPECT_EQ(v.Layer->PositionX(), 65);
    EXPECT_EQ(v.Panel.Values().Transform.PositionX, 65);
    EXPECT_EQ(v.Panel.Values().Transform.PositionY, 57);
    // The right side by +20: ScaleX grows by 20 / 40.
    v.Drag({105, 72}, {125, 72});
    // After the move the right edge is at 65 + 40 = 105. Dragging it 20 pixels gives ScaleX = 1 +
    // 20 / 40 = 1.5.
    EXPECT_FLOAT_EQ(v.Panel.Values().Transform.ScaleX, 1.5f);
}

// Opacity maps to the bitmap's MasterAlpha, and Interpolate maps to the stretch filter: linear
// when true, nearest when false.
TEST(xImgLayerPanel, BitmapPropertiesGoIntoTheLayer)
{
    TPanelView v;
    v.Panel.SetOpacity(100);
    EXPECT_EQ(v.Layer->Bitmap().MasterAlpha(), 100);
    v.Panel.SetInterpolate(true);
    EXPECT_EQ(v.Layer->Bitmap().StretchFilter(), TStretchFilter::sfLinear);
    v.Panel.SetInterpolate(false);
    EXPECT_EQ(v.Layer->Bitmap().StretchFilter(), TStretchFilter::sfNearest);
    v.Panel.SetCropped(true);
    EXPECT_TRUE(v.Layer->Cropped());
    v.Panel.SetVisible(false);
    EXPECT_FALSE(v.Layer->Visible());
    const TLayerPanelValues values = v.Panel.Values();
    EXPECT_EQ(values.Opacity, 100);
    EXPECT_TRUE(values.Cropped);
    EXPECT_FALSE(values.Visible);
}

// An empty name is refused: SetName returns the current name and fires no rename event. A real
// name is stored and reported once with the layer.
TEST(xImgLayerPanel, AnEmptyNameIsGivenBackANewOneRenamesTheLayer)
{
    TPanelView v;
    std::vector<QString> renamed;
    v.Panel.OnLayerNameChanged = [&](TPropertyLayer* layer, const QString& name) {
        EXPECT_EQ(layer, v.Layer);
        renamed.push_back(name);
    };
    EXPECT_EQ(v.Panel.SetName(QString()), QStringLiteral("Layer1"));
    EXPECT_TRUE(renamed.empty());
    EXPECT_EQ(v.Panel.SetName(QStringLiteral("Sky")), QStringLiteral("Sky"));
    EXPECT_EQ(v.Layer->Name(), QStringLiteral("Sky"));
    EXPECT_EQ(renamed, std::vector<QString>{QStringLiteral("Sky")});
}

// Anchor numbers index PivotMenuCaptions. Anchor 5 puts the pivot at the layer's bottom-right
// corner (40, 30), and anchor 0 puts it at the centre (20, 15).
TEST(xImgLayerPanel, MovePivotPutsItOnTheAnchorAndTheLayerTakesIt)
{
    TPanelView v;
    v.Panel.MovePivotTo(5); // "Move Pivot to BottomRight"
    EXPECT_EQ(v.Panel.Values().Transform.PivotX, 40);
    EXPECT_EQ(v.Panel.Values().Transform.PivotY, 30);
    EXPECT_EQ(v.Layer->PivotX(), 40) << "the layer never stands apart from its frame";
    EXPECT_EQ(v.Layer->PivotY(), 30);
    EXPECT_EQ(v.Panel.LayerKind(), lkBitmap);
    v.Panel.MovePivotTo(0);
    EXPECT_EQ(v.Layer->PivotX(), 20);
    EXPECT_EQ(v.Layer->PivotY(), 15);
    // Anchors 9 and -1 are outside the table, so the pivot stays at (20, 15).
    v.Panel.MovePivotTo(9);
    v.Panel.MovePivotTo(-1);
    EXPECT_EQ(v.Layer->PivotX(), 20);
    EXPECT_STREQ(PivotMenuCaptions[5], "Move Pivot to BottomRight");
}

// ResizeLayer changes the bitmap and the frame's child size together, and the panel's Width
// follows.
TEST(xImgLayerPanel, AConfirmedSizeResizesTheBitmapAndTheFrameTakesIt)
{
    TPanelView v;
    v.Refreshes = 0;
    v.Panel.ResizeLayer(60, 20);
    EXPECT_EQ(v.Layer->Bitmap().Width(), 60);
    EXPECT_EQ(v.Layer->Bitmap().Height(), 20);
    EXPECT_EQ(v.Frame->ChildWidth(), 60);
    EXPECT_EQ(v.Frame->ChildHeight(), 20);
    EXPECT_EQ(v.Panel.Values().Width, 60);
    EXPECT_GE(v.Refreshes, 1);
    // The same size, or none, changes nothing.
    v.Layer->Bitmap().Clear(clBlue32);
    v.Panel.ResizeLayer(60, 20);
    v.Panel.ResizeLayer(0, 20);
    // The blue pixel survives only if neither call above reallocated or cleared the bitmap.
    EXPECT_EQ(v.Layer->Bitmap().Pixel(0, 0), clBlue32);
    EXPECT_EQ(v.Layer->Bitmap().Width(), 60);
}

TEST(xImgLayerPanel, AConfirmedSizeKeepsThePictureAtTheTopLeft)
{
    // Resizing never wipes the layer: the old pixels stay unscaled from the top-left corner,
    // cut where the new size is smaller, the rest transparent white.
    TPanelView v;
    // MakeMarked replaces the bitmap's pixels and size, so the panel is bound again to read the
    // new size before resizing.
    MakeMarked(v.Layer->Bitmap());
    v.Panel.BindSelectionFrame(v.Frame);
    v.Panel.ResizeLayer(12, 8);
    const TBitmap32& b = v.Layer->Bitmap();
    ASSERT_EQ(b.Width(), 12);
    ASSERT_EQ(b.Height(), 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(b.Pixel(x, y), x < 10 ? Marked(x, y) : 0x00FFFFFFu) << x << "," << y;
}

// Freeing the child layer empties the panel but leaves it bound to the frame, with one refresh.
TEST(xImgLayerPanel, AFreedLayerOrFrameLeavesThePanelEmpty)
{
    TPanelView v;
    v.Refreshes = 0;
    v.Layer->Free();
    EXPECT_EQ(v.Panel.LayerKind(), lkNothing);
    EXPECT_EQ(v.Panel.BoundLayer(), nullptr);
    EXPECT_EQ(v.Panel.SelectionFrame(), v.Frame);
    EXPECT_EQ(v.Refreshes, 1);
    EXPECT_TRUE(v.Panel.Values().Name.isEmpty());
    v.Panel.SetAngle(30);
    v.Panel.SetOpacity(3);
    v.Panel.ResizeLayer(5, 5);
    v.Panel.MovePivotTo(1);
    // Every edit here must be a no-op on the freed layer, and an empty name gives back an empty
    // name.
    EXPECT_EQ(v.Panel.SetName(QString()), QString());

    // "New Image" frees every layer, the frame too.
    TPanelView w;
    w.View.Layers().Clear();
    EXPECT_EQ(w.Panel.SelectionFrame(), nullptr);
    EXPECT_EQ(w.Panel.LayerKind(), lkNothing);
    w.Panel.SetAngle(30);
    EXPECT_EQ(w.Panel.Values().Transform.Angle, 0);
}

// Binding another frame takes the panel's handler off the old frame's OnChange. Only the new frame
// then refreshes the panel: one angle change gives one refresh.
TEST(xImgLayerPanel, RebindingMovesTheChangeEventToTheNewFrame)
{
    TPanelView v;
    auto* other = v.View.Layers().Add<TExtRubberBandLayer>();
    other->SetChildLayer(v.Layer);
    v.Panel.BindSelectionFrame(other);
    EXPECT_FALSE(bool(v.Frame->OnChange)) << "the old frame no longer refreshes the panel";
    v.Refreshes = 0;
    other->SetAngle(10);
    EXPECT_EQ(v.Refreshes, 1);
    {
        // A second panel in its own scope takes the old frame's event; its destructor must clear
        // it again.
        TLayerPanel second;
        second.BindSelectionFrame(v.Frame);
        EXPECT_TRUE(bool(v.Frame->OnChange));
    }
    EXPECT_FALSE(bool(v.Frame->OnChange)) << "a panel that goes gives the change event back";
}

TEST(xImgLayerPanel, EveryEditThatChangesTheLayerIsReported)
{
    // The editor marks its image changed from these, so that closing asks before the edit is
    // lost; an edit that changes nothing (the value the layer has) is not reported.
    struct Case {
        const char* What;
        std::function<void(TLayerPanel&)> Edit;
        bool Reported;
    };
    const Case cases[] = {
        {"angle", [](TLayerPanel& p) { p.SetAngle(45); }, true},
        {"position", [](TLayerPanel& p) { p.SetPosition(3, 4); }, true},
        {"the position it has", [](TLayerPanel& p) { p.SetPosition(50, 50); }, false},
        {"scaling", [](TLayerPanel& p) { p.SetScaling(2, 2); }, true},
        {"skew", [](TLayerPanel& p) { p.SetSkew(0.5f, 0); }, true},
        {"pivot", [](TLayerPanel& p) { p.SetPivot(1, 1); }, true},
        {"opacity", [](TLayerPanel& p) { p.SetOpacity(128); }, true},
        {"the opacity it has", [](TLayerPanel& p) { p.SetOpacity(255); }, false},
        {"visibility", [](TLayerPanel& p) { p.SetVisible(false); }, true},
        {"filter", [](TLayerPanel& p) { p.SetInterpolate(true); }, true},
        {"cropping", [](TLayerPanel& p) { p.SetCropped(true); }, true},
        {"size", [](TLayerPanel& p) { p.ResizeLayer(20, 20); }, true},
        {"the size it has", [](TLayerPanel& p) { p.ResizeLayer(40, 30); }, false},
        {"a size from the dialog", [](TLayerPanel& p) { p.LayerResized(); }, true},
        {"name", [](TLayerPanel& p) { p.SetName(QStringLiteral("sky")); }, true},
        {"an empty name", [](TLayerPanel& p) { p.SetName(QString()); }, false},
        {"the pivot to the bottom right", [](TLayerPanel& p) { p.MovePivotTo(5); }, true},
    };
    // Each case gets a fresh view, so no edit builds on another. The "it has" cases use the
    // scene's own values: position (50, 50), opacity 255 and size 40 x 30.
    for (const Case& c : cases) {
        TPanelView v;
        int reported = 0;
        v.Panel.OnLayerEdited = [&] { ++reported; };
        c.Edit(v.Panel);
        EXPECT_EQ(reported, c.Reported ? 1 : 0) << c.What;
    }
}
