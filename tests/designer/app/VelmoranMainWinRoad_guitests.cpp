// The program's main road with the whole main window: the editors' inspectors in the colours
// of the settings file read at start, and a page whose objects are placed, turned, faded,
// copied and edited in the image editor, then the program closed: the save question comes,
// and the saved project reopened shows every object where and as it was shown.

#include "designer/app/VelmoranMainWin.h"

#include "common/Grabs.h"
#include "designer/app/FVelmoranProgramVars.h"
#include "designer/app/ProgramModule.h"
#include "designer/app/UnitIDEForms.h"
#include "designer/canvas/FFramePageObjectsList.h"
#include "designer/canvas/FFrameSkinPageEditor.h"
#include "designer/canvas/FFrameSkinPageProperties.h"
#include "designer/canvas/FFrameSkinPopUpEditor.h"
#include "designer/canvas/FFrameSkinPopUpProperties.h"
#include "designer/canvas/PageEditorController.h"
#include "designer/canvas/UnitEditorLayers.h"
#include "designer/explorer/FFrameSkinExplorer.h"
#include "designer/inspector/FrameGenInspector.h"
#include "designer/objecteditors/PageObjectImageEditors.h"
#include "designer/objecteditors/PageObjectImagesModel.h"
#include "designer/support/DesignerTestSupport.h"
#include "designer/support/ImageEditorDriving.h"
#include "document/XSkin.h"
#include "document/XSkinPage.h"
#include "document/XSkinPageObjects.h"
#include "imageeditor/APIForImagesReg.h"
#include "imageeditor/xImgModule.h"
#include "imaging/layers/XGR32_LayerCursors.h"
#include "kernel/IDEFormRegistry.h"
#include "platform/core/Dialogs.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/ImageViewWidget.h"
#include "platform/widgets/ModalRunner.h"
#include "platform/widgets/PropertyInspector.h"

#include <QAction>
#include <QApplication>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace DesignerTest;

namespace {

const QString kQuestionClose = QStringLiteral("\"Skin Project\" has Changed \rSave to file before close Velmoran?");

class MainRoadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterPageObjectClasses();
        RegisterInspectorTables();
        RegisterImageFormats();
        LoadCursorSet();
    }
    void SetUp() override
    {
        CreateIDEGlobals();
        RegisterIDEForms();
        FModule = std::make_unique<TSkinModule>();
        ResetImageEditorSettings(GetImgDataModule());
    }
    void TearDown() override
    {
        SetModalHook(nullptr);
        SetImageEditorSeam(nullptr);
        FWindow.reset();
        SetProgramSettings(nullptr);
        FModule.reset();
        FreeIDEGlobals();
        ResetImageEditorSettings(GetImgDataModule());
    }

    TVLMMainWindow& Start(const QStringList& parameters = {})
    {
        FWindow = std::make_unique<TVLMMainWindow>(QStringList{QStringLiteral("velmoran")} + parameters);
        FWindow->resize(1000, 720);
        FWindow->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(FWindow.get()));
        return *FWindow;
    }
    /** Closes the window (the program) as the user does; answers whether it closed. */
    bool CloseProgram()
    {
        const bool closed = FWindow->close();
        if (closed)
            FWindow.reset();
        return closed;
    }
    TSkinComponent& Skin() { return *GetProgramSettings()->Skin; }
    TFrameSkinExplorer& Explorer() { return *FWindow->Explorer(); }
    TFrameSkinPageEditor& PageEditor() { return *Explorer().PageProperties->PageEditor; }
    TPageEditorController& Canvas() { return PageEditor().Canvas(); }
    QWidget* Viewport() { return PageEditor().ImgView->viewport(); }
    QPoint At(int x, int y) { return PageEditor().View().BitmapToControl(QPoint(x, y)); }

    /** The page shown in its editor, on the editor's tab. */
    void ShowPage(int index)
    {
        QTreeWidgetItem* item = Explorer().ItemOf({nkPage, index});
        ASSERT_NE(item, nullptr);
        Explorer().TreeView1->setCurrentItem(item);
        Explorer().PageProperties->PageControl1->setCurrentIndex(TFrameSkinPageProperties::EditorTab);
        QApplication::processEvents();
        ASSERT_EQ(PageEditor().Page(), Skin().SkinPagesList().Items(index));
    }
    /** A new object from the list's add menu; its picture editor gets every picture painted
     *  through the image editor seam and is closed with "Apply and Exit". */
    void AddObject(const TWItemClassRef& kind, TColor32 color, int w, int h)
    {
        SetModalHook([color, w, h](QDialog& dialog) {
            auto& window = static_cast<TPageObjectImagesForm&>(dialog);
            SetImageEditorSeam([color, w, h](TBitmap32& bitmap) {
                bitmap.SetSize(w, h, color);
                bitmap.FillRect(0, 0, w / 2, h, clRed32);   // a left half that shows a turn
                return TImageEditOutcome::Applied;
            });
            for (int i = 0; i < window.Model().SlotCount(); ++i)
                window.Slot(i).EditImage->trigger();
            SetImageEditorSeam(nullptr);
            window.ActionExitOk->trigger();
        });
        PageEditor().ObjectsList->List.AddObjectClick(kind);
        SetModalHook(nullptr);
    }
    /** Replaces what a position field holds by typing and Enter. */
    static void TypeInto(QSpinBox* box, int value)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::number(value));
        QTest::keyClick(box, Qt::Key_Return);
    }
    void TypePlace(int x, int y)
    {
        TypeInto(PageEditor().SpinEdit1, x);
        TypeInto(PageEditor().SpinEdit2, y);
    }
    void Drag(QPoint from, QPoint to)
    {
        QTest::mousePress(Viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(Viewport(), (from + to) / 2);
        QTest::mouseMove(Viewport(), to);
        QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, to);
    }
    /** What the canvas shows, nothing selected. */
    QImage Shown()
    {
        QTest::mouseClick(Viewport(), Qt::LeftButton, {}, At(200, 10));   // above the page: nothing selected
        QApplication::processEvents();
        return PageEditor().ImgView->grab().toImage();
    }

    TProgramFolderScope FFolder;
    TScriptedDialogsGuard FDialogs;
    std::unique_ptr<TSkinModule> FModule;
    std::unique_ptr<TVLMMainWindow> FWindow;
};

/** Each object's place and pictures. */
struct TObjectShot {
    QString Class;
    int X, Y;
    std::vector<std::vector<TColor32>> Pictures;
};

std::vector<TObjectShot> Shoot(TSkinPage& page)
{
    std::vector<TObjectShot> shots;
    for (int i = 0; i < page.Objects().Count(); ++i) {
        TPageObject* obj = page.Objects().Items(i);
        TObjectShot shot{obj->ClassName(), obj->X(), obj->Y(), {}};
        for (const TBitmap32* picture : obj->Pictures()) {
            std::vector<TColor32> pixels{TColor32(picture->Width()), TColor32(picture->Height())};
            pixels.insert(pixels.end(), picture->Bits(), picture->Bits() + size_t(picture->Width()) * picture->Height());
            shot.Pictures.push_back(std::move(pixels));
        }
        shots.push_back(std::move(shot));
    }
    return shots;
}

} // namespace

TEST_F(MainRoadTest, TheEditorsInspectorsTakeTheInspectorSettingsReadAtStart)
{
    {
        auto writer = TProgramSettings::Create();
        writer->ValuesColor = clRed;
        writer->GridVisible = false;
        writer->SelectionStyleFlat = true;
        writer->SaveSettings();
        FreeIDEGlobals();
        CreateIDEGlobals();
        RegisterIDEForms();
    }
    Start();
    for (TFrameSkinObjectsList* list :
         {Explorer().PageProperties->PageEditor->ObjectsList, Explorer().PopUpProperties->PopUpEditor->ObjectsList}) {
        const TELPropertyInspector& i = *list->Inspector->Inspector1;
        EXPECT_EQ(i.ValuesColor(), clRed);
        EXPECT_FALSE(i.GridVisible());
        EXPECT_EQ(i.SelectionStyle(), TELSelectionStyle::ssFlat);
    }
}

TEST_F(MainRoadTest, PlacedTurnedFadedCopiedAndEditedObjectsComeBackAsTheyWereShown)
{
    Start();
    Explorer().ActionPageAdd->trigger();
    ShowPage(0);
    TSkinPage& page = *Skin().SkinPagesList().Items(0);

    // Placed: a picture dragged with the mouse, a button and a label typed into place.
    AddObject(TPagePicture::StaticClass(), clBlue32, 40, 24);
    ASSERT_EQ(page.Objects().Count(), 1);
    Drag(At(10, 35), At(60, 105));   // the picture from (0, 0) to (50, 70)
    AddObject(TUserButton::StaticClass(), clGreen32, 30, 20);
    TypePlace(120, 150);
    PageEditor().ObjectsList->List.AddObjectClick(TPageLABEL::StaticClass());
    TypePlace(10, 200);
    ASSERT_EQ(page.Objects().Count(), 3);
    // A look at the editor in the main window's first size, the label's properties shown.
    FWindow->resize(641, 465);
    QApplication::processEvents();
    SaveGrab(*FWindow, QStringLiteral("canvasmends-first-size.png"));
    FWindow->resize(1000, 720);
    QApplication::processEvents();

    // Saved once: what follows is all that changes the page.
    const QString project = FFolder.File(QStringLiteral("Road.Qvx"));
    FDialogs->QueueFileName(project);
    FWindow->ActionProjectSave->trigger();
    ASSERT_FALSE(Skin().HasChange());

    // The picture turned right, faded to 50 %, copied and pasted in the object list.
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, At(70, 105));
    ASSERT_NE(Canvas().SelectedLayer(), nullptr);
    ASSERT_EQ(Canvas().SelectedLayer()->Obj(), page.Objects().Items(0));
    PageEditor().ActionRotateRight90->trigger();
    const TFloatRect turned = Canvas().RubberBand()->Location();
    EXPECT_EQ(turned, (TFloatRect{58, 87, 82, 127}));   // about the centre (70, 107)
    EXPECT_TRUE(Skin().HasChange());
    PageEditor().cLayerOpacity->setValue(128);
    PageEditor().ObjectsList->ActionCopy->trigger();
    PageEditor().ObjectsList->ActionPaste->trigger();
    ASSERT_EQ(page.Objects().Count(), 4);
    TypePlace(150, 20);   // the pasted copy, selected after the paste

    // The picture's image edited in the image editor (Edit Images, then Edit Image in the
    // picture editor): a black stroke, "Apply and Close Editor...", then the editor's Apply.
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, At(70, 110));
    ASSERT_EQ(Canvas().SelectedLayer()->Obj(), page.Objects().Items(0));
    PageEditor().ActionSelEditImages->trigger();
    auto* pictureEditor = qobject_cast<TPageObjectImagesForm*>(GetIDEForm(QStringLiteral("EditPicture"), nullptr));
    ASSERT_NE(pictureEditor, nullptr);
    ASSERT_TRUE(pictureEditor->isVisible());
    int strokes = 0;
    OnModalImageEditor([&strokes](TVelmoranImageEditor& editor) {
        editor.resize(900, 640);
        QApplication::processEvents();
        PencilStroke(editor, clBlack32, 2, 20, 10);
        ++strokes;
        editor.Action(TImgAction::ApplyAndClose)->trigger();
    });
    pictureEditor->Slot(0).EditImage->trigger();
    SetModalHook(nullptr);
    ASSERT_EQ(strokes, 1);
    pictureEditor->ActionApply->trigger();
    pictureEditor->close();
    QApplication::processEvents();

    // What the canvas shows now, and what the objects hold once stored.
    const QImage shown = Shown();
    StoreEditorLayers(0);
    const std::vector<TObjectShot> before = Shoot(page);
    const auto* picture = static_cast<TPagePicture*>(page.Objects().Items(0));
    EXPECT_EQ(picture->X(), 58);
    EXPECT_EQ(picture->Y(), 62);
    ASSERT_EQ(picture->Bitmap.Width(), 24);
    ASSERT_EQ(picture->Bitmap.Height(), 40);
    EXPECT_EQ(picture->Bitmap.Pixel(10, 10), clBlack32) << "the stroke";
    EXPECT_EQ(AlphaComponent(picture->Bitmap.Pixel(5, 30)), 128u) << "50 % once, not 25 %";
    const auto* copy = static_cast<TPagePicture*>(page.Objects().Items(3));
    EXPECT_EQ(copy->X(), 150);
    EXPECT_EQ(copy->Y(), 20);
    EXPECT_EQ(AlphaComponent(copy->Bitmap.Pixel(5, 30)), 128u);

    // Closing: the save question comes; Yes writes the project over its file.
    FDialogs->QueueResult(mrYes);
    ASSERT_TRUE(CloseProgram());
    ASSERT_FALSE(FDialogs->Calls().empty());
    EXPECT_EQ(FDialogs->Calls().back().Text, kQuestionClose);

    // Reopened: every object where and as it was shown.
    FreeIDEGlobals();
    CreateIDEGlobals();
    RegisterIDEForms();
    Start({project});
    ASSERT_EQ(Skin().SkinPagesList().Count(), 1);
    ShowPage(0);
    TSkinPage& reopened = *Skin().SkinPagesList().Items(0);
    const std::vector<TObjectShot> after = Shoot(reopened);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(after[i].Class, before[i].Class);
        EXPECT_EQ(after[i].X, before[i].X);
        EXPECT_EQ(after[i].Y, before[i].Y);
        EXPECT_TRUE(after[i].Pictures == before[i].Pictures);
    }
    const QImage again = Shown();
    ASSERT_EQ(again.size(), shown.size());
    EXPECT_TRUE(again == shown) << "the canvas shows the page as before";
    SaveGrab(again, QStringLiteral("canvasmends-mainroad-reopened.png"));
    EXPECT_FALSE(Skin().HasChange());
}
