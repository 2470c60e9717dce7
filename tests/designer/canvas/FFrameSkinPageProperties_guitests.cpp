// The page editor on screen inside its property frame: a page edit driven with the mouse and
// the keyboard, the name edits, the splitter positions kept in the settings, the editor window
// opened through the window registry, and a look at the editor with a rich page.

#include "designer/canvas/FFrameSkinPageProperties.h"

#include "common/Grabs.h"
#include "designer/app/FVelmoranProgramVars.h"
#include "designer/app/ProgramModule.h"
#include "designer/canvas/FFramePageObjectsList.h"
#include "designer/canvas/FFrameSkinPageEditor.h"
#include "designer/canvas/PageEditorController.h"
#include "designer/canvas/UnitEditorLayers.h"
#include "designer/support/DesignerTestSupport.h"
#include "designer/support/EditorTestFixture.h"
#include "designer/support/PositionFieldsDriving.h"
#include "designer/support/TestSkinBuilder.h"
#include "document/XSkin.h"
#include "document/XSkinPageObjects.h"
#include "platform/core/Dialogs.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/ImageViewWidget.h"
#include "platform/widgets/RubberBandLayer.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QSlider>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeView>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

using namespace DesignerTest;

namespace {

constexpr TColor32 Blue = 0xFF3050C0u;
constexpr TColor32 Orange = 0xFFE08020u;

/** A page as a skin has them: a gradient background, pictures, buttons, labels and a TODAY
 *  list with its indicator. */
void FillRichPage(TSkinPage& page)
{
    auto* background = static_cast<TPageBackGround*>(page.Objects().Add(TPageBackGround::StaticClass()));
    background->Bitmap.SetSize(208, 276);
    for (int y = 0; y < 276; ++y)
        for (int x = 0; x < 208; ++x)
            background->Bitmap.SetPixel(x, y, Color32(uint8_t(20 + y / 3), uint8_t(40 + x / 4), uint8_t(120 + y / 4)));
    auto* today = static_cast<TPageTODAY*>(page.Objects().Add(TPageTODAY::StaticClass()));
    today->SetY(30);
    today->SetHeight(90);
    AddLabel(page, 12, 4, 120, 18, QStringLiteral("Good morning"));
    AddPicture(page, 20, 140, 48, 48, Orange);
    AddButton(page, 90, 140, 48, 48, 1, QStringLiteral("B1"), Blue, Orange);
    AddMaskedButton(page, 150, 140, 40, 40, 2, QStringLiteral("B2"), Orange, Blue);
    AddPicture(page, 20, 210, 160, 30, 0xC0FFFFFFu);
}

// The file keeps no opacity, only the faded pictures: the slider's tool tip says what it
// fades and that its place is not kept, so a faded object under a slider at full opacity
// after File, Open is no surprise.
const QString kTransparencyToolTip = QStringLiteral(
    "Fades the selected object: every picture the phone shows of it, pressed and selected looks too.\n"
    "It starts at full opacity over the pictures as they were opened or last changed:\n"
    "the project keeps the faded pictures, not the slider's place.");

class PageEditorForm : public TEditorFormTest {
protected:
    void SetUp() override
    {
        TEditorFormTest::SetUp();
        Page = AddPage(Skin, QStringLiteral("Start"));
    }
    void FreeEditors() override { Frame.reset(); }
    TObjectsCanvasFrame& Form() const override { return *Frame->PageEditor; }
    TObjectsCanvasController& Canvas() const override { return Editor().Canvas(); }

    TFrameSkinPageProperties& Show(TSkinPage* page)
    {
        Frame = std::make_unique<TFrameSkinPageProperties>();
        Frame->resize(760, 560);
        Frame->PageControl1->setCurrentIndex(TFrameSkinPageProperties::EditorTab);
        Frame->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Frame.get()));
        Frame->ShowPage(page);
        return *Frame;
    }
    TFrameSkinPageEditor& Editor() const { return *Frame->PageEditor; }

    TSkinPage* Page = nullptr;
    std::unique_ptr<TFrameSkinPageProperties> Frame;
};

TEST_F(PageEditorForm, ThePageIsSelectedDraggedTypedAndPutBackWithTheFrame)
{
    TPagePicture* picture = AddPicture(*Page, 40, 60, 30, 20, Orange);
    Show(Page);
    ASSERT_EQ(View().Layers().Count(), 3); // the picture and both bars; the frame comes with a selection

    // Select: a click on the picture frames it; the fields show it where the page has it.
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, At(50, 95));
    auto* layer = Editor().Canvas().SelectedLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->Obj(), picture);
    EXPECT_EQ(Editor().SpinEdit1->value(), 40);
    EXPECT_EQ(Editor().SpinEdit2->value(), 60);
    EXPECT_TRUE(Editor().ActionRotateRight90->isEnabled());

    // Drag: the frame takes the picture 10 right and 5 down; the fields follow every step.
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, At(50, 95));
    QTest::mouseMove(Viewport(), At(55, 97));
    QTest::mouseMove(Viewport(), At(60, 100));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, At(60, 100));
    EXPECT_EQ(Editor().SpinEdit1->value(), 50);
    EXPECT_EQ(Editor().SpinEdit2->value(), 65);
    EXPECT_TRUE(layer->Modified());
    EXPECT_TRUE(Page->HasChange());
    EXPECT_EQ(picture->X(), 40) << "the object takes the move only when the layers are stored";

    // Type a position: the frame and the layer go there, 25 pixels down on the screen.
    TypeInto(Editor().SpinEdit1, QStringLiteral("12"));
    TypeInto(Editor().SpinEdit2, QStringLiteral("30"));
    EXPECT_EQ(Selection().Left, 12);
    EXPECT_EQ(Selection().Top, 55);
    EXPECT_EQ(layer->Location().Top, 55);
    StoreEditorLayers();
    EXPECT_EQ(picture->X(), 12);
    EXPECT_EQ(picture->Y(), 30);
    EXPECT_FALSE(layer->Modified());

    // Put back with the frame: dragged to where the picture was, the page has it there again.
    const QPoint grip = At(12 + 15, 55 + 10);
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, grip);
    QTest::mouseMove(Viewport(), grip + QPoint(14, 15));
    QTest::mouseMove(Viewport(), grip + QPoint(28, 30));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, grip + QPoint(28, 30));
    StoreEditorLayers();
    EXPECT_EQ(picture->X(), 40);
    EXPECT_EQ(picture->Y(), 60);
    EXPECT_EQ(picture->Bitmap.Width(), 30) << "a move keeps the picture's size";

    // And "Reset Position (X=0,Y=0)" from the tool bar puts it at the page's corner.
    Editor().ActionSelResetPosition->trigger();
    EXPECT_EQ(Editor().SpinEdit1->value(), 0);
    EXPECT_EQ(Selection().Top, 25);

    // A click on the bare screen above the page selects nothing.
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, At(200, 10));
    EXPECT_EQ(Editor().Canvas().SelectedLayer(), nullptr);
    EXPECT_FALSE(Editor().SpinEdit1->isEnabled());
}

// The fields always show the selected object's place and size, whatever shows the controls
// again after a value was typed; so the value typed next changes its own coordinate only, and
// the object ends where the typed values put it: a picture (dragged first) and the TODAY list.
TEST_F(PageEditorForm, TypedPositionsStayInTheFieldsWhateverShowsTheControlsAgain)
{
    for (const TControlsRefresh& refresh : ControlsRefreshes([] { StoreEditorLayers(); }))
        for (const bool today : {false, true}) {
            SCOPED_TRACE(std::string(refresh.Name) + (today ? ", TODAY list" : ", picture"));
            Frame.reset();
            Page->Objects().Clear();
            TPagePicture* picture = AddPicture(*Page, 40, 60, 30, 20, Orange);
            AddPicture(*Page, 150, 20, 20, 20, Blue);
            auto* list = static_cast<TPageTODAY*>(Page->Objects().Add(TPageTODAY::StaticClass()));
            list->SetY(150);
            list->SetHeight(100);
            Show(Page);
            const int own = today ? 2 : 0;
            ClickListRow(Editor(), own);
            ASSERT_NE(Editor().Canvas().SelectedLayer(), nullptr);
            std::vector<int> typed;
            if (today) {
                TypeInto(Editor().SpinEdit2, QStringLiteral("120"));
                typed = {0, 120, 208, 100};
            } else {
                QTest::mousePress(Viewport(), Qt::LeftButton, {}, At(55, 95));
                QTest::mouseMove(Viewport(), At(60, 97));
                QTest::mouseMove(Viewport(), At(65, 100));
                QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, At(65, 100));
                ASSERT_EQ(PositionFields(Editor()), (std::vector<int>{50, 65, 30, 20}));
                TypeInto(Editor().SpinEdit1, QStringLiteral("30"));
                TypeInto(Editor().SpinEdit2, QStringLiteral("100"));
                TypeInto(Editor().SpinEdit3, QStringLiteral("90"));
                typed = {30, 100, 90, 20};
            }
            refresh.Run(Editor(), own, 1);
            EXPECT_EQ(PositionFields(Editor()), typed);
            TypeInto(Editor().SpinEdit4, QStringLiteral("40"));
            StoreEditorLayers();
            if (today) {
                EXPECT_EQ(list->X(), 0);
                EXPECT_EQ(list->Y(), 120);
                EXPECT_EQ(list->Height(), 40);
            } else {
                EXPECT_EQ(picture->X(), 30);
                EXPECT_EQ(picture->Y(), 100);
                EXPECT_EQ(picture->Bitmap.Width(), 90);
                EXPECT_EQ(picture->Bitmap.Height(), 40);
            }
        }
}

TEST_F(PageEditorForm, TheTransparencySliderSaysWhatItFadesAndThatItsPlaceIsNotKept)
{
    AddMaskedButton(*Page, 20, 20, 40, 30, 2, QStringLiteral("B"), Orange, Blue);
    Show(Page);
    Canvas().SelectLayer(dynamic_cast<TPageObjectLayer*>(Editor().ImgView->ImgView()->Layers().Items(0)));
    EXPECT_EQ(Editor().cLayerOpacity->toolTip(), kTransparencyToolTip);
    EXPECT_EQ(Editor().LabelTransparency->toolTip(), kTransparencyToolTip);
    QToolTip::showText(Editor().cLayerOpacity->mapToGlobal(QPoint(10, 10)), Editor().cLayerOpacity->toolTip(),
                       Editor().cLayerOpacity);
    QApplication::processEvents();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->inherits("QTipLabel") && top->isVisible())
            SaveGrab(*top, QStringLiteral("page-editor-transparency-tooltip.png"));
    QToolTip::hideText();
}

TEST_F(PageEditorForm, TheWheelAndThePageTypeComboReachTheCanvas)
{
    AddPicture(*Page, 0, 0, 20, 20, Orange);
    Show(Page);
    for (int i = 0; i < 3; ++i) {
        QWheelEvent wheel(At(100, 100), Viewport()->mapToGlobal(At(100, 100)), {}, QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Viewport(), &wheel);
    }
    EXPECT_NEAR(View().Scale(), 1.04 * 1.04 * 1.04, 1e-5);

    Editor().cPageType->setCurrentIndex(1);
    EXPECT_EQ(Page->SCREENTYPE(), 1);
    EXPECT_EQ(Editor().Canvas().TopBarLayer(), nullptr);
    EXPECT_NE(Editor().Canvas().BottomBarLayer(), nullptr);
    EXPECT_TRUE(Page->HasChange());
}

TEST_F(PageEditorForm, TheNameEditsWriteThePageAndShowTheNormalisedFileName)
{
    Page = AddPage(Skin, QStringLiteral("Second"));
    TFrameSkinPageProperties& f = Show(Page);
    int told = 0;
    f.OnNameChanged = [&told] { ++told; };
    f.PageControl1->setCurrentIndex(TFrameSkinPageProperties::PropertiesTab);
    EXPECT_EQ(f.EditName->text(), QStringLiteral("Second"));

    f.EditName->setFocus();
    f.EditName->selectAll();
    QTest::keyClicks(f.EditName, QStringLiteral("Main Menu"));
    EXPECT_EQ(Page->NAME(), QStringLiteral("Main Menu"));
    EXPECT_EQ(told, 9);
    EXPECT_TRUE(Page->HasChange());

    // A blank typed into the file name goes at once; an emptied edit shows the default name.
    f.EditFileName->setFocus();
    f.EditFileName->selectAll();
    QTest::keyClicks(f.EditFileName, QStringLiteral("my "));
    EXPECT_EQ(f.EditFileName->text(), QStringLiteral("my"));
    EXPECT_EQ(Page->FILENAME(), QStringLiteral("my"));
    QTest::keyClick(f.EditFileName, Qt::Key_Backspace);
    QTest::keyClick(f.EditFileName, Qt::Key_Backspace);
    EXPECT_EQ(f.EditFileName->text(), QStringLiteral("File_Page2"));
    EXPECT_EQ(Page->FILENAME(), QStringLiteral("File_Page2"));
}

TEST_F(PageEditorForm, TypingInsideTheNamesKeepsTheCursorAndTheUndo)
{
    Page->SetNAME(QStringLiteral("Main"));
    Page->SetFILENAME(QStringLiteral("Main"));
    TFrameSkinPageProperties& f = Show(Page);
    f.PageControl1->setCurrentIndex(TFrameSkinPageProperties::PropertiesTab);
    const struct {
        QLineEdit* Edit;
        QString (*Model)(const TSkinPage&);
    } edits[] = {
        {f.EditName, [](const TSkinPage& p) { return p.NAME(); }},
        {f.EditFileName, [](const TSkinPage& p) { return p.FILENAME(); }},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.Edit->objectName().toStdString());
        e.Edit->setFocus();
        e.Edit->setCursorPosition(2);
        QTest::keyClicks(e.Edit, QStringLiteral("XY"));
        EXPECT_EQ(e.Edit->text(), QStringLiteral("MaXYin"));
        EXPECT_EQ(e.Model(*Page), QStringLiteral("MaXYin"));
        EXPECT_EQ(e.Edit->cursorPosition(), 4);
        QTest::keyClick(e.Edit, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(e.Edit->text(), QStringLiteral("Main"));
        EXPECT_EQ(e.Model(*Page), QStringLiteral("Main"));
    }
    // A blank typed into the file name is refused where it is typed: the cursor and the undo stay.
    f.EditFileName->setCursorPosition(2);
    QTest::keyClicks(f.EditFileName, QStringLiteral("X Y"));
    EXPECT_EQ(f.EditFileName->text(), QStringLiteral("MaXYin"));
    EXPECT_EQ(f.EditFileName->cursorPosition(), 4);
    QTest::keyClick(f.EditFileName, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Page->FILENAME(), QStringLiteral("Main"));
    // Pasted with blanks, the text comes without them (also a single one at its end).
    for (const char* pasted : {" Start Up ", "StartUp "}) {
        QApplication::clipboard()->setText(QLatin1String(pasted));
        f.EditFileName->selectAll();
        f.EditFileName->paste();
        EXPECT_EQ(f.EditFileName->text(), QStringLiteral("StartUp")) << pasted;
        EXPECT_EQ(Page->FILENAME(), QStringLiteral("StartUp")) << pasted;
    }
}

TEST_F(PageEditorForm, TheSplitterPositionsComeFromAndGoToTheSettings)
{
    GetProgramSettings()->EditorPageSplitPosLeft = 360;
    GetProgramSettings()->EditorPageSplitPosTop = 180;
    Show(Page);
    Frame->LoadLayout();
    QApplication::processEvents();
    EXPECT_EQ(Editor().Splitter1->sizes().value(0), 360);

    Editor().Splitter1->setSizes({330, 430});
    Frame->StoreLayout();
    EXPECT_EQ(GetProgramSettings()->EditorPageSplitPosLeft, 330);
    EXPECT_EQ(GetProgramSettings()->EditorPageSplitPosTop, 180);
}

TEST_F(PageEditorForm, ScreenshotOfTheEditorWithARichPage)
{
    FillRichPage(*Page);
    Show(Page);
    Editor().Canvas().SelectLayer(static_cast<TPageObjectLayer*>(View().Layers().Items(4)));
    QApplication::processEvents();
    const QImage shot = Frame->grab().toImage();
    SaveGrab(shot, QStringLiteral("editors-page-editor.png"));
    // The selected button's frame is drawn on the canvas and its fields show it.
    EXPECT_EQ(Editor().SpinEdit1->value(), 90);
    EXPECT_EQ(Editor().ObjectsList->Listview1->selectionModel()->selectedRows().size(), 1);
}

} // namespace
