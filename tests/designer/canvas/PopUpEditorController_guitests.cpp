// The popup editor's canvas without its form: the popup's area, its objects in screen pixels
// and the frame that moves and sizes the popup itself, driven with the mouse at zoom 1.

#include "designer/canvas/PopUpEditorController.h"

#include "designer/app/FVelmoranProgramVars.h"
#include "designer/app/ProgramModule.h"
#include "designer/canvas/UnitEditorLayers.h"
#include "designer/support/DesignerTestSupport.h"
#include "designer/support/EditorTestFixture.h"
#include "designer/support/TestSkinBuilder.h"
#include "designer/support/ViewMouse.h"
#include "document/XSkin.h"
#include "document/XSkinPageObjects.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Dialogs.h"
#include "platform/widgets/ImageView.h"

#include <gtest/gtest.h>

using namespace DesignerTest;

namespace {

// Fill colours for pictures; the top byte FF makes them opaque.
constexpr TColor32 Grey = 0xFF8A8A8Au;
constexpr TColor32 Blue = 0xFF3050C0u;

// A 208x320 view and a new popup in the skin. Show creates the controller on first use and reuses
// it, so later calls re-show the popup on the same controller.
class PopUpCanvas : public TEditorTest {
protected:
    void SetUp() override
    {
        TEditorTest::SetUp();
        View.SetSize(208, 320);
        PopUp = Skin.SkinPopUpsList().Add();
    }
    void FreeEditors() override { Canvas.reset(); }

    TPopUpEditorController& Show(TSkinPopUp* popup)
    {
        if (!Canvas)
            Canvas = std::make_unique<TPopUpEditorController>(View, List);
        Canvas->ShowPopUp(popup);
        return *Canvas;
    }
    // Layer 0 is the popup's area, so object layers start at 1 in the popup's object order; any
    // other layer type gives null.
    TPageObjectLayer* Layer(int index) { return dynamic_cast<TPageObjectLayer*>(View.Layers().Items(index)); }
    void Click(int x, int y, TShiftState keys = 0) { ClickView(View, x, y, keys); }
    void Drag(int x0, int y0, int x1, int y1, TShiftState keys = 0) { DragView(View, x0, y0, x1, y1, keys); }
    // The rubber band's rectangle in view pixels.
    TFloatRect Frame() const { return Canvas->RubberBand()->Location(); }

    TSkinPopUp* PopUp = nullptr;
    TImgView32 View;
    TObjectsListController List;
    std::unique_ptr<TPopUpEditorController> Canvas;
};

TEST_F(PopUpCanvas, ANewPopUpShowsItsGreenAreaFramedAtTheTopLeft)
{
    Show(PopUp);
    TBitmapLayer* area = Canvas->AreaLayer();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->Index(), 0);
    // A new popup is 80x80 at (0, 0).
    EXPECT_EQ(area->Location(), (TFloatRect{0, 0, 80, 80}));
    EXPECT_EQ(area->Bitmap().Width(), 80);
    // 0x7F00FF00 is green at about half alpha, drawn in blend mode.
    EXPECT_EQ(area->Bitmap().Pixel(40, 40), 0x7F00FF00u);
    EXPECT_EQ(area->Bitmap().DrawMode(), TDrawMode::dmBlend);
    EXPECT_TRUE(Canvas->AreaSelected());
    EXPECT_TRUE(Canvas->RubberBand()->Visible());
    EXPECT_EQ(Frame(), area->Location());
    const TCanvasControlStates& c = Canvas->Controls();
    EXPECT_TRUE(c.PositionLabelsRed);
    EXPECT_TRUE(c.AreaCaptionVisible);
    EXPECT_TRUE(c.PosXEnabled && c.PosYEnabled && c.WidthEnabled && c.HeightEnabled);
    EXPECT_FALSE(c.TransparencyEnabled);
    EXPECT_FALSE(c.ResetPosition);
    EXPECT_EQ((std::vector{c.PosX, c.PosY, c.Width, c.Height}), (std::vector{0, 0, 80, 80}));
    // Drawn half-transparent over the screen.
    View.PaintBuffer();
    const TColor32 screen = View.Bitmap().Pixel(40, 40);
    const TColor32 shown = View.Buffer().Pixel(40, 40);
    EXPECT_NE(shown, screen);
    EXPECT_GT(GreenComponent(shown), GreenComponent(screen));
}

TEST_F(PopUpCanvas, DraggingTheAreaMovesThePopUpAndItsObjects)
{
    AddPicture(*PopUp, 5, 5, 20, 10, Blue);
    Show(PopUp);
    ASSERT_EQ(Layer(1)->Location(), (TFloatRect{5, 5, 25, 15}));
    // The drag moves by (40, 60), so the popup goes from (0, 0) to (40, 60) and its area to (40,
    // 60)-(120, 140).
    Drag(50, 50, 90, 110);   // inside the area, off the picture
    EXPECT_EQ(PopUp->Left(), 40);
    EXPECT_EQ(PopUp->Top(), 60);
    EXPECT_EQ(PopUp->Width(), 80);
    EXPECT_TRUE(PopUp->HasChange());
    EXPECT_EQ(Canvas->AreaLayer()->Location(), (TFloatRect{40, 60, 120, 140}));
    EXPECT_EQ(Canvas->Controls().PosX, 40);
    EXPECT_EQ(Canvas->Controls().PosY, 60);
    // The objects followed; the picture itself kept its place in the popup.
    ASSERT_NE(Layer(1), nullptr);
    // The picture at popup (5, 5) is drawn at (40 + 5, 60 + 5) = (45, 65)-(65, 75), while its
    // stored X stays 5.
    EXPECT_EQ(Layer(1)->Location(), (TFloatRect{45, 65, 65, 75}));
    EXPECT_EQ(PopUp->Objects().Items(0)->X(), 5);
    EXPECT_EQ(Layer(1)->Index(), 1);
    // The rubber band stays the topmost layer.
    EXPECT_EQ(Canvas->RubberBand()->Index(), View.Layers().Count() - 1);

    // The object at popup position (5, 5) is framed at (45, 65) and "Pos X :" shows 5.
    List.SelectVSTNodeByIndex(0);
    ASSERT_EQ(Canvas->SelectedLayer(), Layer(1));
    EXPECT_EQ(Frame().Left, 45);
    EXPECT_EQ(Frame().Top, 65);
    EXPECT_EQ(Canvas->Controls().PosX, 5);
    EXPECT_EQ(Canvas->Controls().PosY, 5);
    EXPECT_FALSE(Canvas->Controls().PositionLabelsRed);
    EXPECT_FALSE(Canvas->Controls().AreaCaptionVisible);
    // Typed positions are inside the popup too.
    Canvas->PositionControlsChanged(10, 12, 20, 10);
    // The typed (10, 12) is added to the popup origin (40, 60): (50, 72)-(70, 82).
    EXPECT_EQ(Frame(), (TFloatRect{50, 72, 70, 82}));
    Canvas->ResetPosition();
    // ResetPosition puts the object at the popup origin, and StoreLayers then writes popup
    // position (0, 0).
    EXPECT_EQ(Frame(), (TFloatRect{40, 60, 60, 70}));
    Canvas->StoreLayers();
    EXPECT_EQ(PopUp->Objects().Items(0)->X(), 0);
    EXPECT_EQ(PopUp->Objects().Items(0)->Y(), 0);
}

TEST_F(PopUpCanvas, NothingChosenSelectsTheAreaAgain)
{
    // The popup at (60, 60); the picture lies outside it, at screen (10, 10).
    PopUp->SetLeft(60);
    PopUp->SetTop(60);
    // At popup (-50, -50) with the popup at (60, 60), the picture lands at screen (10, 10),
    // outside the area but still a layer.
    AddPicture(*PopUp, -50, -50, 20, 10, Blue);
    AddLabel(*PopUp, 5, 30, 60, 14, QStringLiteral("Label"));
    Show(PopUp);
    List.SelectVSTNodeByIndex(1);
    ASSERT_EQ(Canvas->SelectedLayer(), Layer(2));
    EXPECT_TRUE(Canvas->Controls().ResetPosition);
    // Chosen on the list: nothing.
    List.DeselectAllVSTNodes();
    EXPECT_EQ(Canvas->SelectedLayer(), nullptr);
    EXPECT_TRUE(Canvas->AreaSelected());
    // Clicked on the screen outside the popup.
    Click(15, 15);   // the picture, outside the frame
    ASSERT_EQ(Canvas->SelectedLayer(), Layer(1));
    EXPECT_EQ(List.SelectedRow(), 0);
    // (150, 250) hits neither an object nor the area, so the area is selected again and the list
    // row is cleared to -1.
    Click(150, 250);
    EXPECT_TRUE(Canvas->AreaSelected());
    EXPECT_EQ(List.SelectedRow(), -1);
    EXPECT_TRUE(Canvas->Controls().PositionLabelsRed);
}

TEST_F(PopUpCanvas, ObjectsOnThePopUpArePickedWhileItsEmptyAreaAndFrameStillMoveAndSizeIt)
{
    // The popup at (40, 60), 100 x 80; a picture and a label on it.
    PopUp->SetLeft(40);
    PopUp->SetTop(60);
    PopUp->SetWidth(100);
    PopUp->SetHeight(80);
    AddPicture(*PopUp, 10, 10, 30, 20, Blue);
    AddLabel(*PopUp, 50, 40, 40, 14, QStringLiteral("Menu"));
    struct TCase {
        const char* Name;
        QPoint Press, Release;
        int Selected;     // the object layer selected afterwards; 0 is the area
        TFloatRect Area;  // the popup's screen rectangle afterwards
    };
    // The popup at (40, 60), 100x80, covers (40, 60)-(140, 140).
    const TFloatRect still{40, 60, 140, 140};
    const TCase cases[] = {
        {"a click on the picture", {60, 80}, {60, 80}, 1, still},
        {"a click on the label", {100, 105}, {100, 105}, 2, still},
        {"a drag from the picture selects it and leaves the popup", {60, 80}, {70, 90}, 1, still},
        {"a drag on the empty area moves the popup", {120, 75}, {130, 95}, 0, {50, 80, 150, 160}},
        {"a drag from the frame's bottom-right handle sizes it", {139, 139}, {149, 149}, 0, {40, 60, 150, 150}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case restores the popup and shows it again, because earlier cases moved or sized
        // it.
        PopUp->SetLeft(40);
        PopUp->SetTop(60);
        PopUp->SetWidth(100);
        PopUp->SetHeight(80);
        Show(PopUp);
        ASSERT_TRUE(Canvas->AreaSelected());
        ClickOrDragView(View, c.Press, c.Release);
        if (c.Selected == 0) {
            EXPECT_TRUE(Canvas->AreaSelected());
            EXPECT_EQ(List.SelectedRow(), -1);
        } else {
            ASSERT_NE(Canvas->SelectedLayer(), nullptr);
            EXPECT_EQ(Canvas->SelectedLayer(), Layer(c.Selected));
            // List rows are the layer index minus one, because the area holds layer 0.
            EXPECT_EQ(List.SelectedRow(), c.Selected - 1);
        }
        EXPECT_EQ((TFloatRect{TFloat(PopUp->Left()), TFloat(PopUp->Top()), TFloat(PopUp->Left() + PopUp->Width()),
                              TFloat(PopUp->Top() + PopUp->Height())}),
                  c.Area);
        EXPECT_EQ(PopUp->Objects().Items(0)->X(), 10);   // the objects keep their place in the popup
    }
    // The picked picture is then moved by a drag on it, inside the popup.
    Show(PopUp);
    Click(60, 80);
    // The click selects the picture at screen (50, 70)-(80, 90), and the 5-pixel drag frames it at
    // (55, 75). StoreLayers writes 55 - 40 = 15, and the popup itself stays at 40.
    Drag(60, 80, 65, 85);
    EXPECT_EQ(Frame(), (TFloatRect{55, 75, 85, 95}));
    Canvas->StoreLayers();
    EXPECT_EQ(PopUp->Objects().Items(0)->X(), 15);
    EXPECT_EQ(PopUp->Left(), 40);
}

TEST_F(PopUpCanvas, PositionFieldsOfTheAreaSetThePopUpsScreenRectangle)
{
    AddPicture(*PopUp, 5, 5, 20, 10, Blue);
    Show(PopUp);
    Canvas->PositionControlsChanged(30, 100, 120, 90);
    EXPECT_EQ(PopUp->Left(), 30);
    EXPECT_EQ(PopUp->Top(), 100);
    EXPECT_EQ(PopUp->Width(), 120);
    EXPECT_EQ(PopUp->Height(), 90);
    EXPECT_TRUE(PopUp->HasChange());   // a typed place is an edit like a dragged one
    // 30 + 120 = 150 and 100 + 90 = 190; the object at popup X 5 moves to screen 35.
    EXPECT_EQ(Canvas->AreaLayer()->Location(), (TFloatRect{30, 100, 150, 190}));
    EXPECT_EQ(Canvas->AreaLayer()->Bitmap().Width(), 120);
    EXPECT_EQ(Layer(1)->Location().Left, 35);
    EXPECT_TRUE(Canvas->AreaSelected());
}

TEST_F(PopUpCanvas, CtrlSizingOfTheAreaKeepsItsCentre)
{
    PopUp->SetLeft(40);
    PopUp->SetTop(40);
    Show(PopUp);
    // The right handle of (40, 40)-(120, 120) lies at (119, 79); the centre is (80, 80).
    Drag(119, 79, 129, 79, ssCtrl);
    // Ctrl grows both sides by the 10-pixel drag: width 80 + 20 = 100 and left 40 - 10 = 30. The
    // centre stays at 80, and the top and height are untouched.
    EXPECT_EQ(PopUp->Left(), 30);
    EXPECT_EQ(PopUp->Width(), 100);
    EXPECT_EQ(PopUp->Top(), 40);
    EXPECT_EQ(PopUp->Height(), 80);
}

TEST_F(PopUpCanvas, TheZoomStaysWhileThePopUpIsDragged)
{
    AddPicture(*PopUp, 5, 5, 20, 10, Blue);
    View.SetSize(208 * 3, 320 * 3);
    Show(PopUp);
    View.SetScale(3.0f);
    // At zoom 3 the area (0, 0)-(80, 80) covers control pixels 0..239.
    Drag(150, 150, 180, 210);
    EXPECT_EQ(View.Scale(), 3.0f);
    // The drag of (30, 60) control pixels is (10, 20) popup pixels at zoom 3.
    EXPECT_EQ(PopUp->Left(), 10);
    EXPECT_EQ(PopUp->Top(), 20);
}

TEST_F(PopUpCanvas, TheAreasDragCallbackIsSafeWhenItReenters)
{
    AddPicture(*PopUp, 5, 5, 20, 10, Blue);
    AddPicture(*PopUp, 30, 30, 20, 10, Grey);
    Show(PopUp);
    // A form that answers the fields refilled while the popup takes the area's place with
    // another mouse move (as a nested event loop would), once.
    int nested = 0;
    // Fires only while the controller is updating and the rubber band holds the mouse, and the
    // counter limits it to one nested move.
    Canvas->OnControlsChanged = [&] {
        if (nested == 0 && Canvas->Updating && View.Layers().MouseListener() == Canvas->RubberBand()) {
            ++nested;
            View.MouseMove(ssLeft, 70, 70);
        }
    };
    View.MouseDown(TMouseButton::mbLeft, ssLeft, 60, 60);
    View.MouseMove(ssLeft, 80, 90);
    View.MouseUp(TMouseButton::mbLeft, 0, 80, 90);
    Canvas->OnControlsChanged = nullptr;
    EXPECT_EQ(nested, 1);
    // The popup, its area, the frame and the object layers agree with each other.
    const TFloatRect area = Canvas->AreaLayer()->Location();
    // Wherever the nested move left the popup, it keeps its 80x80 size, and the area and the frame
    // agree with it.
    EXPECT_EQ(area, (TFloatRect{TFloat(PopUp->Left()), TFloat(PopUp->Top()), TFloat(PopUp->Left() + 80),
                                TFloat(PopUp->Top() + 80)}));
    EXPECT_EQ(Frame(), area);
    // The area, two pictures and the rubber band make four layers.
    ASSERT_EQ(View.Layers().Count(), 4);
    EXPECT_EQ(Layer(1)->Location().Left, PopUp->Left() + 5);
    EXPECT_EQ(Layer(2)->Location().Left, PopUp->Left() + 30);
    EXPECT_EQ(Layer(2)->Obj(), PopUp->Objects().Items(1));
}

TEST_F(PopUpCanvas, ListEventsAddressTheLayerAboveTheArea)
{
    AddPicture(*PopUp, 5, 5, 20, 10, Blue);
    AddPicture(*PopUp, 30, 30, 20, 10, Grey);
    Show(PopUp);
    // Item i maps to layer i + 1; an index past the last object gives null.
    EXPECT_EQ(Canvas->ObjectLayerOfItem(0), Layer(1));
    EXPECT_EQ(Canvas->ObjectLayerOfItem(1), Layer(2));
    EXPECT_EQ(Canvas->ObjectLayerOfItem(2), nullptr);
    Canvas->ObjectsListChanged(&List, lcSelectionChanged, 1);
    EXPECT_EQ(Canvas->SelectedLayer(), Layer(2));
    // A selection index of -1 returns to the area.
    Canvas->ObjectsListChanged(&List, lcSelectionChanged, -1);
    EXPECT_TRUE(Canvas->AreaSelected());
    // Re-selected by index after a refresh.
    Canvas->SelectLayer(Layer(2));
    // The refresh rebuilds the layers; the selection is found again by the object's index, so the
    // new layer holds the same object.
    RefreshEditors(0);
    ASSERT_NE(Canvas->SelectedLayer(), nullptr);
    EXPECT_EQ(Canvas->SelectedLayer()->Obj(), PopUp->Objects().Items(1));
}

TEST_F(PopUpCanvas, LoadingAPopUpFileKeepsTheFileNameAndTakesTheRest)
{
    TSkinPopUp source;
    source.SetFILENAME(QStringLiteral("from_file"));
    source.SetLeft(12);
    source.SetTop(34);
    source.SetWidth(100);
    source.SetHeight(50);
    source.SetCLOSE_ANYCOMMAND(0);
    source.SetCLOSE_INDICATOR(1);
    AddPicture(source, 1, 2, 10, 10, Blue);
    const QString file = Folder.File(QStringLiteral("other.Suf"));
    ASSERT_TRUE(source.SaveToFile(file));
    TSkinPage page;
    const QString pageFile = Folder.File(QStringLiteral("page.Spf"));
    ASSERT_TRUE(page.SaveToFile(pageFile));

    PopUp->SetFILENAME(QStringLiteral("mine"));
    AddPicture(*PopUp, 5, 5, 20, 10, Grey);
    Show(PopUp);
    PopUp->SetHasChange(false);
    // The page file is refused with a message that names it. The popup keeps its place, stays
    // unchanged, and its layer still holds the same object.
    Dialogs->QueueFileName(pageFile);   // not a popup file: named, and nothing changes
    QString message;
    try {
        Canvas->ActionPopUpLoadFromFileExecute();
    } catch (const Exception& e) {
        message = e.Message();
    }
    EXPECT_EQ(message, QStringLiteral("Cannot open \"%1\": it is a page file, not a popup file.").arg(pageFile));
    EXPECT_EQ(PopUp->Left(), 0);
    EXPECT_FALSE(PopUp->HasChange());
    ASSERT_EQ(PopUp->Objects().Count(), 1);
    EXPECT_EQ(Layer(1)->Obj(), PopUp->Objects().Items(0));

    Dialogs->QueueFileName(file);
    Canvas->ActionPopUpLoadFromFileExecute();
    // Calls()[0] is the first open, the one that was refused.
    EXPECT_EQ(Dialogs->Calls()[0].Options.Title, QStringLiteral("Open Skin PopUp File"));
    // Loading takes position, size, close options and objects from the file but keeps the popup's
    // own file name.
    EXPECT_EQ(PopUp->FILENAME(), QStringLiteral("mine"));
    EXPECT_EQ(PopUp->Left(), 12);
    EXPECT_EQ(PopUp->Height(), 50);
    EXPECT_EQ(PopUp->CLOSE_ANYCOMMAND(), 0);
    EXPECT_EQ(PopUp->CLOSE_INDICATOR(), 1);
    EXPECT_TRUE(PopUp->HasChange());   // the popup holds the file's content: closing asks
    // 12 + 100 = 112 and 34 + 50 = 84; the file's picture at X 1 is drawn at 12 + 1 = 13.
    EXPECT_EQ(Canvas->AreaLayer()->Location(), (TFloatRect{12, 34, 112, 84}));
    EXPECT_EQ(Layer(1)->Location().Left, 13);

    Dialogs->QueueFileName(Folder.File(QStringLiteral("saved.Suf")));
    Canvas->ActionPopupSaveToFileExecute();
    TSkinPopUp read;
    // The saved file holds the loaded content: Top 34 and one object.
    ASSERT_TRUE(read.LoadFromFile(Folder.File(QStringLiteral("saved.Suf"))));
    EXPECT_EQ(read.Top(), 34);
    EXPECT_EQ(read.Objects().Count(), 1);
}

TEST_F(PopUpCanvas, DetachingLetsGoOfThePopUp)
{
    AddPicture(*PopUp, 5, 5, 20, 10, Blue);
    Show(PopUp);
    List.SelectVSTNodeByIndex(0);
    Canvas->PositionControlsChanged(7, 8, 20, 10);
    // Detaching writes the typed position (X 7) back to the object, removes every layer and
    // unbinds the list.
    Canvas->ShowPopUp(nullptr);
    EXPECT_EQ(PopUp->Objects().Items(0)->X(), 7);
    EXPECT_EQ(View.Layers().Count(), 0);
    EXPECT_EQ(List.Collection(), nullptr);
    // The popup is deleted only after detaching, so storing and refreshing then run with no popup
    // shown.
    Skin.SkinPopUpsList().Delete(0);
    StoreEditorLayers(0);
    RefreshEditors(0);
}

} // namespace
