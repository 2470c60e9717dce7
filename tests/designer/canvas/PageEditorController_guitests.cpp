// The page editor's canvas without its form: the view model driven with the mouse in screen
// pixels (zoom 1, the view exactly the screen's size), the object list's logic beside it.

#include "designer/canvas/PageEditorController.h"

#include "brixel/BrixelCompiler.h"
#include "designer/app/FVelmoranProgramVars.h"
#include "designer/app/ProgramModule.h"
#include "designer/canvas/UnitEditorLayers.h"
#include "designer/sources/UnitSkinToTextFileAPI.h"
#include "designer/tester/TesterEngine.h"
#include "designer/support/DesignerTestSupport.h"
#include "designer/support/EditorTestFixture.h"
#include "designer/support/TestSkinBuilder.h"
#include "designer/support/ViewMouse.h"
#include "document/XSkin.h"
#include "document/XSkinPageObjects.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Exceptions.h"
#include "platform/gfx/Transforms.h"
#include "platform/widgets/ImageView.h"

#include <QDir>
#include <QFile>
#include <QPoint>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

using namespace DesignerTest;

namespace {

constexpr TColor32 Grey = 0xFF8A8A8Au;
constexpr TColor32 Blue = 0xFF3050C0u;
constexpr TColor32 Red = 0xFFC03030u;

/** Left half red, right half blue: a flip shows. */
void PaintHalves(TBitmap32& bitmap, int w, int h)
{
    bitmap.SetSize(w, h, Blue);
    bitmap.FillRect(0, 0, w / 2, h, Red);
}

class PageCanvas : public TEditorTest {
protected:
    void SetUp() override
    {
        TEditorTest::SetUp();
        View.SetSize(208, 320);
        Page = AddPage(Skin, QStringLiteral("Start"));
    }
    void FreeEditors() override { Canvas.reset(); }

    TPageEditorController& Show(TSkinPage* page)
    {
        if (!Canvas)
            Canvas = std::make_unique<TPageEditorController>(View, List);
        Canvas->ShowPage(page);
        return *Canvas;
    }
    TPageObjectLayer* Layer(int index) { return dynamic_cast<TPageObjectLayer*>(View.Layers().Items(index)); }
    void Click(int x, int y, TShiftState keys = 0) { ClickView(View, x, y, keys); }
    void Drag(int x0, int y0, int x1, int y1, TShiftState keys = 0) { DragView(View, x0, y0, x1, y1, keys); }
    TFloatRect Frame() const { return Canvas->RubberBand()->Location(); }
    /** The canvas lets go of the page, whose objects are then removed. */
    void ClearPage()
    {
        if (Canvas)
            Canvas->ShowPage(nullptr);
        Page->Objects().Clear();
    }

    TSkinPage* Page = nullptr;
    TImgView32 View;
    TObjectsListController List;
    std::unique_ptr<TPageEditorController> Canvas;
};

// ---------------------------------------------------------------------------------------------
// Geometry: status bars, offsets, page types

TEST_F(PageCanvas, StatusBarsAndObjectOffsetFollowTheScreenType)
{
    struct TCase {
        int ScreenType;
        bool Top;
        bool Bottom;
        int ScreenY;
    };
    const TCase cases[] = {{0, true, true, 25}, {1, false, true, 0}, {2, false, false, 0}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.ScreenType);
        Page->Objects().Clear();
        Page->SetSCREENTYPE(c.ScreenType);
        AddPicture(*Page, 10, 0, 20, 20, Grey);
        Show(Page);
        EXPECT_EQ(Layer(0)->Location().Top, c.ScreenY);
        EXPECT_EQ(Canvas->TopBarLayer() != nullptr, c.Top);
        EXPECT_EQ(Canvas->BottomBarLayer() != nullptr, c.Bottom);
        EXPECT_EQ(Canvas->Controls().PageType, c.ScreenType);
        // The bottom bar lies over the objects, its bottom on the screen's.
        if (TBitmapLayer* bar = Canvas->BottomBarLayer()) {
            EXPECT_EQ(bar->Location().Bottom, 320);
            EXPECT_GT(bar->Index(), Layer(0)->Index());
        }
        // An object at Y 0 shows "Pos Y :" 0 whatever lies above it.
        Canvas->SelectLayer(Layer(0));
        EXPECT_EQ(Canvas->Controls().PosY, 0);
        EXPECT_EQ(Frame().Top, c.ScreenY);
    }
}

TEST_F(PageCanvas, APageWithoutObjectsShowsItsBarsAndItsType)
{
    TSkinPage* full = AddPage(Skin, QStringLiteral("Full"), 1);
    AddPicture(*full, 0, 0, 20, 20, Grey);
    Show(full);
    ASSERT_EQ(Canvas->Controls().PageType, 1);
    // The empty normal page after a full-screen page: both bars, and the combo shows "Normal".
    Show(Page);
    EXPECT_NE(Canvas->TopBarLayer(), nullptr);
    EXPECT_NE(Canvas->BottomBarLayer(), nullptr);
    EXPECT_EQ(Canvas->Controls().PageType, 0);
}

TEST_F(PageCanvas, SwitchingToFullScreenMovesTheObjectsUpAndDropsTheTopBar)
{
    AddPicture(*Page, 10, 0, 20, 20, Grey);
    AddPicture(*Page, 40, 30, 20, 20, Blue);
    Show(Page);
    Canvas->SelectLayer(Layer(1));
    Canvas->PageTypeChanged(1);
    EXPECT_EQ(Page->SCREENTYPE(), 1);
    EXPECT_TRUE(Page->HasChange());
    EXPECT_EQ(Layer(0)->Location().Top, 0);
    EXPECT_EQ(Canvas->TopBarLayer(), nullptr);
    EXPECT_NE(Canvas->BottomBarLayer(), nullptr);
    // The same object stays selected, now at its own position on the screen.
    ASSERT_NE(Canvas->SelectedLayer(), nullptr);
    EXPECT_EQ(Canvas->SelectedLayer()->Obj(), Page->Objects().Items(1));
    EXPECT_EQ(Frame().Top, 30);
    // While a list event is handled a page-type change is ignored.
    Canvas->Updating = true;
    Canvas->PageTypeChanged(2);
    EXPECT_EQ(Page->SCREENTYPE(), 1);
}

// ---------------------------------------------------------------------------------------------
// Selection, position fields and the frame

TEST_F(PageCanvas, PositionFieldsShowAndSetTheFrameWithTheOffset)
{
    AddPicture(*Page, 10, 20, 30, 40, Grey);
    Show(Page);
    Click(15, 50);   // inside the picture at screen (10, 45)
    ASSERT_EQ(Canvas->SelectedLayer(), Layer(0));
    const TCanvasControlStates& c = Canvas->Controls();
    EXPECT_EQ((std::vector{c.PosX, c.PosY, c.Width, c.Height}), (std::vector{10, 20, 30, 40}));
    EXPECT_EQ(List.SelectedRow(), 0);

    Canvas->PositionControlsChanged(5, 6, 50, 60);
    EXPECT_EQ(Frame(), (TFloatRect{5, 31, 55, 91}));
    EXPECT_EQ(Layer(0)->Location(), (TFloatRect{5, 31, 55, 91}));
    EXPECT_TRUE(Layer(0)->Modified());
    EXPECT_TRUE(Page->HasChange());   // typed like dragged: the question before closing comes
    Canvas->StoreLayers();
    const auto* picture = static_cast<TPagePicture*>(Page->Objects().Items(0));
    EXPECT_EQ(picture->X(), 5);
    EXPECT_EQ(picture->Y(), 6);
    EXPECT_EQ(picture->Bitmap.Width(), 50);
    EXPECT_FALSE(Layer(0)->Modified());

    // Filled while UpdatingControls, a change is not taken.
    Canvas->UpdatingControls = true;
    Canvas->PositionControlsChanged(70, 70, 10, 10);
    EXPECT_EQ(Frame().Left, 5);
}

TEST_F(PageCanvas, DraggingAnObjectMovesItAndMarksThePageChanged)
{
    AddPicture(*Page, 10, 20, 30, 40, Grey);
    Show(Page);
    Click(15, 50);
    Drag(20, 60, 70, 100);
    EXPECT_EQ(Frame(), (TFloatRect{60, 85, 90, 125}));
    EXPECT_TRUE(Page->HasChange());
    EXPECT_TRUE(Layer(0)->Modified());
    EXPECT_EQ(Canvas->Controls().PosX, 60);
    EXPECT_EQ(Canvas->Controls().PosY, 60);
    // Stored through the hook, as Save does.
    StoreEditorLayers(0);
    EXPECT_EQ(Page->Objects().Items(0)->X(), 60);
    EXPECT_EQ(Page->Objects().Items(0)->Y(), 60);
}

TEST_F(PageCanvas, ADragRepaintsOnlyWhereTheObjectAndItsFrameWereAndAre)
{
    AddPicture(*Page, 10, 20, 30, 40, Grey);
    AddButton(*Page, 120, 150, 40, 30, 1, QStringLiteral("B"), Blue, Red);
    Show(Page);
    Click(15, 50);
    TBitmap32& buffer = View.PaintBuffer();
    // A pixel of the button, far from the drag, marked in the buffer: a repaint of the whole
    // view would paint it again.
    const TColor32 shown = buffer.Pixel(140, 190);
    buffer.SetPixel(140, 190, 0xFF00FF00u);
    Drag(20, 60, 50, 80);
    const TBitmap32& repainted = View.PaintBuffer();
    EXPECT_EQ(repainted.Pixel(140, 190), 0xFF00FF00u);
    EXPECT_EQ(repainted.Pixel(45, 80), Grey) << "the picture is shown where it went";
    std::vector<TColor32> partial(repainted.Bits(), repainted.Bits() + repainted.Width() * repainted.Height());
    partial[size_t(190 * repainted.Width() + 140)] = shown;
    View.Invalidate();
    const TBitmap32& whole = View.PaintBuffer();
    EXPECT_TRUE(std::equal(partial.begin(), partial.end(), whole.Bits())) << "the bytes of a whole repaint";
}

TEST_F(PageCanvas, ClickingTheEmptyScreenSelectsNothing)
{
    AddPicture(*Page, 10, 20, 30, 40, Grey);
    Show(Page);
    Click(15, 50);
    ASSERT_NE(Canvas->SelectedLayer(), nullptr);
    Click(150, 200);
    EXPECT_EQ(Canvas->SelectedLayer(), nullptr);
    EXPECT_FALSE(Canvas->RubberBand()->Visible());
    EXPECT_EQ(List.SelectedRow(), -1);
    EXPECT_FALSE(Canvas->Controls().PosXEnabled);
}

TEST_F(PageCanvas, CtrlSizingKeepsTheCentreWithHalfSizesOfAtLeastTwo)
{
    // A label from (50, 50) to (90, 80) on the screen: centre (70, 65).
    struct TCase {
        const char* Name;
        int X0, Y0, X1, Y1;   // from a handle to a point
        TShiftState Keys;
        TFloatRect Expected;
    };
    const TCase cases[] = {
        {"right edge, Ctrl", 89, 64, 99, 64, ssCtrl, {40, 50, 100, 80}},
        {"bottom edge, Ctrl", 69, 79, 69, 84, ssCtrl, {50, 45, 90, 85}},
        {"left edge, Ctrl", 50, 64, 45, 64, ssCtrl, {45, 50, 95, 80}},
        {"bottom-right corner, Ctrl", 89, 79, 94, 89, ssCtrl, {45, 40, 95, 90}},
        {"right edge far past the left, Ctrl", 89, 64, 0, 64, ssCtrl, {68, 50, 72, 80}},
        {"corner past the centre, Ctrl", 89, 79, 20, 20, ssCtrl, {68, 63, 72, 67}},
        {"right edge without Ctrl", 89, 64, 99, 64, 0, {50, 50, 100, 80}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Page->Objects().Clear();
        AddLabel(*Page, 50, 25, 40, 30, QStringLiteral("Text"));
        Show(Page);
        Click(70, 65);
        ASSERT_EQ(Canvas->SelectedLayer(), Layer(0));
        Drag(c.X0, c.Y0, c.X1, c.Y1, c.Keys);
        EXPECT_EQ(Frame(), c.Expected);
        EXPECT_EQ(Layer(0)->Location(), c.Expected);
        EXPECT_TRUE(Page->HasChange());
        // The label is drawn at its new size, not stretched.
        Canvas->StoreLayers();
        const auto* label = static_cast<TPageLABEL*>(Page->Objects().Items(0));
        EXPECT_EQ(label->Width(), int(c.Expected.Width()));
        EXPECT_EQ(Layer(0)->Bitmap().Width(), label->Width());
        Page->SetHasChange(false);
    }
}

TEST_F(PageCanvas, TheBackgroundOnlyGrowsAtItsSidesAndBottom)
{
    auto* background = static_cast<TPageBackGround*>(Page->Objects().Add(TPageBackGround::StaticClass()));
    background->Bitmap.SetSize(100, 100, Grey);
    Show(Page);
    Click(50, 75);
    ASSERT_EQ(Canvas->SelectedLayer(), Layer(0));
    Drag(50, 75, 80, 95);   // inside: no move
    EXPECT_EQ(Frame(), (TFloatRect{0, 25, 100, 125}));
    Drag(99, 75, 120, 75, ssCtrl);   // the right edge; Ctrl does not centre a background
    EXPECT_EQ(Frame(), (TFloatRect{0, 25, 121, 125}));
    EXPECT_FALSE(Canvas->Controls().PosXEnabled);
    EXPECT_FALSE(Canvas->Controls().Rotations);
}

TEST_F(PageCanvas, SelectionControlsFollowTheObjectsClass)
{
    auto* background = static_cast<TPageBackGround*>(Page->Objects().Add(TPageBackGround::StaticClass()));
    background->Bitmap.SetSize(208, 276, Grey);
    static_cast<TPageTODAY*>(Page->Objects().Add(TPageTODAY::StaticClass()))->SetHeight(120);
    AddLabel(*Page, 10, 200, 60, 16, QStringLiteral("Label"));
    AddPicture(*Page, 100, 200, 20, 20, Blue);
    Show(Page);
    struct TCase {
        int Index;
        bool PosX, PosY, Width, Height, Rotations, Resamples, Flips, EditImages, OriginalSize, Transparency;
    };
    const TCase cases[] = {
        {0, false, false, true, true, false, true, false, true, true, true},    // background
        {1, false, true, false, true, false, false, false, false, true, false}, // TODAY list
        {2, true, true, true, true, false, false, false, false, false, false},  // label
        {3, true, true, true, true, true, true, true, true, true, true},        // picture
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Index);
        Canvas->SelectLayer(Layer(c.Index));
        const TCanvasControlStates& s = Canvas->Controls();
        EXPECT_EQ(s.PosXEnabled, c.PosX);
        EXPECT_EQ(s.PosYEnabled, c.PosY);
        EXPECT_EQ(s.WidthEnabled, c.Width);
        EXPECT_EQ(s.HeightEnabled, c.Height);
        EXPECT_EQ(s.Rotations, c.Rotations);
        EXPECT_EQ(s.Resamples, c.Resamples);
        EXPECT_EQ(s.Flips, c.Flips);
        EXPECT_EQ(s.EditImages, c.EditImages);
        EXPECT_EQ(s.OriginalSize, c.OriginalSize);
        EXPECT_TRUE(s.ResetPosition);
        EXPECT_EQ(s.TransparencyEnabled, c.Transparency);
        EXPECT_EQ(List.SelectedRow(), c.Index);
    }
    Canvas->SelectLayer(nullptr);
    EXPECT_FALSE(Canvas->Controls().ResetPosition);
    EXPECT_FALSE(Canvas->Controls().TransparencyEnabled);
}

// ---------------------------------------------------------------------------------------------
// Layer operations

TEST_F(PageCanvas, ResetRotateFlipAndResampleReachThePicture)
{
    TPagePicture* picture = AddPicture(*Page, 40, 60, 30, 20, Grey);
    PaintHalves(picture->Bitmap, 30, 20);
    Show(Page);
    Canvas->SelectLayer(Layer(0));

    Canvas->RotateRight90();
    // The frame turns about its old centre (55, 95): 20 wide and 30 high.
    EXPECT_EQ(Frame(), (TFloatRect{45, 80, 65, 110}));
    EXPECT_EQ(picture->Bitmap.Width(), 20);

    Canvas->ResetPosition();
    EXPECT_EQ(Frame(), (TFloatRect{0, 25, 20, 55}));
    EXPECT_EQ(Canvas->Controls().PosX, 0);
    EXPECT_EQ(Canvas->Controls().PosY, 0);

    Canvas->FlipVertically();
    Canvas->StoreLayers();
    EXPECT_EQ(picture->X(), 0);
    EXPECT_EQ(picture->Y(), 0);
    // Turned right, the red left half went to the top; flipped, it is at the bottom.
    EXPECT_EQ(picture->Bitmap.Pixel(10, 2), Blue);
    EXPECT_EQ(picture->Bitmap.Pixel(10, 27), Red);

    Canvas->PositionControlsChanged(0, 0, 40, 60);
    Canvas->ReSample(TStretchFilter::sfNearest);
    EXPECT_EQ(Layer(0)->Bitmap().Width(), 40);
    EXPECT_EQ(Frame(), (TFloatRect{0, 25, 40, 85}));
    Canvas->OriginalSize();
    EXPECT_EQ(Frame(), (TFloatRect{0, 25, 40, 85}));
    Canvas->StoreLayers();
    EXPECT_EQ(picture->Bitmap.Width(), 40);
    EXPECT_EQ(picture->Bitmap.Height(), 60);
}

TEST_F(PageCanvas, OpacityVisibilityAndInterpolationOfTheSelection)
{
    TPagePicture* picture = AddPicture(*Page, 0, 0, 10, 10, Grey);
    Show(Page);
    Canvas->SelectLayer(Layer(0));
    EXPECT_EQ(Canvas->Controls().Opacity, 255);
    Canvas->OpacityChanged(128);
    EXPECT_EQ(Layer(0)->Bitmap().MasterAlpha(), 128);
    // A later selection reads the layer's opacity back.
    Canvas->SelectLayer(nullptr);
    Canvas->SelectLayer(Layer(0));
    EXPECT_EQ(Canvas->Controls().Opacity, 128);
    // Stored, the picture holds the opacity; the slider keeps its place over the picture as it
    // was before the fade.
    Canvas->StoreLayers();
    EXPECT_EQ(AlphaComponent(picture->Bitmap.Pixel(5, 5)), 128);
    EXPECT_EQ(Layer(0)->Bitmap().MasterAlpha(), 128);
    EXPECT_EQ(AlphaComponent(Layer(0)->Bitmap().Pixel(5, 5)), 255);
    EXPECT_EQ(Canvas->Controls().Opacity, 128);

    Canvas->VisibleButtonClicked(true);
    EXPECT_FALSE(Layer(0)->Visible());
    EXPECT_TRUE(Canvas->Controls().VisibleButtonDown);
    EXPECT_FALSE(Layer(0)->Modified());   // display only

    EXPECT_TRUE(Canvas->Controls().SelInterpolateChecked);
    Canvas->SelInterpolateClicked();
    EXPECT_EQ(Layer(0)->Bitmap().StretchFilter(), TStretchFilter::sfNearest);
    Canvas->SelCroppedClicked();
    EXPECT_FALSE(Layer(0)->Cropped());
    Canvas->ImageInterpolateClicked();
    EXPECT_EQ(View.Bitmap().StretchFilter(), TStretchFilter::sfNearest);
    EXPECT_FALSE(Canvas->Controls().ImageInterpolateChecked);
    // A later selection reads the layer's state back.
    Canvas->SelectLayer(nullptr);
    Canvas->SelectLayer(Layer(0));
    EXPECT_FALSE(Canvas->Controls().SelInterpolateChecked);
    EXPECT_FALSE(Canvas->Controls().SelCroppedChecked);
    EXPECT_TRUE(Canvas->Controls().VisibleButtonDown);
}

TEST_F(PageCanvas, EveryEditOfTheCanvasMarksThePageChanged)
{
    // Each edit on a page saved a moment ago: closing, New and Open must ask before they drop it.
    struct TCase {
        const char* Name;
        std::function<void(TPageEditorController&)> Edit;
    };
    const TCase cases[] = {
        {"typed position and size", [](TPageEditorController& c) { c.PositionControlsChanged(5, 6, 30, 20); }},
        {"Reset Position", [](TPageEditorController& c) { c.ResetPosition(); }},
        {"Set Original Size", [](TPageEditorController& c) { c.OriginalSize(); }},
        {"ReSample", [](TPageEditorController& c) { c.ReSample(TStretchFilter::sfLanczos); }},
        {"Rotate Right 90", [](TPageEditorController& c) { c.RotateRight90(); }},
        {"Rotate Right 180", [](TPageEditorController& c) { c.RotateRight180(); }},
        {"Rotate Right 270", [](TPageEditorController& c) { c.RotateRight270(); }},
        {"Flip Horizontally", [](TPageEditorController& c) { c.FlipHorizontally(); }},
        {"Flip Vertically", [](TPageEditorController& c) { c.FlipVertically(); }},
        {"Opacity", [](TPageEditorController& c) { c.OpacityChanged(100); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ClearPage();
        TPagePicture* picture = AddPicture(*Page, 40, 60, 30, 20, Grey);
        PaintHalves(picture->Bitmap, 30, 20);
        Show(Page);
        Canvas->SelectLayer(Layer(0));
        Skin.SetHasChange(false);
        c.Edit(*Canvas);
        EXPECT_TRUE(Page->HasChange());
        EXPECT_TRUE(Skin.HasChange());
    }
    // What only changes the view marks nothing.
    Skin.SetHasChange(false);
    Canvas->VisibleButtonClicked(true);
    Canvas->ImageInterpolateClicked();
    Canvas->ZoomIn();
    EXPECT_FALSE(Skin.HasChange());
}

TEST_F(PageCanvas, AQuarterTurnIsStoredWhereTheCanvasShowsIt)
{
    // The frame turns about the object's centre (to a whole pixel); a rebuild (what an image
    // editor's Apply, a page switch or a Save ends in) keeps it there at the turned size.
    struct TCase {
        int W, H;
        bool Right90;
        TFloatRect Shown;   // on the screen: the object at (40, 60) lies at (40, 85)
    };
    const TCase cases[] = {
        {30, 20, true, {45, 80, 65, 110}},
        {30, 20, false, {45, 80, 65, 110}},
        {30, 21, true, {44, 80, 65, 110}},   // centre (55, 95.5): left 44.5 goes to the even 44
        {31, 20, false, {46, 80, 66, 111}},  // centre (55.5, 95): top 79.5 goes to 80
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << (c.Right90 ? " right 90" : " right 270"));
        ClearPage();
        TPagePicture* picture = AddPicture(*Page, 40, 60, c.W, c.H, Grey);
        PaintHalves(picture->Bitmap, c.W, c.H);
        Show(Page);
        Canvas->SelectLayer(Layer(0));
        if (c.Right90)
            Canvas->RotateRight90();
        else
            Canvas->RotateRight270();
        EXPECT_EQ(Frame(), c.Shown);
        EXPECT_EQ(Layer(0)->Location(), c.Shown);
        EXPECT_EQ(Canvas->Controls().PosX, int(c.Shown.Left));
        EXPECT_EQ(Canvas->Controls().PosY, int(c.Shown.Top) - 25);
        TBitmap32 shown;
        shown.Assign(Layer(0)->Bitmap());

        RefreshEditors(0);
        EXPECT_EQ(picture->X(), int(c.Shown.Left));
        EXPECT_EQ(picture->Y(), int(c.Shown.Top) - 25);
        ASSERT_EQ(picture->Bitmap.Width(), c.H);
        ASSERT_EQ(picture->Bitmap.Height(), c.W);
        EXPECT_EQ(Layer(0)->Location(), c.Shown);
        EXPECT_EQ(Frame(), c.Shown);   // the same object is selected again
        // Unstretched: the stored picture is the turned one, pixel for pixel.
        for (int y = 0; y < c.W; ++y)
            for (int x = 0; x < c.H; ++x)
                ASSERT_EQ(picture->Bitmap.Pixel(x, y), shown.Pixel(x, y)) << x << "," << y;
    }
}

TEST_F(PageCanvas, OpacityIsAppliedOnce)
{
    // A picture or a button at 50 % stays at 50 % whatever re-reads its image afterwards.
    struct TRoad {
        const char* Name;
        std::function<void(TPageEditorController&, TObjectsListController&)> Run;
    };
    const TRoad roads[] = {
        {"a store and a rebuild", [](TPageEditorController& c, TObjectsListController&) { c.RefreshLayers(); }},
        {"Rotate Right 90 twice",
         [](TPageEditorController& c, TObjectsListController&) {
             c.RotateRight90();
             c.RotateRight90();
         }},
        {"Rotate Right 180", [](TPageEditorController& c, TObjectsListController&) { c.RotateRight180(); }},
        {"the object list's Copy, twice",
         [](TPageEditorController&, TObjectsListController& list) {
             list.ActionCopyExecute();
             list.ActionCopyExecute();
         }},
        {"an image editor's Apply",
         [](TPageEditorController& c, TObjectsListController&) {
             // Edit Images stores the layer; the editor's Apply then paints into the object
             // and re-renders the layer (no editor window is registered here).
             c.EditImages();
             c.SelectedLayer()->ObjectEdited(nullptr);
         }},
    };
    for (const bool button : {false, true})
        for (const TRoad& road : roads) {
            SCOPED_TRACE(testing::Message() << (button ? "button, " : "picture, ") << road.Name);
            ClearPage();
            TBitmap32* image = button ? &AddButton(*Page, 40, 60, 20, 20, 1, QStringLiteral("B"), Red, Blue)->Bitmap
                                      : &AddPicture(*Page, 40, 60, 20, 20, Red)->Bitmap;
            Show(Page);
            Canvas->SelectLayer(Layer(0));
            Canvas->OpacityChanged(128);
            road.Run(*Canvas, List);
            StoreEditorLayers(0);
            EXPECT_EQ(AlphaComponent(image->Pixel(10, 10)), 128u);
            // The canvas shows it once: the layer's picture times its master alpha is 50 %.
            const TPageObjectLayer* layer = Canvas->SelectedLayer();
            ASSERT_NE(layer, nullptr);
            const uint32_t shown = AlphaComponent(layer->Bitmap().Pixel(10, 10)) * layer->Bitmap().MasterAlpha() / 255;
            EXPECT_EQ(shown, 128u);
            EXPECT_EQ(Canvas->Controls().Opacity, int(layer->Bitmap().MasterAlpha()));
            // And once more after a rebuild, as the next Save, page switch or build sees it.
            Canvas->RefreshLayers();
            StoreEditorLayers(0);
            EXPECT_EQ(AlphaComponent(image->Pixel(10, 10)), 128u);
        }
}

/** One object of each kind that keeps a picture an opacity fades, with that picture (a plain
 *  picture's Bitmap or the mask the object is shown through), its other looks that the phone
 *  shows (a pressed image or mask, the TODAY indicator's other masks: faded alike) and the
 *  images it must leave as they are. Every image is 20 x 10; a mask is grey 200 with a white
 *  pixel at (0, 0). */
struct TFadedKind {
    const char* Name;
    TPageObject* (*Add)(TSkinPage& page);
    bool Mask;
    TBitmap32& (*Faded)(TPageObject& obj);
    std::vector<TBitmap32*> (*Others)(TPageObject& obj);
    std::vector<TBitmap32*> (*OtherLooks)(TPageObject& obj) = [](TPageObject&) { return std::vector<TBitmap32*>{}; };
};

template <class T>
T& AddFadedKind(TSkinPage& page)
{
    auto* obj = static_cast<T*>(page.Objects().Add(T::StaticClass()));
    obj->SetX(40);
    obj->SetY(60);
    for (TBitmap32* picture : obj->Pictures())
        picture->SetSize(20, 10, Red);
    return *obj;
}

void MakeMask(TBitmap32& mask)
{
    mask.SetSize(20, 10, Gray32(200));
    mask.SetPixel(0, 0, clWhite32);
}

template <class T>
TPageObject* AddMaskedKind(TSkinPage& page)
{
    T& obj = AddFadedKind<T>(page);
    MakeMask(obj.MaskBitmap);
    return &obj;
}

const TFadedKind FadedKinds[] = {
    {"picture", [](TSkinPage& p) -> TPageObject* { return &AddFadedKind<TPagePicture>(p); }, false,
     [](TPageObject& o) -> TBitmap32& { return static_cast<TPagePicture&>(o).Bitmap; },
     [](TPageObject&) { return std::vector<TBitmap32*>{}; }},
    {"button", [](TSkinPage& p) -> TPageObject* { return &AddFadedKind<TUserButton>(p); }, false,
     [](TPageObject& o) -> TBitmap32& { return static_cast<TUserButton&>(o).Bitmap; },
     [](TPageObject&) { return std::vector<TBitmap32*>{}; },
     [](TPageObject& o) { return std::vector<TBitmap32*>{&static_cast<TUserButton&>(o).PressedBitmap}; }},
    {"masked picture", &AddMaskedKind<TPageMaskedPicture>, true,
     [](TPageObject& o) -> TBitmap32& { return static_cast<TPageMaskedPicture&>(o).MaskBitmap; },
     [](TPageObject& o) { return std::vector<TBitmap32*>{&static_cast<TPageMaskedPicture&>(o).Bitmap}; }},
    {"lock icon", &AddMaskedKind<TPageLockIcon>, true,
     [](TPageObject& o) -> TBitmap32& { return static_cast<TPageLockIcon&>(o).MaskBitmap; },
     [](TPageObject& o) { return std::vector<TBitmap32*>{&static_cast<TPageLockIcon&>(o).Bitmap}; }},
    {"trash icon", &AddMaskedKind<TPageTrashIcon>, true,
     [](TPageObject& o) -> TBitmap32& { return static_cast<TPageTrashIcon&>(o).MaskBitmap; },
     [](TPageObject& o) { return std::vector<TBitmap32*>{&static_cast<TPageTrashIcon&>(o).Bitmap}; }},
    {"masked button",
     [](TSkinPage& p) -> TPageObject* {
         TPageObject* obj = AddMaskedKind<TUserMaskedButton>(p);
         MakeMask(static_cast<TUserMaskedButton*>(obj)->MaskPressedBitmap);
         return obj;
     },
     true, [](TPageObject& o) -> TBitmap32& { return static_cast<TUserMaskedButton&>(o).MaskBitmap; },
     [](TPageObject& o) {
         auto& b = static_cast<TUserMaskedButton&>(o);
         return std::vector<TBitmap32*>{&b.Bitmap, &b.PressedBitmap};
     },
     [](TPageObject& o) { return std::vector<TBitmap32*>{&static_cast<TUserMaskedButton&>(o).MaskPressedBitmap}; }},
    {"TODAY indicator",
     [](TSkinPage& p) -> TPageObject* {
         auto& t = AddFadedKind<TPageTODAYINDICATOR>(p);
         for (TBitmap32* mask : {&t.SelMaskedBitmap, &t.DeSelMaskedBitmap, &t.PressedMaskedBitmap})
             MakeMask(*mask);
         return &t;
     },
     true, [](TPageObject& o) -> TBitmap32& { return static_cast<TPageTODAYINDICATOR&>(o).DeSelMaskedBitmap; },
     [](TPageObject& o) {
         auto& t = static_cast<TPageTODAYINDICATOR&>(o);
         return std::vector<TBitmap32*>{&t.DeSelBitmap, &t.SelBitmap, &t.PressedBitmap};
     },
     [](TPageObject& o) {
         auto& t = static_cast<TPageTODAYINDICATOR&>(o);
         return std::vector<TBitmap32*>{&t.SelMaskedBitmap, &t.PressedMaskedBitmap};
     }},
};

/** What a faded picture holds at a pixel: a mask's grey, else the alpha. */
uint32_t FadeAt(const TFadedKind& kind, const TBitmap32& picture, int x, int y)
{
    const TColor32 c = picture.Pixel(x, y);
    return kind.Mask ? RedComponent(c) : AlphaComponent(c);
}

uint32_t FadeAt(const TFadedKind& kind, TPageObject& obj, int x, int y) { return FadeAt(kind, kind.Faded(obj), x, y); }

std::vector<TColor32> PixelsOf(const TBitmap32& b) { return {b.Bits(), b.Bits() + size_t(b.Width()) * b.Height()}; }

TEST_F(PageCanvas, TheOpacityShownIsStoredInThePictureEveryViewShows)
{
    // 50 %: a mask's grey and a picture's alpha times 128 / 255, rounded, in the picture the
    // canvas shows and in every other look the phone shows (pressed, selected) alike; the
    // colour pictures of the masked kinds stay as they are. A view that only shows the object
    // (the tester's) and the page file show the same.
    for (const TFadedKind& kind : FadedKinds) {
        SCOPED_TRACE(kind.Name);
        ClearPage();
        TPageObject* obj = kind.Add(*Page);
        std::vector<std::vector<TColor32>> others;
        for (const TBitmap32* other : kind.Others(*obj))
            others.push_back(PixelsOf(*other));
        Show(Page);
        Canvas->SelectLayer(Layer(0));
        ASSERT_TRUE(Canvas->Controls().TransparencyEnabled);
        Canvas->OpacityChanged(128);
        StoreEditorLayers(0);
        const uint32_t full = kind.Mask ? 200u : 255u;
        EXPECT_EQ(FadeAt(kind, *obj, 5, 5), kind.Mask ? 100u : 128u);   // 100.39 and 128 exactly
        EXPECT_EQ(FadeAt(kind, *obj, 0, 0), 128u);
        if (kind.Mask) {
            EXPECT_EQ(AlphaComponent(kind.Faded(*obj).Pixel(5, 5)), 255u) << "a mask's own alpha stays";
        }
        const std::vector<TBitmap32*> now = kind.Others(*obj);
        for (size_t i = 0; i < now.size(); ++i)
            EXPECT_TRUE(PixelsOf(*now[i]) == others[i]) << "image " << i;
        for (const TBitmap32* look : kind.OtherLooks(*obj)) {
            EXPECT_EQ(FadeAt(kind, *look, 5, 5), kind.Mask ? 100u : 128u) << "another look, faded alike";
            EXPECT_EQ(FadeAt(kind, *look, 0, 0), 128u);
        }

        TImgView32 tester;
        tester.SetSize(208, 320);
        TPageObjectLayer* shown = TPageObjectLayer::Create(tester.Layers(), obj, {}, 0, 25);
        EXPECT_EQ(shown->Bitmap().MasterAlpha(), 255);
        EXPECT_EQ(AlphaComponent(shown->Bitmap().Pixel(5, 5)), kind.Mask ? 100u : 128u);
        EXPECT_NE(full, FadeAt(kind, *obj, 5, 5));

        const QString file = Folder.File(QStringLiteral("faded.Spf"));
        ASSERT_TRUE(Page->SaveToFile(file));
        TSkinPage read;
        ASSERT_TRUE(read.LoadFromFile(file));
        EXPECT_EQ(FadeAt(kind, *read.Objects().Items(0), 5, 5), kind.Mask ? 100u : 128u);
    }
}

// A masked button at 49 % on the canvas is at 49 % while it is pressed too: in the tester,
// which draws the pressed picture through the pressed mask, and in the skin the compiler
// builds from the build folder. Both masks carry the same fade, at the same rounding.
TEST_F(PageCanvas, ATranslucentMaskedButtonStaysTranslucentWhilePressedInTheTesterAndTheBuiltSkin)
{
    Skin.SetTITLE(QStringLiteral("Faded"));
    Page->SetFILENAME(QStringLiteral("Start"));
    TUserMaskedButton* button = AddMaskedButton(*Page, 40, 60, 20, 10, 204, QString(), Red, Blue);
    button->MaskBitmap.SetSize(20, 10, Gray32(200));
    button->SetImageName(QStringLiteral("Face"));
    button->SetMaskedName(QStringLiteral("FaceMask"));
    button->SetPressedName(QStringLiteral("Press"));
    button->SetMaskedPressedName(QStringLiteral("PressMask"));
    Show(Page);
    Canvas->SelectLayer(Layer(0));
    Canvas->OpacityChanged(125);   // 49 %
    StoreEditorLayers(0);
    // 200 * 125 / 255 = 98.04 and 255 * 125 / 255 = 125.
    EXPECT_EQ(RedComponent(button->MaskBitmap.Pixel(5, 5)), 98u);
    EXPECT_EQ(RedComponent(button->MaskPressedBitmap.Pixel(5, 5)), 125u);
    EXPECT_EQ(BlueComponent(button->MaskPressedBitmap.Pixel(5, 5)), 125u);

    // The tester, pressed and let go: the pressed picture at 49 %, then the face as before.
    TImgView32 screen;
    screen.SetSize(208, 320);
    TTesterEngine tester(screen);
    tester.SetSkin(&Skin);
    tester.ShowTesterPage(0);
    TPageObjectLayer* shown = tester.LayerOf(button);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Bitmap().Pixel(5, 5), SetAlpha(Red, 98));
    const QPoint at = screen.BitmapToControl(QPoint(45, 25 + 65));
    screen.MouseDown(TMouseButton::mbLeft, ssLeft, at.x(), at.y());
    EXPECT_EQ(shown->Bitmap().Pixel(5, 5), SetAlpha(Blue, 125)) << "pressed";
    EXPECT_EQ(shown->Bitmap().MasterAlpha(), 255);
    screen.MouseUp(TMouseButton::mbLeft, 0, at.x(), at.y());
    EXPECT_EQ(shown->Bitmap().Pixel(5, 5), SetAlpha(Red, 98)) << "let go";

    // The built skin: the compiler takes both masks as the canvas faded them.
    const QString out = Folder.File(QStringLiteral("Skins"));
    ASSERT_TRUE(QDir().mkpath(out));
    WriteSkinSources(&Skin, out + u'/');
    const TBrixelResult built = CompileSkinSources(out + QStringLiteral("/Faded/Faded"));
    ASSERT_TRUE(built.Ok()) << (built.Problems.empty() ? std::string() : built.Problems[0].Text().toStdString());
    std::map<QString, uint8_t> grey;
    for (const TKvnBitmap& bitmap : built.Skin.Bitmaps) {
        const QByteArray pixels = UnpackKvnBitmap(bitmap);
        const int at55 = (5 * bitmap.Width + 5) * 4;   // B, G, R, A
        grey[bitmap.Name] = uint8_t(pixels[at55 + 2]);
    }
    EXPECT_EQ(grey[QStringLiteral("FaceMask")], 98u);
    EXPECT_EQ(grey[QStringLiteral("PressMask")], 125u);
}

/** Every picture of the object with a pixel of its own near its top-left corner, so that a
 *  mirror shows in each of them. */
void MarkEachPicture(TPageObject& obj)
{
    int i = 0;
    for (TBitmap32* picture : obj.Pictures())
        picture->SetPixel(1, 2, Gray32(uint8_t(30 + 20 * i++)));
}

std::vector<std::vector<TColor32>> PicturesOf(TPageObject& obj)
{
    std::vector<std::vector<TColor32>> pictures;
    for (const TBitmap32* picture : obj.Pictures())
        pictures.push_back(PixelsOf(*picture));
    return pictures;
}

/** The object's pictures as they are, each mirrored. */
std::vector<std::vector<TColor32>> MirroredPicturesOf(TPageObject& obj, void (*mirror)(TBitmap32&))
{
    std::vector<std::vector<TColor32>> pictures;
    for (const TBitmap32* picture : obj.Pictures()) {
        TBitmap32 mirrored;
        mirrored.Assign(*picture);
        mirror(mirrored);
        pictures.push_back(PixelsOf(mirrored));
    }
    return pictures;
}

struct TCanvasFlip {
    const char* Name;
    std::function<void(TPageEditorController&)> Run;
    void (*Mirror)(TBitmap32&);
    /** Where a 20 x 10 picture's pixel (0, 0) goes. */
    QPoint Corner;
};

const TCanvasFlip CanvasFlips[] = {
    {"Flip Horizontally", [](TPageEditorController& c) { c.FlipHorizontally(); }, &FlipHorz, {19, 0}},
    {"Flip Vertically", [](TPageEditorController& c) { c.FlipVertically(); }, &FlipVert, {0, 9}},
};

class PageCanvasFlip : public PageCanvas {
protected:
    /** An object of the kind on the page alone, each picture marked, shown and selected;
     *  answers its pictures as they are, each mirrored by flip. */
    std::vector<std::vector<TColor32>> ShowMarked(const TFadedKind& kind, const TCanvasFlip& flip)
    {
        ClearPage();
        Obj = kind.Add(*Page);
        MarkEachPicture(*Obj);
        std::vector<std::vector<TColor32>> mirrored = MirroredPicturesOf(*Obj, flip.Mirror);
        Show(Page);
        Canvas->SelectLayer(Layer(0));
        return mirrored;
    }
    /** Each picture of obj is the one expected. */
    static void ExpectPictures(TPageObject& obj, const std::vector<std::vector<TColor32>>& expected, const char* where)
    {
        const std::vector<std::vector<TColor32>> pictures = PicturesOf(obj);
        ASSERT_EQ(pictures.size(), expected.size());
        for (size_t i = 0; i < pictures.size(); ++i)
            EXPECT_TRUE(pictures[i] == expected[i]) << "picture " << i << where;
    }

    TPageObject* Obj = nullptr;
};

TEST_F(PageCanvasFlip, AFlipShownIsStoredInEveryPictureEveryViewShows)
{
    // The canvas shows the object mirrored: the object holds every one of its pictures
    // mirrored (its masks, pressed and selected looks too, as the rotations turn them), and a
    // rebuild of the canvas, a view that only shows the object (the tester's) and the page
    // file show the same.
    for (const TFadedKind& kind : FadedKinds)
        for (const TCanvasFlip& flip : CanvasFlips) {
            SCOPED_TRACE(std::string(kind.Name) + ", " + flip.Name);
            const std::vector<std::vector<TColor32>> expected = ShowMarked(kind, flip);
            ASSERT_TRUE(Canvas->Controls().Flips);
            TBitmap32 mirrored;
            mirrored.Assign(Layer(0)->Bitmap());
            flip.Mirror(mirrored);
            Page->SetHasChange(false);
            flip.Run(*Canvas);
            EXPECT_TRUE(Page->HasChange());
            const std::vector<TColor32> shown = PixelsOf(Layer(0)->Bitmap());
            EXPECT_TRUE(shown == PixelsOf(mirrored)) << "the canvas shows the object mirrored";

            StoreEditorLayers(0);
            ExpectPictures(*Obj, expected, "");
            Canvas->RefreshLayers();
            EXPECT_TRUE(PixelsOf(Canvas->SelectedLayer()->Bitmap()) == shown) << "rebuilt";

            TImgView32 tester;
            tester.SetSize(208, 320);
            TPageObjectLayer* view = TPageObjectLayer::Create(tester.Layers(), Obj, {}, 0, 25);
            EXPECT_TRUE(PixelsOf(view->Bitmap()) == shown) << "the tester's view";

            const QString file = Folder.File(QStringLiteral("flipped.Spf"));
            ASSERT_TRUE(Page->SaveToFile(file));
            TSkinPage read;
            ASSERT_TRUE(read.LoadFromFile(file));
            ExpectPictures(*read.Objects().Items(0), expected, " of the page file");
        }
}

TEST_F(PageCanvasFlip, AFlipOfAFadedPictureMirrorsTheFadeAndThePictureBeforeIt)
{
    // At 50 %, stored, then flipped: the object holds the fade once and mirrored, the slider
    // stays at 50 % and still fades the picture as it was before the first fade, now
    // mirrored; full opacity gives back the mirrored original in every picture.
    for (const TFadedKind& kind : FadedKinds)
        for (const TCanvasFlip& flip : CanvasFlips) {
            SCOPED_TRACE(std::string(kind.Name) + ", " + flip.Name);
            const std::vector<std::vector<TColor32>> expected = ShowMarked(kind, flip);
            Canvas->OpacityChanged(128);
            StoreEditorLayers(0);
            flip.Run(*Canvas);
            Canvas->RefreshLayers();
            ASSERT_NE(Canvas->SelectedLayer(), nullptr);
            EXPECT_EQ(Canvas->Controls().Opacity, 128);
            EXPECT_EQ(Canvas->SelectedLayer()->Bitmap().MasterAlpha(), 128);
            StoreEditorLayers(0);
            EXPECT_EQ(FadeAt(kind, *Obj, flip.Corner.x(), flip.Corner.y()), 128u) << "the white corner, mirrored";
            EXPECT_EQ(FadeAt(kind, *Obj, 5, 5), kind.Mask ? 100u : 128u) << "faded once";
            for (const TBitmap32* look : kind.OtherLooks(*Obj)) {
                EXPECT_EQ(FadeAt(kind, *look, flip.Corner.x(), flip.Corner.y()), 128u) << "another look, mirrored";
                EXPECT_EQ(FadeAt(kind, *look, 5, 5), kind.Mask ? 100u : 128u) << "another look, faded once";
            }

            Canvas->OpacityChanged(64);
            StoreEditorLayers(0);
            EXPECT_EQ(FadeAt(kind, *Obj, 5, 5), kind.Mask ? 50u : 64u);
            EXPECT_EQ(FadeAt(kind, *Obj, flip.Corner.x(), flip.Corner.y()), 64u);
            for (const TBitmap32* look : kind.OtherLooks(*Obj))
                EXPECT_EQ(FadeAt(kind, *look, 5, 5), kind.Mask ? 50u : 64u) << "another look, from before the fade";
            Canvas->OpacityChanged(255);
            StoreEditorLayers(0);
            ExpectPictures(*Obj, expected, "");
        }
}

TEST_F(PageCanvas, TheSliderKeepsItsPlaceAndFadesThePictureBeforeTheFirstFade)
{
    // Whatever comes between two settings of the slider, it shows what was set and fades the
    // picture as it was before the first fade: 50 % twice is 50 %, full opacity gives the
    // picture back. What comes between: a store, the canvas rebuilt, another page shown and
    // this one again, a half turn.
    TSkinPage* other = AddPage(Skin, QStringLiteral("Other"));
    AddPicture(*other, 0, 0, 10, 10, Blue);
    struct TBetween {
        const char* Name;
        std::function<void()> Run;
    };
    const TBetween betweens[] = {
        {"a store", [] { StoreEditorLayers(0); }},
        {"a rebuild", [this] { Canvas->RefreshLayers(); }},
        {"another page and back",
         [this, other] {
             Show(other);
             Show(Page);
             Canvas->SelectLayer(Layer(0));
         }},
        {"a half turn",
         [this] {
             Canvas->RotateRight180();
             Canvas->RotateRight180();
         }},
    };
    for (const TFadedKind& kind : FadedKinds)
        for (const TBetween& between : betweens) {
            SCOPED_TRACE(std::string(kind.Name) + ", " + between.Name);
            ClearPage();
            TPageObject* obj = kind.Add(*Page);
            const uint32_t full = kind.Mask ? 200u : 255u;
            Show(Page);
            Canvas->SelectLayer(Layer(0));
            const struct {
                int Slider;
                uint32_t Stored;
            } steps[] = {{128, kind.Mask ? 100u : 128u}, {128, kind.Mask ? 100u : 128u},
                         {64, kind.Mask ? 50u : 64u},    {255, full}};
            for (const auto& step : steps) {
                SCOPED_TRACE(step.Slider);
                Canvas->OpacityChanged(step.Slider);
                StoreEditorLayers(0);
                between.Run();
                EXPECT_EQ(Canvas->Controls().Opacity, step.Slider);
                ASSERT_NE(Canvas->SelectedLayer(), nullptr);
                EXPECT_EQ(Canvas->SelectedLayer()->Bitmap().MasterAlpha(), step.Slider);
                StoreEditorLayers(0);
                EXPECT_EQ(FadeAt(kind, *obj, 5, 5), step.Stored);
            }
        }
}

TEST_F(PageCanvas, APictureChangedByAnotherRoadKeepsItsFadeAsItsOwn)
{
    // An image editor's Apply replaces the faded picture: the slider starts at full opacity
    // over the new picture, and storing again leaves it as the editor made it.
    for (const TFadedKind& kind : FadedKinds) {
        SCOPED_TRACE(kind.Name);
        ClearPage();
        TPageObject* obj = kind.Add(*Page);
        Show(Page);
        Canvas->SelectLayer(Layer(0));
        Canvas->OpacityChanged(128);
        Canvas->EditImages();   // stores first; no editor window is registered here
        TBitmap32& faded = kind.Faded(*obj);
        faded.SetPixel(5, 5, kind.Mask ? Gray32(30) : SetAlpha(Red, 30));
        Canvas->SelectedLayer()->ObjectEdited(nullptr);
        ASSERT_NE(Canvas->SelectedLayer(), nullptr);
        EXPECT_EQ(Canvas->Controls().Opacity, 255);
        EXPECT_EQ(Canvas->SelectedLayer()->Bitmap().MasterAlpha(), 255);
        Canvas->SelectedLayer()->SetModified(true);
        StoreEditorLayers(0);
        EXPECT_EQ(FadeAt(kind, *obj, 5, 5), 30u);
        EXPECT_EQ(FadeAt(kind, *obj, 0, 0), 128u);
    }
}

TEST_F(PageCanvas, TheSliderIsOffWhereNoPictureCouldHoldTheOpacity)
{
    AddLabel(*Page, 10, 10, 60, 16, QStringLiteral("Label"));
    static_cast<TPageTODAY*>(Page->Objects().Add(TPageTODAY::StaticClass()))->SetY(100);
    Show(Page);
    for (const int index : {0, 1}) {
        SCOPED_TRACE(index);
        Canvas->SelectLayer(Layer(index));
        EXPECT_FALSE(Canvas->Controls().TransparencyEnabled);
        EXPECT_EQ(Canvas->Controls().Opacity, 255);
        Canvas->OpacityChanged(100);
        EXPECT_EQ(Layer(index)->Bitmap().MasterAlpha(), 255);
        EXPECT_FALSE(Layer(index)->Modified());
    }
}

TEST_F(PageCanvas, AClickInsideTheFrameOfALargerObjectPicksTheTopmostObject)
{
    // A picture as large as the page with two objects on it, and one under it.
    const auto showPage = [this] {
        ClearPage();
        AddPicture(*Page, 150, 200, 20, 20, Blue);             // 0: under the large picture
        AddPicture(*Page, 0, 0, 208, 276, Grey);               // 1: the page-sized picture
        AddLabel(*Page, 20, 30, 60, 16, QStringLiteral("Hi")); // 2: on it
        AddPicture(*Page, 100, 100, 30, 30, Red);              // 3: on it
        Show(Page);
    };
    struct TCase {
        const char* Name;
        QPoint Press, Release;
        int Selected;          // the layer selected afterwards
        TFloatRect LargeFrame; // where the large picture is afterwards
    };
    const TFloatRect large{0, 25, 208, 301};
    const TCase cases[] = {
        {"a click on the label", {40, 60}, {40, 60}, 2, large},
        {"a click on the red picture", {110, 140}, {110, 140}, 3, large},
        {"a click on the large picture's bare part", {180, 60}, {180, 60}, 1, large},
        {"a click where the large picture covers the blue one", {160, 235}, {160, 235}, 1, large},
        {"a drag on its bare part moves it", {180, 60}, {190, 70}, 1, {10, 35, 218, 311}},
        {"a drag from its right handle sizes it", {207, 163}, {197, 163}, 1, {0, 25, 198, 301}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        showPage();
        Canvas->SelectLayer(Layer(1));
        ClickOrDragView(View, c.Press, c.Release);
        ASSERT_NE(Canvas->SelectedLayer(), nullptr);
        EXPECT_EQ(Canvas->SelectedLayer()->Index(), c.Selected);
        EXPECT_EQ(List.SelectedRow(), c.Selected);
        EXPECT_EQ(Layer(1)->Location(), c.LargeFrame);
    }
    // From the small one picked, a drag on it moves it, and the large one stays.
    showPage();
    Canvas->SelectLayer(Layer(1));
    Click(110, 140);
    Drag(110, 140, 120, 150);
    EXPECT_EQ(Canvas->SelectedLayer(), Layer(3));
    EXPECT_EQ(Layer(3)->Location(), (TFloatRect{110, 135, 140, 165}));
    EXPECT_EQ(Layer(1)->Location(), large);
}

TEST_F(PageCanvas, ThreeWheelStepsDownZoomInByThePowerOfThree)
{
    AddPicture(*Page, 0, 0, 10, 10, Grey);
    Show(Page);
    for (int i = 0; i < 3; ++i)
        View.MouseWheel(0, -120, QPoint(100, 100));
    float expected = 1.0f;
    for (int i = 0; i < 3; ++i)
        expected = float(double(expected) * 1.04);
    EXPECT_FLOAT_EQ(View.Scale(), expected);
    EXPECT_NEAR(View.Scale(), std::pow(1.04, 3), 1e-6);
    View.MouseWheel(0, 120, QPoint(100, 100));
    EXPECT_NEAR(View.Scale(), 1.04 * 1.04, 1e-6);
    Canvas->Zoom100();
    EXPECT_EQ(View.Scale(), 1.0f);
}

// ---------------------------------------------------------------------------------------------
// The hooks, the list and detaching

TEST_F(PageCanvas, RefreshSelectsTheSameIndexAgain)
{
    AddPicture(*Page, 0, 0, 10, 10, Grey);
    AddPicture(*Page, 20, 0, 10, 10, Blue);
    AddLabel(*Page, 40, 0, 30, 12, QStringLiteral("x"));
    Show(Page);
    Canvas->SelectLayer(Layer(1));
    // The old layer says when it goes (its address may come back for the new one).
    bool oldLayerFreed = false;
    Layer(1)->OnDestroy = [&](TCustomLayer*) { oldLayerFreed = true; };
    Canvas->PositionControlsChanged(25, 5, 10, 10);
    RefreshEditors(0);
    EXPECT_TRUE(oldLayerFreed);                    // a new layer, the same object
    ASSERT_NE(Canvas->SelectedLayer(), nullptr);
    EXPECT_EQ(Canvas->SelectedLayer(), Layer(1));
    EXPECT_EQ(Canvas->SelectedLayer()->Obj(), Page->Objects().Items(1));
    EXPECT_EQ(Page->Objects().Items(1)->X(), 25);   // stored before the rebuild
    EXPECT_EQ(List.SelectedRow(), 1);
    // Nothing selected stays nothing selected.
    Canvas->SelectLayer(nullptr);
    Canvas->RefreshLayers();
    EXPECT_EQ(Canvas->SelectedLayer(), nullptr);
    EXPECT_EQ(List.SelectedRow(), -1);
}

TEST_F(PageCanvas, TheObjectListsEventsRebuildSelectAndRender)
{
    AddPicture(*Page, 0, 0, 10, 10, Grey);
    Show(Page);
    // Added through the list: the canvas gets a layer and selects it.
    List.AddObjectClick(TPageLABEL::StaticClass());
    ASSERT_EQ(Page->Objects().Count(), 2);
    ASSERT_NE(Canvas->SelectedLayer(), nullptr);
    EXPECT_EQ(Canvas->SelectedLayer()->Obj(), Page->Objects().Items(1));
    EXPECT_EQ(Canvas->SelectedLayer()->Index(), 1);
    // An inspector change: the layer is rendered anew and the frame follows its size.
    auto* label = static_cast<TPageLABEL*>(Page->Objects().Items(1));
    label->SetWidth(90);
    List.InspectorChanged();
    EXPECT_EQ(Frame().Width(), 90);
    EXPECT_EQ(Canvas->Controls().Width, 90);
    // Deleting the picture after dragging the label keeps the label's new place.
    Canvas->PositionControlsChanged(30, 40, 90, label->Height());
    List.SelectVSTNodeByIndex(0);
    ASSERT_EQ(Canvas->SelectedLayer(), Layer(0));
    Dialogs->QueueResult(mrYes);
    List.ActionDeleteExecute();
    ASSERT_EQ(Page->Objects().Count(), 1);
    EXPECT_EQ(Page->Objects().Items(0)->X(), 30);
    EXPECT_EQ(Layer(0)->Obj(), Page->Objects().Items(0));
    EXPECT_EQ(Canvas->SelectedLayer(), nullptr);
    // Action 2 frees the item's layer.
    Canvas->ObjectsListChanged(&List, lcItemRemoved, 0);
    EXPECT_EQ(Canvas->ObjectLayerOfItem(0), nullptr);
}

TEST_F(PageCanvas, DetachingStoresAndLetsGoBeforeThePageIsFreed)
{
    AddPicture(*Page, 10, 20, 30, 40, Grey);
    Show(Page);
    Click(15, 50);
    Drag(20, 60, 30, 70);
    Canvas->ShowPage(nullptr);
    EXPECT_EQ(Page->Objects().Items(0)->X(), 20);   // stored while it still existed
    EXPECT_EQ(View.Layers().Count(), 0);
    EXPECT_EQ(List.Collection(), nullptr);
    EXPECT_EQ(Canvas->Page(), nullptr);
    EXPECT_FALSE(Canvas->Controls().PosXEnabled);
    Skin.SkinPagesList().Delete(0);
    // The hooks stay bound and find nothing to do.
    StoreEditorLayers(0);
    RefreshEditors(0);
    // A canvas that is gone leaves hooks that do nothing.
    Show(AddPage(Skin, QStringLiteral("Other")));
    Canvas.reset();
    StoreEditorLayers(0);
    RefreshEditors(0);
}

// ---------------------------------------------------------------------------------------------
// Page files

TEST_F(PageCanvas, APageFileSavedFromTheEditorReadsBackEqual)
{
    Page->SetFILENAME(QStringLiteral("start_page"));
    Page->SetSCREENTYPE(1);
    TPagePicture* picture = AddPicture(*Page, 10, 20, 30, 40, Grey);
    PaintHalves(picture->Bitmap, 30, 40);
    AddLabel(*Page, 5, 100, 80, 16, QStringLiteral("Hello"));
    Show(Page);
    Canvas->SelectLayer(Layer(0));
    Canvas->PositionControlsChanged(50, 60, 30, 40);   // moved, not yet stored
    const QString file = Folder.File(QStringLiteral("start.Spf"));
    Dialogs->QueueFileName(file);
    Canvas->ActionPageSaveToFileExecute();
    ASSERT_EQ(Dialogs->Calls().size(), 1u);
    EXPECT_EQ(Dialogs->Calls()[0].Options.Title, QStringLiteral("Save Skin Page File"));
    EXPECT_EQ(Dialogs->Calls()[0].Options.InitialDir, GetProgramSettings()->LibrariesFolder);

    TSkinPage read;
    ASSERT_TRUE(read.LoadFromFile(file));
    EXPECT_EQ(read.NAME(), Page->NAME());
    EXPECT_EQ(read.FILENAME(), QStringLiteral("start_page"));
    EXPECT_EQ(read.SCREENTYPE(), 1);
    ASSERT_EQ(read.Objects().Count(), 2);
    const auto* readPicture = static_cast<TPagePicture*>(read.Objects().Items(0));
    EXPECT_EQ(readPicture->X(), 50);
    EXPECT_EQ(readPicture->Y(), 60);
    ASSERT_EQ(readPicture->Bitmap.Width(), 30);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(readPicture->Bitmap.Pixel(x, y), picture->Bitmap.Pixel(x, y)) << x << "," << y;
    const auto* readLabel = static_cast<TPageLABEL*>(read.Objects().Items(1));
    EXPECT_EQ(readLabel->TextArgument(), QStringLiteral("Hello"));
    EXPECT_EQ(readLabel->Width(), 80);
}

TEST_F(PageCanvas, LoadingAPageFileKeepsTheNameAndTakesObjectsAndType)
{
    TSkinPage source;
    source.SetNAME(QStringLiteral("From file"));
    source.SetFILENAME(QStringLiteral("from_file"));
    source.SetSCREENTYPE(2);
    AddPicture(source, 1, 2, 10, 10, Blue);
    AddPicture(source, 3, 4, 10, 10, Red);
    const QString file = Folder.File(QStringLiteral("other.Spf"));
    ASSERT_TRUE(source.SaveToFile(file));

    Page->SetFILENAME(QStringLiteral("mine"));
    AddPicture(*Page, 10, 20, 30, 40, Grey);
    Show(Page);
    Canvas->SelectLayer(Layer(0));
    Page->SetHasChange(false);
    Dialogs->QueueFileName(file);
    Canvas->ActionPageLoadFromFileExecute();
    EXPECT_EQ(Dialogs->Calls()[0].Options.Title, QStringLiteral("Open Skin Page File"));
    EXPECT_TRUE(Page->HasChange());   // the page now holds the file's objects: closing asks
    EXPECT_EQ(Page->NAME(), QStringLiteral("Start"));
    EXPECT_EQ(Page->FILENAME(), QStringLiteral("mine"));
    EXPECT_EQ(Page->SCREENTYPE(), 2);
    ASSERT_EQ(Page->Objects().Count(), 2);
    EXPECT_EQ(Layer(1)->Obj(), Page->Objects().Items(1));
    EXPECT_EQ(Layer(1)->Location().Top, 4);   // complete screen: no offset
    EXPECT_EQ(List.RowCount(), 2);
    EXPECT_EQ(Canvas->TopBarLayer(), nullptr);
}

TEST_F(PageCanvas, APageFileThatFailsIsNamedAndLeavesThePageAsItWas)
{
    TSkinPopUp popup;
    AddPicture(popup, 0, 0, 10, 10, Blue);
    const QString popupFile = Folder.File(QStringLiteral("popup.Suf"));
    ASSERT_TRUE(popup.SaveToFile(popupFile));
    TSkinPage good;
    AddPicture(good, 0, 0, 10, 10, Blue);
    QByteArray damaged;
    {
        const QString goodFile = Folder.File(QStringLiteral("good.Spf"));
        ASSERT_TRUE(good.SaveToFile(goodFile));
        QFile f(goodFile);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        damaged = f.readAll();
        damaged.truncate(damaged.size() - 12);
    }
    const QString damagedFile = Folder.File(QStringLiteral("damaged.Spf"));
    {
        QFile f(damagedFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(damaged);
    }

    AddPicture(*Page, 10, 20, 30, 40, Grey);
    for (const QString& file : {popupFile, damagedFile}) {
        SCOPED_TRACE(file.toStdString());
        Show(Page);
        Canvas->SelectLayer(Layer(0));
        Canvas->PositionControlsChanged(50, 60, 30, 40);   // moved, not yet stored
        Dialogs->QueueFileName(file);
        QString message;
        try {
            Canvas->ActionPageLoadFromFileExecute();
        } catch (const Exception& e) {
            message = e.Message();
        }
        EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot open \"%1\": ").arg(file))) << message.toStdString();
        EXPECT_EQ(message.contains(QStringLiteral("popup file")), file == popupFile) << message.toStdString();
        ASSERT_EQ(Page->Objects().Count(), 1);
        EXPECT_EQ(Page->Objects().Items(0)->X(), 50);   // the move the user made is kept
        EXPECT_EQ(Page->NAME(), QStringLiteral("Start"));
        // The canvas shows the page again.
        ASSERT_NE(Layer(0), nullptr);
        EXPECT_EQ(Layer(0)->Obj(), Page->Objects().Items(0));
        EXPECT_EQ(List.Collection(), &Page->Objects());
    }
}

} // namespace
