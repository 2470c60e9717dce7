// The page-object image editors on screen: each window's slots and controls, the modal
// opening for a new object from the object list, the modeless opening from a canvas layer
// with Apply reaching the canvas, the object freed while its window is open, the clipboard,
// the colour picked in a view, and a look at every window.

#include "designer/objecteditors/PageObjectImageEditors.h"

#include "common/Grabs.h"
#include "designer/canvas/FFramePageObjectsList.h"
#include "designer/explorer/FFrameSkinExplorer.h"
#include "designer/canvas/FFrameSkinPageEditor.h"
#include "designer/canvas/FFrameSkinPageProperties.h"
#include "designer/canvas/FFrameSkinPopUpEditor.h"
#include "designer/canvas/FFrameSkinPopUpProperties.h"
#include "designer/inspector/FrameGenInspector.h"
#include "designer/canvas/ObjectsListController.h"
#include "designer/canvas/PageEditorController.h"
#include "designer/canvas/PopUpEditorController.h"
#include "designer/app/ProgramModule.h"
#include "designer/app/UnitIDEForms.h"
#include "designer/support/DesignerTestSupport.h"
#include "designer/support/EditorTestFixture.h"
#include "designer/support/ImageEditorDriving.h"
#include "designer/support/ImageEditorsFixture.h"
#include "designer/support/PageCanvasStandIn.h"
#include "designer/support/PictureTestSupport.h"
#include "designer/support/TestSkinBuilder.h"
#include "document/XSkin.h"
#include "document/XSkinPageObjects.h"
#include "imageeditor/APIForImagesReg.h"
#include "imageeditor/FVelmoranImageEditor.h"
#include "imageeditor/ImageEditorFrames.h"
#include "imageeditor/xImgModule.h"
#include "imaging/layers/XGR32_LayerCursors.h"
#include "imaging/colour/Shapes.h"
#include "imaging/files/XGR32_Procedures.h"
#include "kernel/IDEFormRegistry.h"
#include "platform/core/Dialogs.h"
#include "platform/gfx/Color32.h"
#include "platform/widgets/ImageViewWidget.h"
#include "platform/widgets/ModalRunner.h"
#include "platform/widgets/PropertyInspector.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <memory>

using namespace DesignerTest;

namespace {

constexpr int PngFormat = 4;

/** The image editor seam for one scope; the one before comes back at its end. */
class TImageEditorSeamScope {
public:
    explicit TImageEditorSeamScope(TImageEditorSeam seam) : FPrevious(SetImageEditorSeam(std::move(seam))) {}
    ~TImageEditorSeamScope() { SetImageEditorSeam(std::move(FPrevious)); }
    TImageEditorSeamScope(const TImageEditorSeamScope&) = delete;
    TImageEditorSeamScope& operator=(const TImageEditorSeamScope&) = delete;

private:
    TImageEditorSeam FPrevious;
};

class ImageEditorWindows : public TImageEditorsTest {
protected:
    /** The program's image editor, open standalone at a size that shows its picture; null
     *  (a failure) when it does not open. */
    static TVelmoranImageEditor* OpenImageEditorStandalone()
    {
        EXPECT_EQ(ShowIDEForm(QStringLiteral("VelmoranImageEditor"), nullptr, 0, -1, 0), 0);
        auto* editor = dynamic_cast<TVelmoranImageEditor*>(GetIDEForm(QStringLiteral("VelmoranImageEditor"), nullptr));
        if (!editor || !editor->isVisible())
            return nullptr;
        editor->resize(900, 640);
        QCoreApplication::processEvents();
        return editor;
    }
    static TPageObjectImagesForm* Window(const char* name)
    {
        return qobject_cast<TPageObjectImagesForm*>(GetIDEForm(QLatin1String(name), nullptr));
    }
    template <class T>
    T* Add()
    {
        return static_cast<T*>(Objects.Add(T::StaticClass()));
    }
    /** A button whose two pictures are red, 4 x 4. */
    TUserButton* AddRedButton()
    {
        auto* button = Add<TUserButton>();
        button->Bitmap.SetSize(4, 4, clRed32);
        button->PressedBitmap.SetSize(4, 4, clRed32);
        return button;
    }
    /** A picture file written by the PNG encoder. */
    QString Png(const QString& name, const TBitmap32& picture) const
    {
        return WritePictureFile(picture, Folder.File(name), PngFormat);
    }
};

/** Fills every empty slot through the image editor, as a user would paint it there; the
 *  slots' names stay as they are. */
void PaintEverySlot(TPageObjectImagesForm& window, TColor32 color)
{
    SetImageEditorSeam([color](TBitmap32& bitmap) {
        bitmap.SetSize(6, 4, color);
        return TImageEditOutcome::Applied;
    });
    for (int i = 0; i < window.Model().SlotCount(); ++i)
        if (!window.Model().HasPicture(i))
            window.Slot(i).EditImage->trigger();
}

} // namespace

TEST_F(ImageEditorWindows, EveryEditorIsRegisteredWithItsSlotsAndControls)
{
    struct TRow {
        const char* Name;
        const TWItemClassRef& Class;
        int Swatches;
        bool Note;
    };
    const TRow rows[] = {
        {"EditPicture", TPageBackGround::StaticClass(), 0, false},
        {"EditMasked", TPageLockIcon::StaticClass(), 1, true},
        {"EditButton", TUserButton::StaticClass(), 0, true},
        {"EditMaskedButton", TUserMaskedButton::StaticClass(), 2, false},
        {"EditMasked3StageObj", TPageTODAYINDICATOR::StaticClass(), 3, false},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TPageObjectImagesForm* window = Window(row.Name);
        ASSERT_NE(window, nullptr);
        const TImageEditorDesc& desc = *FindImageEditorDesc(QLatin1String(row.Name));
        EXPECT_EQ(&window->Desc(), &desc);
        EXPECT_EQ(window->windowTitle(), QLatin1String(desc.Caption));
        EXPECT_EQ(window->IDEFormType(), TCommonIDEFormType::CFTNone);
        EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_TRUE(window->IsSizeable());
        EXPECT_EQ(window->ActionExitOk->text(), QLatin1String(desc.ApplyAndExitCaption));
        EXPECT_EQ(window->ActionExitCancel->text(), QLatin1String(desc.ExitCaption));
        EXPECT_EQ(window->ActionApply->text(), QStringLiteral("Apply"));
        EXPECT_EQ(window->ActionResetZoom->text(), QStringLiteral("Action Reset Zoom (Zoom=1) "));
        int swatches = 0;
        for (size_t i = 0; i < desc.Slots.size(); ++i) {
            const TImageSlotDesc& slot = desc.Slots[i];
            EXPECT_EQ(window->findChild<TImage32Widget*>(QLatin1String(slot.ViewName)), window->Slot(int(i)).View);
            EXPECT_EQ(window->Slot(int(i)).Caption->text(), QLatin1String(slot.Caption));
            EXPECT_EQ(window->Slot(int(i)).Load->toolTip(), QLatin1String(desc.LoadHint));
            EXPECT_EQ(window->Slot(int(i)).Copy->toolTip(), QStringLiteral("Copy to Clipboard"));
            EXPECT_EQ(window->Slot(int(i)).ZoomIn->text(), QStringLiteral("+"));
            EXPECT_EQ(window->View(int(i)).Bitmap().StretchFilter(), TStretchFilter::sfNearest);
            EXPECT_EQ(window->View(int(i)).Color(), clSilver);
            if (!slot.SwatchName)
                continue;
            ++swatches;
            auto* swatch = window->findChild<TShapeControl*>(QLatin1String(slot.SwatchName));
            ASSERT_NE(swatch, nullptr);
            EXPECT_EQ(swatch->toolTip(), QStringLiteral("Mask Convert Color"));
            auto* button = window->findChild<QPushButton*>(QLatin1String(slot.MakeMaskName));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->text(), QStringLiteral("Click to Make Mask Image"));
        }
        EXPECT_EQ(swatches, row.Swatches);
        EXPECT_EQ(window->Note != nullptr, row.Note);
        EXPECT_TRUE(!window->Note || window->Note->isReadOnly());

        // A look at it, with a picture in every slot.
        auto* object = static_cast<TPageObject*>(Objects.Add(row.Class));
        int seed = 0;
        for (TBitmap32* picture : object->Pictures())
            MakeAlphaPicture(*picture, 64, 48, uint8_t(60 * seed++));
        ASSERT_EQ(ShowIDEForm(QLatin1String(row.Name), object, 0, 0, 0), 0);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        SaveGrab(*window, QStringLiteral("pageimg-%1.png").arg(QLatin1String(row.Name)));
        window->close();
    }
    const TImageEditorDesc& masked = EditMaskedDesc();
    EXPECT_EQ(Window("EditMasked")->Note->toPlainText().split(u'\n').size(), int(masked.Note.size()));
    EXPECT_EQ(Window("EditMasked")->Slot(0).Save->toolTip(), QStringLiteral("Save to Bmp file"));
}

// --- modal, for a new object of the object list ---------------------------------------------

TEST_F(ImageEditorWindows, ANewButtonIsKeptOnlyAfterApplyAndExit)
{
    Add<TPageLABEL>();
    TObjectsListController list;
    list.SetCollection(&Objects);

    // "Exit": the object list drops the button.
    std::vector<int> seen;
    SetModalHook([&](QDialog& dialog) {
        auto* window = qobject_cast<TEditButton*>(&dialog);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->Modal());
        EXPECT_FALSE(window->ActionApply->isEnabled());
        EXPECT_FALSE(window->ActionExitOk->isEnabled());
        seen.push_back(1);
        window->ActionExitCancel->trigger();
    });
    list.AddObjectClick(TUserButton::StaticClass());
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(Objects.Count(), 1);

    // Both pictures, then "Apply and Exit": the button stays with them and the default names.
    SetModalHook([&](QDialog& dialog) {
        auto& window = static_cast<TPageObjectImagesForm&>(dialog);
        PaintEverySlot(window, clRed32);
        EXPECT_TRUE(window.ActionExitOk->isEnabled());
        window.ActionExitOk->trigger();
    });
    list.AddObjectClick(TUserButton::StaticClass());
    ASSERT_EQ(Objects.Count(), 2);
    auto* button = static_cast<TUserButton*>(Objects.Items(1));
    EXPECT_EQ(button->Bitmap.Width(), 6);
    EXPECT_EQ(button->PressedBitmap.Pixel(5, 3), clRed32);
    EXPECT_EQ(button->ImageName(), QStringLiteral("ImageB1"));
    EXPECT_EQ(button->PressedName(), QStringLiteral("ImageB1Pressed"));
    EXPECT_FALSE(Window("EditButton")->isVisible());

    // Loading names the pictures after their files; the close box answers 2.
    TBitmap32 logo(3, 3);
    logo.Clear(clBlue32);
    Dialogs->QueueFileName(Png(QStringLiteral("Logo.png"), logo));
    Dialogs->QueueFileName(Png(QStringLiteral("LogoDown.png"), logo));
    SetModalHook([&](QDialog& dialog) {
        auto& window = static_cast<TPageObjectImagesForm&>(dialog);
        window.Slot(0).Load->trigger();
        window.Slot(1).Load->trigger();
        window.ActionExitOk->trigger();
    });
    list.AddObjectClick(TUserButton::StaticClass());
    ASSERT_EQ(Objects.Count(), 3);
    EXPECT_EQ(static_cast<TUserButton*>(Objects.Items(2))->ImageName(), QStringLiteral("Logo"));
    EXPECT_EQ(static_cast<TUserButton*>(Objects.Items(2))->PressedName(), QStringLiteral("LogoDown"));

    SetModalHook([](QDialog& dialog) { dialog.close(); });
    EXPECT_EQ(ShowIDEForm(QStringLiteral("EditButton"), Objects.Items(2), 0, 1, 0), int(mrCancel));
}

TEST_F(ImageEditorWindows, AModalOpeningWhileTheWindowIsOpenAnswersZeroAndKeepsTheWork)
{
    auto* first = Add<TPagePicture>();
    auto* second = Add<TPagePicture>();
    ASSERT_EQ(ShowIDEForm(QStringLiteral("EditPicture"), first, 0, 0, 0), 0);
    TPageObjectImagesForm* window = Window("EditPicture");
    ASSERT_TRUE(window->isVisible());
    window->Model().Slot(0).Name = QStringLiteral("Unapplied");
    int runs = 0;
    SetModalHook([&](QDialog&) { ++runs; });
    EXPECT_EQ(ShowIDEForm(QStringLiteral("EditPicture"), second, 0, 1, 0), 0);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(window->Model().Object(), first);
    EXPECT_EQ(window->Model().Slot(0).Name, QStringLiteral("Unapplied"));
    EXPECT_TRUE(window->ActionApply->isEnabled());
    window->close();
}

// --- modeless, from a canvas layer --------------------------------------------------------

TEST_F(ImageEditorWindows, ALoadedPictureAppliedFromTheWindowShowsOnTheCanvas)
{
    auto* picture = Add<TPagePicture>();
    picture->SetX(10);
    picture->SetY(20);
    picture->Bitmap.SetSize(8, 8, clBlack32);
    TPageCanvasStandIn canvas(Objects);
    canvas.Layer(0)->EditObject();
    TPageObjectImagesForm* window = Window("EditPicture");
    ASSERT_TRUE(window->isVisible());
    EXPECT_FALSE(window->Modal());
    EXPECT_TRUE(window->ActionApply->isEnabled());
    EXPECT_EQ(window->EditedObject(), picture);

    TBitmap32 png;
    MakeAlphaPicture(png, 12, 9, 77);
    png.FillRect(0, 0, 12, 1, clRed32);   // an opaque top row to see on the canvas
    Dialogs->QueueFileName(Png(QStringLiteral("Sun.png"), png));
    window->Slot(0).Load->trigger();
    EXPECT_TRUE(SamePixels(window->View(0).Bitmap(), png));
    EXPECT_EQ(picture->Bitmap.Width(), 8);   // nothing reaches the object before Apply

    window->ActionApply->trigger();
    EXPECT_TRUE(SamePixels(picture->Bitmap, png));
    EXPECT_EQ(picture->ImageName(), QStringLiteral("Sun"));
    EXPECT_EQ(canvas.Rebuilds, 1);
    EXPECT_TRUE(SamePixels(canvas.Layer(0)->Bitmap(), png));
    EXPECT_EQ(canvas.Layer(0)->Location(), (TFloatRect{10, 45, 22, 54}));
    EXPECT_EQ(canvas.Screen(15, 45), clRed32);
    EXPECT_TRUE(window->isVisible());   // Apply leaves the window open

    window->ActionExitOk->trigger();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(bool(window->OnApply));
    EXPECT_EQ(canvas.Rebuilds, 2);
}

TEST_F(ImageEditorWindows, ExitAndTheCloseBoxLeaveTheObjectAndDropTheCallback)
{
    auto* masked = Add<TPageMaskedPicture>();
    masked->Bitmap.SetSize(4, 4, clRed32);
    masked->MaskBitmap.SetSize(4, 4, clWhite32);
    TPageObjectImagesForm* window = Window("EditMasked");
    int applied = 0;
    window->OnApply = [&](TCommonIDEForm* sender) {
        EXPECT_EQ(sender, window);
        ++applied;
    };
    ShowIDEForm(QStringLiteral("EditMasked"), masked, 0, 0, 0);
    window->Slot(0).Clear->trigger();
    Dialogs->QueueResult(mrOk);   // drop what was not applied (and cannot be, without a picture)
    window->ActionExitCancel->trigger();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(masked->Bitmap.Width(), 4);
    EXPECT_EQ(applied, 0);
    EXPECT_FALSE(bool(window->OnApply));

    window->OnApply = [&](TCommonIDEForm*) { ++applied; };
    ShowIDEForm(QStringLiteral("EditMasked"), masked, 0, 0, 0);
    window->ActionApply->trigger();
    EXPECT_EQ(applied, 1);
    window->close();   // the close box
    EXPECT_FALSE(bool(window->OnApply));

    // A later modal opening, whose caller sets no callback, calls none.
    SetModalHook([](QDialog& dialog) { static_cast<TPageObjectImagesForm&>(dialog).ActionExitOk->trigger(); });
    EXPECT_EQ(ShowIDEForm(QStringLiteral("EditMasked"), masked, 0, 1, 0), int(mrOk));
    EXPECT_EQ(applied, 1);
}

// --- what was not applied -------------------------------------------------------------------

namespace {

const QString kApplyQuestion = QStringLiteral("\"Button Object Editor\" has Changed \rApply the changes before close?");
const QString kCannotApplyQuestion =
    QStringLiteral("\"Button Object Editor\" has Changed \rEvery picture is needed to apply. Close without applying?");

/** Every kind of page object that has an editor of its pictures. */
std::vector<const TWItemClassRef*> EveryKindWithPictures()
{
    return {&TPageBackGround::StaticClass(),  &TPagePicture::StaticClass(),  &TPageMaskedPicture::StaticClass(),
            &TPageLockIcon::StaticClass(),    &TPageTrashIcon::StaticClass(), &TUserButton::StaticClass(),
            &TUserMaskedButton::StaticClass(), &TPageTODAYINDICATOR::StaticClass()};
}

/** The image editor paints a 3 x 3 blue picture into the slot, as a user's work applied there. */
void PaintBlueIntoSlot(TPageObjectImagesForm& window, int slot)
{
    SetImageEditorSeam([](TBitmap32& bitmap) {
        bitmap.SetSize(3, 3, clBlue32);
        return TImageEditOutcome::Applied;
    });
    window.Slot(slot).EditImage->trigger();
}

} // namespace

TEST_F(ImageEditorWindows, ExitAndTheCloseBoxAskBeforeTheyDropWhatWasNotApplied)
{
    enum TRoad { Exit, CloseBox };
    struct TCase {
        bool Modal;
        TRoad Road;
        int Answer;          // to the question: apply, drop or stay
        bool Applied;        // the object holds the new picture afterwards
        int ModalResult;
    };
    const TCase cases[] = {
        {false, Exit, mrYes, true, 0},     {false, Exit, mrNo, false, 0},     {false, Exit, mrCancel, false, 0},
        {false, CloseBox, mrYes, true, 0}, {false, CloseBox, mrNo, false, 0}, {false, CloseBox, mrCancel, false, 0},
        {true, Exit, mrYes, true, mrOk},   {true, Exit, mrNo, false, mrCancel}, {true, Exit, mrCancel, false, mrCancel},
        {true, CloseBox, mrYes, true, mrOk}, {true, CloseBox, mrNo, false, mrCancel},
        {true, CloseBox, mrCancel, false, mrCancel},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.Modal ? "modal" : "modeless") << (c.Road == Exit ? " Exit" : " close box")
                                        << " answer " << c.Answer);
        TUserButton* button = AddRedButton();
        TPageObjectImagesForm* window = Window("EditButton");
        int applied = 0;
        if (!c.Modal)
            window->OnApply = [&](TCommonIDEForm*) { ++applied; };
        bool openAfterAnswer = false;
        QStringList questions;
        const auto work = [&] {
            PaintBlueIntoSlot(*window, 0);
            Dialogs->ClearCalls();
            Dialogs->QueueResult(c.Answer);
            const auto road = [&] {
                if (c.Road == Exit)
                    window->ActionExitCancel->trigger();
                else
                    window->close();
            };
            road();
            for (const TScriptedDialogs::Call& call : Dialogs->Calls()) {
                questions << call.Text;
                EXPECT_EQ(call.Buttons, mbYesNoCancel);
            }
            openAfterAnswer = window->isVisible();
            if (openAfterAnswer) {
                // Stayed with the work: it is all there, and the next Exit may drop it.
                EXPECT_EQ(window->Model().Slot(0).Bitmap.Pixel(2, 2), clBlue32);
                Dialogs->QueueResult(mrNo);
                road();
            }
        };
        int result = 0;
        if (c.Modal) {
            SetModalHook([&](QDialog&) { work(); });
            result = ShowIDEForm(QStringLiteral("EditButton"), button, 0, 1, 0);
            SetModalHook(nullptr);
        } else {
            ShowIDEForm(QStringLiteral("EditButton"), button, 0, 0, 0);
            work();
        }
        EXPECT_EQ(questions, QStringList{kApplyQuestion});
        EXPECT_EQ(openAfterAnswer, c.Answer == mrCancel);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(button->Bitmap.Width(), c.Applied ? 3 : 4);
        EXPECT_EQ(button->Bitmap.Pixel(0, 0), c.Applied ? clBlue32 : clRed32);
        EXPECT_EQ(applied, c.Applied && !c.Modal ? 1 : 0);
        if (c.Modal) {
            EXPECT_EQ(result, c.ModalResult);
        }
        EXPECT_FALSE(bool(window->OnApply));
    }
}

TEST_F(ImageEditorWindows, WithNothingChangedSinceTheLastApplyTheWindowClosesWithoutAQuestion)
{
    TUserButton* button = AddRedButton();
    TPageObjectImagesForm* window = Window("EditButton");
    // Opened and left as it was; a zoom is no change.
    ShowIDEForm(QStringLiteral("EditButton"), button, 0, 0, 0);
    window->Slot(1).ZoomIn->trigger();
    window->ActionExitCancel->trigger();
    EXPECT_FALSE(window->isVisible());
    // Applied, then closed.
    ShowIDEForm(QStringLiteral("EditButton"), button, 0, 0, 0);
    PaintBlueIntoSlot(*window, 0);
    window->ActionApply->trigger();
    window->close();
    EXPECT_FALSE(window->isVisible());
    // Changed and changed back.
    ShowIDEForm(QStringLiteral("EditButton"), button, 0, 0, 0);
    const QString name = window->Model().Slot(1).Name;
    window->Model().Slot(1).Name = QStringLiteral("other");
    window->Model().Slot(1).Name = name;
    window->ActionExitCancel->trigger();
    EXPECT_FALSE(window->isVisible());
    // Modal, nothing done.
    SetModalHook([&](QDialog&) { window->ActionExitCancel->trigger(); });
    EXPECT_EQ(ShowIDEForm(QStringLiteral("EditButton"), button, 0, 1, 0), int(mrCancel));
    EXPECT_TRUE(Dialogs->Texts().isEmpty()) << Dialogs->Texts().join(u'|').toStdString();
}

TEST_F(ImageEditorWindows, AModalRunThatCannotApplyYetAsksOnlyWhetherToDrop)
{
    TObjectsListController list;
    list.SetCollection(&Objects);
    int runs = 0;
    SetModalHook([&](QDialog& dialog) {
        auto& window = static_cast<TPageObjectImagesForm&>(dialog);
        ++runs;
        PaintBlueIntoSlot(window, 0);   // the pressed picture is still missing
        Dialogs->QueueResult(mrCancel);
        window.ActionExitCancel->trigger();
        EXPECT_TRUE(window.isVisible());
        Dialogs->QueueResult(mrOk);
        window.close();
        EXPECT_FALSE(window.isVisible());
    });
    list.AddObjectClick(TUserButton::StaticClass());
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Objects.Count(), 0);   // dropped with the new button
    ASSERT_EQ(Dialogs->Calls().size(), 2u);
    for (const TScriptedDialogs::Call& call : Dialogs->Calls()) {
        EXPECT_EQ(call.Text, kCannotApplyQuestion);
        EXPECT_EQ(call.Buttons, mbOKCancel);
    }
}

// A picture the object needs cleared: "Apply and Exit" is refused, and so is every other road
// that could apply it. Each road offers only to drop the work or to stay, and either way the
// object keeps every picture (an applied empty mask would be all black: the object gone from
// the canvas, the files, the tester and the built skin).
TEST_F(ImageEditorWindows, AClearedPictureIsNeverAppliedByTheCloseQuestion)
{
    enum TRoad { Exit, CloseBox, ProgramsEnd, OpenAgain };
    struct TRoadCase {
        bool Modal;
        TRoad Road;
        const char* Name;
    };
    const TRoadCase roads[] = {
        {false, Exit, "modeless Exit"},         {false, CloseBox, "modeless close box"},
        {false, ProgramsEnd, "the program's end"}, {false, OpenAgain, "opening it again"},
        {true, Exit, "modal Exit"},             {true, CloseBox, "modal close box"},
    };
    for (const TWItemClassRef* kind : EveryKindWithPictures()) {
        auto* object = static_cast<TPageObject*>(Objects.Add(*kind));
        auto* other = static_cast<TPageObject*>(Objects.Add(*kind));
        for (TPageObject* o : {object, other})
            for (TBitmap32* picture : o->Pictures())
                picture->SetSize(3, 3, clRed32);
        const QString name = PageObjectEditorName(object);
        auto* window = qobject_cast<TPageObjectImagesForm*>(GetIDEForm(name, nullptr));
        ASSERT_NE(window, nullptr);
        const QString question = QLatin1Char('"') + QLatin1String(window->Desc().Caption) +
                                 QStringLiteral("\" has Changed \rEvery picture is needed to apply. Close without applying?");
        for (int slot = 0; slot < window->Model().SlotCount(); ++slot) {
            for (const TRoadCase& road : roads) {
                for (const int answer : {int(mrCancel), int(mrOk)}) {   // stay, then drop
                    SCOPED_TRACE(testing::Message() << kind->ClassName().toStdString() << " slot " << slot << ", "
                                                    << road.Name << (answer == mrOk ? ", drop" : ", stay"));
                    int applied = 0;
                    bool leftAtOnce = false;
                    const auto work = [&] {
                        window->Slot(slot).Clear->trigger();
                        EXPECT_FALSE(window->ActionExitOk->isEnabled());
                        Dialogs->ClearCalls();
                        Dialogs->QueueResult(answer);
                        switch (road.Road) {
                        case Exit: window->ActionExitCancel->trigger(); break;
                        case CloseBox: window->close(); break;
                        case ProgramsEnd: leftAtOnce = CloseQueryIDEForms(); break;
                        case OpenAgain: ShowIDEForm(name, other, 0, 0, 0); break;
                        }
                        ASSERT_EQ(Dialogs->Calls().size(), 1u);
                        EXPECT_EQ(Dialogs->Calls()[0].Text, question);
                        EXPECT_EQ(Dialogs->Calls()[0].Buttons, mbOKCancel);
                        for (const TBitmap32* picture : object->ConstPictures())
                            EXPECT_EQ(picture->Pixel(1, 1), clRed32);
                        const bool stayed = answer == mrCancel;
                        if (road.Road == ProgramsEnd) {
                            EXPECT_EQ(leftAtOnce, !stayed);
                            // Dropped: the slots show the object again, nothing is asked any more.
                            EXPECT_EQ(window->Model().HasPicture(slot), !stayed);
                        } else if (road.Road == OpenAgain) {
                            EXPECT_EQ(window->Model().Object(), stayed ? object : other);
                        } else {
                            EXPECT_EQ(window->isVisible(), stayed);
                        }
                        if (stayed) {
                            // The work is there as it was, and the next Exit may drop it.
                            EXPECT_EQ(window->Model().Object(), object);
                            EXPECT_FALSE(window->Model().HasPicture(slot));
                            Dialogs->QueueResult(mrOk);
                            window->ActionExitCancel->trigger();
                        } else if (window->isVisible()) {
                            window->close();
                        }
                    };
                    int result = 0;
                    if (road.Modal) {
                        SetModalHook([&](QDialog&) { work(); });
                        result = ShowIDEForm(name, object, 0, 1, 0);
                        SetModalHook(nullptr);
                        EXPECT_EQ(result, int(mrCancel));
                    } else {
                        window->OnApply = [&](TCommonIDEForm*) { ++applied; };
                        ShowIDEForm(name, object, 0, 0, 0);
                        work();
                    }
                    EXPECT_FALSE(window->isVisible());
                    EXPECT_EQ(applied, 0);
                    for (const TBitmap32* picture : object->ConstPictures()) {
                        EXPECT_EQ(picture->Width(), 3);
                        EXPECT_EQ(picture->Pixel(1, 1), clRed32);
                    }
                }
            }
        }
        Objects.Clear();
    }
}

// "Apply" stays enabled in a modeless opening whatever the slots hold, but with a picture the
// object needs cleared it says so and applies nothing; with every picture there it applies.
TEST_F(ImageEditorWindows, ApplyWithAClearedPictureSaysSoAndLeavesTheObjectWhole)
{
    for (const TWItemClassRef* kind : EveryKindWithPictures()) {
        auto* object = static_cast<TPageObject*>(Objects.Add(*kind));
        for (TBitmap32* picture : object->Pictures())
            picture->SetSize(3, 3, clRed32);
        const QString name = PageObjectEditorName(object);
        auto* window = qobject_cast<TPageObjectImagesForm*>(GetIDEForm(name, nullptr));
        ASSERT_NE(window, nullptr);
        for (int slot = 0; slot < window->Model().SlotCount(); ++slot) {
            SCOPED_TRACE(testing::Message() << kind->ClassName().toStdString() << " slot " << slot);
            int applied = 0;
            window->OnApply = [&](TCommonIDEForm*) { ++applied; };
            ShowIDEForm(name, object, 0, 0, 0);
            window->Slot(slot).Clear->trigger();
            Dialogs->ClearCalls();
            EXPECT_TRUE(window->ActionApply->isEnabled());
            window->ActionApply->trigger();
            ASSERT_EQ(Dialogs->Calls().size(), 1u);
            EXPECT_EQ(Dialogs->Calls()[0].Kind, QStringLiteral("ShowMessage"));
            EXPECT_EQ(Dialogs->Calls()[0].Text, QStringLiteral("Every picture is needed to apply."));
            EXPECT_EQ(applied, 0);
            for (const TBitmap32* picture : object->ConstPictures()) {
                EXPECT_EQ(picture->Width(), 3);
                EXPECT_EQ(picture->Pixel(1, 1), clRed32);
            }
            // The work is still there and unapplied: dropping it closes the window.
            EXPECT_TRUE(window->isVisible());
            EXPECT_FALSE(window->Model().HasPicture(slot));
            Dialogs->QueueResult(mrOk);
            window->ActionExitCancel->trigger();
            EXPECT_FALSE(window->isVisible());
        }
        // With every picture there, Apply applies.
        int applied = 0;
        window->OnApply = [&](TCommonIDEForm*) { ++applied; };
        ShowIDEForm(name, object, 0, 0, 0);
        PaintBlueIntoSlot(*window, 0);
        Dialogs->ClearCalls();
        window->ActionApply->trigger();
        EXPECT_TRUE(Dialogs->Calls().empty());
        EXPECT_EQ(applied, 1);
        window->close();
        Objects.Clear();
    }
}

TEST_F(ImageEditorWindows, EveryKindOfUnappliedWorkIsAskedAbout)
{
    TBitmap32 picture(2, 2);
    picture.Clear(clGreen32);
    const QString file = Png(QStringLiteral("Leaf.png"), picture);
    struct TCase {
        const char* Name;
        std::function<void(TPageObjectImagesForm&)> Work;
        // What drops the work: No to the apply question, OK to the one asked while a picture
        // is missing.
        int Drop = mrNo;
    };
    const TCase cases[] = {
        {"edited in the image editor", [](TPageObjectImagesForm& w) { PaintBlueIntoSlot(w, 0); }},
        {"loaded",
         [&](TPageObjectImagesForm& w) {
             Dialogs->QueueFileName(file);
             w.Slot(0).Load->trigger();
         }},
        {"pasted",
         [&](TPageObjectImagesForm& w) {
             CopyBitmap32ToClipboard(&picture);
             w.Slot(1).Paste->trigger();
         }},
        {"cleared", [](TPageObjectImagesForm& w) { w.Slot(1).Clear->trigger(); }, mrOk},
        {"mask made", [](TPageObjectImagesForm& w) { w.Slot(0).MakeMask->click(); }},
        {"saved under another name",
         [&](TPageObjectImagesForm& w) {
             Dialogs->QueueFileName(Folder.File(QStringLiteral("Saved.bmp")));
             w.Slot(0).Save->trigger();
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* masked = Add<TPageMaskedPicture>();
        masked->Bitmap.SetSize(4, 4, clRed32);
        masked->Bitmap.SetPixel(0, 0, clBlue32);
        masked->MaskBitmap.SetSize(4, 4, clGray32);
        masked->SetImageName(QStringLiteral("Before"));
        ShowIDEForm(QStringLiteral("EditMasked"), masked, 0, 0, 0);
        TPageObjectImagesForm* window = Window("EditMasked");
        c.Work(*window);
        Dialogs->ClearCalls();
        Dialogs->QueueResult(c.Drop);
        window->ActionExitCancel->trigger();
        ASSERT_EQ(Dialogs->Calls().size(), 1u);
        EXPECT_TRUE(Dialogs->Calls()[0].Text.startsWith(QStringLiteral("\"Masked Object Editor\" has Changed \r")));
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(masked->Bitmap.Pixel(1, 1), clRed32);
        EXPECT_EQ(masked->MaskBitmap.Pixel(1, 1), clGray32);
        EXPECT_EQ(masked->ImageName(), QStringLiteral("Before"));
    }
}

TEST_F(ImageEditorWindows, TheProgramsEndAsksAboutWhatWasNotApplied)
{
    TUserButton* button = AddRedButton();
    TPageObjectImagesForm* window = Window("EditButton");
    ShowIDEForm(QStringLiteral("EditButton"), button, 0, 0, 0);
    PaintBlueIntoSlot(*window, 0);
    // Stay: the program runs on with the work.
    Dialogs->QueueResult(mrCancel);
    EXPECT_FALSE(CloseQueryIDEForms());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Model().Slot(0).Bitmap.Pixel(0, 0), clBlue32);
    // Drop: the slots show the object again, and nothing more is asked.
    Dialogs->QueueResult(mrNo);
    EXPECT_TRUE(CloseQueryIDEForms());
    EXPECT_EQ(window->Model().Slot(0).Bitmap.Pixel(0, 0), clRed32);
    EXPECT_EQ(button->Bitmap.Pixel(0, 0), clRed32);
    EXPECT_TRUE(CloseQueryIDEForms());
    // Apply: into the object.
    PaintBlueIntoSlot(*window, 0);
    Dialogs->QueueResult(mrYes);
    EXPECT_TRUE(CloseQueryIDEForms());
    EXPECT_EQ(button->Bitmap.Pixel(0, 0), clBlue32);
    EXPECT_EQ(Dialogs->Texts(), QStringList({kApplyQuestion, kApplyQuestion, kApplyQuestion}));
    window->close();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ImageEditorWindows, TheWindowClosesWhenItsObjectIsDeleted)
{
    auto* button = Add<TUserMaskedButton>();
    for (TBitmap32* picture : button->Pictures())
        picture->SetSize(5, 5, clWhite32);
    Add<TPageLABEL>();
    TPageCanvasStandIn canvas(Objects);
    canvas.Layer(0)->EditObject();
    TPageObjectImagesForm* window = Window("EditMaskedButton");
    ASSERT_TRUE(window->isVisible());
    ASSERT_TRUE(bool(window->OnApply));

    TObjectsListController list;
    list.SetCollection(&Objects);
    list.OnListChangedEvent = [&](TObjectsListController*, int action, int) {
        if (action == lcListChanged)
            canvas.Build();
    };
    list.RowClicked(0);
    Dialogs->QueueResult(mrYes);
    list.ActionDeleteExecute();
    ASSERT_EQ(Objects.Count(), 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->EditedObject(), nullptr);
    EXPECT_EQ(window->Model().Object(), nullptr);
    EXPECT_FALSE(bool(window->OnApply));
    // Nothing is written anywhere by an Apply that comes too late.
    window->ActionApply->trigger();
    window->ActionExitOk->trigger();
    EXPECT_EQ(canvas.Rebuilds, 0);
}

TEST_F(ImageEditorWindows, EveryKindIsLeftAsItWasByExitAndLetGoWhenItIsDeleted)
{
    for (const TWItemClassRef* kind : EveryKindWithPictures()) {
        SCOPED_TRACE(kind->ClassName().toStdString());
        auto* object = static_cast<TPageObject*>(Objects.Add(*kind));
        for (TBitmap32* picture : object->Pictures())
            picture->SetSize(3, 3, clRed32);
        const QString name = PageObjectEditorName(object);
        ASSERT_EQ(ShowIDEForm(name, object, 0, 0, 0), 0);
        auto* window = qobject_cast<TPageObjectImagesForm*>(GetIDEForm(name, nullptr));
        ASSERT_TRUE(window->isVisible());
        for (int i = 0; i < window->Model().SlotCount(); ++i) {
            window->Slot(i).Clear->trigger();
            window->Model().Slot(i).Name = QStringLiteral("changed");
        }
        Dialogs->QueueResult(mrOk);   // drop what was not applied (and cannot be, without a picture)
        window->ActionExitCancel->trigger();
        EXPECT_FALSE(window->isVisible());
        for (const TBitmap32* picture : object->ConstPictures())
            EXPECT_EQ(picture->Pixel(2, 2), clRed32);
        const TImageEditorDesc& desc = window->Desc();
        for (const TImageSlotDesc& slot : desc.Slots)
            EXPECT_TRUE(slot.Name(*object).isEmpty());

        int applied = 0;
        window->OnApply = [&](TCommonIDEForm*) { ++applied; };
        ShowIDEForm(name, object, 0, 0, 0);
        Objects.Delete(Objects.IndexOf(object));
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->Model().Object(), nullptr);
        window->ActionApply->trigger();
        EXPECT_EQ(applied, 0);
    }
}

// --- the slots on screen --------------------------------------------------------------------

TEST_F(ImageEditorWindows, PastingIntoAMaskSlotGivesAnOpaqueGreyPicture)
{
    auto* stages = Add<TPageTODAYINDICATOR>();
    ShowIDEForm(QStringLiteral("EditMasked3StageObj"), stages, 0, 0, 0);
    TPageObjectImagesForm* window = Window("EditMasked3StageObj");
    TBitmap32 picture(2, 1);
    picture.SetPixel(0, 0, Color32(200, 100, 50, 0));
    picture.SetPixel(1, 0, Color32(10, 250, 90, 128));
    CopyBitmap32ToClipboard(&picture);
    for (int slot = 0; slot < 6; ++slot) {
        window->Slot(slot).Paste->trigger();
        const TBitmap32& pasted = window->Model().Slot(slot).Bitmap;
        if (slot % 2 == 0) {
            EXPECT_TRUE(SamePixels(pasted, picture)) << slot;   // colours keep their alpha
        } else {
            EXPECT_EQ(pasted.Pixel(0, 0), Gray32((200 * 61 + 100 * 174 + 50 * 21) >> 8)) << slot;
            EXPECT_EQ(pasted.Pixel(1, 0), Gray32((10 * 61 + 250 * 174 + 90 * 21) >> 8)) << slot;
        }
    }
    EXPECT_TRUE(window->ActionExitOk->isEnabled());
    // A copy out of a slot is what a paste brings back.
    window->Model().Slot(2).Bitmap.SetPixel(0, 0, 0x12345678u);
    window->Slot(2).Copy->trigger();
    window->Slot(4).Paste->trigger();
    EXPECT_EQ(window->Model().Slot(4).Bitmap.Pixel(0, 0), 0x12345678u);
    window->close();
}

TEST_F(ImageEditorWindows, AClickOnTheColourViewPicksTheColourThatTurnsTransparent)
{
    auto* masked = Add<TPageMaskedPicture>();
    masked->Bitmap.SetSize(4, 4, clBlue32);
    masked->Bitmap.SetPixel(1, 2, clRed32);
    ShowIDEForm(QStringLiteral("EditMasked"), masked, 0, 0, 0);
    TPageObjectImagesForm* window = Window("EditMasked");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    TImgView32& view = window->View(0);
    view.PaintBuffer();
    const QPoint red = view.BitmapToControl(QPoint(1, 2));
    view.MouseDown(TMouseButton::mbLeft, ssLeft, red.x(), red.y());
    view.MouseUp(TMouseButton::mbLeft, 0, red.x(), red.y());
    EXPECT_EQ(window->Model().Slot(0).MaskColor, clRed);
    EXPECT_EQ(window->Slot(0).Swatch->Shape().Brush().Color, clRed);
    const TBitmap32& mask = window->Model().Slot(1).Bitmap;
    ASSERT_EQ(mask.Width(), 4);
    EXPECT_EQ(mask.Pixel(1, 2), clBlack32);
    EXPECT_EQ(mask.Pixel(0, 0), clWhite32);

    // Beside the picture: the swatch keeps red and the mask is made again.
    window->Model().Slot(1).Bitmap.SetSize(1, 1, clWhite32);
    view.MouseDown(TMouseButton::mbLeft, ssLeft, view.Width() - 1, view.Height() - 1);
    EXPECT_EQ(window->Model().Slot(0).MaskColor, clRed);
    EXPECT_EQ(window->Model().Slot(1).Bitmap.Width(), 4);

    // The swatch opens the colour dialog on its colour.
    Dialogs->QueueColor(clBlue);
    QTest::mouseClick(window->Slot(0).Swatch, Qt::LeftButton, Qt::NoModifier, QPoint(12, 12));
    EXPECT_EQ(window->Model().Slot(0).MaskColor, clBlue);
    EXPECT_EQ(window->Model().Slot(1).Bitmap.Pixel(0, 0), clBlack32);
    EXPECT_EQ(window->Model().Slot(1).Bitmap.Pixel(1, 2), clWhite32);
    window->close();
}

TEST_F(ImageEditorWindows, SaveAndClearFollowTheSlotAndPlusEnlargesOnlyItsView)
{
    auto* stages = Add<TPageTODAYINDICATOR>();
    stages->DeSelMaskedBitmap.SetSize(3, 3, clWhite32);
    ShowIDEForm(QStringLiteral("EditMasked3StageObj"), stages, 0, 0, 0);
    TPageObjectImagesForm* window = Window("EditMasked3StageObj");
    for (int i = 0; i < 6; ++i) {
        const bool filled = i == 3;
        EXPECT_EQ(window->Slot(i).Save->isEnabled(), filled) << i;
        EXPECT_EQ(window->Slot(i).Clear->isEnabled(), filled) << i;
        EXPECT_EQ(window->Slot(i).Copy->isEnabled(), filled) << i;
    }
    EXPECT_FALSE(window->Slot(2).MakeMask->isEnabled());
    EXPECT_FALSE(window->ActionExitOk->isEnabled());
    EXPECT_TRUE(window->ActionApply->isEnabled());   // modeless: whatever the slots hold
    window->Slot(3).Clear->trigger();
    EXPECT_FALSE(window->Slot(3).Save->isEnabled());

    window->Slot(3).ZoomIn->trigger();
    EXPECT_FLOAT_EQ(window->View(3).Scale(), 1.5f);
    EXPECT_FLOAT_EQ(window->View(2).Scale(), 1.0f);
    window->ActionResetZoom->trigger();
    EXPECT_FLOAT_EQ(window->View(3).Scale(), 1.0f);

    // Loading the pressed picture names only the pressed slot.
    TBitmap32 picture(2, 2);
    picture.Clear(clGreen32);
    Dialogs->QueueFileName(Png(QStringLiteral("Press.png"), picture));
    window->Slot(4).Load->trigger();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(window->Model().Slot(i).Name.isEmpty(), i != 4) << i;
    EXPECT_TRUE(window->Slot(4).MakeMask->isEnabled());
    window->close();
}

// --- the image editor through the registry ---------------------------------------------------

/** A stand-in of the image editor as the registry opens it: it records how it was opened and
 *  paints into the handed-in bitmap as its Apply does. */
class TImageEditorStandIn : public TCommonIDEForm {
    Q_OBJECT
public:
    int ExecuteFor(TPersistent* obj, int arg1, int arg2, int arg3) override
    {
        Args = {arg1, arg2, arg3};
        auto* bitmap = ClassCast<TBitmap32>(obj);
        if (!bitmap)
            return 0;
        Handed = bitmap;
        bitmap->FillRect(0, 0, 1, 1, clBlue32);
        return mrOk;
    }
    std::vector<int> Args;
    const TBitmap32* Handed = nullptr;
};

TEST_F(ImageEditorWindows, EditImageOpensTheRegisteredImageEditorOnACopyOfTheSlot)
{
    // A registry with the picture editor alone: the program's own image editor is left out.
    FreeIDEGlobals();
    RegisterIDEForm(QStringLiteral("EditPicture"), IDEFormClass<TEditPicture>(), 0, 0, 0);
    auto* picture = Add<TPagePicture>();
    picture->Bitmap.SetSize(3, 2, clRed32);
    ShowIDEForm(QStringLiteral("EditPicture"), picture, 0, 0, 0);
    TPageObjectImagesForm* window = Window("EditPicture");

    // None registered: said, and nothing changes.
    window->Slot(0).EditImage->trigger();
    ASSERT_EQ(Dialogs->Calls().size(), 1u);
    EXPECT_EQ(Dialogs->Calls()[0].Text, ImageEditorNotAvailableText);

    RegisterIDEForm(QStringLiteral("VelmoranImageEditor"), IDEFormClass<TImageEditorStandIn>(), 0, 0, 0);
    auto* editor = qobject_cast<TImageEditorStandIn*>(GetIDEForm(QStringLiteral("VelmoranImageEditor"), nullptr));
    ASSERT_NE(editor, nullptr);
    window->Slot(0).EditImage->trigger();
    EXPECT_EQ(editor->Args, (std::vector<int>{0, -1, 0}));
    EXPECT_NE(editor->Handed, &window->Model().Slot(0).Bitmap);
    EXPECT_EQ(window->Model().Slot(0).Bitmap.Pixel(0, 0), clBlue32);
    EXPECT_EQ(window->View(0).Bitmap().Pixel(0, 0), clBlue32);
    EXPECT_EQ(picture->Bitmap.Pixel(0, 0), clRed32);   // the object only on Apply
    window->ActionApply->trigger();
    EXPECT_EQ(picture->Bitmap.Pixel(0, 0), clBlue32);
    EXPECT_EQ(picture->Bitmap.Pixel(2, 1), clRed32);
    window->close();
}

TEST_F(ImageEditorWindows, EditImageWithTheProgramsImageEditorAppliesItsStrokeAndCancelKeepsTheSlot)
{
    LoadCursorSet();
    ResetImageEditorSettings(GetImgDataModule());
    auto* picture = Add<TPagePicture>();
    picture->Bitmap.SetSize(60, 40, clRed32);
    ShowIDEForm(QStringLiteral("EditPicture"), picture, 0, 0, 0);
    TPageObjectImagesForm* window = Window("EditPicture");
    ASSERT_NE(window, nullptr);
    const TBitmap32& slot = window->Model().Slot(0).Bitmap;

    // Apply and Close: the stroke made on the editor's copy reaches the slot, and only it.
    int runs = 0;
    std::pair<QPoint, QPoint> stroke;
    OnModalImageEditor([&](TVelmoranImageEditor& editor) {
        ++runs;
        editor.resize(900, 640);
        QCoreApplication::processEvents();
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("Image Editor [Mode: Edit Internal Image, Close to Update...]"));
        const TBitmap32& background = editor.Document().Background();
        EXPECT_EQ(background.Width(), 60);
        EXPECT_EQ(background.Height(), 40);
        EXPECT_EQ(background.Pixel(30, 20), clRed32);
        stroke = PencilStroke(editor, clBlack32, 10, 40, 20);
        EXPECT_EQ(background.Pixel(stroke.first.x(), stroke.first.y()), clBlack32);
        EXPECT_EQ(slot.Pixel(stroke.first.x(), stroke.first.y()), clRed32);   // a copy is edited
        SaveGrab(editor, QStringLiteral("pageimg-VelmoranImageEditor-modal.png"));
        editor.Action(TImgAction::ApplyAndClose)->trigger();
    });
    window->Slot(0).EditImage->trigger();
    SetModalHook(nullptr);
    ASSERT_EQ(runs, 1);
    EXPECT_EQ(stroke.first, QPoint(10, 20));
    EXPECT_EQ(stroke.second, QPoint(40, 20));
    ASSERT_EQ(slot.Width(), 60);
    ASSERT_EQ(slot.Height(), 40);
    for (const QPoint p : {stroke.first, stroke.second})
        EXPECT_EQ(slot.Pixel(p.x(), p.y()), clBlack32) << p.x() << "," << p.y();
    for (const QPoint p : {QPoint(0, 0), QPoint(30, 5), QPoint(59, 39)})
        EXPECT_EQ(slot.Pixel(p.x(), p.y()), clRed32) << p.x() << "," << p.y();
    EXPECT_EQ(window->View(0).Bitmap().Pixel(10, 20), clBlack32);
    EXPECT_EQ(picture->Bitmap.Pixel(10, 20), clRed32);   // the object only on Apply

    // The close box asks about the work not applied; answered No, it cancels (Escape leaves the
    // window open): the editor's new stroke and cleared background never reach the slot.
    TBitmap32 before;
    before.Assign(slot);
    OnModalImageEditor([&](TVelmoranImageEditor& editor) {
        ++runs;
        EXPECT_EQ(editor.Document().Background().Pixel(10, 20), clBlack32);   // it opens on the slot as it is now
        PencilStroke(editor, clGreen32, 5, 50, 30);
        editor.Action(TImgAction::ClearBackground)->trigger();
        QTest::keyClick(&editor, Qt::Key_Escape);
        EXPECT_TRUE(editor.isVisible());
        Dialogs->QueueResult(mrNo);
        editor.close();
    });
    window->Slot(0).EditImage->trigger();
    SetModalHook(nullptr);
    ASSERT_EQ(runs, 2);
    ASSERT_EQ(slot.Width(), before.Width());
    ASSERT_EQ(slot.Height(), before.Height());
    for (int y = 0; y < slot.Height(); ++y)
        for (int x = 0; x < slot.Width(); ++x)
            ASSERT_EQ(slot.Pixel(x, y), before.Pixel(x, y)) << x << "," << y;

    window->ActionApply->trigger();
    EXPECT_EQ(picture->Bitmap.Pixel(10, 20), clBlack32);
    EXPECT_EQ(picture->Bitmap.Pixel(5, 30), clRed32);
    window->close();
}

TEST_F(ImageEditorWindows, EditImageInTheImageEditorThatIsOpenAlreadyAppliesIntoTheSlot)
{
    // The image editor is open standalone: it takes the slot's copy and the call returns at
    // once. The copy must live until Apply has painted into it (it was freed at once, and
    // Apply answered that the image no longer exists).
    LoadCursorSet();
    ResetImageEditorSettings(GetImgDataModule());
    TVelmoranImageEditor* editor = OpenImageEditorStandalone();
    ASSERT_NE(editor, nullptr);
    auto* picture = Add<TPagePicture>();
    picture->Bitmap.SetSize(60, 40, clRed32);
    ShowIDEForm(QStringLiteral("EditPicture"), picture, 0, 0, 0);
    TPageObjectImagesForm* window = Window("EditPicture");
    ASSERT_NE(window, nullptr);
    const TBitmap32& slot = window->Model().Slot(0).Bitmap;

    window->Slot(0).EditImage->trigger();
    TImageEditorDocument& doc = editor->Document();
    ASSERT_NE(doc.TargetBitmap(), nullptr) << "the handed-in copy lives on";
    EXPECT_EQ(doc.Background().Width(), 60);
    EXPECT_EQ(doc.Background().Pixel(30, 20), clRed32);
    const std::pair<QPoint, QPoint> stroke = PencilStroke(*editor, clBlack32, 10, 40, 20);
    EXPECT_EQ(slot.Pixel(stroke.first.x(), stroke.first.y()), clRed32) << "nothing before Apply";
    Dialogs->ClearCalls();
    editor->Action(TImgAction::Apply)->trigger();
    EXPECT_TRUE(Dialogs->Calls().empty()) << (Dialogs->Calls().empty() ? "" : Dialogs->Calls()[0].Text.toStdString());
    for (const QPoint p : {stroke.first, stroke.second})
        EXPECT_EQ(slot.Pixel(p.x(), p.y()), clBlack32) << p.x() << "," << p.y();
    EXPECT_EQ(slot.Pixel(30, 5), clRed32);
    EXPECT_EQ(window->View(0).Bitmap().Pixel(stroke.first.x(), stroke.first.y()), clBlack32);
    EXPECT_EQ(picture->Bitmap.Pixel(10, 20), clRed32);   // the object only on the window's Apply
    window->ActionApply->trigger();
    EXPECT_EQ(picture->Bitmap.Pixel(10, 20), clBlack32);

    // "Close Editor..." lets go of the copy; the editor stays open with its work.
    editor->Action(TImgAction::CloseEditor)->trigger();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(doc.EditsHandedInBitmap());
    window->close();
    Dialogs->QueueResult(mrNo);
    editor->close();
}

// A second "Edit Image" while the open image editor goes on with the copy of a slot: the image
// editor's question about the work on that copy comes while the copy still lives, so Apply
// lands in the slot it was made for (and, for the same slot, the new opening starts from it);
// drop opens the new copy; stay leaves the editor on the first copy and opens nothing (the
// copy was freed before the question, which then found nothing to apply and asked nothing).
TEST_F(ImageEditorWindows, ASecondEditImageAsksAboutTheWorkOnTheFirstCopyWhileItLives)
{
    const QString question = QStringLiteral("\"Image\" has Changed \rApply changes before closing?");
    constexpr TColor32 green = 0xFF00A000u;
    struct TCase {
        const char* Name;
        int Second;   // the slot edited next
        int Answer;
    };
    const TCase cases[] = {
        {"same slot, apply", 0, mrYes},    {"same slot, drop", 0, mrNo},    {"same slot, stay", 0, mrCancel},
        {"other slot, apply", 1, mrYes},   {"other slot, drop", 1, mrNo},   {"other slot, stay", 1, mrCancel},
    };
    LoadCursorSet();
    ResetImageEditorSettings(GetImgDataModule());
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TVelmoranImageEditor* editor = OpenImageEditorStandalone();
        ASSERT_NE(editor, nullptr);
        TImageEditorDocument& doc = editor->Document();
        auto* button = Add<TUserButton>();
        button->Bitmap.SetSize(60, 40, clRed32);
        button->PressedBitmap.SetSize(60, 40, green);
        ShowIDEForm(QStringLiteral("EditButton"), button, 0, 0, 0);
        TPageObjectImagesForm* window = Window("EditButton");
        ASSERT_NE(window, nullptr);
        const TBitmap32& normal = window->Model().Slot(0).Bitmap;

        window->Slot(0).EditImage->trigger();
        const TBitmap32* firstCopy = doc.TargetBitmap();
        ASSERT_NE(firstCopy, nullptr);
        PencilStroke(*editor, clBlack32, 10, 40, 20);
        ASSERT_TRUE(doc.HasUnappliedWork());

        Dialogs->ClearCalls();
        Dialogs->QueueResult(c.Answer);
        window->Slot(c.Second).EditImage->trigger();
        QStringList questions;
        for (const TScriptedDialogs::Call& call : Dialogs->Calls())
            questions << call.Text;
        EXPECT_EQ(questions, QStringList{question});
        const bool applied = c.Answer == mrYes;
        EXPECT_EQ(normal.Pixel(10, 20), applied ? clBlack32 : clRed32);
        EXPECT_EQ(normal.Pixel(40, 20), applied ? clBlack32 : clRed32);
        EXPECT_EQ(normal.Pixel(30, 5), clRed32);
        EXPECT_EQ(window->Model().Slot(1).Bitmap.Pixel(30, 20), green);
        const TBitmap32& background = doc.Background();
        if (c.Answer == mrCancel) {
            // Stayed: the editor goes on with the first copy and its work, and Apply lands in
            // the first slot.
            EXPECT_EQ(doc.TargetBitmap(), firstCopy);
            EXPECT_EQ(background.Pixel(10, 20), clBlack32);
            editor->Action(TImgAction::Apply)->trigger();
            EXPECT_EQ(normal.Pixel(10, 20), clBlack32);
            EXPECT_EQ(window->Model().Slot(1).Bitmap.Pixel(10, 20), green);
        } else {
            ASSERT_NE(doc.TargetBitmap(), nullptr);
            EXPECT_NE(doc.TargetBitmap(), firstCopy);
            // The editor holds the slot edited next as the slot holds it now.
            const TColor32 expected = c.Second == 1 ? green : applied ? clBlack32 : clRed32;
            EXPECT_EQ(background.Pixel(10, 20), expected);
            EXPECT_EQ(background.Pixel(30, 5), c.Second == 1 ? green : clRed32);
            // Its Apply lands in that slot alone.
            PencilStroke(*editor, clWhite32, 10, 40, 30);
            editor->Action(TImgAction::Apply)->trigger();
            const TBitmap32& next = window->Model().Slot(c.Second).Bitmap;
            EXPECT_EQ(next.Pixel(10, 30), clWhite32);
            EXPECT_EQ(next.Pixel(10, 20), expected);
            if (c.Second == 1) {
                EXPECT_EQ(normal.Pixel(10, 30), clRed32);
            }
        }
        EXPECT_EQ(button->Bitmap.Pixel(10, 20), clRed32);   // the object only on the window's Apply

        if (doc.HasUnappliedWork())
            Dialogs->QueueResult(mrNo);
        editor->close();
        ASSERT_FALSE(editor->isVisible());
        if (window->Model().HasUnappliedChanges())
            Dialogs->QueueResult(mrNo);
        window->close();
        ASSERT_FALSE(window->isVisible());
    }
}

// The window's work ends (Exit) or moves to another object while the open image editor goes
// on with the copy of one of its slots: the window lets go of the copy, so the editor's Apply
// reaches no hidden or re-bound slot (it says the image no longer exists), and the work stays
// in the editor, whose close asks to save it (its Apply painted into the closed window's slot,
// and the close dropped the work without a word).
TEST_F(ImageEditorWindows, TheImageEditorNeverAppliesIntoAWindowThatLetGoOfItsCopy)
{
    const QString gone = QStringLiteral("The image this editor was opened for no longer exists. Your work stays in the editor.");
    const QString save = QStringLiteral("\"Image\" has Changed \rSave to file before next action?");
    enum TRoad { Exit, Reopened };
    LoadCursorSet();
    ResetImageEditorSettings(GetImgDataModule());
    for (const TRoad road : {Exit, Reopened}) {
        SCOPED_TRACE(road == Exit ? "Exit" : "opened for another object");
        TVelmoranImageEditor* editor = OpenImageEditorStandalone();
        ASSERT_NE(editor, nullptr);
        auto* picture = Add<TPagePicture>();
        picture->Bitmap.SetSize(60, 40, clRed32);
        auto* other = Add<TPagePicture>();
        other->Bitmap.SetSize(60, 40, clGreen32);
        ShowIDEForm(QStringLiteral("EditPicture"), picture, 0, 0, 0);
        TPageObjectImagesForm* window = Window("EditPicture");
        window->Slot(0).EditImage->trigger();
        ASSERT_NE(editor->Document().TargetBitmap(), nullptr);
        PencilStroke(*editor, clBlack32, 10, 40, 20);

        Dialogs->ClearCalls();
        if (road == Exit)
            window->ActionExitCancel->trigger();
        else
            ShowIDEForm(QStringLiteral("EditPicture"), other, 0, 0, 0);
        EXPECT_TRUE(Dialogs->Calls().empty()) << "the window's slots hold nothing unapplied";
        EXPECT_EQ(window->isVisible(), road == Reopened);
        editor->Action(TImgAction::Apply)->trigger();
        ASSERT_EQ(Dialogs->Calls().size(), 1u);
        EXPECT_EQ(Dialogs->Calls()[0].Text, gone);
        EXPECT_EQ(window->Model().Slot(0).Bitmap.Pixel(10, 20), road == Exit ? clRed32 : clGreen32);
        EXPECT_FALSE(window->Model().HasUnappliedChanges());
        EXPECT_EQ(picture->Bitmap.Pixel(10, 20), clRed32);
        EXPECT_EQ(other->Bitmap.Pixel(10, 20), clGreen32);

        Dialogs->ClearCalls();
        Dialogs->QueueResult(mrCancel);
        editor->close();
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->Document().Background().Pixel(10, 20), clBlack32);
        Dialogs->QueueResult(mrNo);
        editor->close();
        EXPECT_FALSE(editor->isVisible());
        ASSERT_EQ(Dialogs->Calls().size(), 2u);
        EXPECT_EQ(Dialogs->Calls()[0].Text, save);
        window->close();
    }
}

// --- through the page editor ----------------------------------------------------------------

namespace {

class ImageEditorOfThePageEditor : public TEditorFormTest {
protected:
    static void SetUpTestSuite()
    {
        TEditorFormTest::SetUpTestSuite();
        RegisterImageFormats();
    }
    void SetUp() override
    {
        TEditorFormTest::SetUp();
        FreeIDEGlobals();
        RegisterIDEForms();
        Page = AddPage(Skin, QStringLiteral("Start"));
    }
    void FreeEditors() override
    {
        for (const char* name : {"EditPicture", "EditMasked"})
            if (auto* window = qobject_cast<TPageObjectImagesForm*>(GetIDEForm(QLatin1String(name), nullptr)))
                window->close();
        Frame.reset();
    }
    TObjectsCanvasFrame& Form() const override { return *Frame->PageEditor; }
    TObjectsCanvasController& Canvas() const override { return Frame->PageEditor->Canvas(); }

    void Show()
    {
        Frame = std::make_unique<TFrameSkinPageProperties>();
        Frame->resize(760, 560);
        Frame->PageControl1->setCurrentIndex(TFrameSkinPageProperties::EditorTab);
        Frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Frame.get()));
        Frame->ShowPage(Page);
    }
    void DoubleClickRow(int row)
    {
        QTreeView& tree = *Frame->PageEditor->ObjectsList->Listview1;
        const QRect rect = tree.visualRect(tree.model()->index(row, 0));
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, rect.center());
    }
    TColor32 Screen(int x, int y) const { return View().PaintBuffer().Pixel(At(x, y).x(), At(x, y).y()); }

    TSkinPage* Page = nullptr;
    std::unique_ptr<TFrameSkinPageProperties> Frame;
};

} // namespace

TEST_F(ImageEditorOfThePageEditor, ADoubleClickedObjectTakesTheLoadedPictureAndTheCanvasShowsIt)
{
    AddPicture(*Page, 40, 60, 30, 20, 0xFF808080u);
    Show();
    DoubleClickRow(0);
    auto* window = qobject_cast<TPageObjectImagesForm*>(GetIDEForm(QStringLiteral("EditPicture"), nullptr));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    auto* picture = static_cast<TPagePicture*>(Page->Objects().Items(0));
    EXPECT_EQ(window->Model().Object(), picture);

    // A picture of red over green halves, its lower right corner half transparent.
    TBitmap32 sun(24, 16);
    sun.Clear(clRed32);
    sun.FillRect(12, 0, 24, 16, clGreen32);
    sun.FillRect(18, 8, 24, 16, SetAlpha(clBlue32, 0x80));
    Dialogs->QueueFileName(WritePictureFile(sun, Folder.File(QStringLiteral("Sun.png")), PngFormat));
    window->Slot(0).Load->trigger();
    // The page at (40, 60) is on the screen at (40, 85): 25 lower on a normal page.
    EXPECT_EQ(Screen(45, 90), 0xFF808080u);   // nothing on the canvas before Apply
    window->ActionApply->trigger();

    EXPECT_TRUE(SamePixels(picture->Bitmap, sun));
    EXPECT_EQ(picture->ImageName(), QStringLiteral("Sun"));
    EXPECT_TRUE(Page->HasChange());
    EXPECT_EQ(Screen(45, 90), clRed32);
    // Inside, clear of the selection frame's handles.
    EXPECT_EQ(Screen(56, 89), clGreen32);
    EXPECT_EQ(Screen(75, 90), Screen(95, 90));   // 24 wide now: the empty page beside it
    const TColor32 blended = Screen(59, 97);
    // Half blue over the page's own dark colour.
    const TColor32 page = Screen(75, 97);
    EXPECT_GT(BlueComponent(blended), BlueComponent(page) + 0x30);
    EXPECT_LT(BlueComponent(blended), 0xFF);
    EXPECT_LT(RedComponent(blended), RedComponent(page) + 1);
    // The inspector beside the canvas shows the new name at once.
    TELPropertyInspector& inspector = *Frame->PageEditor->ObjectsList->Inspector->Inspector1;
    const QModelIndex name = inspector.FindRow(QStringLiteral("ImageName"));
    ASSERT_TRUE(name.isValid());
    EXPECT_EQ(name.siblingAtColumn(1).data().toString(), QStringLiteral("Sun"));
    SaveGrab(*Frame, QStringLiteral("pageimg-through-page-editor.png"));
    SaveGrab(*window, QStringLiteral("pageimg-through-page-editor-window.png"));

    // The object deleted from the list while the window is open: the window closes.
    Frame->PageEditor->ObjectsList->List.RowClicked(0);
    Dialogs->QueueResult(mrYes);
    Frame->PageEditor->ObjectsList->List.ActionDeleteExecute();
    EXPECT_EQ(Page->Objects().Count(), 0);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->Model().Object(), nullptr);
}

// Opening the window for another object, or for the same one again, from the object list
// (a double-click) or the canvas ("Edit Images") while it holds work not applied: the
// question of its close comes before the window is re-bound. Apply lands in the object it was
// editing and re-renders that object's layer; drop re-binds; stay leaves the window, its
// object and its callback as they were and opens nothing. Nothing unapplied: no question.
TEST_F(ImageEditorOfThePageEditor, OpeningTheWindowAgainAsksBeforeItDropsWorkNotApplied)
{
    const QString question = QStringLiteral("\"Picture Object Editor\" has Changed \rApply the changes before close?");
    constexpr TColor32 grey = 0xFF808080u, green = 0xFF00A000u, yellow = 0xFFFFFF00u;
    enum TRoad { ListDoubleClick, CanvasEditImages };
    struct TCase {
        const char* Name;
        int Second;   // the row opened next: 0 the same object, 1 another
        TRoad Road;
        int Answer;   // 0: the work was applied, nothing is asked
    };
    const TCase cases[] = {
        {"another, list, apply", 1, ListDoubleClick, mrYes},  {"another, canvas, drop", 1, CanvasEditImages, mrNo},
        {"another, list, stay", 1, ListDoubleClick, mrCancel}, {"another, canvas, stay", 1, CanvasEditImages, mrCancel},
        {"same, canvas, apply", 0, CanvasEditImages, mrYes},  {"same, list, drop", 0, ListDoubleClick, mrNo},
        {"same, list, stay", 0, ListDoubleClick, mrCancel},    {"another, canvas, applied", 1, CanvasEditImages, 0},
        {"same, list, applied", 0, ListDoubleClick, 0},
    };
    Show();
    const TImageEditorSeamScope paint([](TBitmap32& bitmap) {
        bitmap.SetSize(30, 20, clBlue32);
        return TImageEditOutcome::Applied;
    });
    int pageNumber = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Page = AddPage(Skin, QStringLiteral("Page%1").arg(++pageNumber));
        auto* first = AddPicture(*Page, 40, 60, 30, 20, grey);
        auto* second = AddPicture(*Page, 120, 60, 30, 20, green);
        Frame->ShowPage(Page);
        TPagePicture* const pictures[] = {first, second};
        const auto open = [&](int row) {
            if (c.Road == ListDoubleClick) {
                DoubleClickRow(row);
            } else {
                // A click on the object on the canvas selects it; then "Edit Images".
                QTest::mouseClick(Viewport(), Qt::LeftButton, {}, At(row == 0 ? 45 : 125, 90));
                Form().ActionSelEditImages->trigger();
            }
        };
        open(0);
        auto* window = qobject_cast<TPageObjectImagesForm*>(GetIDEForm(QStringLiteral("EditPicture"), nullptr));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->isVisible());
        ASSERT_EQ(window->Model().Object(), first);
        window->Slot(0).EditImage->trigger();   // a blue picture painted into the slot
        if (c.Answer == 0)
            window->ActionApply->trigger();
        EXPECT_EQ(Screen(45, 90), c.Answer == 0 ? clBlue32 : grey);

        Dialogs->ClearCalls();
        if (c.Answer != 0)
            Dialogs->QueueResult(c.Answer);
        open(c.Second);
        QStringList questions;
        for (const TScriptedDialogs::Call& call : Dialogs->Calls()) {
            questions << call.Text;
            EXPECT_EQ(call.Buttons, mbYesNoCancel);
        }
        EXPECT_EQ(questions, c.Answer == 0 ? QStringList() : QStringList{question});
        EXPECT_TRUE(window->isVisible());
        const bool applied = c.Answer == mrYes || c.Answer == 0;
        // The object it was editing, and that object's layer, hold the work exactly when it
        // was applied.
        EXPECT_EQ(first->Bitmap.Pixel(5, 5), applied ? clBlue32 : grey);
        EXPECT_EQ(Screen(45, 90), applied ? clBlue32 : grey);
        EXPECT_EQ(second->Bitmap.Pixel(5, 5), green);
        if (c.Answer == mrCancel) {
            // Stayed: the work goes on as it was, and its Apply reaches its own object.
            EXPECT_EQ(window->Model().Object(), first);
            EXPECT_EQ(window->Model().Slot(0).Bitmap.Pixel(5, 5), clBlue32);
            window->ActionApply->trigger();
            EXPECT_EQ(first->Bitmap.Pixel(5, 5), clBlue32);
            EXPECT_EQ(Screen(45, 90), clBlue32);
            EXPECT_EQ(Screen(125, 90), green);
        } else {
            TPagePicture* now = pictures[c.Second];
            EXPECT_EQ(window->Model().Object(), now);
            EXPECT_TRUE(SamePixels(window->Model().Slot(0).Bitmap, now->Bitmap));
            // The new opening's callback: an Apply re-renders its object's layer.
            const TImageEditorSeamScope paintYellow([=](TBitmap32& bitmap) {
                bitmap.SetSize(30, 20, yellow);
                return TImageEditOutcome::Applied;
            });
            window->Slot(0).EditImage->trigger();
            window->ActionApply->trigger();
            EXPECT_EQ(now->Bitmap.Pixel(5, 5), yellow);
            EXPECT_EQ(Screen(c.Second == 0 ? 45 : 125, 90), yellow);
        }
        EXPECT_FALSE(window->Model().HasUnappliedChanges());
        window->close();
        EXPECT_FALSE(window->isVisible());
    }
}

// --- the editors hosted in the skin explorer ------------------------------------------------

namespace {

class ImageEditorsInTheExplorer : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterPageObjectClasses();
        RegisterInspectorTables();
        RegisterImageFormats();
    }
    void SetUp() override
    {
        FreeIDEGlobals();
        CreateIDEGlobals();
        RegisterIDEForms();
        Module = std::make_unique<TSkinModule>();
        SetProgramSettings(TProgramSettings::Create());
        Explorer = std::make_unique<TFrameSkinExplorer>(nullptr);
        Explorer->resize(900, 600);
    }
    void TearDown() override
    {
        SetModalHook(nullptr);
        FreeIDEGlobals();   // the image editors first: they watch objects of the skin
        Explorer->SetSkin(nullptr);
        Explorer.reset();
        SetProgramSettings(nullptr);
        Module.reset();
    }
    TSkinComponent& Skin() { return *GetProgramSettings()->Skin; }
    void Show(const TExplorerNode& node)
    {
        Explorer->SetSkin(&Skin());
        Explorer->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Explorer.get()));
        QTreeWidgetItem* item = Explorer->ItemOf(node);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(Explorer->TreeView1->viewport(), Qt::LeftButton, {},
            Explorer->TreeView1->visualItemRect(item).center());
    }
    /** What the canvas shows at the middle of the object layer's pixel (dx, dy). */
    static TColor32 OnCanvas(TObjectsCanvasFrame& form, TObjectsCanvasController& canvas, int item, int dx, int dy)
    {
        const TFloatRect at = canvas.ObjectLayerOfItem(item)->Location();
        TImgView32& view = form.View();
        const QPoint point = view.BitmapToControl(QPoint(int(at.Left) + dx, int(at.Top) + dy));
        return view.PaintBuffer().Pixel(point.x(), point.y());
    }

    TProgramFolderScope Folder;
    TScriptedDialogsGuard Dialogs;
    std::unique_ptr<TSkinModule> Module;
    std::unique_ptr<TFrameSkinExplorer> Explorer;
};

/** A 48 x 32 picture: magenta all round a red 16 x 16 square at (16, 8); large enough that
 *  the selection frame's handles leave the middle and the sides' insides to be seen. */
struct TRedOnMagenta {
    TRedOnMagenta()
    {
        Picture.Clear(0xFFFF00FFu);
        Picture.FillRect(16, 8, 32, 24, clRed32);
    }
    TBitmap32 Picture{48, 32};
};

} // namespace

TEST_F(ImageEditorsInTheExplorer, ADoubleClickInTheHostedPageEditorOpensThePictureEditorAndApplyReachesTheCanvas)
{
    TSkinPage* page = AddPage(Skin(), QStringLiteral("Start"));
    TPagePicture* picture = AddPicture(*page, 30, 40, 20, 10, 0xFF808080u);
    Show({nkPage, 0});
    TFrameSkinPageProperties& properties = *Explorer->PageProperties;
    properties.PageControl1->setCurrentIndex(TFrameSkinPageProperties::EditorTab);
    TFrameSkinPageEditor& editor = *properties.PageEditor;
    ASSERT_EQ(editor.Page(), page);

    QTreeView& tree = *editor.ObjectsList->Listview1;
    const QRect row = tree.visualRect(tree.model()->index(0, 0));
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, row.center());
    auto* window = qobject_cast<TPageObjectImagesForm*>(GetIDEForm(QStringLiteral("EditPicture"), nullptr));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    EXPECT_FALSE(window->Modal());
    EXPECT_EQ(window->Model().Object(), picture);

    const TRedOnMagenta badge;
    Dialogs->QueueFileName(WritePictureFile(badge.Picture, Folder.File(QStringLiteral("Badge.png")), PngFormat));
    window->Slot(0).Load->trigger();
    window->ActionApply->trigger();
    EXPECT_TRUE(SamePixels(picture->Bitmap, badge.Picture));
    EXPECT_TRUE(page->HasChange());
    EXPECT_EQ(OnCanvas(editor, editor.Canvas(), 0, 24, 16), clRed32);
    EXPECT_EQ(OnCanvas(editor, editor.Canvas(), 0, 8, 20), 0xFFFF00FFu);
    SaveGrab(*Explorer, QStringLiteral("pageimg-explorer-page.png"));

    // Deleting the page in the explorer frees the object: the window closes and lets go.
    Dialogs->QueueResult(mrYes); // the page holds a picture: Delete asks first
    Explorer->ActionDelete->trigger();
    EXPECT_EQ(Skin().SkinPagesList().Count(), 0);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->Model().Object(), nullptr);
}

TEST_F(ImageEditorsInTheExplorer, ANewMaskedPictureInTheHostedPopUpEditorIsEditedModallyAndDrawnThroughItsMask)
{
    Skin().SkinPopUpsList().Add();
    Show({nkPopUp, 0});
    TFrameSkinPopUpProperties& properties = *Explorer->PopUpProperties;
    properties.PageControl1->setCurrentIndex(TFrameSkinPopUpProperties::EditorTab);
    TFramePopUpEditor& editor = *properties.PopUpEditor;
    TSkinPopUp* popup = editor.PopUp();
    ASSERT_NE(popup, nullptr);

    // "Exit" drops the new object; "Apply and Exit" keeps it with what the window made.
    SetModalHook([](QDialog& dialog) { static_cast<TPageObjectImagesForm&>(dialog).ActionExitCancel->trigger(); });
    editor.ObjectsList->List.AddObjectClick(TPageMaskedPicture::StaticClass());
    EXPECT_EQ(popup->Objects().Count(), 0);

    const TRedOnMagenta badge;
    const QString file = WritePictureFile(badge.Picture, Folder.File(QStringLiteral("Badge.png")), PngFormat);
    bool ran = false;
    SetModalHook([&](QDialog& dialog) {
        auto* window = qobject_cast<TEditMasked*>(&dialog);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->Modal());
        Dialogs->QueueFileName(file);
        window->Slot(0).Load->trigger();
        // A click on a magenta pixel of the picture picks the colour that turns transparent.
        TImgView32& view = window->View(0);
        view.PaintBuffer();
        const QPoint corner = view.BitmapToControl(QPoint(0, 0));
        view.MouseDown(TMouseButton::mbLeft, ssLeft, corner.x(), corner.y());
        view.MouseUp(TMouseButton::mbLeft, 0, corner.x(), corner.y());
        SaveGrab(*window, QStringLiteral("pageimg-explorer-popup-window.png"));
        ran = true;
        window->ActionExitOk->trigger();
    });
    editor.ObjectsList->List.AddObjectClick(TPageMaskedPicture::StaticClass());
    ASSERT_TRUE(ran);
    ASSERT_EQ(popup->Objects().Count(), 1);
    auto* masked = static_cast<TPageMaskedPicture*>(popup->Objects().Items(0));
    EXPECT_TRUE(SamePixels(masked->Bitmap, badge.Picture));
    EXPECT_EQ(masked->MaskBitmap.Pixel(0, 0), clBlack32);
    EXPECT_EQ(masked->MaskBitmap.Pixel(24, 16), clWhite32);
    EXPECT_EQ(masked->ImageName(), QStringLiteral("Badge"));

    // On the canvas: the red square shows, the magenta round it does not.
    EXPECT_EQ(OnCanvas(editor, editor.Canvas(), 0, 24, 16), clRed32);
    for (const QPoint beside : {QPoint(8, 20), QPoint(40, 12)}) {
        // The popup's own dark backdrop, no trace of magenta.
        const TColor32 shown = OnCanvas(editor, editor.Canvas(), 0, beside.x(), beside.y());
        EXPECT_LT(RedComponent(shown), 0x40) << beside.x();
        EXPECT_LT(BlueComponent(shown), 0x60) << beside.x();
    }
    SaveGrab(*Explorer, QStringLiteral("pageimg-explorer-popup.png"));
}

#include "PageObjectImageEditors_guitests.moc"
