// The image editor's document without a window: layer order and list after every command,
// the enabled states, the two modes with the bitmap protocol, zoom, status line, files, and
// the places where the editor keeps the user's work or pixels safe.
#include "imageeditor/ImageEditorDocument.h"

#include "imageeditor/support/DocumentTest.h"
#include "imageeditor/support/PlainViewComposition.h"

#include "../common/QtPrinters.h"
#include "common/Fixtures.h"
#include "imageeditor/APIForImagesReg.h"
#include "imaging/files/XGR32_LayeredImageFile.h"
#include "imaging/files/XGR32_Procedures.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Exceptions.h"
#include "platform/gfx/Blend.h"
#include "platform/gfx/DrawThreads.h"

#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ImageEditorDocument : public TDocumentTest {
protected:

    /** Every operation leaves the grid at 0, the bitmap layers between and the frame on top;
     *  the list shows the bitmap layers top first. */
    /** A 40 x 30 blue bitmap handed to the open editor, a layer with a red square made on it,
     *  then the bitmap freed by its owner; answers the layer. */
    TExtBitmapLayer* WorkOnABitmapThenFreed()
    {
        auto target = std::make_unique<TBitmap32>(40, 30);
        target->Clear(0xFF0000FFu);
        EXPECT_EQ(Doc.ExecuteFor(target.get()), 0);
        TExtBitmapLayer* layer = AddLayer();
        layer->Bitmap().FillRect(0, 0, 10, 10, 0xFFFF0000u);
        return layer;
    }

    void ExpectOrder()
    {
        const TLayerCollection& layers = View.Layers();
        ASSERT_GE(layers.Count(), 2);
        EXPECT_EQ(layers.Items(0), Doc.GridLayer());
        EXPECT_EQ(layers.Items(layers.Count() - 1), Doc.SelectionFrame());
        for (int i = 1; i < layers.Count() - 1; ++i)
            EXPECT_NE(dynamic_cast<TExtBitmapLayer*>(layers.Items(i)), nullptr) << "index " << i;
        const auto& rows = Doc.LayerRows();
        ASSERT_EQ(int(rows.size()), layers.Count() - 2);
        for (int r = 0; r < int(rows.size()); ++r) {
            EXPECT_EQ(rows[size_t(r)].Index, r);
            EXPECT_EQ(rows[size_t(r)].Layer, layers.Items(layers.Count() - r - 2));
            EXPECT_EQ(rows[size_t(r)].Name, rows[size_t(r)].Layer->Name());
        }
        if (Doc.SelectedLayer())
            EXPECT_EQ(Doc.SelectedRow(), layers.Count() - Doc.SelectedLayer()->Index() - 2);
        else
            EXPECT_EQ(Doc.SelectedRow(), -1);
    }
};

TEST_F(ImageEditorDocument, OpeningGivesAnEmptyDocumentAndItsStatusLine)
{
    EXPECT_EQ(View.Layers().Count(), 2);
    ExpectOrder();
    EXPECT_FALSE(Doc.SelectionFrame()->Visible());
    EXPECT_EQ(Doc.SelectedLayer(), nullptr);
    EXPECT_EQ(Host.ToolBitmap(), &View.Bitmap());
    EXPECT_EQ(View.Bitmap().Width(), 256);
    EXPECT_EQ(View.Bitmap().Pixel(10, 10), 0xFFFFFFFFu);
    const std::array<QString, 4> status{QStringLiteral("Image Size: 256 x 256"), QStringLiteral("No Layers"),
                                        QStringLiteral("Zoom 100%"), QStringLiteral("Untilted")};
    EXPECT_EQ(Doc.StatusPanels(), status);
    EXPECT_EQ(Doc.Caption(), QStringLiteral("Image Editor"));
    EXPECT_FALSE(Doc.Visible(TImgAction::Apply));
    EXPECT_TRUE(Host.Visible);

    TExtBitmapLayer* layer = AddLayer();
    EXPECT_EQ(layer->Name(), QStringLiteral("Layer1"));
    EXPECT_EQ(Doc.StatusPanels()[1], QStringLiteral("Layers: 1"));
    EXPECT_TRUE(Doc.SelectionFrame()->Visible());
    EXPECT_EQ(Doc.SelectionFrame()->ChildLayer(), layer);
    EXPECT_EQ(Host.ToolBitmap(), &layer->Bitmap());
    EXPECT_EQ(Host.BoundFrame, Doc.SelectionFrame());
    EXPECT_EQ(layer->Bitmap().Width(), 256);
    EXPECT_EQ(layer->Bitmap().Pixel(0, 0), 0x00FFFFFFu);
    EXPECT_TRUE(layer->Scaled());
    EXPECT_EQ(layer->PivotX(), 128);
}

TEST_F(ImageEditorDocument, ListRowsMapToLayersTopFirst)
{
    AddLayer();
    AddLayer();
    AddLayer();
    ExpectOrder();
    EXPECT_EQ(Doc.LayerRows()[0].Layer, View.Layers().Items(3));
    EXPECT_EQ(Doc.LayerRows()[0].Name, QStringLiteral("Layer3"));
    Doc.LayerListSelectItem(2);
    EXPECT_EQ(Doc.SelectedLayer(), View.Layers().Items(1));
    EXPECT_EQ(Doc.SelectedRow(), 2);
    ExpectOrder();

    // A rename by the layer panel shows in the selected row only.
    Doc.LayerNameChanged(Doc.SelectedLayer(), QStringLiteral("sky"));
    EXPECT_EQ(Doc.LayerRows()[2].Name, QStringLiteral("sky"));
    Doc.LayerNameChanged(Doc.LayerRows()[0].Layer, QStringLiteral("ignored"));
    EXPECT_EQ(Doc.LayerRows()[0].Name, QStringLiteral("Layer3"));
}

TEST_F(ImageEditorDocument, SelectionDuringListSyncDoesNotSelectAgain)
{
    AddLayer();
    AddLayer();
    int selections = 0;
    Doc.OnLayerListSelection = [&] {
        ++selections;
        // The list reports its new row back while the document moves it.
        EXPECT_TRUE(Doc.SyncingLayerList());
        Doc.LayerListSelectItem(1);
    };
    Doc.SelectLayer(dynamic_cast<TExtBitmapLayer*>(View.Layers().Items(2)));
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(Doc.SelectedLayer(), View.Layers().Items(2));
    EXPECT_FALSE(Doc.SyncingLayerList());
}

struct TOrderStates {
    int Selected;   // collection index
    bool Up, Down;
};

TEST_F(ImageEditorDocument, OrderingCommandsFollowThePlaceOfTheSelectedLayer)
{
    AddLayer();
    AddLayer();
    AddLayer();
    for (const TOrderStates& row : {TOrderStates{1, true, false}, TOrderStates{2, true, true}, TOrderStates{3, false, true}}) {
        Doc.SelectLayer(dynamic_cast<TExtBitmapLayer*>(View.Layers().Items(row.Selected)));
        SCOPED_TRACE(row.Selected);
        for (TImgAction a : {TImgAction::BringToFront, TImgAction::UpOneLevel, TImgAction::SelectNextLayer})
            EXPECT_EQ(Doc.Enabled(a), row.Up) << ImgActionCaption(a).toStdString();
        for (TImgAction a : {TImgAction::SendToBack, TImgAction::DownOneLevel, TImgAction::SelectPreviewLayer})
            EXPECT_EQ(Doc.Enabled(a), row.Down) << ImgActionCaption(a).toStdString();
        for (TImgAction a : {TImgAction::DeleteLayer, TImgAction::NewLayerClone, TImgAction::FlattenToSelectedLayer,
                             TImgAction::FlipHorizontally, TImgAction::CopyLayer, TImgAction::ClearLayer})
            EXPECT_TRUE(Doc.Enabled(a)) << ImgActionCaption(a).toStdString();
    }
    Doc.SelectLayer(nullptr);
    for (TImgAction a : {TImgAction::DeleteLayer, TImgAction::BringToFront, TImgAction::SendToBack,
                         TImgAction::FlattenToSelectedLayer, TImgAction::Undo, TImgAction::FillSelectedLayer})
        EXPECT_FALSE(Doc.Enabled(a)) << ImgActionCaption(a).toStdString();
    // A disabled command does not run.
    EXPECT_FALSE(Doc.Execute(TImgAction::FlattenToSelectedLayer));
    // The effects work on the background while no layer is selected.
    EXPECT_TRUE(Doc.Enabled(TImgAction::AdjustRGB));
    EXPECT_TRUE(Doc.EffectsMenuEnabled());
}

TEST_F(ImageEditorDocument, ReorderingKeepsGridAtBottomAndFrameOnTop)
{
    TExtBitmapLayer* bottom = AddLayer();
    TExtBitmapLayer* middle = AddLayer();
    TExtBitmapLayer* top = AddLayer();
    ASSERT_TRUE(Doc.Execute(TImgAction::SendToBack));
    EXPECT_EQ(top->Index(), 1);
    EXPECT_EQ(Doc.SelectedLayer(), top);
    EXPECT_EQ(Doc.SelectedRow(), 2);
    ExpectOrder();
    EXPECT_FALSE(Doc.Enabled(TImgAction::SendToBack));
    ASSERT_TRUE(Doc.Execute(TImgAction::UpOneLevel));
    EXPECT_EQ(top->Index(), 2);
    ASSERT_TRUE(Doc.Execute(TImgAction::BringToFront));
    EXPECT_EQ(top->Index(), 3);
    ASSERT_TRUE(Doc.Execute(TImgAction::DownOneLevel));
    EXPECT_EQ(top->Index(), 2);
    ExpectOrder();
    ASSERT_TRUE(Doc.Execute(TImgAction::SelectPreviewLayer));
    EXPECT_EQ(Doc.SelectedLayer(), bottom);
    ASSERT_TRUE(Doc.Execute(TImgAction::SelectNextLayer));
    EXPECT_EQ(Doc.SelectedLayer(), top);
    EXPECT_EQ(middle->Index(), 3);
}

TEST_F(ImageEditorDocument, DeletingSelectsTheTopRemainingLayerThenNone)
{
    TExtBitmapLayer* first = AddLayer();
    TExtBitmapLayer* second = AddLayer();
    Doc.SelectLayer(first);
    ASSERT_TRUE(Doc.Execute(TImgAction::DeleteLayer));
    EXPECT_EQ(Doc.SelectedLayer(), second);
    ExpectOrder();
    ASSERT_TRUE(Doc.Execute(TImgAction::DeleteLayer));
    EXPECT_EQ(Doc.SelectedLayer(), nullptr);
    EXPECT_EQ(View.Layers().Count(), 2);
    EXPECT_EQ(Doc.StatusPanels()[1], QStringLiteral("No Layers"));
    EXPECT_FALSE(Doc.SelectionFrame()->Visible());
    EXPECT_EQ(Host.ToolBitmap(), &View.Bitmap());
    ExpectOrder();

    AddLayer();
    AddLayer();
    ASSERT_TRUE(Doc.Execute(TImgAction::DeleteAllLayers));
    EXPECT_EQ(View.Layers().Count(), 2);
    ExpectOrder();
    EXPECT_EQ(Host.GridLayersMade, 2);
}

TEST_F(ImageEditorDocument, CloneCopiesPixelsAndTransformation)
{
    TExtBitmapLayer* source = AddLayer();
    source->Bitmap().SetPixel(3, 4, 0xFF123456u);
    source->SetAngle(30);
    source->SetPosition(12, -7);
    source->SetPivot(5, 6);
    source->SetScaling(2, 0.5);
    source->SetSkew(0.25, 0);
    ASSERT_TRUE(Doc.Execute(TImgAction::NewLayerClone));
    TExtBitmapLayer* clone = Doc.SelectedLayer();
    ASSERT_NE(clone, source);
    EXPECT_EQ(clone->Name(), QStringLiteral("Layer2"));
    EXPECT_EQ(clone->TransformValues(), source->TransformValues());
    EXPECT_EQ(clone->Bitmap().Pixel(3, 4), 0xFF123456u);
    ExpectOrder();
}

TEST_F(ImageEditorDocument, FlattenToBackgroundMergesLayersWithoutBlendingTheBackgroundOverItself)
{
    View.Bitmap().Clear(0x80204060u);   // a half-transparent background
    TExtBitmapLayer* layer = AddLayer();
    layer->Bitmap().FillRect(0, 0, 10, 10, 0xFF00FF00u);
    ASSERT_TRUE(Doc.Execute(TImgAction::FlattenToBackground));
    EXPECT_EQ(View.Layers().Count(), 2);
    ExpectOrder();
    EXPECT_EQ(View.Bitmap().Pixel(5, 5), 0xFF00FF00u);
    EXPECT_EQ(View.Bitmap().Pixel(50, 50), 0x80204060u);
    EXPECT_EQ(Doc.StatusPanels()[1], QStringLiteral("No Layers"));
}

TEST_F(ImageEditorDocument, FlattenToSelectedLayerPaintsEverythingIntoItAndKeepsTheOthers)
{
    TExtBitmapLayer* lower = AddLayer();
    lower->Bitmap().FillRect(0, 0, 20, 20, 0xFF0000FFu);
    TExtBitmapLayer* upper = AddLayer();
    // The selected layer moved: painted from a copy, it is never read where it was written.
    upper->Bitmap().FillRect(0, 0, 10, 10, 0xFFFF0000u);
    upper->SetPosition(5, 0);
    Doc.SelectLayer(upper);
    ASSERT_TRUE(Doc.Execute(TImgAction::FlattenToSelectedLayer));
    EXPECT_EQ(Doc.SelectedLayer(), upper);
    EXPECT_EQ(View.Layers().Count(), 4);
    ExpectOrder();
    const TBitmap32& b = upper->Bitmap();
    EXPECT_EQ(b.Pixel(2, 2), 0xFF0000FFu);    // the lower layer
    EXPECT_EQ(b.Pixel(7, 2), 0xFFFF0000u);    // the layer itself, moved by 5
    EXPECT_EQ(b.Pixel(12, 2), 0xFFFF0000u);
    EXPECT_EQ(b.Pixel(17, 2), 0xFF0000FFu);
    EXPECT_EQ(b.Pixel(100, 100), 0xFFFFFFFFu);  // the background
}

TEST_F(ImageEditorDocument, ExportImageStartsFromTheBackgroundAsItIs)
{
    View.Bitmap().Clear(0x80204060u);
    TBitmap32 flat;
    Doc.FlattenedImage(flat);
    EXPECT_EQ(flat.Pixel(9, 9), 0x80204060u);
    TExtBitmapLayer* layer = AddLayer();
    layer->Bitmap().SetPixel(9, 9, 0xFFFFFF00u);
    Doc.FlattenedImage(flat);
    EXPECT_EQ(flat.Pixel(9, 9), 0xFFFFFF00u);
    EXPECT_EQ(flat.Pixel(10, 9), 0x80204060u);
    EXPECT_TRUE(Doc.SelectionFrame()->Visible());
    EXPECT_FALSE(Doc.Flattening());

    // New Layer From All Layers: the image so far, its own copy of the background not doubled.
    ASSERT_TRUE(Doc.Execute(TImgAction::NewLayerFromAllLayers));
    EXPECT_EQ(Doc.SelectedLayer()->Bitmap().Pixel(10, 9), 0x80204060u);
    EXPECT_EQ(Doc.SelectedLayer()->Bitmap().Pixel(9, 9), 0xFFFFFF00u);
}

TEST_F(ImageEditorDocument, NewImageStartsAgainWithFrameAndGrid)
{
    TScriptedDialogsGuard dialogs;
    AddLayer();
    View.SetScale(2);
    Host.NewImage = TNewImageChoice{320, 200, 0x00FFFFFFu};
    dialogs->QueueResult(mrNo);   // the unsaved layer goes
    ASSERT_TRUE(Doc.Execute(TImgAction::NewImage));
    EXPECT_EQ(dialogs->Calls().size(), 1u);
    EXPECT_EQ(View.Layers().Count(), 2);
    ExpectOrder();
    EXPECT_EQ(Settings.Width, 320);
    EXPECT_EQ(Settings.Height, 200);
    EXPECT_EQ(BackgroundColorGlobal, 0x00FFFFFFu);
    EXPECT_EQ(View.Scale(), 1.0f);
    EXPECT_EQ(Doc.StatusPanels()[0], QStringLiteral("Image Size: 320 x 200"));
    EXPECT_FALSE(Doc.Modified());
    TExtBitmapLayer* layer = AddLayer();
    EXPECT_EQ(layer->Name(), QStringLiteral("Layer1"));
    EXPECT_EQ(layer->Bitmap().Width(), 320);

    // Cancelled: nothing changes.
    Host.NewImage.reset();
    dialogs->QueueResult(mrNo);
    ASSERT_TRUE(Doc.Execute(TImgAction::NewImage));
    EXPECT_EQ(View.Layers().Count(), 3);
}

TEST_F(ImageEditorDocument, SaveRightAfterNewImageAsksForAName)
{
    TScriptedDialogsGuard dialogs;
    Host.NewImage = TNewImageChoice{64, 64, 0xFFFFFFFFu};
    Doc.Execute(TImgAction::NewImage);
    ASSERT_TRUE(Doc.Execute(TImgAction::ImageSaveToFile));
    ASSERT_EQ(dialogs->Calls().size(), 1u);
    EXPECT_EQ(dialogs->Calls()[0].Kind, QStringLiteral("SaveFileName"));
    EXPECT_EQ(dialogs->Calls()[0].Options.FileName, QStringLiteral("Untilted"));
    EXPECT_EQ(dialogs->Calls()[0].Options.Filter, QStringLiteral("Norvale Image File (*.NVIx)|*.NVIx"));
    EXPECT_TRUE(dialogs->Calls()[0].Options.OverwritePrompt);
}

TEST_F(ImageEditorDocument, MultiLayerFileSavedAndOpenedAgainIsEqual)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("picture.NVIx"));
    View.Bitmap().FillRect(0, 0, 30, 30, 0xFF336699u);
    TExtBitmapLayer* a = AddLayer();
    a->Bitmap().FillRect(4, 4, 40, 40, 0x80FF0000u);
    a->SetAngle(45);
    a->SetPosition(10, 20);
    TExtBitmapLayer* b = AddLayer();
    b->SetLayerName(QStringLiteral("top"));
    b->SetScaling(0.5, 2);
    b->Bitmap().SetPixel(1, 1, 0xFF00FF00u);
    const TLayerTransformValues aValues = a->TransformValues();

    TScriptedDialogsGuard dialogs;
    dialogs->QueueFileName(name);
    ASSERT_TRUE(Doc.Execute(TImgAction::ImageSaveAs));
    EXPECT_EQ(Doc.FileName, name);
    EXPECT_EQ(Doc.StatusPanels()[3], name);
    EXPECT_FALSE(Doc.Modified());

    Doc.ExecuteFor(nullptr);   // closing and opening again leaves an empty editor
    Host.CloseWindow();
    Doc.ExecuteFor(nullptr);
    ASSERT_EQ(View.Layers().Count(), 2);
    dialogs->QueueFileName(name);
    ASSERT_TRUE(Doc.Execute(TImgAction::ImageLoadFromFile));
    ASSERT_EQ(View.Layers().Count(), 4);
    ExpectOrder();   // the frame is on top again after the file's layers
    EXPECT_EQ(Doc.FileName, name);
    EXPECT_EQ(Doc.StatusPanels()[1], QStringLiteral("Layers: 2"));
    const std::vector<TExtBitmapLayer*> layers = Doc.BitmapLayers();
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0]->Name(), QStringLiteral("Layer1"));
    EXPECT_EQ(layers[0]->TransformValues(), aValues);
    EXPECT_EQ(layers[0]->Bitmap().Pixel(5, 5), 0x80FF0000u);
    EXPECT_EQ(layers[1]->Name(), QStringLiteral("top"));
    EXPECT_EQ(layers[1]->ScaleY(), 2);
    EXPECT_EQ(layers[1]->Bitmap().Pixel(1, 1), 0xFF00FF00u);
    EXPECT_EQ(View.Bitmap().Pixel(29, 29), 0xFF336699u);

    // Saving a file that was opened writes it again without asking.
    dialogs->ClearCalls();
    layers[1]->SetLayerName(QStringLiteral("renamed"));
    ASSERT_TRUE(Doc.Execute(TImgAction::ImageSaveToFile));
    EXPECT_TRUE(dialogs->Calls().empty());
    TImgView32 check;
    LoadLayeredImageFromFile(&check, name);
    ASSERT_EQ(check.Layers().Count(), 2);
    EXPECT_EQ(dynamic_cast<TExtBitmapLayer*>(check.Layers().Items(1))->Name(), QStringLiteral("renamed"));
}

TEST_F(ImageEditorDocument, DamagedFileKeepsTheFileNameOfTheLastGoodOne)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.NVIx"));
    AddLayer()->Bitmap().Clear(0xFF00FF00u);
    SaveLayeredImageToFile(&View, good);
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    const QString damaged = dir.filePath(QStringLiteral("damaged.nvix"));
    QFile cut(damaged);
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(bytes.left(bytes.size() - 40));
    cut.close();

    EXPECT_ANY_THROW(Doc.LoadImageFile(damaged));
    // Save must not write over the file that could not be read.
    EXPECT_EQ(Doc.FileName, QStringLiteral("Untilted"));
    ExpectOrder();
    EXPECT_EQ(View.Layers().Count(), 3) << "the open layers stay";
}

TEST_F(ImageEditorDocument, AFileThatCannotBeReadLeavesTheImageItsLayersAndItsFileName)
{
    // The good file of three layers is open; opening a damaged copy of it, one whose layer is
    // beyond the image limits, or a picture that is none, fails with the file's name and
    // changes nothing: Save still writes the good file whole (it once lost its layers).
    RegisterImageFormats();
    QTemporaryDir dir;
    auto write = [&](const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    };
    QByteArray goodBytes = HostileFixture(QStringLiteral("nvix"), QStringLiteral("nvix_bitflip_then_save.NVIx"));
    goodBytes[450] = char(goodBytes[450] ^ 0x10);   // the bit flipped back
    const QString good = write(QStringLiteral("good.NVIx"), goodBytes);
    Doc.LoadImageFile(good);
    ASSERT_EQ(Doc.BitmapLayers().size(), 3u);
    Doc.SelectLayer(Doc.BitmapLayers()[1]);
    const std::vector<TExtBitmapLayer*> layers = Doc.BitmapLayers();
    const QSize size(View.Bitmap().Width(), View.Bitmap().Height());
    const TColor32 corner = View.Bitmap().Pixel(0, 0);

    struct Case {
        QString Name;
        QByteArray Bytes;
        QString Reason;
    };
    const Case cases[] = {
        {QStringLiteral("flipped.NVIx"), HostileFixture(QStringLiteral("nvix"), QStringLiteral("nvix_bitflip_then_save.NVIx")),
         QStringLiteral("data error")},
        {QStringLiteral("huge.NVIx"), HostileFixture(QStringLiteral("nvix"), QStringLiteral("nvix_copylayer_4GiB.NVIx")),
         QStringLiteral("Layer \"\" is scaled, turned or placed beyond the image limits")},
        {QStringLiteral("broken.png"), QByteArray("\x89PNG\r\n\x1a\n not a picture"), QString()},
    };
    for (const Case& c : cases) {
        const QString path = write(c.Name, c.Bytes);
        QString message;
        try {
            Doc.LoadImageFile(path);
        } catch (const Exception& e) {
            message = e.Message();
        }
        ASSERT_FALSE(message.isEmpty()) << c.Name.toStdString();
        if (!c.Reason.isEmpty()) {
            EXPECT_EQ(message, QStringLiteral("Cannot open \"%1\": %2").arg(path, c.Reason));
        }
        EXPECT_EQ(Doc.FileName, good) << c.Name.toStdString();
        EXPECT_EQ(Doc.BitmapLayers(), layers) << c.Name.toStdString();
        EXPECT_EQ(Doc.SelectedLayer(), layers[1]);
        EXPECT_EQ(QSize(View.Bitmap().Width(), View.Bitmap().Height()), size);
        EXPECT_EQ(View.Bitmap().Pixel(0, 0), corner);
        ExpectOrder();
    }
    // A file of another kind holds no image: nothing changes either.
    QByteArray matrix = goodBytes;
    matrix[72] = char(0x0D);
    matrix[73] = char(0x64);
    matrix[74] = char(0x03);
    Doc.LoadImageFile(write(QStringLiteral("matrix.NVIx"), matrix));
    EXPECT_EQ(Doc.FileName, good);
    EXPECT_EQ(Doc.BitmapLayers(), layers);

    // A picture that is read replaces the document and is no multi-layer file: the name goes.
    QImage png(6, 4, QImage::Format_ARGB32);
    png.fill(QColor(1, 2, 3, 200));
    const QString picture = dir.filePath(QStringLiteral("picture.png"));
    ASSERT_TRUE(png.save(picture));
    Doc.LoadImageFile(picture);
    EXPECT_EQ(Doc.FileName, QStringLiteral("Untilted"));
    EXPECT_EQ(Doc.StatusPanels()[3], QStringLiteral("Untilted"));
    EXPECT_TRUE(Doc.BitmapLayers().empty());
    EXPECT_EQ(View.Bitmap().Width(), 6);
    UnregisterImageFormats();
}

TEST_F(ImageEditorDocument, NewLayerFromFileIsNamedAfterTheFile)
{
    RegisterImageFormats();
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("logo.png"));
    QImage png(12, 8, QImage::Format_ARGB32);
    png.fill(QColor(10, 20, 30, 128));
    ASSERT_TRUE(png.save(name));
    TScriptedDialogsGuard dialogs;
    dialogs->QueueFileName(name);
    ASSERT_TRUE(Doc.Execute(TImgAction::NewLayerFromFile));
    TExtBitmapLayer* layer = Doc.SelectedLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->Name(), QStringLiteral("logo.png"));
    EXPECT_EQ(layer->Bitmap().Width(), 12);
    EXPECT_EQ(layer->Bitmap().Pixel(0, 0), 0x800A141Eu);
    // It turns about the centre of its own picture, not of the background's size.
    EXPECT_EQ(layer->PivotX(), 6);
    EXPECT_EQ(layer->PivotY(), 4);
    ExpectOrder();
    EXPECT_EQ(dialogs->Calls()[0].Kind, QStringLiteral("OpenFileName"));

    // A picture file other than *.NVIx becomes the background (the unsaved layer goes).
    dialogs->QueueResult(mrNo);
    dialogs->QueueFileName(name);
    ASSERT_TRUE(Doc.Execute(TImgAction::ImportNewImage));
    EXPECT_EQ(View.Layers().Count(), 2);
    EXPECT_EQ(View.Bitmap().Width(), 12);
    EXPECT_EQ(Doc.StatusPanels()[0], QStringLiteral("Image Size: 12 x 8"));
    EXPECT_EQ(Doc.FileName, QStringLiteral("Untilted"));
    UnregisterImageFormats();
}

TEST_F(ImageEditorDocument, CommandsThatReplaceTheWholeImageAskBeforeDroppingUnsavedWork)
{
    // "New Image", "Image Load from File" (here a multi-layer file) and "Import New Image from
    // File" (a picture) put a new image in place of unsaved work without a question. Each asks
    // as closing does, before its own dialog: Cancel, and Yes whose save is cancelled or
    // fails, keep everything and do nothing more; Yes that saves and No go ahead. ("Paste"
    // asks the same way; the window's test has it, as the clipboard needs a GUI application.)
    RegisterImageFormats();
    TScriptedDialogsGuard dialogs;
    QTemporaryDir dir;
    const QString layered = dir.filePath(QStringLiteral("other.NVIx"));
    {
        TImgView32 other;
        other.Bitmap().SetSize(7, 5, 0xFF0000FFu);
        other.Layers().Add<TExtBitmapLayer>()->Bitmap().SetSize(3, 3, 0xFF00FF00u);
        SaveLayeredImageToFile(&other, layered);
    }
    const QString picture = dir.filePath(QStringLiteral("picture.png"));
    QImage png(6, 4, QImage::Format_ARGB32);
    png.fill(QColor(1, 2, 3, 200));
    ASSERT_TRUE(png.save(picture));
    Host.NewImage = TNewImageChoice{32, 16, 0xFF00FF00u};

    struct Row {
        TImgAction Action;
        QString File;   // the file its dialog answers when it goes ahead; none for New Image
        int Width;      // the background's width once it went ahead
        size_t Layers;
    };
    const Row rows[] = {
        {TImgAction::ImageLoadFromFile, layered, 7, 1},
        {TImgAction::ImportNewImage, picture, 6, 0},
        {TImgAction::NewImage, QString(), 32, 0},
    };
    constexpr TColor32 kMark = 0xFF123456u;
    const QString question = QStringLiteral("\"Image\" has Changed \rSave to file before next action?");
    for (const Row& row : rows) {
        SCOPED_TRACE(ImgActionCaption(row.Action).toStdString());
        const auto makeWork = [&] {
            Host.CloseWindow();
            Doc.ExecuteFor(nullptr);
            View.Bitmap().FillRect(0, 0, 10, 10, kMark);
            AddLayer();
            ASSERT_TRUE(Doc.Modified());
        };
        const auto goAhead = [&] {
            if (!row.File.isEmpty())
                dialogs->QueueFileName(row.File);
            ASSERT_TRUE(Doc.Execute(row.Action));
        };
        makeWork();
        const int width = View.Bitmap().Width();
        const auto expectKept = [&](const char* after) {
            SCOPED_TRACE(after);
            EXPECT_EQ(View.Bitmap().Width(), width);
            EXPECT_EQ(View.Bitmap().Pixel(5, 5), kMark);
            EXPECT_EQ(Doc.BitmapLayers().size(), 1u);
            EXPECT_TRUE(Doc.Modified());
            EXPECT_EQ(Doc.FileName, QStringLiteral("Untilted"));
            EXPECT_FALSE(dialogs->AnswersLeft());
            ExpectOrder();
        };

        // Cancel: the question alone, not the command's own dialog.
        dialogs->ClearCalls();
        dialogs->QueueResult(mrCancel);
        ASSERT_TRUE(Doc.Execute(row.Action));
        ASSERT_EQ(dialogs->Calls().size(), 1u);
        EXPECT_EQ(dialogs->Calls()[0].Kind, QStringLiteral("MessageDlg"));
        EXPECT_EQ(dialogs->Calls()[0].Text, question);
        EXPECT_EQ(dialogs->Calls()[0].Type, TMsgDlgType::mtConfirmation);
        EXPECT_EQ(dialogs->Calls()[0].Buttons, mbYesNoCancel);
        expectKept("Cancel");

        // Yes, the save dialog cancelled.
        dialogs->ClearCalls();
        dialogs->QueueResult(mrYes);
        dialogs->QueueFileName(std::nullopt);
        ASSERT_TRUE(Doc.Execute(row.Action));
        EXPECT_EQ(dialogs->Texts(), (QStringList{question, QStringLiteral("Save Norvale Image File")}));
        expectKept("Yes, save cancelled");

        // Yes, the save failing (its folder is gone): the error, and nothing more.
        Doc.FileName = dir.filePath(QStringLiteral("gone/work.NVIx"));
        dialogs->ClearCalls();
        dialogs->QueueResult(mrYes);
        EXPECT_ANY_THROW(Doc.Execute(row.Action));
        EXPECT_EQ(dialogs->Calls().size(), 1u);
        Doc.FileName = QStringLiteral("Untilted");
        expectKept("Yes, save failed");

        // Yes that saves: the work is in its file, then the command goes ahead.
        const QString saved = dir.filePath(ImgActionCaption(row.Action) + QStringLiteral(".NVIx"));
        dialogs->QueueResult(mrYes);
        dialogs->QueueFileName(saved);
        goAhead();
        EXPECT_TRUE(QFileInfo::exists(saved));
        EXPECT_EQ(View.Bitmap().Width(), row.Width);
        EXPECT_EQ(Doc.BitmapLayers().size(), row.Layers);

        // No: the work goes, the command goes ahead.
        makeWork();
        dialogs->QueueResult(mrNo);
        goAhead();
        EXPECT_EQ(View.Bitmap().Width(), row.Width);
        EXPECT_EQ(Doc.BitmapLayers().size(), row.Layers);
        EXPECT_FALSE(Doc.Modified());
        // Nothing unsaved: no question.
        dialogs->ClearCalls();
        goAhead();
        EXPECT_TRUE(dialogs->Calls().empty() || dialogs->Calls()[0].Kind != QStringLiteral("MessageDlg"));
        EXPECT_FALSE(dialogs->AnswersLeft());
    }

    // Editing a handed-in bitmap: the commands ask too (they are no Cancel of that edit).
    Host.CloseWindow();
    TBitmap32 target(8, 8);
    Host.WhileModal = [&] {
        AddLayer();
        dialogs->ClearCalls();
        dialogs->QueueResult(mrCancel);
        Doc.Execute(TImgAction::NewImage);
        EXPECT_EQ(dialogs->Texts(), QStringList{question});
        EXPECT_EQ(Doc.BitmapLayers().size(), 1u);
        EXPECT_EQ(View.Bitmap().Width(), 8);
    };
    Doc.ExecuteFor(&target);
    UnregisterImageFormats();
}

TEST_F(ImageEditorDocument, CommandsThatAddALayerDoNotAsk)
{
    RegisterImageFormats();
    TScriptedDialogsGuard dialogs;
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("logo.png"));
    QImage png(6, 4, QImage::Format_ARGB32);
    png.fill(QColor(1, 2, 3, 200));
    ASSERT_TRUE(png.save(picture));
    Host.AlphaLayer = [](TBitmap32& made) { made.SetSize(4, 4, 0xFF00FF00u); };
    AddLayer();
    ASSERT_TRUE(Doc.Modified());
    dialogs->QueueFileName(picture);
    for (TImgAction a : {TImgAction::NewEmptyLayer, TImgAction::NewLayerFromFile, TImgAction::NewLayerFromBackground,
                         TImgAction::NewLayerClone, TImgAction::NewLayerWithAlpha, TImgAction::NewLayerFromAllLayers})
        EXPECT_TRUE(Doc.Execute(a)) << ImgActionCaption(a).toStdString();
    EXPECT_EQ(Doc.BitmapLayers().size(), 7u);
    // The file dialog of "New Layer From File" alone.
    ASSERT_EQ(dialogs->Calls().size(), 1u);
    EXPECT_EQ(dialogs->Calls()[0].Kind, QStringLiteral("OpenFileName"));
    UnregisterImageFormats();
}

// --- the bitmap protocol -----------------------------------------------------------------------

TEST_F(ImageEditorDocument, EmptyHandedInBitmapGetsTheDefaultsAndKeepsThemWhenCancelled)
{
    Host.CloseWindow();
    TBitmap32 target;
    Host.WhileModal = [&] {
        EXPECT_EQ(Doc.Caption(), QStringLiteral("Image Editor [Mode: Edit Internal Image, Close to Update...]"));
        EXPECT_TRUE(Doc.Visible(TImgAction::Apply));
        EXPECT_EQ(Host.EditedBitmap, &target);
        AddLayer()->Bitmap().Clear(0xFF000000u);
    };
    Host.ModalResult = mrCancel;
    EXPECT_EQ(Doc.ExecuteFor(&target), mrCancel);
    EXPECT_EQ(target.Width(), 256);
    EXPECT_EQ(target.Height(), 256);
    EXPECT_EQ(target.Pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(Doc.TargetBitmap(), nullptr);
    EXPECT_EQ(View.Layers().Count(), 2);
}

TEST_F(ImageEditorDocument, ApplyPaintsIntoTheHandedInBitmapAtItsOwnSize)
{
    Host.CloseWindow();
    TBitmap32 target(100, 50);
    target.Clear(0xFF808080u);
    target.SetDrawMode(TDrawMode::dmOpaque);
    Host.WhileModal = [&] {
        EXPECT_EQ(View.Bitmap().Pixel(0, 0), 0xFF808080u);
        Host.ResizeTo = QSize(200, 200);
        Doc.Execute(TImgAction::ResizeBackground);
        View.Bitmap().Clear(0xFF102030u);
        TExtBitmapLayer* layer = AddLayer();
        layer->Bitmap().FillRect(90, 40, 110, 60, 0xFFFF0000u);
        Doc.Execute(TImgAction::Apply);
        Doc.Execute(TImgAction::Apply);   // twice: the same as once
        Doc.Execute(TImgAction::CloseEditor);
    };
    EXPECT_EQ(Doc.ExecuteFor(&target), mrOk);
    EXPECT_EQ(target.Width(), 100);
    EXPECT_EQ(target.Height(), 50);
    EXPECT_EQ(target.Pixel(10, 10), 0xFF102030u);
    EXPECT_EQ(target.Pixel(95, 45), 0xFFFF0000u);
    EXPECT_EQ(target.DrawMode(), TDrawMode::dmOpaque);

    // A background smaller than the target leaves the rest transparent white.
    Host.WhileModal = [&] {
        Host.ResizeTo = QSize(50, 50);
        Doc.Execute(TImgAction::ResizeBackground);
        View.Bitmap().Clear(0xFF00FF00u);
        Doc.Execute(TImgAction::ApplyAndClose);
    };
    EXPECT_EQ(Doc.ExecuteFor(&target), mrOk);
    EXPECT_EQ(target.Pixel(49, 49), 0xFF00FF00u);
    EXPECT_EQ(target.Pixel(60, 10), 0x00FFFFFFu);
}

TEST_F(ImageEditorDocument, ApplyWithoutAChangeGivesBackTheHandedInBitmapBitForBit)
{
    // Translucent pixels stay as they are (80FF0000 once became 80FF7F7F, lighter at every
    // round trip); a layer drawn over them blends with them as the view shows it.
    Host.CloseWindow();
    const TColor32 pixels[] = {0x80FF0000u, 0x00000000u, 0x01020304u, 0xFF336699u, 0x00FFFFFFu, 0x7F7F7F7Fu};
    TBitmap32 target(6, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            target.SetPixel(x, y, pixels[(x + y) % 6]);
    target.SetMasterAlpha(100);
    TBitmap32 original;
    original.Assign(target);
    for (const TImgAction action : {TImgAction::Apply, TImgAction::ApplyAndClose}) {
        int changes = 0;
        target.OnChange = [&](TBitmap32&) { ++changes; };
        Host.WhileModal = [&] {
            Doc.Execute(action);
            Doc.Execute(TImgAction::Apply);   // again: the same
            Doc.Execute(TImgAction::CloseEditor);
        };
        Doc.ExecuteFor(&target);
        target.OnChange = nullptr;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 6; ++x)
                ASSERT_EQ(target.Pixel(x, y), original.Pixel(x, y)) << int(action) << ": " << x << "," << y;
        EXPECT_EQ(target.MasterAlpha(), 100);
        EXPECT_EQ(changes, action == TImgAction::Apply ? 2 : 1) << "one change for each Apply";
    }

    Host.WhileModal = [&] {
        TExtBitmapLayer* layer = AddLayer();
        layer->Bitmap().FillRect(0, 0, 1, 1, 0x80FFFFFFu);
        Doc.Execute(TImgAction::ApplyAndClose);
    };
    Doc.ExecuteFor(&target);
    EXPECT_EQ(target.Pixel(0, 0), BlendReg(0x80FFFFFFu, original.Pixel(0, 0)));
    EXPECT_EQ(target.Pixel(1, 0), original.Pixel(1, 0));
}

TEST_F(ImageEditorDocument, ApplyWithASelectedLayerGivesTheSamePixels)
{
    Host.CloseWindow();
    TBitmap32 withSelection(64, 64), without(64, 64);
    auto edit = [&](bool select) {
        TExtBitmapLayer* layer = AddLayer();
        layer->Bitmap().FillRect(8, 8, 40, 40, 0xC0FF8000u);
        layer->SetAngle(20);
        Doc.SelectLayer(select ? layer : nullptr);
        Doc.Execute(TImgAction::Apply);
        EXPECT_EQ(Doc.SelectedLayer(), select ? layer : nullptr);
        EXPECT_EQ(Doc.SelectionFrame()->Visible(), select);
        Doc.Execute(TImgAction::CloseEditor);
    };
    Host.WhileModal = [&] { edit(true); };
    Doc.ExecuteFor(&withSelection);
    Host.WhileModal = [&] { edit(false); };
    Doc.ExecuteFor(&without);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(withSelection.Pixel(x, y), without.Pixel(x, y)) << x << "," << y;
}

TEST_F(ImageEditorDocument, BitmapHandedToAnOpenEditorAsksBeforeDroppingItsWork)
{
    TScriptedDialogsGuard dialogs;
    AddLayer();
    ASSERT_TRUE(Doc.Modified());
    TBitmap32 target(10, 10);
    target.Clear(0xFF0000FFu);

    dialogs->QueueResult(mrCancel);
    EXPECT_EQ(Doc.ExecuteFor(&target), mrCancel);
    ASSERT_EQ(dialogs->Calls().size(), 1u);
    EXPECT_EQ(dialogs->Calls()[0].Kind, QStringLiteral("MessageDlg"));
    EXPECT_EQ(dialogs->Calls()[0].Buttons, mbYesNoCancel);
    EXPECT_EQ(View.Layers().Count(), 3);
    EXPECT_EQ(View.Bitmap().Width(), 256);
    EXPECT_EQ(Doc.TargetBitmap(), nullptr);

    // No: the background becomes the bitmap, which is edited alone (the layers of the work
    // before go), and the caller goes on at once.
    dialogs->QueueResult(mrNo);
    const int shows = Host.Shows;
    EXPECT_EQ(Doc.ExecuteFor(&target), 0);
    EXPECT_EQ(Host.Shows, shows);
    EXPECT_EQ(Doc.TargetBitmap(), &target);
    EXPECT_EQ(View.Bitmap().Width(), 10);
    EXPECT_EQ(View.Layers().Count(), 2);
    ExpectOrder();
    // Close Editor only lets go of the bitmap here: the editor goes on standalone, captioned
    // so, without Apply.
    Doc.Execute(TImgAction::CloseEditor);
    EXPECT_EQ(Doc.TargetBitmap(), nullptr);
    EXPECT_TRUE(Host.Visible);
    EXPECT_EQ(Doc.Caption(), QStringLiteral("Image Editor"));
    EXPECT_FALSE(Doc.Visible(TImgAction::Apply));
    EXPECT_EQ(Host.EditedBitmap, nullptr);

    // Unchanged work is not asked about.
    Doc.ExecuteFor(nullptr);
    dialogs->ClearCalls();
    Doc.ExecuteFor(&target);
    EXPECT_TRUE(dialogs->Calls().empty());
}

// "Edit Image" of a page-object editor while the standalone editor holds layers: after the
// question the editor holds the handed-in picture alone, so that Apply paints only what the
// user did to it (the old layers stayed, and Apply merged them into the object's picture).
TEST_F(ImageEditorDocument, AHandedInPictureIsEditedAlone)
{
    TScriptedDialogsGuard dialogs;
    for (int i = 0; i < 2; ++i)
        AddLayer()->Bitmap().FillRect(0, 0, 50, 50, 0xFFFF0000u);
    ASSERT_TRUE(Doc.Modified());
    TBitmap32 target(30, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            target.SetPixel(x, y, Color32(uint8_t(x * 8), uint8_t(y * 12), 77, uint8_t(100 + x)));
    TBitmap32 original;
    original.Assign(target);

    dialogs->QueueResult(mrNo);
    EXPECT_EQ(Doc.ExecuteFor(&target), 0);
    ASSERT_EQ(dialogs->Calls().size(), 1u);
    EXPECT_TRUE(Doc.BitmapLayers().empty());
    EXPECT_EQ(Doc.SelectedLayer(), nullptr);
    ExpectOrder();
    EXPECT_FALSE(Doc.HasUnappliedWork());
    EXPECT_TRUE(Doc.Execute(TImgAction::Apply));
    EXPECT_TRUE(SamePicture(target, original));
    // What the user does now is what Apply paints.
    AddLayer()->Bitmap().FillRect(2, 2, 4, 4, 0xFF00FF00u);
    EXPECT_TRUE(Doc.HasUnappliedWork());
    EXPECT_TRUE(Doc.Execute(TImgAction::Apply));
    EXPECT_EQ(target.Pixel(3, 3), 0xFF00FF00u);
    EXPECT_EQ(target.Pixel(10, 10), original.Pixel(10, 10));
    EXPECT_FALSE(Doc.HasUnappliedWork());
}

// Closing the editor of a handed-in bitmap ("Close to Update...") asks before work not yet
// applied goes, modal or handed to the open editor: Yes applies, No drops, Cancel stays. Its
// close box and "Close Editor..." ask; without a change since the opening or the last Apply
// nothing is asked. "Apply and Close Editor..." closes the editor also where it took the
// bitmap while open (the window stayed, still captioned as editing the object).
TEST_F(ImageEditorDocument, ClosingTheEditOfAHandedInBitmapAsksBeforeUnappliedWorkGoes)
{
    const QString question = QStringLiteral("\"Image\" has Changed \rApply changes before closing?");
    TScriptedDialogsGuard dialogs;
    struct TCase {
        const char* Name;
        bool Modal;
        bool ByCloseBox; // else "Close Editor..."
        int Answer;
    };
    const TCase cases[] = {
        {"modal, close box, Yes", true, true, mrYes},          {"modal, close box, No", true, true, mrNo},
        {"modal, close box, Cancel", true, true, mrCancel},    {"modal, Close Editor, Yes", true, false, mrYes},
        {"modal, Close Editor, Cancel", true, false, mrCancel}, {"open editor, close box, Yes", false, true, mrYes},
        {"open editor, close box, No", false, true, mrNo},     {"open editor, close box, Cancel", false, true, mrCancel},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TBitmap32 target(40, 30);
        target.Clear(0xFF0000FFu);
        dialogs->ClearCalls();
        bool closes = false;
        const auto work = [&] {
            EXPECT_FALSE(Doc.HasUnappliedWork());
            EXPECT_TRUE(Doc.CloseQuery()) << "nothing to ask yet";
            AddLayer()->Bitmap().FillRect(0, 0, 10, 10, 0xFFFF0000u);
            EXPECT_TRUE(Doc.HasUnappliedWork());
            dialogs->QueueResult(c.Answer);
            if (c.ByCloseBox) {
                closes = Doc.CloseQuery();
            } else {
                Doc.Execute(TImgAction::CloseEditor);
                closes = Host.EndedWith == mrOk;
            }
            ASSERT_EQ(dialogs->Calls().size(), 1u);
            EXPECT_EQ(dialogs->Calls()[0].Text, question);
            EXPECT_EQ(dialogs->Calls()[0].Buttons, mbYesNoCancel);
            EXPECT_EQ(closes, c.Answer != mrCancel);
            EXPECT_EQ(Doc.HasUnappliedWork(), c.Answer != mrYes);
            if (!closes && !c.Modal) {
                // Staying keeps the edit: Apply still paints into the bitmap.
                EXPECT_EQ(Doc.TargetBitmap(), &target);
            }
        };
        if (c.Modal) {
            Host.CloseWindow();
            Host.WhileModal = work;
            Host.ModalResult = mrCancel;
            Doc.ExecuteFor(&target);
        } else {
            Doc.ExecuteFor(nullptr);
            ASSERT_EQ(Doc.ExecuteFor(&target), 0);
            work();
        }
        EXPECT_EQ(target.Pixel(5, 5), c.Answer == mrYes ? 0xFFFF0000u : 0xFF0000FFu);
        EXPECT_EQ(target.Pixel(20, 20), 0xFF0000FFu);
        if (!c.Modal) {
            // Apply and Close Editor: the window closes; nothing more is asked.
            dialogs->ClearCalls();
            EXPECT_TRUE(Host.Visible);
            EXPECT_TRUE(Doc.Execute(TImgAction::ApplyAndClose));
            EXPECT_FALSE(Host.Visible);
            EXPECT_TRUE(dialogs->Calls().empty());
            EXPECT_EQ(target.Pixel(5, 5), 0xFFFF0000u);
            EXPECT_EQ(Doc.TargetBitmap(), nullptr);
        }
        Host.WhileModal = nullptr;
    }

    // A second bitmap handed to the open editor asks about the first one's unapplied work.
    Doc.ExecuteFor(nullptr);
    TBitmap32 first(20, 20), second(20, 20);
    first.Clear(0xFF0000FFu);
    ASSERT_EQ(Doc.ExecuteFor(&first), 0);
    AddLayer()->Bitmap().FillRect(0, 0, 5, 5, 0xFFFF0000u);
    dialogs->ClearCalls();
    dialogs->QueueResult(mrCancel);
    EXPECT_EQ(Doc.ExecuteFor(&second), mrCancel);
    EXPECT_EQ(Doc.TargetBitmap(), &first);
    dialogs->QueueResult(mrYes);
    EXPECT_EQ(Doc.ExecuteFor(&second), 0);
    EXPECT_EQ(first.Pixel(2, 2), 0xFFFF0000u);
    EXPECT_EQ(Doc.TargetBitmap(), &second);
    ASSERT_EQ(dialogs->Calls().size(), 2u);
    EXPECT_EQ(dialogs->Calls()[1].Text, question);
}

TEST_F(ImageEditorDocument, OpeningAgainAsksBeforeClearingStandaloneWork)
{
    // The main window's image editor command on an editor that is open with unsaved work: the
    // work is asked about before the background is reset (today it was cleared silently, and
    // its changed mark with it).
    TScriptedDialogsGuard dialogs;
    View.Bitmap().FillRect(0, 0, 10, 10, 0xFF123456u);
    AddLayer();
    ASSERT_TRUE(Doc.Modified());

    dialogs->QueueResult(mrCancel);
    EXPECT_EQ(Doc.ExecuteFor(nullptr), mrCancel);
    ASSERT_EQ(dialogs->Calls().size(), 1u);
    EXPECT_EQ(dialogs->Calls()[0].Text, QStringLiteral("\"Image\" has Changed \rSave to file before next action?"));
    EXPECT_EQ(dialogs->Calls()[0].Buttons, mbYesNoCancel);
    EXPECT_EQ(View.Bitmap().Pixel(5, 5), 0xFF123456u);
    EXPECT_EQ(View.Layers().Count(), 3);
    EXPECT_TRUE(Doc.Modified()) << "the work is still unsaved";

    // Yes saves it first (here the save dialog is cancelled: nothing is cleared).
    dialogs->QueueResult(mrYes);
    dialogs->QueueFileName(std::nullopt);
    EXPECT_EQ(Doc.ExecuteFor(nullptr), mrCancel);
    EXPECT_EQ(View.Bitmap().Pixel(5, 5), 0xFF123456u);

    // No: the editor opens again as it always did.
    dialogs->QueueResult(mrNo);
    EXPECT_EQ(Doc.ExecuteFor(nullptr), 0);
    EXPECT_EQ(View.Bitmap().Pixel(5, 5), 0xFFFFFFFFu);
    EXPECT_FALSE(Doc.Modified());

    // Nothing unsaved: no question.
    dialogs->ClearCalls();
    Doc.ExecuteFor(nullptr);
    EXPECT_TRUE(dialogs->Calls().empty());
}

TEST_F(ImageEditorDocument, LayerPanelEditsAndRenamesMarkTheImageChanged)
{
    TScriptedDialogsGuard dialogs;
    TExtBitmapLayer* layer = AddLayer();
    QTemporaryDir dir;
    dialogs->QueueFileName(dir.filePath(QStringLiteral("saved.NVIx")));
    ASSERT_TRUE(Doc.Execute(TImgAction::ImageSaveAs));
    ASSERT_FALSE(Doc.Modified());
    Doc.LayerEdited();
    EXPECT_TRUE(Doc.Modified());
    Doc.Execute(TImgAction::ImageSaveToFile);
    ASSERT_FALSE(Doc.Modified());
    layer->SetLayerName(QStringLiteral("sky"));
    Doc.LayerNameChanged(layer, QStringLiteral("sky"));
    EXPECT_TRUE(Doc.Modified());

    // So closing asks; Cancel keeps the window open, No lets it close.
    dialogs->ClearCalls();
    dialogs->QueueResult(mrCancel);
    EXPECT_FALSE(Doc.CloseQuery());
    ASSERT_EQ(dialogs->Calls().size(), 1u);
    dialogs->QueueResult(mrNo);
    EXPECT_TRUE(Doc.CloseQuery());
    // Unchanged work, and the close box of an edit of a handed-in bitmap, ask nothing.
    Doc.Execute(TImgAction::ImageSaveToFile);
    dialogs->ClearCalls();
    EXPECT_TRUE(Doc.CloseQuery());
    Host.CloseWindow();
    TBitmap32 target(8, 8);
    Host.WhileModal = [&] {
        AddLayer();
        EXPECT_TRUE(Doc.CloseQuery());
    };
    Doc.ExecuteFor(&target);
    EXPECT_TRUE(dialogs->Calls().empty());
}

TEST_F(ImageEditorDocument, ALayerBeyondTheImageLimitsIsShownSelectedAndNeverCopied)
{
    // Typed or dragged values can take a layer far beyond the image limits: selecting and
    // painting it stay within the view (under the sanitizers: no overflow, no number
    // conversion of a corner that is none), "Copy" gives the background's size, and "Copy to
    // Clipboard" says why it copies nothing instead of asking for gigabytes.
    TScriptedDialogsGuard dialogs;
    struct Case {
        const char* What;
        TLayerTransformValues Values;
    };
    const Case cases[] = {
        {"scaled 16000 times", {.ScaleX = 16000, .ScaleY = 16000}},
        {"scaled to no number", {.ScaleX = 3e38f, .ScaleY = 3e38f}},
        {"at 3e9", {.PositionX = 3e9f, .PositionY = -3e9f}},
        {"skewed far", {.SkewX = 1e7f}},
    };
    for (const Case& c : cases) {
        TExtBitmapLayer* layer = AddLayer();
        layer->Bitmap().SetSize(2, 2, 0xFFFF0000u);
        Doc.SelectionFrame()->AssignTransformValues(c.Values);
        Doc.SelectionFrame()->TransformChanged();
        Doc.SelectLayer(nullptr);
        Doc.SelectLayer(layer);
        View.Invalidate();
        View.PaintBuffer();
        for (const float zoom : {0.01f, 1.0f, 100.0f}) {
            View.SetScale(zoom);
            View.Invalidate();
            View.PaintBuffer();
            // The pointer over the view asks the frame for its zone and cursor.
            for (const QPoint p : {QPoint(0, 0), QPoint(200, 150), QPoint(399, 299)})
                View.Layers().MouseMove(0, p.x(), p.y());
        }
        TBitmap32 flattened;
        Doc.FlattenedImage(flattened);
        EXPECT_EQ(flattened.Width(), View.Bitmap().Width()) << c.What;
        dialogs->ClearCalls();
        EXPECT_TRUE(Doc.Execute(TImgAction::CopyLayer));
        ASSERT_EQ(dialogs->Calls().size(), 1u) << c.What;
        EXPECT_EQ(dialogs->Calls()[0].Text,
                  QStringLiteral("Layer \"%1\" is scaled, turned or placed beyond the image limits: it cannot be copied.")
                      .arg(layer->Name()))
            << c.What;
        Doc.Execute(TImgAction::DeleteLayer);
        View.SetScale(1);
    }
}

TEST_F(ImageEditorDocument, BitmapFreedWhileTheEditorHoldsItIsNeverWritten)
{
    TScriptedDialogsGuard dialogs;
    // Handed to the open editor: the caller goes on, and may free the bitmap meanwhile.
    TExtBitmapLayer* layer = WorkOnABitmapThenFreed();
    EXPECT_EQ(Doc.TargetBitmap(), nullptr);
    EXPECT_TRUE(Doc.EditsHandedInBitmap());

    const QString gone = QStringLiteral("The image this editor was opened for no longer exists. Your work stays in the editor.");
    for (const TImgAction action : {TImgAction::Apply, TImgAction::ApplyAndClose}) {
        dialogs->ClearCalls();
        EXPECT_TRUE(Doc.Execute(action));
        ASSERT_EQ(dialogs->Calls().size(), 1u) << int(action);
        EXPECT_EQ(dialogs->Calls()[0].Kind, QStringLiteral("ShowMessage"));
        EXPECT_EQ(dialogs->Calls()[0].Text, gone);
        // The work stays, and the window with it.
        EXPECT_TRUE(Host.Visible);
        EXPECT_EQ(Doc.SelectedLayer(), layer);
        EXPECT_EQ(layer->Bitmap().Pixel(5, 5), 0xFFFF0000u);
        EXPECT_EQ(View.Bitmap().Width(), 40);
        EXPECT_EQ(View.Bitmap().Pixel(20, 20), 0xFF0000FFu);
        ExpectOrder();
    }
    // Close Editor lets go of the lost bitmap.
    Doc.Execute(TImgAction::CloseEditor);
    EXPECT_FALSE(Doc.EditsHandedInBitmap());
}

// Once the owner of a handed-in bitmap freed it, the work can no longer be applied and stays
// in the editor as its own: closing and opening again ask to save it to a file, as they ask
// about standalone work (they asked nothing, the apply question finding no bitmap to apply to).
TEST_F(ImageEditorDocument, WorkOnABitmapItsOwnerFreedIsAskedAboutAsTheEditorsOwn)
{
    const QString question = QStringLiteral("\"Image\" has Changed \rSave to file before next action?");
    TScriptedDialogsGuard dialogs;
    struct TCase {
        const char* Name;
        bool Opening;   // else the close box
        int Answer;
    };
    const TCase cases[] = {{"close, stay", false, mrCancel}, {"close, drop", false, mrNo},
                           {"opening, stay", true, mrCancel}, {"opening, drop", true, mrNo}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Doc.ExecuteFor(nullptr);
        TExtBitmapLayer* layer = WorkOnABitmapThenFreed();
        ASSERT_EQ(Doc.TargetBitmap(), nullptr);
        dialogs->ClearCalls();
        dialogs->QueueResult(c.Answer);
        TBitmap32 next(8, 8);
        const bool goesOn = c.Opening ? Doc.ExecuteFor(&next) == 0 : Doc.CloseQuery();
        ASSERT_EQ(dialogs->Calls().size(), 1u);
        EXPECT_EQ(dialogs->Calls()[0].Text, question);
        EXPECT_EQ(dialogs->Calls()[0].Buttons, mbYesNoCancel);
        EXPECT_EQ(goesOn, c.Answer == mrNo);
        if (c.Answer == mrCancel) {
            EXPECT_EQ(Doc.SelectedLayer(), layer);
            EXPECT_EQ(layer->Bitmap().Pixel(5, 5), 0xFFFF0000u);
        } else if (c.Opening) {
            EXPECT_EQ(Doc.TargetBitmap(), &next);
        }
        Doc.ClearEditor();
        Doc.ExecuteFor(nullptr);
    }
}

// --- zoom, status, mouse, tools ----------------------------------------------------------------

TEST_F(ImageEditorDocument, ZoomStepsAndTheirText)
{
    EXPECT_EQ(ZoomText(1.0f), QStringLiteral("Zoom 100%"));
    Doc.Execute(TImgAction::ZoomIn);
    EXPECT_EQ(Doc.StatusPanels()[2], QStringLiteral("Zoom 110%"));
    Doc.Execute(TImgAction::ResetZoom);
    Doc.Execute(TImgAction::ZoomOut);
    EXPECT_EQ(Doc.StatusPanels()[2], QStringLiteral("Zoom 91%"));
    EXPECT_EQ(ZoomedIn(95.0f), 100.0f);
    EXPECT_EQ(ZoomedOut(0.0105f), 0.01f);
    Doc.ImgViewMouseWheel(false);
    EXPECT_FLOAT_EQ(View.Scale(), 1.0f / 1.1f * 1.1f);
    Doc.Execute(TImgAction::ResetZoom);
    EXPECT_EQ(Doc.StatusPanels()[2], QStringLiteral("Zoom 100%"));

    // With an empty background the zoom commands, and so the wheel, do nothing.
    Host.ResizeTo = QSize(0, 0);
    Doc.Execute(TImgAction::ResizeBackground);
    EXPECT_EQ(Doc.StatusPanels()[0], QStringLiteral("No Image"));
    EXPECT_FALSE(Doc.Enabled(TImgAction::ZoomIn));
    Doc.ImgViewMouseWheel(false);
    EXPECT_EQ(View.Scale(), 1.0f);
}

TEST_F(ImageEditorDocument, StatusLineFollowsSizeAndLayerChanges)
{
    int updates = 0;
    Doc.OnStatusChanged = [&] { ++updates; };
    Host.ResizeTo = QSize(300, 120);
    ASSERT_TRUE(Doc.Execute(TImgAction::ResizeBackground));
    EXPECT_EQ(Doc.StatusPanels()[0], QStringLiteral("Image Size: 300 x 120"));
    EXPECT_EQ(Settings.Width, 300);
    EXPECT_GT(updates, 0);
    AddLayer();
    AddLayer();
    EXPECT_EQ(Doc.StatusPanels()[1], QStringLiteral("Layers: 2"));
    Doc.Execute(TImgAction::DeleteLayer);
    EXPECT_EQ(Doc.StatusPanels()[1], QStringLiteral("Layers: 1"));
}

TEST_F(ImageEditorDocument, ClickWithoutToolSelectsAndDeselects)
{
    View.SetSize(256, 256);
    View.SetScale(1);
    TExtBitmapLayer* layer = AddLayer();
    layer->Bitmap().SetSize(40, 40);
    layer->Bitmap().Clear(0xFF00FF00u);
    layer->SetPivotAnchor(0);
    Doc.SelectLayer(nullptr);
    View.PaintBuffer();
    const QPoint inside = View.BitmapToControl(QPoint(20, 20));
    View.MouseDown(TMouseButton::mbLeft, ssLeft, inside.x(), inside.y());
    View.MouseUp(TMouseButton::mbLeft, 0, inside.x(), inside.y());
    // The view hands the layer that took the press to the document.
    const QPoint outside = View.BitmapToControl(QPoint(200, 200));
    Doc.ImgViewMouseDown(TMouseButton::mbLeft, ssLeft, inside.x(), inside.y(), layer);
    EXPECT_EQ(Doc.SelectedLayer(), layer);
    EXPECT_TRUE(Doc.SelectionFrame()->Visible());
    Doc.ImgViewMouseDown(TMouseButton::mbLeft, ssLeft, inside.x(), inside.y(), Doc.SelectionFrame());
    EXPECT_EQ(Doc.SelectedLayer(), layer);
    Doc.ImgViewMouseDown(TMouseButton::mbLeft, ssLeft, outside.x(), outside.y(), nullptr);
    EXPECT_EQ(Doc.SelectedLayer(), nullptr);
    EXPECT_FALSE(Doc.SelectionFrame()->Visible());
}

TEST_F(ImageEditorDocument, PaintToolsWorkInTheSelectedLayersOwnPixels)
{
    View.SetSize(256, 256);
    TExtBitmapLayer* layer = AddLayer();
    layer->Bitmap().SetSize(100, 100);
    layer->Bitmap().Clear(0x00FFFFFFu);
    layer->SetPivot(0, 0);
    layer->SetPosition(10, 20);
    Doc.SelectLayer(layer);
    Doc.SetTool(1);
    EXPECT_EQ(Host.ToolNumber, 1);
    EXPECT_FALSE(Doc.SelectionFrame()->MouseEvents());
    EXPECT_EQ(View.Cursor(), crCross);
    const QPoint p = View.BitmapToControl(QPoint(15, 27));
    Doc.ImgViewMouseDown(TMouseButton::mbLeft, ssLeft, p.x(), p.y(), nullptr);
    ASSERT_EQ(Host.ToolPoints.size(), 1u);
    EXPECT_EQ(Host.ToolPoints[0], QPoint(5, 7));
    EXPECT_EQ(layer->Bitmap().Pixel(5, 7), 0xFFFF0000u);
    // A move counts only with the left button held.
    Doc.ImgViewMouseMove(0, p.x() + 1, p.y());
    EXPECT_EQ(Host.ToolPoints.size(), 1u);
    Doc.ImgViewMouseMove(ssLeft, p.x() + 1, p.y());
    EXPECT_EQ(Host.ToolPoints.size(), 2u);

    // Turned by 90 degrees about its top-left corner, a layer's x runs down the image.
    layer->SetAngle(-90);
    const QPoint q = View.BitmapToControl(QPoint(10, 25));
    EXPECT_EQ(Doc.ViewToBitmapPoint(q.x(), q.y()), QPoint(5, 0));

    Doc.SetTool(0);
    EXPECT_TRUE(Doc.SelectionFrame()->MouseEvents());
    EXPECT_EQ(View.Cursor(), crDefault);
    Doc.SelectLayer(nullptr);
    Doc.SetTool(1);
    Doc.ImgViewMouseDown(TMouseButton::mbLeft, ssLeft, p.x(), p.y(), nullptr);
    EXPECT_EQ(View.Bitmap().Pixel(15, 27), 0xFFFF0000u);
}

TEST_F(ImageEditorDocument, InterpolatedTogglesTheBackgroundsFilter)
{
    Doc.Execute(TImgAction::Interpolated);
    EXPECT_TRUE(Doc.Checked(TImgAction::Interpolated));
    EXPECT_EQ(View.Bitmap().StretchFilter(), TStretchFilter::sfLinear);
    Doc.Execute(TImgAction::Interpolated);
    EXPECT_FALSE(Doc.Checked(TImgAction::Interpolated));
    EXPECT_EQ(View.Bitmap().StretchFilter(), TStretchFilter::sfNearest);
}

TEST_F(ImageEditorDocument, ColorsFlipsAndTransformCommandsActOnTheSelectedLayer)
{
    Host.ToolColorValue = 0xFF112233u;
    Doc.Execute(TImgAction::FillBackground);
    EXPECT_EQ(View.Bitmap().Pixel(7, 7), 0xFF112233u);
    EXPECT_EQ(BackgroundColorGlobal, 0xFF112233u);
    TExtBitmapLayer* layer = AddLayer();
    layer->Bitmap().SetPixel(0, 0, 0xFFABCDEFu);
    Doc.Execute(TImgAction::FlipHorizontally);
    EXPECT_EQ(layer->Bitmap().Pixel(255, 0), 0xFFABCDEFu);
    Doc.Execute(TImgAction::FlipVertically);
    EXPECT_EQ(layer->Bitmap().Pixel(255, 255), 0xFFABCDEFu);
    Doc.Execute(TImgAction::FillSelectedLayer);
    EXPECT_EQ(layer->Bitmap().Pixel(3, 3), 0xFF112233u);
    Doc.Execute(TImgAction::ClearLayer);
    EXPECT_EQ(layer->Bitmap().Pixel(3, 3), 0x00FFFFFFu);

    Doc.SelectionFrame()->SetAngle(30);
    Doc.SelectionFrame()->SetPosition(5, 6);
    Doc.SelectionFrame()->TransformChanged();
    EXPECT_EQ(layer->Angle(), 30);
    Doc.Execute(TImgAction::FitToBackground);
    EXPECT_EQ(layer->PositionX(), 0);
    EXPECT_EQ(layer->Angle(), 30);
    Doc.Execute(TImgAction::ResetTransformations);
    EXPECT_EQ(layer->TransformValues(), TLayerTransformValues{});
    // Closing makes the background colour in use the next opening's default.
    Host.CloseWindow();
    EXPECT_EQ(Settings.BackgroundColor, 0xFF112233u);
}

TEST_F(ImageEditorDocument, SettingsReachTheSelectionFrame)
{
    Settings.HandleSize = 6;
    Settings.HandleFill = 0xFF00FF00u;
    Settings.PivotVisible = false;
    Host.EditSettingsAnswer = false;
    Doc.Execute(TImgAction::EditorSettings);
    EXPECT_EQ(Host.EditSettingsCalls, 1);
    EXPECT_EQ(Doc.SelectionFrame()->HandleSize(), 3);
    Host.EditSettingsAnswer = true;
    Doc.Execute(TImgAction::EditorSettings);
    EXPECT_EQ(Doc.SelectionFrame()->HandleSize(), 6);
    EXPECT_EQ(Doc.SelectionFrame()->HandleFill(), 0xFF00FF00u);
    EXPECT_EQ(Doc.SelectionFrame()->Options() & foAlwaysPivot, 0);
    Settings.PivotVisible = true;
    Doc.ApplyEditorSettings();
    EXPECT_EQ(Doc.SelectionFrame()->Options() & foAlwaysPivot, foAlwaysPivot);

    Host.ResizeTo = QSize(90, 80);
    Doc.Execute(TImgAction::ResizeBackground);
    BackgroundColorGlobal = 0xFF445566u;
    Doc.StoreEditorSettings();
    EXPECT_EQ(Settings.Width, 90);
    EXPECT_EQ(Settings.BackgroundColor, 0xFF445566u);
    EXPECT_EQ(Settings.HandleSize, 6);
}

TEST_F(ImageEditorDocument, PrintAndNewLayerWithAlpha)
{
    AddLayer();
    Doc.Execute(TImgAction::Print);
    EXPECT_EQ(Host.PrintedSize, QSize(256, 256));
    EXPECT_EQ(Host.PrintedTitle, QStringLiteral(" Image"));
    EXPECT_EQ(Doc.SelectedLayer(), nullptr);

    Doc.Execute(TImgAction::NewLayerWithAlpha);   // cancelled
    EXPECT_EQ(View.Layers().Count(), 3);
    Host.AlphaLayer = [](TBitmap32& dest) {
        dest.SetSize(5, 4);
        dest.Clear(0x40FFFFFFu);
    };
    Doc.Execute(TImgAction::NewLayerWithAlpha);
    ASSERT_EQ(View.Layers().Count(), 4);
    EXPECT_EQ(Doc.SelectedLayer()->Bitmap().Width(), 5);
    EXPECT_EQ(Doc.SelectedLayer()->Bitmap().Pixel(4, 3), 0x40FFFFFFu);
    EXPECT_EQ(Doc.SelectedLayer()->Bitmap().DrawMode(), TDrawMode::dmBlend);
    ExpectOrder();
}

// An editor with a shown grid and guides over a patterned background, ten layers of soft-edged
// pictures (moved, turned, scaled and skewed; nearest and linear; blended and merged; some at
// half their master alpha, one cropped) and the selection frame on the fourth of them, the
// checkerboard stage bound as the window binds it.
class ImageEditorComposedView : public ImageEditorDocument {
protected:
    ImageEditorComposedView()
    {
        View.OnPaintStage = [this](TCustomImage32&, TBitmap32& buffer, int stage) { Doc.ImgViewPaintStage(buffer, stage); };
        View.SetSize(300, 220);
        TBitmap32& bg = View.Bitmap();
        bg.SetSize(240, 180);
        for (int y = 0; y < bg.Height(); ++y)
            for (int x = 0; x < bg.Width(); ++x)
                bg.SetPixel(x, y, Color32(uint8_t(x), uint8_t(y + x / 3), uint8_t((x ^ y) * 5), uint8_t(x < 30 ? 90 : 255)));
        bg.Changed();
        Doc.GridLayer()->SetVisible(true);
        Doc.GridLayer()->AddHorzGuide(40);
        Doc.GridLayer()->AddVertGuide(77);
        for (int i = 0; i < 10; ++i) {
            TExtBitmapLayer* layer = AddLayer();
            TBitmap32& b = layer->Bitmap();
            b.SetSize(40 + 7 * i, 30 + 5 * i);
            for (int y = 0; y < b.Height(); ++y)
                for (int x = 0; x < b.Width(); ++x)
                    b.SetPixel(x, y, Color32(uint8_t(x * 9 + i * 40), uint8_t(y * 7 + i), uint8_t((x + y) * 3),
                                             uint8_t(std::clamp((x + 2 * y + i * 13) % 97 * 4 - 40, 0, 255))));
            b.SetStretchFilter(i % 3 ? TStretchFilter::sfLinear : TStretchFilter::sfNearest);
            b.SetCombineMode(i % 4 == 1 ? TCombineMode::cmMerge : TCombineMode::cmBlend);
            b.SetMasterAlpha(i % 5 == 2 ? 128 : 255);
            b.Changed();
            layer->SetPivotAnchor(0);
            layer->SetPosition(TFloat(i * 19 - 10), TFloat(i * 13 - 6));
            if (i % 2) {
                layer->SetAngle(TFloat(15 + 7 * i));
                layer->SetScaling(0.9f, 1.1f);
            }
            if (i == 6)
                layer->SetSkew(0.2f, 0);
            if (i == 8)
                layer->SetCropped(true);
        }
        Doc.LayerListSelectItem(6);
    }
};

// However the view comes to compose it (in bands, on threads, from a kept picture of the layers
// below the edited one), the composed view is the plain composition of its checkerboard,
// background and layers, the same on one thread as in bands on several.
TEST_F(ImageEditorComposedView, ComposesTheSameBytesAtEveryZoom)
{
    TExtBitmapLayer* selected = Doc.SelectedLayer();
    ASSERT_EQ(selected, Doc.BitmapLayers()[3]);
    struct TShown {
        float Zoom;
        QPoint Scroll;
    };
    const TShown shown[] = {{1.0f, {0, 0}}, {2.0f, {90, 70}}, {0.55f, {0, 0}}};
    struct TWay {
        const char* Name;
        int Threads;
        int64_t From;
    };
    const int threads = DrawThreads();
    const int64_t from = DrawThreadsFrom();
    const TWay ways[] = {{"on one thread", 1, from}, {"in bands on threads", 5, 1}};
    std::vector<std::vector<TColor32>> first; // what the first way showed
    std::vector<TColor32> firstFlat;
    const auto bytes = [](const TBitmap32& b) {
        return std::vector<TColor32>(b.Bits(), b.Bits() + size_t(b.Width()) * size_t(b.Height()));
    };
    for (const TWay& way : ways) {
        SetDrawThreads(way.Threads);
        SetDrawThreadsFrom(way.From);
        for (size_t i = 0; i < std::size(shown); ++i) {
            const TShown& s = shown[i];
            View.SetScale(s.Zoom);
            View.SetScrollPos(s.Scroll.x(), s.Scroll.y());
            const std::vector<TColor32> now = bytes(View.PaintBuffer());
            EXPECT_TRUE(ShowsThePlainComposition(View)) << way.Name << ", zoom " << s.Zoom;
            if (&way == &ways[0])
                first.push_back(now);
            else
                EXPECT_TRUE(now == first[i]) << way.Name << ", zoom " << s.Zoom << ": not as on one thread";
            // Dragged away and back: repainted from the picture of the layers below it.
            EXPECT_TRUE(View.KeepsPictureBelowEditedLayer());
            const TFloat x = selected->PositionX(), y = selected->PositionY();
            selected->SetPosition(x + 5, y - 3);
            EXPECT_TRUE(ShowsThePlainComposition(View)) << way.Name << ", zoom " << s.Zoom << " dragged";
            selected->SetPosition(x, y);
            EXPECT_TRUE(bytes(View.PaintBuffer()) == now) << way.Name << ", zoom " << s.Zoom << " after a drag";
        }
        TBitmap32 flat;
        Doc.FlattenedImage(flat);
        if (&way == &ways[0])
            firstFlat = bytes(flat);
        else
            EXPECT_TRUE(bytes(flat) == firstFlat) << way.Name << ", flattened: not as on one thread";
    }
    SetDrawThreads(threads);
    SetDrawThreadsFrom(from);
}

TEST(ImageEditorActionTable, CaptionsAndHintsAreTheEditorsOwn)
{
    EXPECT_EQ(ImgActionCaption(TImgAction::FlattenToSelectedLayer), QStringLiteral("Flatten ALl Layers to Selected Layer"));
    EXPECT_EQ(ImgActionHint(TImgAction::FlattenToSelectedLayer), QStringLiteral("Flatten All Layers to Selected Layer"));
    EXPECT_EQ(ImgActionHint(TImgAction::DeleteLayer), QStringLiteral("Delete Selected Layer"));
    EXPECT_EQ(ImgActionHint(TImgAction::BringToFront), QStringLiteral("Bring selected layer to Front"));
    EXPECT_EQ(ImgActionCaption(TImgAction::AdjustCMYK), QStringLiteral("Adjust CMYK Color "));
    EXPECT_EQ(ImgActionHint(TImgAction::About), QStringLiteral("About"));
    for (int i = 0; i < ImgActionCount; ++i)
        EXPECT_EQ(int(ImgActionTable[size_t(i)].Action), i);
}

} // namespace
