// The popup editor on screen inside its property frame: the popup moved with the mouse, an
// object framed in screen pixels, the closing rules' boxes, the file name, the splitter
// positions, the editor window opened through the window registry, and a look at the editor.

#include "designer/canvas/FFrameSkinPopUpProperties.h"

#include "common/Grabs.h"
#include "designer/app/FVelmoranProgramVars.h"
#include "designer/app/ProgramModule.h"
#include "designer/canvas/FFramePageObjectsList.h"
#include "designer/canvas/FFrameSkinPopUpEditor.h"
#include "designer/canvas/PopUpEditorController.h"
#include "designer/canvas/UnitEditorLayers.h"
#include "designer/support/DesignerTestSupport.h"
#include "designer/support/EditorTestFixture.h"
#include "designer/support/PositionFieldsDriving.h"
#include "designer/support/TestSkinBuilder.h"
#include "document/XSkin.h"
#include "document/XSkinPage.h"
#include "document/XSkinPageObjects.h"
#include "platform/core/Dialogs.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/ImageViewWidget.h"
#include "platform/widgets/RubberBandLayer.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QSlider>
#include <QLineEdit>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace DesignerTest;

namespace {

constexpr TColor32 Blue = 0xFF3050C0u;
constexpr TColor32 Orange = 0xFFE08020u;

// The file keeps no opacity, only the faded pictures: the slider's tool tip says what it
// fades and that its place is not kept, so a faded object under a slider at full opacity
// after File, Open is no surprise.
const QString kTransparencyToolTip = QStringLiteral(
    "Fades the selected object: every picture the phone shows of it, pressed and selected looks too.\n"
    "It starts at full opacity over the pictures as they were opened or last changed:\n"
    "the project keeps the faded pictures, not the slider's place.");

class PopUpEditorForm : public TEditorFormTest {
protected:
    void SetUp() override
    {
        TEditorFormTest::SetUp();
        PopUp = AddPopUp(Skin, 0, 0, 1, 1, 0);
    }
    void FreeEditors() override { Frame.reset(); }
    TObjectsCanvasFrame& Form() const override { return *Frame->PopUpEditor; }
    TObjectsCanvasController& Canvas() const override { return Editor().Canvas(); }

    TFrameSkinPopUpProperties& Show(TSkinPopUp* popup)
    {
        Frame = std::make_unique<TFrameSkinPopUpProperties>();
        Frame->resize(760, 560);
        Frame->PageControl1->setCurrentIndex(TFrameSkinPopUpProperties::EditorTab);
        Frame->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Frame.get()));
        Frame->ShowPopUp(popup);
        return *Frame;
    }
    TFramePopUpEditor& Editor() const { return *Frame->PopUpEditor; }

    TSkinPopUp* PopUp = nullptr;
    std::unique_ptr<TFrameSkinPopUpProperties> Frame;
};

TEST_F(PopUpEditorForm, TheAreaDraggedWithTheMouseMovesThePopUpAndItsObjectsFollow)
{
    AddPicture(*PopUp, 5, 5, 20, 20, Orange);
    Show(PopUp);
    // Nothing chosen: the frame holds the area, the fields show the popup in red.
    EXPECT_TRUE(Editor().LabelAreaCaption->isVisible());
    EXPECT_EQ(Editor().SpinEdit3->value(), 80);

    // Grabbed beside the picture, dragged by (40, 60).
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, At(50, 50));
    QTest::mouseMove(Viewport(), At(70, 80));
    QTest::mouseMove(Viewport(), At(90, 110));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, At(90, 110));
    EXPECT_EQ(PopUp->Left(), 40);
    EXPECT_EQ(PopUp->Top(), 60);
    EXPECT_EQ(Editor().SpinEdit1->value(), 40);

    // The picture at popup position (5, 5), chosen in the list (on the canvas the frame
    // around the popup takes the clicks), is framed at screen (45, 65); "Pos X :" shows 5.
    QTreeView* rows = Editor().ObjectsList->Listview1;
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(rows->model()->index(0, 0)).center());
    ASSERT_NE(Editor().Canvas().SelectedLayer(), nullptr);
    EXPECT_EQ(Selection().Left, 45);
    EXPECT_EQ(Selection().Top, 65);
    EXPECT_EQ(Editor().SpinEdit1->value(), 5);
    EXPECT_FALSE(Editor().LabelAreaCaption->isVisible());

    // A click on the bare screen frames the popup again.
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, At(200, 300));
    EXPECT_TRUE(Editor().Canvas().AreaSelected());
    EXPECT_EQ(Editor().SpinEdit2->value(), 60);
}

// An object of a popup keeps the typed place and size in the fields whatever shows the
// controls again, so the value typed next changes its own coordinate only.
TEST_F(PopUpEditorForm, TypedPositionsStayInTheFieldsWhateverShowsTheControlsAgain)
{
    for (const TControlsRefresh& refresh : ControlsRefreshes([] { StoreEditorLayers(); })) {
        SCOPED_TRACE(refresh.Name);
        Frame.reset();
        PopUp->Objects().Clear();
        PopUp->SetLeft(40);
        PopUp->SetTop(60);
        PopUp->SetWidth(150);
        PopUp->SetHeight(200);
        TPagePicture* picture = AddPicture(*PopUp, 5, 5, 30, 20, Orange);
        AddPicture(*PopUp, 100, 150, 20, 20, Blue);
        Show(PopUp);
        ClickListRow(Editor(), 0);
        ASSERT_NE(Editor().Canvas().SelectedLayer(), nullptr);
        TypeInto(Editor().SpinEdit1, QStringLiteral("30"));
        TypeInto(Editor().SpinEdit2, QStringLiteral("100"));
        TypeInto(Editor().SpinEdit3, QStringLiteral("90"));
        refresh.Run(Editor(), 0, 1);
        EXPECT_EQ(PositionFields(Editor()), (std::vector<int>{30, 100, 90, 20}));
        TypeInto(Editor().SpinEdit4, QStringLiteral("40"));
        StoreEditorLayers();
        EXPECT_EQ(picture->X(), 30);
        EXPECT_EQ(picture->Y(), 100);
        EXPECT_EQ(picture->Bitmap.Width(), 90);
        EXPECT_EQ(picture->Bitmap.Height(), 40);
        EXPECT_EQ(PopUp->Left(), 40) << "the popup stays";
        EXPECT_EQ(PopUp->Width(), 150);
    }
}

TEST_F(PopUpEditorForm, TheClosingRulesBoxesStoreTheRuleAndMarkThePopUpChanged)
{
    TFrameSkinPopUpProperties& f = Show(PopUp);
    f.PageControl1->setCurrentIndex(TFrameSkinPopUpProperties::PropertiesTab);
    EXPECT_TRUE(f.CheckCLOSE_ANYCOMMAND->isChecked());
    EXPECT_FALSE(f.CheckCLOSE_OTHERPOPUPS->isChecked());
    Skin.SetHasChange(false);
    PopUp->SetHasChange(false);
    QTest::mouseClick(f.CheckCLOSE_ANYCOMMAND, Qt::LeftButton);
    QTest::mouseClick(f.CheckCLOSE_OTHERPOPUPS, Qt::LeftButton);
    EXPECT_EQ(PopUp->CLOSE_ANYCOMMAND(), 0);
    EXPECT_EQ(PopUp->CLOSE_OTHERPOPUPS(), 1);
    EXPECT_TRUE(PopUp->HasChange());   // a rule is saved with the popup: closing asks first

    // The file name loses its blanks as it is typed; emptied it is the default name.
    PopUp->SetHasChange(false);
    f.EditFileName->setFocus();
    f.EditFileName->selectAll();
    QTest::keyClicks(f.EditFileName, QStringLiteral("menu 1"));
    EXPECT_EQ(f.EditFileName->text(), QStringLiteral("menu1"));
    EXPECT_TRUE(PopUp->HasChange());
    f.EditFileName->selectAll();
    QTest::keyClick(f.EditFileName, Qt::Key_Delete);
    EXPECT_EQ(PopUp->FILENAME(), QStringLiteral("Popup_1"));
}

TEST_F(PopUpEditorForm, TypingInsideTheFileNameKeepsTheCursorAndTheUndo)
{
    PopUp->SetFILENAME(QStringLiteral("Main"));
    TFrameSkinPopUpProperties& f = Show(PopUp);
    f.PageControl1->setCurrentIndex(TFrameSkinPopUpProperties::PropertiesTab);
    f.EditFileName->setFocus();
    f.EditFileName->setCursorPosition(2);
    QTest::keyClicks(f.EditFileName, QStringLiteral("X Y"));
    EXPECT_EQ(f.EditFileName->text(), QStringLiteral("MaXYin"));
    EXPECT_EQ(PopUp->FILENAME(), QStringLiteral("MaXYin"));
    EXPECT_EQ(f.EditFileName->cursorPosition(), 4);
    QTest::keyClick(f.EditFileName, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.EditFileName->text(), QStringLiteral("Main"));
    EXPECT_EQ(PopUp->FILENAME(), QStringLiteral("Main"));
}

TEST_F(PopUpEditorForm, TheObjectListIsCaptionedPopupObjects)
{
    Show(PopUp);
    QApplication::processEvents();
    // The caption over the list (the inspector under it has its own).
    QStringList captions;
    for (const QLabel* label : Editor().ObjectsList->findChildren<QLabel*>())
        if (label->isVisible() && label->mapTo(Editor().ObjectsList, QPoint(0, 0)).y()
                                      < Editor().ObjectsList->Listview1->mapTo(Editor().ObjectsList, QPoint(0, 0)).y())
            captions << label->text();
    EXPECT_EQ(captions, QStringList{QStringLiteral("Popup Objects")});
}

TEST_F(PopUpEditorForm, TheTransparencySliderSaysWhatItFadesAndThatItsPlaceIsNotKept)
{
    Show(PopUp);
    EXPECT_EQ(Editor().cLayerOpacity->toolTip(), kTransparencyToolTip);
    EXPECT_EQ(Editor().LabelTransparency->toolTip(), kTransparencyToolTip);
}

TEST_F(PopUpEditorForm, TheSplitterPositionsAreThePopUpEditorsOwn)
{
    GetProgramSettings()->EditorPageSplitPosLeft = 420;
    GetProgramSettings()->EditorPopUpSplitPosLeft = 350;
    Show(PopUp);
    Frame->LoadLayout();
    QApplication::processEvents();
    EXPECT_EQ(Editor().Splitter1->sizes().value(0), 350);
    Editor().Splitter1->setSizes({310, 450});
    Frame->StoreLayout();
    EXPECT_EQ(GetProgramSettings()->EditorPopUpSplitPosLeft, 310);
    EXPECT_EQ(GetProgramSettings()->EditorPageSplitPosLeft, 420);
}

TEST_F(PopUpEditorForm, ScreenshotOfTheEditorWithAPopUp)
{
    PopUp->SetLeft(24);
    PopUp->SetTop(90);
    PopUp->SetWidth(160);
    PopUp->SetHeight(120);
    AddLabel(*PopUp, 10, 6, 140, 18, QStringLiteral("Options"));
    AddButton(*PopUp, 10, 30, 140, 34, 1, QStringLiteral("O1"), Blue, Orange);
    AddMaskedButton(*PopUp, 10, 72, 140, 34, 2, QStringLiteral("O2"), Orange, Blue);
    Show(PopUp);
    QApplication::processEvents();
    SaveGrab(*Frame, QStringLiteral("editors-popup-editor.png"));
    EXPECT_TRUE(Editor().LabelAreaCaption->isVisible());
    EXPECT_EQ(Editor().SpinEdit1->value(), 24);

    // A click on the masked button inside the popup picks it; the inspector shows it.
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, At(24 + 80, 90 + 90));
    QApplication::processEvents();
    ASSERT_NE(Editor().Canvas().SelectedLayer(), nullptr);
    EXPECT_EQ(Editor().Canvas().SelectedLayer()->Obj(), PopUp->Objects().Items(2));
    EXPECT_EQ(Editor().SpinEdit1->value(), 10);
    EXPECT_FALSE(Editor().LabelAreaCaption->isVisible());
    SaveGrab(*Frame, QStringLiteral("canvasmends-popup-editor-picked.png"));
}

} // namespace
