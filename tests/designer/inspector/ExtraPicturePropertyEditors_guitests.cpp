// The picture, bitmap and icon editors in the inspector on a test component (no page object
// publishes such properties): value texts, the window's caption, loading a PNG and applying it,
// saving in the graphic's own format, and Apply once the inspector has dropped the editor.

#include "designer/inspector/ExtraPicturePropertyEditors.h"

#include "common/Grabs.h"
#include "common/QtPrinters.h"
#include "designer/app/FVelmoranProgramVars.h"
#include "designer/app/ProgramModule.h"
#include "designer/support/DesignerTestSupport.h"
#include "designer/support/InspectorTestHost.h"
#include "designer/support/PropertyEditorTestObjects.h"
#include "imageeditor/APIForImagesReg.h"
#include "kernel/IDEFormRegistry.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Exceptions.h"

#include <QAction>
#include <QFile>
#include <QPointer>
#include <gtest/gtest.h>

using DesignerTest::TInspectorHost;
using DesignerTest::TSwatchTestObject;

namespace {

// Fixture for the picture-window tests: it registers the inspector tables, image formats and
// picture editors once for the suite, and after each test it closes any picture window still open.
class PictureWindow : public ::testing::Test {
protected:
    // Runs once before the suite; Open depends on the picture editors already being registered.
    static void SetUpTestSuite()
    {
        DesignerTest::RegisterInspectorTables();
        RegisterImageFormats();
        RegisterPicturePropertyEditors();
    }
    // Each open TPicEditForm is closed and then FreeClosedWindows frees it, so one test's windows
    // do not remain among ScreenIDEForms in the next test.
    void TearDown() override
    {
        for (TCommonIDEForm* form : ScreenIDEForms())
            if (qobject_cast<TPicEditForm*>(form))
                form->close();
        DesignerTest::FreeClosedWindows();
    }

    // Finds the row's editor as a TGlyphEdit, opens its dialog through the host and returns the
    // form the editor holds. It uses EXPECT_NE because gtest's ASSERT macros need a void function,
    // so a wrong row returns nullptr, which callers then ASSERT against.
    static TPicEditForm* Open(TInspectorHost& host, const char* row)
    {
        auto* editor = dynamic_cast<TGlyphEdit*>(host.Editor(QLatin1String(row)));
        EXPECT_NE(editor, nullptr) << row;
        if (!editor)
            return nullptr;
        host.OpenDialog(QLatin1String(row));
        return editor->Form();
    }
    // Gives the graphic w by h pixels of one colour by assigning it a filled TBitmap32.
    static void Fill(TGraphic& graphic, int w, int h, TColor32 c)
    {
        TBitmap32 pixels;
        pixels.SetSize(w, h, c);
        graphic.Assign(&pixels);
    }
};

} // namespace

// An empty picture or bitmap shows (None) and a graphic shows its class in brackets; the Icon row
// reads (TIcon) before anything is loaded.
TEST_F(PictureWindow, TheValueTextsNameTheGraphicsClass)
{
    TSwatchTestObject object;
    TInspectorHost host(object);
    ASSERT_TRUE(host.Exposed);
    EXPECT_EQ(host.Value(QStringLiteral("Picture")), QStringLiteral("(None)"));
    EXPECT_EQ(host.Value(QStringLiteral("Glyph")), QStringLiteral("(None)"));
    EXPECT_EQ(host.Value(QStringLiteral("Icon")), QStringLiteral("(TIcon)"));

    object.Picture().SetGraphic(std::make_unique<TBitmap>());
    Fill(object.Glyph(), 10, 10, 0xFF000000u);
    // The object changed behind the inspector's back, so the rows are refreshed before their
    // values are read.
    host.Inspector().UpdateItems();
    // A picture holding an empty bitmap still names it; an empty bitmap property does not.
    EXPECT_EQ(host.Value(QStringLiteral("Picture")), QStringLiteral("(TBitmap)"));
    EXPECT_EQ(host.Value(QStringLiteral("Glyph")), QStringLiteral("(TBitmap)"));
    EXPECT_EQ(host.Value(QStringLiteral("Icon")), QStringLiteral("(TIcon)"));
    for (const char* row : {"Picture", "Glyph", "Icon"}) {
        TELPropEditor* editor = host.Editor(QLatin1String(row));
        ASSERT_NE(editor, nullptr) << row;
        // Each of the three editors must carry praDialog among its attribute flags.
        EXPECT_TRUE(editor->GetAttrs() & praDialog) << row;
    }
}

// The caption is the component's name, a dot, then the value text; an object with no name gives
// the value text alone.
TEST_F(PictureWindow, TheCaptionNamesTheComponentAndTheValue)
{
    TSwatchTestObject object;
    object.SetName(QStringLiteral("Button1"));
    Fill(object.Glyph(), 4, 4, 0xFF00FF00u);
    TInspectorHost host(object);
    ASSERT_TRUE(host.Exposed);
    TPicEditForm* form = Open(host, "Glyph");
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Button1.(TBitmap)"));
    EXPECT_EQ(form->IDEFormType(), TCommonIDEFormType::CFTEditor);
    // The form works on its own graphic holding the glyph's pixels rather than on the property's
    // graphic, so its edits reach the object only when applied.
    ASSERT_NE(form->Picture().Graphic(), nullptr);
    EXPECT_NE(form->Picture().Graphic(), &object.Glyph());
    EXPECT_EQ(form->Picture().Graphic()->Bitmap().Pixel(3, 3), 0xFF00FF00u);

    DesignerTest::TPlainSwatchObject plain;
    TInspectorHost plainHost(plain);
    TPicEditForm* plainForm = Open(plainHost, "Picture");
    ASSERT_NE(plainForm, nullptr);
    EXPECT_EQ(plainForm->windowTitle(), QStringLiteral("(None)"));
}

// Opening a file loads it into the window only; the property changes when ToolButton1 applies it,
// and the window stays visible afterwards.
TEST_F(PictureWindow, APngLoadedIntoThePictureIsAppliedToTheProperty)
{
    TScriptedDialogsGuard dialogs;
    DesignerTest::TProgramFolderScope folder;
    const QString png = DesignerTest::WriteTestPng(folder.File(QStringLiteral("logo.png")), 6, 4);
    // Sets the folder the open dialog starts in, which the scripted dialog records as InitialDir.
    PictureEditorFolder() = folder.Path();
    TSwatchTestObject object;
    TInspectorHost host(object);
    ASSERT_TRUE(host.Exposed);
    TPicEditForm* form = Open(host, "Picture");
    ASSERT_NE(form, nullptr);

    // The scripted dialogs answer the next file dialog with this path instead of showing one.
    dialogs->QueueFileName(png);
    form->ToolOpen->trigger();
    ASSERT_EQ(dialogs->Calls().size(), 1u);
    EXPECT_EQ(dialogs->Calls()[0].Options.InitialDir, folder.Path());
    // Loading alone leaves the property empty.
    EXPECT_EQ(object.Picture().Graphic(), nullptr);
    form->ToolButton1->trigger();
    const TGraphic* graphic = object.Picture().Graphic();
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->ClassName(), QStringLiteral("TImagingPNG"));
    EXPECT_TRUE(DesignerTest::HoldsTestPng(graphic->Bitmap(), 6, 4));
    // Exactly one change is recorded, for the Picture row.
    EXPECT_EQ(host.Changes, QStringList{QStringLiteral("Picture")});
    EXPECT_EQ(host.Value(QStringLiteral("Picture")), QStringLiteral("(TImagingPNG)"));
    EXPECT_TRUE(form->isVisible());
}

// Loads the same PNG into the Glyph and the Icon row and confirms with ToolOk; both properties end
// up holding the 3 by 2 test image, and the two changes are recorded in row order.
TEST_F(PictureWindow, ABitmapOrIconPropertyTakesTheLoadedPicturesPixels)
{
    TScriptedDialogsGuard dialogs;
    DesignerTest::TProgramFolderScope folder;
    const QString png = DesignerTest::WriteTestPng(folder.File(QStringLiteral("logo.png")), 3, 2);
    TSwatchTestObject object;
    TInspectorHost host(object);
    ASSERT_TRUE(host.Exposed);
    for (const char* row : {"Glyph", "Icon"}) {
        TPicEditForm* form = Open(host, row);
        ASSERT_NE(form, nullptr);
        dialogs->QueueFileName(png);
        form->ToolOpen->trigger();
        form->ToolOk->trigger();
    }
    const TGraphic* graphics[] = {&object.Glyph(), &object.Icon()};
    for (const TGraphic* graphic : graphics) {
        EXPECT_TRUE(DesignerTest::HoldsTestPng(graphic->Bitmap(), 3, 2)) << graphic->ClassName().toStdString();
    }
    EXPECT_EQ(host.Changes, (QStringList{QStringLiteral("Glyph"), QStringLiteral("Icon")}));
}

// The file has a PNG signature followed by junk, so reading it fails; an error message appears and
// the glyph copy the form already held is kept.
TEST_F(PictureWindow, AFileThatCannotBeReadKeepsThePicture)
{
    TScriptedDialogsGuard dialogs;
    DesignerTest::TProgramFolderScope folder;
    const QString bad = folder.File(QStringLiteral("bad.png"));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG\r\n\x1A\n broken");
    file.close();
    TSwatchTestObject object;
    Fill(object.Glyph(), 2, 2, 0xFF0000FFu);
    TInspectorHost host(object);
    ASSERT_TRUE(host.Exposed);
    TPicEditForm* form = Open(host, "Glyph");
    ASSERT_NE(form, nullptr);
    dialogs->QueueFileName(bad);
    form->ToolOpen->trigger();
    ASSERT_FALSE(dialogs->Calls().empty());
    // The last dialog call is the error message, shown after the file dialog.
    EXPECT_EQ(dialogs->Calls().back().Kind, QStringLiteral("MessageDlg"));
    ASSERT_NE(form->Picture().Graphic(), nullptr);
    EXPECT_EQ(form->Picture().Graphic()->Bitmap().Pixel(1, 1), 0xFF0000FFu);
}

// The save dialog is given bmp as its default extension, a bitmap filter and an overwrite prompt,
// yet the file written to out.bmp starts with the PNG signature, the format of the loaded graphic.
TEST_F(PictureWindow, SaveWritesTheGraphicsOwnFormat)
{
    TScriptedDialogsGuard dialogs;
    DesignerTest::TProgramFolderScope folder;
    const QString png = DesignerTest::WriteTestPng(folder.File(QStringLiteral("in.png")), 2, 2);
    TSwatchTestObject object;
    TInspectorHost host(object);
    ASSERT_TRUE(host.Exposed);
    TPicEditForm* form = Open(host, "Picture");
    ASSERT_NE(form, nullptr);
    dialogs->QueueFileName(png);
    form->ToolOpen->trigger();
    const QString out = folder.File(QStringLiteral("out.bmp"));
    dialogs->QueueFileName(out);
    form->ToolSave->trigger();
    const auto& save = dialogs->Calls().back();
    EXPECT_EQ(save.Kind, QStringLiteral("SaveFileName"));
    EXPECT_EQ(save.Options.DefaultExt, QStringLiteral("bmp"));
    EXPECT_EQ(save.Options.Filter, QStringLiteral("Windows Bitmap file (*.bmp)|*.bmp"));
    EXPECT_TRUE(save.Options.OverwritePrompt);
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(8).startsWith("\x89PNG"));
}

// Three ways the window can end: Cancel drops the edits and frees the form; Clear followed by
// Apply empties the property; and once the inspector has let go of the editor, Apply writes
// nothing and records no change.
TEST_F(PictureWindow, CloseClearAndApplyAfterTheEditorWentAway)
{
    auto object = std::make_unique<TSwatchTestObject>();
    Fill(object->Glyph(), 2, 2, 0xFF0000FFu);
    TInspectorHost host(*object);
    ASSERT_TRUE(host.Exposed);

    // Close: the property is left alone and the window freed.
    QPointer<TPicEditForm> form = Open(host, "Glyph");
    ASSERT_TRUE(form);
    form->ToolClear->trigger();
    EXPECT_EQ(form->Picture().Graphic(), nullptr);
    form->ToolCancel->trigger();
    DesignerTest::FreeClosedWindows();
    EXPECT_TRUE(form.isNull());
    // ToolClear emptied only the form's copy, so the glyph keeps its width of 2.
    EXPECT_EQ(object->Glyph().Bitmap().Width(), 2);

    // Clear and Apply empty it.
    form = Open(host, "Glyph");
    form->ToolClear->trigger();
    form->ToolButton1->trigger();
    EXPECT_TRUE(object->Glyph().Empty());
    EXPECT_EQ(host.Changes, QStringList{QStringLiteral("Glyph")});

    // The inspector drops its editor and the object goes: Apply reaches nothing.
    Fill(object->Glyph(), 2, 2, 0xFF0000FFu);
    form->ToolClear->trigger();
    // The inspector drops its editor before the object is destroyed, which leaves the form's
    // GlyphEditor link null, so Apply has nothing to write into.
    host.Frame.InspectObject(nullptr);
    object.reset();
    EXPECT_EQ(form->GlyphEditor(), nullptr);
    form->ToolButton1->trigger();
    // Still one change: the Apply after the editor went away recorded nothing.
    EXPECT_EQ(host.Changes.size(), 1);

    // No edited object of its own: any object's going closes it.
    TSwatchTestObject unrelated;
    // With no editor left the form has no object of its own, so CloseEditorsForObject closes it
    // whichever object is passed.
    CloseEditorsForObject(&unrelated);
    DesignerTest::FreeClosedWindows();
    EXPECT_TRUE(form.isNull());
}

// Creating the program settings fills an empty PictureEditorFolder with the settings' images
// folder.
TEST_F(PictureWindow, TheSettingsHandTheImagesFolderOver)
{
    DesignerTest::TProgramFolderScope folder;
    PictureEditorFolder().clear();
    auto settings = TProgramSettings::Create();
    EXPECT_EQ(PictureEditorFolder(), settings->DirForImages);
}

// Saves a grab of the window and checks that the glyph is drawn at the centre of the Image
// control.
TEST_F(PictureWindow, GrabOfTheWindow)
{
    // The tool bar's pictures come from the data module, as in the program.
    const TSkinModule module;
    TSwatchTestObject object;
    object.SetName(QStringLiteral("Button1"));
    TBitmap32 pixels(64, 48);
    // The blue channel is 0xA0 at every pixel, so any pixel of the shown picture has that blue
    // wherever the centre falls.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            pixels.SetPixel(x, y, Color32(uint8_t(x * 4), uint8_t(y * 5), 0xA0, 0xFF));
    object.Glyph().Assign(&pixels);
    TInspectorHost host(object);
    ASSERT_TRUE(host.Exposed);
    TPicEditForm* form = Open(host, "Glyph");
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    const QImage shot = form->grab().toImage();
    SaveGrab(shot, QStringLiteral("picture-window.png"));
    // The picture stands in the middle of the window's image.
    const QPoint centre = form->Image->mapTo(form, form->Image->rect().center());
    EXPECT_EQ(QColor(shot.pixel(centre)).blue(), 0xA0);
}
