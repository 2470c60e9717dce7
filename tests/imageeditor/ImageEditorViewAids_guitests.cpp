// The grid and the selection frame are drawing aids of the image editor's view: every road by
// which the editor hands on a picture (Apply, the close question's apply, export, the flattens,
// the saves, the clipboard, the printer) gives the same bytes whether the grid is shown or not,
// and showing, hiding or setting up the grid is no change of the image.
#include "imageeditor/FVelmoranImageEditor.h"

#include "imageeditor/ImageEditorFrames.h"
#include "imageeditor/support/EditorWindowTest.h"
#include "imageeditor/support/ImgEditorTestSupport.h"
#include "imageeditor/xImgFrameForGridLayer.h"
#include "imageeditor/xImgModule.h"
#include "imaging/colour/XGR32_G32ColorPickerPanel.h"
#include "imaging/files/XGR32_Procedures.h"
#include "imaging/layers/XGR32_GridLayer.h"
#include "platform/core/Dialogs.h"

#include <QCheckBox>
#include <QFile>
#include <QGuiApplication>
#include <QClipboard>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

/** A program image editor whose printer is a recorder of the picture it is handed. */
class TPrintRecordingEditor : public TVelmoranImageEditor {
public:
    QByteArray Printed;

protected:
    void PrintImage(const TBitmap32& Image, const QString&) override;
};

/** A picture's size and pixels, byte for byte. */
QByteArray Bytes(const TBitmap32& b)
{
    QByteArray bytes = QByteArray::number(b.Width()) + 'x' + QByteArray::number(b.Height()) + ':';
    bytes.append(reinterpret_cast<const char*>(b.Bits()), qsizetype(b.Width()) * b.Height() * 4);
    return bytes;
}

void TPrintRecordingEditor::PrintImage(const TBitmap32& Image, const QString&) { Printed = Bytes(Image); }

QByteArray FileBytes(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray ClipboardBytes()
{
    TBitmap32 pasted;
    PasteBitmap32FromClipboard(&pasted);
    return Bytes(pasted);
}

/** The grid as the user sets it up on the tab "Grid". */
struct TGridCase {
    const char* Name;
    bool Shown;
    int Size;
    TColor32 Lines, HalfTicks, QuarterTicks, Guides;
    bool WithLines, WithTicks;
    float Zoom;
    bool WithGuides;
};

const TGridCase kHidden{"hidden", false, 15, 0xFF7F0000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF0000FFu, true, true, 1, false};

const TGridCase kGridCases[] = {
    {"shown as it starts", true, 15, 0xFF7F0000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF0000FFu, true, true, 1, false},
    {"every 4 pixels in opaque colours", true, 4, 0xFF00FF00u, 0xFFFF00FFu, 0xFF00FFFFu, 0xFF0000FFu, true, true, 1, false},
    {"every pixel, translucent lines", true, 1, 0x80FFFFFFu, 0x40000000u, 0x40FF0000u, 0xFF0000FFu, true, true, 1, false},
    {"ticks alone every 37 pixels", true, 37, 0xFF7F0000u, 0xC0000000u, 0xC0FFFF00u, 0xFF0000FFu, false, true, 1, false},
    {"every 8 pixels, zoomed in", true, 8, 0xFFFFFF00u, 0xFF000000u, 0xFF000000u, 0xFF0000FFu, true, true, 2.2f, false},
    {"guides alone", true, 0, 0xFF7F0000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFF0000u, false, false, 1, true},
};

/** Sets the grid panel up as the case says, the colours and sizes first, "Grid is visible;"
 *  last (its click applies everything). */
void SetUpGrid(TCommonImageEditor& editor, const TGridCase& grid)
{
    auto* frame = dynamic_cast<TFrameForImageGridLayer*>(editor.Frames().GridFrame());
    ASSERT_NE(frame, nullptr);
    frame->cGridSize->setValue(grid.Size);
    frame->cPickerPanel[0]->Swatch().SetSelectedColor(grid.Lines);
    frame->cPickerPanel[1]->Swatch().SetSelectedColor(grid.Guides);
    frame->cPickerPanel[2]->Swatch().SetSelectedColor(grid.HalfTicks);
    frame->cPickerPanel[3]->Swatch().SetSelectedColor(grid.QuarterTicks);
    frame->cPickerPanel1Change();
    frame->cGridLines->setChecked(grid.WithLines);
    frame->cGridHalfTicks->setChecked(grid.WithTicks);
    frame->cGridQuarterTicks->setChecked(grid.WithTicks);
    if (grid.WithGuides) {
        editor.Document().GridLayer()->AddHorzGuide(11);
        editor.Document().GridLayer()->AddVertGuide(23);
    }
    frame->cGridVisible->setChecked(grid.Shown);
    ASSERT_EQ(editor.Document().GridLayer()->Visible(), grid.Shown);
    editor.ImgView().SetScale(grid.Zoom);
    editor.grab();   // the view is painted as the user sees it
}

/** The background of the scene: a pattern with a translucent band. */
void PaintBackground(TBitmap32& b)
{
    b.SetSize(60, 40);
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            b.SetPixel(x, y, Color32(uint8_t(x * 4), uint8_t(200 - y * 3), uint8_t(x * y % 256), uint8_t(y < 8 ? 100 : 255)));
    b.Changed();
}

/** A moved, selected layer with translucent parts over the background. */
void AddSceneLayer(TCommonImageEditor& editor)
{
    editor.Action(TImgAction::NewEmptyLayer)->trigger();
    TExtBitmapLayer* layer = editor.Document().SelectedLayer();
    ASSERT_NE(layer, nullptr);
    TBitmap32& b = layer->Bitmap();
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if ((x / 5 + y / 5) % 2)
                b.SetPixel(x, y, Color32(uint8_t(250 - x * 3), 40, uint8_t(y * 5), uint8_t(x < 30 ? 160 : 255)));
    b.Changed();
    layer->SetPosition(7, 5);
}

class ImageEditorViewAids : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadCursorSet();
        RegisterImageFormats();
        ResetImageEditorSettings(GetImgDataModule());
    }
    void TearDown() override
    {
        Editor.reset();
        UnregisterImageFormats();
        QGuiApplication::clipboard()->clear();
    }

    /** A new editor window, not opened yet. */
    TPrintRecordingEditor& NewEditor()
    {
        Editor = std::make_unique<TPrintRecordingEditor>();
        Editor->resize(900, 640);
        return *Editor;
    }
    /** A standalone editor with the scene and the grid set up. */
    TPrintRecordingEditor& StandaloneScene(const TGridCase& grid)
    {
        TPrintRecordingEditor& editor = NewEditor();
        editor.ExecuteFor(nullptr, 0, -1, 0);
        PaintBackground(editor.Document().Background());
        AddSceneLayer(editor);
        SetUpGrid(editor, grid);
        return editor;
    }
    /** A file name of the temporary folder that no road used before. */
    QString NewFile(const char* extension)
    {
        return Dir.filePath(QStringLiteral("out%1.%2").arg(++Files).arg(QLatin1String(extension)));
    }

    std::unique_ptr<TPrintRecordingEditor> Editor;
    TScriptedDialogsGuard Dialogs;
    QTemporaryDir Dir;
    int Files = 0;
};

/** One way the editor hands a picture on: what it gives, as bytes. */
struct TRoad {
    const char* Name;
    std::function<QByteArray(const TGridCase&)> Run;
};

} // namespace

// Each road with the grid shown at several spacings and in several colours gives the bytes it
// gives with the grid hidden; with the grid shown, Apply painted its lines into the picture.
TEST_F(ImageEditorViewAids, NoRoadOfThePictureTakesTheGrid)
{
    const auto standalone = [this](TImgAction action, std::function<QByteArray(TPrintRecordingEditor&)> result) {
        return [this, action, result](const TGridCase& grid) {
            TPrintRecordingEditor& editor = StandaloneScene(grid);
            editor.Action(action)->trigger();
            const QByteArray bytes = result(editor);
            editor.hide();
            return bytes;
        };
    };
    const auto saved = [this](TImgAction action, const char* extension) {
        return [this, action, extension](const TGridCase& grid) {
            TPrintRecordingEditor& editor = StandaloneScene(grid);
            const QString name = NewFile(extension);
            Dialogs->QueueFileName(name);
            editor.Action(action)->trigger();
            editor.hide();
            return FileBytes(name);
        };
    };
    // A handed-in picture: the scene made on it while the editor runs modally; ends by Apply,
    // "Apply and Close Editor..." or the close box answered with apply.
    const auto handedIn = [this](std::function<void(TPrintRecordingEditor&)> end) {
        return [this, end](const TGridCase& grid) {
            TPrintRecordingEditor& editor = NewEditor();
            TBitmap32 picture;
            PaintBackground(picture);
            TModalHookScope hook([&](QDialog& dialog) {
                AddSceneLayer(editor);
                SetUpGrid(editor, grid);
                end(editor);
                if (dialog.isVisible())
                    dialog.reject();
            });
            editor.ExecuteFor(&picture);
            return Bytes(picture);
        };
    };
    const TRoad roads[] = {
        {"Apply...", handedIn([](TPrintRecordingEditor& e) { e.Action(TImgAction::Apply)->trigger(); })},
        {"Apply and Close Editor...", handedIn([](TPrintRecordingEditor& e) { e.Action(TImgAction::ApplyAndClose)->trigger(); })},
        {"the close box answered with apply", handedIn([this](TPrintRecordingEditor& e) {
             Dialogs->QueueResult(mrYes);
             e.close();
         })},
        {"Export Image to File", saved(TImgAction::ExportImage, "png")},
        {"Image Save As...", saved(TImgAction::ImageSaveAs, "NVIx")},
        {"Save Selected Layer Image to a File", saved(TImgAction::SaveSelectedLayer, "png")},
        {"Copy", standalone(TImgAction::Copy, [](TPrintRecordingEditor&) { return ClipboardBytes(); })},
        {"Copy to Clipboard", standalone(TImgAction::CopyLayer, [](TPrintRecordingEditor&) { return ClipboardBytes(); })},
        {"Flatten ALL Layers to Background", standalone(TImgAction::FlattenToBackground, [](TPrintRecordingEditor& e) {
             return Bytes(e.Document().Background());
         })},
        {"Flatten ALl Layers to Selected Layer", standalone(TImgAction::FlattenToSelectedLayer, [](TPrintRecordingEditor& e) {
             return Bytes(e.Document().SelectedLayer()->Bitmap());
         })},
        {"New Layer From All Layers", standalone(TImgAction::NewLayerFromAllLayers, [](TPrintRecordingEditor& e) {
             return Bytes(e.Document().SelectedLayer()->Bitmap());
         })},
        {"Print", standalone(TImgAction::Print, [](TPrintRecordingEditor& e) { return e.Printed; })},
    };
    for (const TRoad& road : roads) {
        SCOPED_TRACE(road.Name);
        const QByteArray hidden = road.Run(kHidden);
        ASSERT_GT(hidden.size(), 64) << "the road gave no picture";
        for (const TGridCase& grid : kGridCases)
            EXPECT_TRUE(road.Run(grid) == hidden) << "grid " << grid.Name;
        EXPECT_FALSE(Dialogs->AnswersLeft());
    }
}

// Ticking "Grid is visible;", setting the grid's size, threshold, snapping, elements and
// colours is the editor's own business: no question follows from it alone, standalone or on a
// handed-in picture, and the picture handed in stays as it was. Today ticking the grid made
// closing ask "Apply changes?".
TEST_F(ImageEditorViewAids, SettingUpTheGridIsNoChangeOfTheImage)
{
    const auto everySetting = [](TCommonImageEditor& editor) {
        auto* frame = dynamic_cast<TFrameForImageGridLayer*>(editor.Frames().GridFrame());
        ASSERT_NE(frame, nullptr);
        frame->cGridVisible->setChecked(true);
        frame->cGridSize->setValue(6);
        frame->cSnapThreshold->setValue(3);
        for (QCheckBox* box : {frame->cGridSnapGrid, frame->cGridSnapGuides, frame->cGridSnapBorders,
                               frame->cGridLines, frame->cGridGuides, frame->cGridHalfTicks, frame->cGridQuarterTicks})
            box->setChecked(!box->isChecked());
        frame->cGridLines->setChecked(true);
        for (TG32ColorPickerPanelControl* swatch : frame->cPickerPanel) {
            swatch->Swatch().SetSelectedColor(0xFF20C040u);
            frame->cPickerPanel1Change();
        }
        editor.grab();
    };

    TPrintRecordingEditor& editor = NewEditor();
    editor.ExecuteFor(nullptr, 0, -1, 0);
    everySetting(editor);
    EXPECT_FALSE(editor.Document().Modified());
    EXPECT_TRUE(editor.close());
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(Dialogs->Texts(), QStringList());

    TBitmap32 picture;
    PaintBackground(picture);
    const QByteArray before = Bytes(picture);
    bool unapplied = true;
    TModalHookScope hook([&](QDialog& dialog) {
        everySetting(editor);
        unapplied = editor.Document().HasUnappliedWork();
        editor.close();
        if (dialog.isVisible())
            dialog.reject();
    });
    EXPECT_EQ(editor.ExecuteFor(&picture), mrCancel);
    EXPECT_FALSE(unapplied);
    EXPECT_EQ(Dialogs->Texts(), QStringList());
    EXPECT_TRUE(Bytes(picture) == before);
}

// The grid's settings are the editor's: set up in the standalone editor, they hold for the
// next edit of a handed-in picture, whose Apply still gives the picture without them.
TEST_F(ImageEditorViewAids, TheGridSetUpStandaloneHoldsForTheEditOfAHandedInPicture)
{
    TPrintRecordingEditor& editor = NewEditor();
    editor.ExecuteFor(nullptr, 0, -1, 0);
    SetUpGrid(editor, kGridCases[1]);
    editor.close();
    ASSERT_FALSE(editor.isVisible());

    TBitmap32 picture;
    PaintBackground(picture);
    const QByteArray before = Bytes(picture);
    TModalHookScope hook([&](QDialog& dialog) {
        const TGridLayer* grid = editor.Document().GridLayer();
        ASSERT_NE(grid, nullptr);
        EXPECT_TRUE(grid->Visible());
        EXPECT_EQ(grid->GridSize(), 4);
        EXPECT_EQ(grid->Color(gcLines), 0xFF00FF00u);
        EXPECT_EQ(grid->Color(gcHalfTicks), 0xFFFF00FFu);
        editor.Action(TImgAction::ApplyAndClose)->trigger();
        if (dialog.isVisible())
            dialog.reject();
    });
    EXPECT_EQ(editor.ExecuteFor(&picture), mrOk);
    EXPECT_TRUE(Bytes(picture) == before);
}
