// The TBitmap32 editor in the inspector on a test component's bitmap (no page object publishes
// one): its value text, its window on a copy of the bitmap (open, clear, zoom, background) and
// Apply, which reaches the property only while the inspector still has the editor.

#include "designer/inspector/ExtraTBitMap32PropertyEditor.h"

#include "common/Grabs.h"
#include "common/QtPrinters.h"
#include "designer/app/FVelmoranProgramVars.h"
#include "designer/app/ProgramModule.h"
#include "designer/support/DesignerTestSupport.h"
#include "designer/support/InspectorTestHost.h"
#include "designer/support/PropertyEditorTestObjects.h"
#include "imageeditor/APIForImagesReg.h"
#include "kernel/FCommonProgramVars.h"
#include "kernel/IDEFormRegistry.h"
#include "platform/core/Dialogs.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/ImageViewWidget.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QWheelEvent>
#include <gtest/gtest.h>

using DesignerTest::TInspectorHost;
using DesignerTest::TSwatchTestObject;

namespace {

// Every test in this fixture starts with no bitmap editor window on screen, because TearDown
// closes and frees each one. OpenWindows and Open rely on that, since both scan every window in
// ScreenIDEForms.
class Bitmap32Window : public ::testing::Test {
protected:
    // Runs once before the suite's first test. The inspector tables and the image formats are
    // registered before any inspector host or editor window is made.
    static void SetUpTestSuite()
    {
        DesignerTest::RegisterInspectorTables();
        RegisterImageFormats();
    }
    void TearDown() override
    {
        // Closes each TBitMap32EditorForm still listed, then frees closed windows, so a window
        // left by one test cannot be returned by Open or counted by OpenWindows in the next.
        for (TCommonIDEForm* form : ScreenIDEForms())
            if (qobject_cast<TBitMap32EditorForm*>(form))
                form->close();
        DesignerTest::FreeClosedWindows();
    }

    /** The window the inspector's Bitmap row opened last. */
    static TBitMap32EditorForm* Open(TInspectorHost& host)
    {
        // OpenDialog presses the Bitmap row's dialog button. The loop keeps the last visible
        // editor form in ScreenIDEForms order, and the result is null when none is visible.
        host.OpenDialog(QStringLiteral("Bitmap"));
        TBitMap32EditorForm* last = nullptr;
        for (TCommonIDEForm* form : ScreenIDEForms())
            if (auto* f = qobject_cast<TBitMap32EditorForm*>(form); f && f->isVisible())
                last = f;
        return last;
    }
    static int OpenWindows()
    {
        // Counts editor forms in ScreenIDEForms whether they are visible or not.
        int count = 0;
        for (TCommonIDEForm* form : ScreenIDEForms())
            count += qobject_cast<TBitMap32EditorForm*>(form) != nullptr;
        return count;
    }
};

// SetSize with a colour gives the bitmap w × h pixels, each set to c.
void Fill(TBitmap32& bitmap, int w, int h, TColor32 c) { bitmap.SetSize(w, h, c); }

} // namespace

TEST_F(Bitmap32Window, TheValueTextTellsWhetherThereIsAPicture)
{
    TSwatchTestObject object;
    TInspectorHost host(object);
    ASSERT_TRUE(host.Exposed);
    TELPropEditor* editor = host.Editor(QStringLiteral("Bitmap"));
    ASSERT_NE(dynamic_cast<TELBitmap32PropEditor*>(editor), nullptr);
    // The row is read-only and edited only through its window: both attribute bits must be set.
    EXPECT_TRUE(editor->GetAttrs() & praDialog);
    EXPECT_TRUE(editor->GetAttrs() & praReadOnly);
    // An empty bitmap reads as "None " with its trailing blank. A non-empty one reads as
    // "(TBitmap32)".
    EXPECT_EQ(host.Value(QStringLiteral("Bitmap")), QStringLiteral("None "));
    Fill(object.Bitmap(), 10, 10, 0xFF00FF00u);
    // The bitmap was filled behind the inspector's back, so the row's text changes only after
    // UpdateItems reads the values again.
    host.Inspector().UpdateItems();
    EXPECT_EQ(host.Value(QStringLiteral("Bitmap")), QStringLiteral("(TBitmap32)"));
}

TEST_F(Bitmap32Window, TheWindowEditsACopyNamedAtTheBottom)
{
    TSwatchTestObject object;
    // Filled before the host is made, so the window's copy starts as a 6 × 4 bitmap of translucent
    // red.
    Fill(object.Bitmap(), 6, 4, 0x80FF0000u);
    TInspectorHost host(object);
    ASSERT_TRUE(host.Exposed);
    TBitMap32EditorForm* form = Open(host);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Bitmap32 Editor"));
    EXPECT_EQ(form->IDEFormType(), TCommonIDEFormType::CFTEditor);
    EXPECT_EQ(form->EditedObject(), &object);
    EXPECT_EQ(form->StaticText1->text(), QStringLiteral("Swatch1.Bitmap"));
    EXPECT_EQ(form->StaticText1->toolTip(), QStringLiteral("Edit: Swatch1.Bitmap"));
    EXPECT_EQ(form->StatusText(), QStringLiteral("Zoom 100%"));
    EXPECT_GE(form->minimumWidth(), 310);
    EXPECT_GE(form->minimumHeight(), 200);
    TBitmap32& shown = form->View().Bitmap();
    // The window shows its own bitmap, not the property's, yet with the same size and pixels; its
    // draw mode is blend.
    EXPECT_NE(&shown, &object.Bitmap());
    ASSERT_EQ(shown.Width(), 6);
    EXPECT_EQ(shown.Pixel(5, 3), 0x80FF0000u);
    EXPECT_EQ(shown.DrawMode(), TDrawMode::dmBlend);

    // Each opening makes a window of its own.
    EXPECT_NE(Open(host), form);
    EXPECT_EQ(OpenWindows(), 2);
}

TEST_F(Bitmap32Window, CloseLeavesThePropertyAndFreesTheWindow)
{
    TSwatchTestObject object;
    Fill(object.Bitmap(), 3, 3, 0xFF0000FFu);
    TInspectorHost host(object);
    ASSERT_TRUE(host.Exposed);
    // A QPointer becomes null when the form is deleted, which is how the test sees the window
    // freed; a raw pointer would dangle.
    QPointer<TBitMap32EditorForm> form = Open(host);
    ASSERT_TRUE(form);
    // Clear empties only the copy. Cancel then closes without writing, so the property keeps its 3
    // pixel width and records no change.
    form->ToolClear->trigger();
    EXPECT_TRUE(form->View().Bitmap().Empty());
    form->ToolCancel->trigger();
    EXPECT_EQ(object.Bitmap().Width(), 3);
    EXPECT_TRUE(host.Changes.isEmpty());
    DesignerTest::FreeClosedWindows();
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(OpenWindows(), 0);
}

TEST_F(Bitmap32Window, ClearAndApplyEmptiesThePropertyAndTheWindowStays)
{
    TSwatchTestObject object;
    Fill(object.Bitmap(), 10, 10, 0xFF0000FFu);
    // The property's draw mode is opaque and the window's copy uses blend. After the write the
    // property is still opaque, which shows that only the pixels are copied.
    object.Bitmap().SetDrawMode(TDrawMode::dmOpaque);
    TInspectorHost host(object);
    ASSERT_TRUE(host.Exposed);
    TBitMap32EditorForm* form = Open(host);
    ASSERT_NE(form, nullptr);
    form->ToolClear->trigger();
    // Triggering ToolButton3 writes the cleared copy to the property: one change is recorded, the
    // row reads "None " again, and the window stays open.
    form->ToolButton3->trigger();
    EXPECT_EQ(object.Bitmap().Width(), 0);
    EXPECT_EQ(object.Bitmap().Height(), 0);
    // Pixels only: the property's bitmap keeps its own drawing.
    EXPECT_EQ(object.Bitmap().DrawMode(), TDrawMode::dmOpaque);
    EXPECT_EQ(host.Changes, QStringList{QStringLiteral("Bitmap")});
    EXPECT_EQ(host.Value(QStringLiteral("Bitmap")), QStringLiteral("None "));
    EXPECT_TRUE(form->isVisible());
}

TEST_F(Bitmap32Window, OpenFromFileThenApplyAndClose)
{
    // While the guard lives, dialogs are scripted: the open-file call returns the queued name and
    // is recorded in Calls.
    TScriptedDialogsGuard dialogs;
    DesignerTest::TProgramFolderScope folder;
    const QString png = DesignerTest::WriteTestPng(folder.File(QStringLiteral("tile.png")), 5, 3);
    // The folder set here must reach the file dialog as its InitialDir.
    Bitmap32EditorFolder() = folder.Path();
    TSwatchTestObject object;
    TInspectorHost host(object);
    ASSERT_TRUE(host.Exposed);
    TBitMap32EditorForm* form = Open(host);
    ASSERT_NE(form, nullptr);
    dialogs->QueueFileName(png);
    form->ToolOpen->trigger();
    ASSERT_EQ(dialogs->Calls().size(), 1u);
    EXPECT_EQ(dialogs->Calls()[0].Kind, QStringLiteral("OpenFileName"));
    EXPECT_EQ(dialogs->Calls()[0].Options.InitialDir, folder.Path());
    EXPECT_TRUE(dialogs->Calls()[0].Options.Filter.contains(QStringLiteral("*.png")));
    ASSERT_EQ(form->View().Bitmap().Width(), 5);
    // Loading the file fills only the window's copy; the property stays empty until Ok.
    EXPECT_TRUE(object.Bitmap().Empty());

    QPointer<TBitMap32EditorForm> guard = form;
    // Ok writes the loaded 5 × 3 picture to the property and closes the window; the window is
    // deleted after FreeClosedWindows, so guard becomes null.
    form->ToolOk->trigger();
    EXPECT_TRUE(DesignerTest::HoldsTestPng(object.Bitmap(), 5, 3));
    EXPECT_EQ(host.Changes, QStringList{QStringLiteral("Bitmap")});
    DesignerTest::FreeClosedWindows();
    EXPECT_TRUE(guard.isNull());
}

TEST_F(Bitmap32Window, ZoomStepsByOnePointFour)
{
    TSwatchTestObject object;
    Fill(object.Bitmap(), 20, 20, 0xFFFFFFFFu);
    TInspectorHost host(object);
    ASSERT_TRUE(host.Exposed);
    TBitMap32EditorForm* form = Open(host);
    ASSERT_NE(form, nullptr);
    // Each step triggers an action through a pointer to member and expects the status text.
    // Zooming in multiplies the scale by 1.4: 100 → 140 → 196 → 274 (1.4³ = 2.744). Zooming out
    // divides it: 2.744 / 1.4 = 1.96. Reset gives 100, and one step out from there gives 1 / 1.4 ≈
    // 0.714, shown as 71%.
    const struct {
        QAction* TBitMap32EditorForm::*Button;
        const char* Status;
    } steps[] = {
        {&TBitMap32EditorForm::ToolButtonZoomIn, "Zoom 140%"},
        {&TBitMap32EditorForm::ToolButtonZoomIn, "Zoom 196%"},
        {&TBitMap32EditorForm::ToolButtonZoomIn, "Zoom 274%"},
        {&TBitMap32EditorForm::ToolButtonZoomOut, "Zoom 196%"},
        {&TBitMap32EditorForm::ToolButtonZoomReset, "Zoom 100%"},
        {&TBitMap32EditorForm::ToolButtonZoomOut, "Zoom 71%"},
    };
    for (const auto& step : steps) {
        (form->*step.Button)->trigger();
        EXPECT_EQ(form->StatusText(), QLatin1String(step.Status));
    }
    // After the last step the scale is exactly 1 / 1.4, not a rounded 0.71.
    EXPECT_FLOAT_EQ(form->View().Scale(), 1.0f / 1.4f);

    // The wheel over the view: turned down (towards the user) zooms in, up zooms out.
    form->ToolButtonZoomReset->trigger();
    // The wheel events go to the centre of the view's viewport. A vertical angle delta of 120 is
    // one notch.
    const QPoint centre(form->Img32->viewport()->width() / 2, form->Img32->viewport()->height() / 2);
    auto wheel = [&](int delta) {
        QWheelEvent event(centre, form->Img32->viewport()->mapToGlobal(centre), {}, QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(form->Img32->viewport(), &event);
    };
    // One notch down (delta −120) goes from 100% to 140%. Two notches up go 140 → 100 → 71.
    wheel(-120);
    EXPECT_EQ(form->StatusText(), QStringLiteral("Zoom 140%"));
    wheel(120);
    wheel(120);
    EXPECT_EQ(form->StatusText(), QStringLiteral("Zoom 71%"));
}

TEST_F(Bitmap32Window, TheBackgroundIsACheckerboardOfEightPixelSquares)
{
    // The buffer is 40 × 24. The squares are 8 pixels: where x/8 + y/8 is even the pixel is grey
    // B0, where it is odd it is white. For example (31, 23) gives 3 + 2 = 5, white, and (39, 23)
    // gives 4 + 2 = 6, grey.
    TBitmap32 buffer(40, 24);
    TBitMap32EditorForm::Img32PaintStage(buffer);
    const struct {
        int X, Y;
        TColor32 Expected;
    } cases[] = {
        {0, 0, 0xFFB0B0B0u}, {7, 7, 0xFFB0B0B0u}, {8, 0, 0xFFFFFFFFu}, {15, 7, 0xFFFFFFFFu},
        {16, 3, 0xFFB0B0B0u}, {0, 8, 0xFFFFFFFFu}, {8, 8, 0xFFB0B0B0u}, {31, 23, 0xFFFFFFFFu},
        {39, 23, 0xFFB0B0B0u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(buffer.Pixel(c.X, c.Y), c.Expected) << c.X << "," << c.Y;
}

TEST_F(Bitmap32Window, ApplyAfterTheInspectorDroppedItsEditorDoesNothing)
{
    auto object = std::make_unique<TSwatchTestObject>();
    Fill(object->Bitmap(), 4, 4, 0xFF123456u);
    TInspectorHost host(*object);
    ASSERT_TRUE(host.Exposed);
    TBitMap32EditorForm* form = Open(host);
    ASSERT_NE(form, nullptr);
    form->ToolClear->trigger();

    // The inspector shows nothing now, and the object is freed: Apply must not reach it.
    host.Frame.InspectObject(nullptr);
    object.reset();
    EXPECT_EQ(form->Value(), nullptr);
    form->ToolButton3->trigger();
    form->ToolOk->trigger();
    EXPECT_TRUE(host.Changes.isEmpty());
}

TEST_F(Bitmap32Window, TheClosingRoutinesCloseItForItsObjectOnly)
{
    TSwatchTestObject object;
    TSwatchTestObject another;
    Fill(object.Bitmap(), 2, 2, 0xFFFFFFFFu);
    TInspectorHost host(object);
    ASSERT_TRUE(host.Exposed);
    QPointer<TBitMap32EditorForm> form = Open(host);
    ASSERT_TRUE(form);
    // Closing the editors of another object leaves this window open. Closing those of its own
    // object closes it, and freeing then deletes it.
    CloseEditorsForObject(&another);
    EXPECT_TRUE(form->isVisible());
    CloseEditorsForObject(&object);
    DesignerTest::FreeClosedWindows();
    EXPECT_TRUE(form.isNull());
}

TEST_F(Bitmap32Window, TheSettingsHandTheImagesFolderOver)
{
    DesignerTest::TProgramFolderScope folder;
    // The folder is cleared first, so a non-empty value afterwards can only come from creating the
    // settings, which copy DirForImages into it.
    Bitmap32EditorFolder().clear();
    auto settings = TProgramSettings::Create();
    EXPECT_FALSE(settings->DirForImages.isEmpty());
    EXPECT_EQ(Bitmap32EditorFolder(), settings->DirForImages);
}

TEST_F(Bitmap32Window, GrabOfTheWindow)
{
    // The tool bar's pictures come from the data module, as in the program.
    const TSkinModule module;
    TSwatchTestObject object;
    TBitmap32& b = object.Bitmap();
    b.SetSize(48, 32);
    // A 48 × 32 gradient. Its last component is x * 6 capped at 255 before the cast, because x =
    // 47 would give 282.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 48; ++x)
            b.SetPixel(x, y, Color32(uint8_t(x * 5), uint8_t(y * 8), 0xC0, uint8_t(std::min(255, x * 6))));
    TInspectorHost host(object);
    ASSERT_TRUE(host.Exposed);
    TBitMap32EditorForm* form = Open(host);
    ASSERT_NE(form, nullptr);
    // Two zoom steps in: 196%, as in the step table.
    form->ToolButtonZoomIn->trigger();
    form->ToolButtonZoomIn->trigger();
    // The grab waits until the window is exposed, so it has been painted.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    SaveGrab(*form, QStringLiteral("bitmap32-window.png"));
    SaveGrab(host.Frame, QStringLiteral("bitmap32-inspector.png"));
}
