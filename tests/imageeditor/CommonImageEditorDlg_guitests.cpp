// The image editor window under the offscreen platform: a new image, a stroke, a layer from a
// file moved and turned through the selection frame with the mouse, saved as *.NVIx and opened
// again; the modal bitmap protocol through the modal runner; the clipboard; and grabs of the
// window, its tabs and menus (saved as PNG files when VELMORAN_GRAB_DIR is set).
#include "imageeditor/FVelmoranImageEditor.h"

#include "../common/QtPrinters.h"
#include "common/Grabs.h"
#include "imageeditor/support/EditorWindowTest.h"
#include "imageeditor/support/ImgEditorTestSupport.h"
#include "imageeditor/support/PlainViewComposition.h"
#include "common/Fixtures.h"
#include "imageeditor/APIForImagesReg.h"
#include "imageeditor/ImageEditorFrames.h"
#include "imageeditor/XImgDlgNewImage.h"
#include "imageeditor/xImgFrameForExtraRubberLayer.h"
#include "imaging/layers/XGR32_LayerCursors.h"
#include "imaging/files/XGR32_LayeredImageFile.h"
#include "imaging/files/XGR32_Procedures.h"
#include "kernel/IDEFormRegistry.h"
#include "kernel/WHtmlHelp.h"
#include "platform/core/Dialogs.h"
#include "platform/widgets/ImageViewWidget.h"
#include "platform/widgets/ModalRunner.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include <cmath>

namespace {

class ImageEditorWindow : public TEditorWindowTest {
protected:
    void SetUp() override
    {
        ResetImageEditorSettings(GetImgDataModule());
        TEditorWindowTest::SetUp();
    }
    void TearDown() override
    {
        TEditorWindowTest::TearDown();
        QGuiApplication::clipboard()->clear();
    }

    void OpenStandalone()
    {
        Editor->ExecuteFor(nullptr, 0, -1, 0);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Editor.get()));
    }
    QWidget* Viewport() { return Editor->PanelForImage()->viewport(); }
    QPoint ViewPoint(double x, double y)
    {
        const TFloatPoint p = Editor->ImgView().BitmapToControl(TFloatPoint{TFloat(x), TFloat(y)});
        return QPoint(int(std::lround(p.X)), int(std::lround(p.Y)));
    }
    void Move(QPoint to) { QTest::mouseEvent(QTest::MouseMove, Viewport(), Qt::NoButton, Qt::NoModifier, to); }
    void Drag(QPoint from, QPoint to)
    {
        Move(from);
        QTest::mousePress(Viewport(), Qt::LeftButton, Qt::NoModifier, from);
        const int steps = 4;
        for (int i = 1; i <= steps; ++i)
            Move(from + (to - from) * i / steps);
        QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, to);
    }
    QString WritePicture(const QString& name, int w, int h)
    {
        QImage image(w, h, QImage::Format_ARGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixel(x, y, qRgba(40 + x * 2, 60 + y * 2, 200, 255));
        const QString path = Dir.filePath(name);
        image.save(path);
        return path;
    }

    QTemporaryDir Dir;
};

TEST_F(ImageEditorWindow, StrokeLayerFromFileMovedTurnedSavedAndOpenedAgain)
{
    OpenStandalone();
    EXPECT_EQ(Editor->windowTitle(), QStringLiteral("Image Editor"));
    EXPECT_FALSE(Editor->Action(TImgAction::Apply)->isVisible());
    EXPECT_EQ(Editor->StatusPanel(0)->text(), QStringLiteral("Image Size: 256 x 256"));
    EXPECT_EQ(Editor->StatusPanel(2)->text(), QStringLiteral("Zoom 100%"));

    // A new image of 200 x 150 through the new-image dialog.
    const TModalHook previous = SetModalHook([](QDialog& dialog) {
        auto* newImage = dynamic_cast<TDlgNewImage*>(&dialog);
        ASSERT_NE(newImage, nullptr);
        newImage->cEdit_Width->setValue(200);
        newImage->cEdit_Height->setValue(150);
        newImage->OKButton->click();
    });
    Trigger(TImgAction::NewImage);
    SetModalHook(previous);
    EXPECT_EQ(Editor->StatusPanel(0)->text(), QStringLiteral("Image Size: 200 x 150"));
    EXPECT_EQ(Editor->ImgView().Layers().Count(), 2);
    EXPECT_EQ(Editor->ImgView().Layers().Items(0), Doc().GridLayer());

    // A black stroke with the pencil on the background.
    Editor->Frames().SetToolColor(0xFF000000u);
    Editor->ToolButton(1)->trigger();
    EXPECT_EQ(Doc().Tool(), 1);
    EXPECT_EQ(Viewport()->cursor().shape(), Qt::CrossCursor);
    const QPoint strokeFrom = ViewPoint(20, 30);
    const QPoint strokeTo = ViewPoint(60, 30);
    Drag(strokeFrom, strokeTo);
    const QPoint first = Doc().ViewToBitmapPoint(strokeFrom.x(), strokeFrom.y());
    const QPoint last = Doc().ViewToBitmapPoint(strokeTo.x(), strokeTo.y());
    EXPECT_NE(Doc().Background().Pixel(first.x(), first.y()), 0xFFFFFFFFu);
    EXPECT_NE(Doc().Background().Pixel(last.x(), last.y()), 0xFFFFFFFFu);
    Editor->ToolButton(0)->trigger();

    TScriptedDialogsGuard dialogs;
    dialogs->QueueFileName(WritePicture(QStringLiteral("logo.png"), 80, 60));
    Trigger(TImgAction::NewLayerFromFile);
    TExtBitmapLayer* layer = Doc().SelectedLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->Name(), QStringLiteral("logo.png"));
    ASSERT_EQ(Editor->LayerList()->rowCount(), 1);
    EXPECT_EQ(Editor->LayerList()->item(0, 1)->text(), QStringLiteral("logo.png"));
    EXPECT_EQ(Editor->StatusPanel(1)->text(), QStringLiteral("Layers: 1"));
    EXPECT_TRUE(Editor->Action(TImgAction::DeleteLayer)->isEnabled());

    // Move it through the frame.
    const TFloat x0 = layer->PositionX();
    Drag(ViewPoint(20, 15), ViewPoint(50, 35));   // away from the pivot at the centre
    EXPECT_NEAR(layer->PositionX(), x0 + 30, 1e-3);
    EXPECT_NEAR(layer->PositionY(), 20, 1e-3);
    EXPECT_TRUE(Doc().Modified());

    // Turn it: find a point of the ring beyond a corner, then drag it around the pivot.
    TExtRubberBandLayer* frame = Doc().SelectionFrame();
    QPoint ring;
    for (int d = 2; d < 30 && ring.isNull(); ++d) {
        const QPoint p = ViewPoint(30 + 80, 20 + 60) + QPoint(d, d);
        if (frame->GetZoneAt(p.x(), p.y(), 0) == fzRotate)
            ring = p;
    }
    ASSERT_FALSE(ring.isNull());
    const QPoint pivot = ViewPoint(30 + 40, 20 + 30);
    // A quarter turn along the ring, in small steps as a hand would.
    Move(ring);
    QTest::mousePress(Viewport(), Qt::LeftButton, Qt::NoModifier, ring);
    const double radius = std::hypot(ring.x() - pivot.x(), ring.y() - pivot.y());
    const double start = std::atan2(ring.y() - pivot.y(), ring.x() - pivot.x());
    QPoint at = ring;
    for (int i = 1; i <= 12; ++i) {
        const double a = start + M_PI / 2 * i / 12;
        at = pivot + QPoint(int(std::lround(radius * std::cos(a))), int(std::lround(radius * std::sin(a))));
        Move(at);
    }
    QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_NEAR(std::abs(layer->Angle()), 90, 3);
    const TLayerTransformValues moved = layer->TransformValues();

    const QImage shot = Editor->grab().toImage();
    SaveGrab(shot, QStringLiteral("imageeditor-window-layers.png"));

    const QString file = Dir.filePath(QStringLiteral("work.NVIx"));
    dialogs->QueueFileName(file);
    Trigger(TImgAction::ImageSaveAs);
    EXPECT_EQ(Editor->StatusPanel(3)->text(), file);
    Editor->close();
    EXPECT_FALSE(Editor->isVisible());
    EXPECT_EQ(Editor->ImgView().Layers().Count(), 2);

    OpenStandalone();
    dialogs->QueueFileName(file);
    Trigger(TImgAction::ImageLoadFromFile);
    const std::vector<TExtBitmapLayer*> layers = Doc().BitmapLayers();
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0]->TransformValues(), moved);
    EXPECT_EQ(layers[0]->Name(), QStringLiteral("logo.png"));
    EXPECT_NE(Doc().Background().Pixel(first.x(), first.y()), 0xFFFFFFFFu);
    EXPECT_EQ(Editor->ImgView().Layers().Items(2), Doc().SelectionFrame());
    EXPECT_EQ(Editor->LayerList()->rowCount(), 1);

    // A click on the list's row selects its layer.
    Editor->LayerList()->selectRow(0);
    EXPECT_EQ(Doc().SelectedLayer(), layers[0]);
}

TEST_F(ImageEditorWindow, ModalEditingAppliesIntoTheHandedInBitmap)
{
    TBitmap32 picture(40, 30);
    picture.Clear(0xFF0000FFu);
    const TModalHook previous = SetModalHook([this](QDialog& dialog) {
        EXPECT_EQ(&dialog, Editor.get());
        EXPECT_EQ(Editor->windowTitle(),
                  QStringLiteral("Image Editor [Mode: Edit Internal Image, Close to Update...]"));
        EXPECT_TRUE(Editor->Action(TImgAction::Apply)->isVisible());
        EXPECT_EQ(Editor->IDEFormType(), TCommonIDEFormType::CFTEditor);
        Trigger(TImgAction::NewEmptyLayer);
        Doc().SelectedLayer()->Bitmap().FillRect(0, 0, 10, 10, 0xFFFF0000u);
        Trigger(TImgAction::ApplyAndClose);
    });
    EXPECT_EQ(Editor->ExecuteFor(&picture), mrOk);
    SetModalHook(previous);
    EXPECT_FALSE(Editor->isVisible());
    EXPECT_EQ(picture.Pixel(5, 5), 0xFFFF0000u);
    EXPECT_EQ(picture.Pixel(20, 20), 0xFF0000FFu);

    // The close box asks about the work not applied; answered No, it cancels and leaves the
    // bitmap as it was.
    TScriptedDialogsGuard dialogs;
    SetModalHook([&](QDialog&) {
        Trigger(TImgAction::ClearBackground);
        dialogs->QueueResult(mrNo);
        Editor->close();
    });
    EXPECT_EQ(Editor->ExecuteFor(&picture), mrCancel);
    SetModalHook(previous);
    EXPECT_EQ(picture.Pixel(20, 20), 0xFF0000FFu);
    ASSERT_EQ(dialogs->Calls().size(), 1u);
    EXPECT_EQ(dialogs->Calls()[0].Text, QStringLiteral("\"Image\" has Changed \rApply changes before closing?"));
}

TEST_F(ImageEditorWindow, PasteWithoutAnImageKeepsTheEditorAndSaysSo)
{
    OpenStandalone();
    Trigger(TImgAction::NewEmptyLayer);
    QGuiApplication::clipboard()->clear();
    TScriptedDialogsGuard dialogs;
    Trigger(TImgAction::Paste);
    EXPECT_EQ(dialogs->Texts(), QStringList{QStringLiteral("The clipboard holds no image.")});
    EXPECT_EQ(Editor->ImgView().Layers().Count(), 3);
    Trigger(TImgAction::NewLayerFromClipboard);
    EXPECT_EQ(Editor->ImgView().Layers().Count(), 3);
}

TEST_F(ImageEditorWindow, CopyThenPasteGivesTheFlattenedImageWithAlpha)
{
    OpenStandalone();
    Doc().Background().Clear(0x80102030u);
    Trigger(TImgAction::NewEmptyLayer);
    Doc().SelectedLayer()->Bitmap().FillRect(0, 0, 8, 8, 0xFFFFFF00u);
    Trigger(TImgAction::Copy);
    TBitmap32 expected;
    Doc().FlattenedImage(expected);
    {
        TScriptedDialogsGuard dialogs;
        dialogs->QueueResult(mrNo);   // the work was copied, not saved
        Editor->close();
        ASSERT_FALSE(Editor->isVisible());
    }
    OpenStandalone();
    Trigger(TImgAction::Paste);
    const TBitmap32& pasted = Doc().Background();
    ASSERT_EQ(pasted.Width(), expected.Width());
    for (const QPoint p : {QPoint(3, 3), QPoint(100, 100)})
        EXPECT_EQ(pasted.Pixel(p.x(), p.y()), expected.Pixel(p.x(), p.y()));
    EXPECT_EQ(pasted.Pixel(100, 100), 0x80102030u);
    EXPECT_EQ(Editor->ImgView().Layers().Count(), 2);

    // The layer copy holds the whole turned layer.
    Trigger(TImgAction::NewEmptyLayer);
    TExtBitmapLayer* layer = Doc().SelectedLayer();
    layer->Bitmap().SetSize(40, 20);
    layer->Bitmap().Clear(0xFF00FF00u);
    layer->SetPivotAnchor(0);
    layer->SetPosition(100, 100);
    layer->SetAngle(90);
    Trigger(TImgAction::CopyLayer);
    TBitmap32 copied;
    PasteBitmap32FromClipboard(&copied);
    EXPECT_EQ(copied.Width(), 20);
    EXPECT_EQ(copied.Height(), 40);
    EXPECT_EQ(copied.Pixel(10, 20), 0xFF00FF00u);
}

TEST_F(ImageEditorWindow, PasteReplacesTheDocumentAndItsFileName)
{
    OpenStandalone();
    TScriptedDialogsGuard dialogs;
    const QString name = Dir.filePath(QStringLiteral("open.NVIx"));
    dialogs->QueueFileName(name);
    Trigger(TImgAction::ImageSaveAs);
    ASSERT_EQ(Doc().FileName, name);
    TBitmap32 clip(5, 4);
    clip.Clear(0x80402010u);
    CopyBitmap32ToClipboard(&clip);
    Trigger(TImgAction::Paste);
    EXPECT_EQ(Doc().Background().Width(), 5);
    // Save must ask for a name instead of writing the pasted picture over the open file.
    EXPECT_EQ(Doc().FileName, QStringLiteral("Untilted"));
    EXPECT_EQ(Editor->StatusPanel(3)->text(), QStringLiteral("Untilted"));
}

TEST_F(ImageEditorWindow, ALayerPanelEditMarksTheImageAndClosingAsks)
{
    OpenStandalone();
    TScriptedDialogsGuard dialogs;
    Trigger(TImgAction::NewEmptyLayer);
    dialogs->QueueFileName(Dir.filePath(QStringLiteral("saved.NVIx")));
    Trigger(TImgAction::ImageSaveAs);
    ASSERT_FALSE(Doc().Modified());
    auto* panel = dynamic_cast<TFrameForImageExtraRLayer*>(Editor->Frames().LayerPanel());
    ASSERT_NE(panel, nullptr);
    panel->cAngle->setValue(30);
    EXPECT_EQ(Doc().SelectedLayer()->Angle(), 30);
    EXPECT_TRUE(Doc().Modified());
    Trigger(TImgAction::ImageSaveToFile);
    panel->cName->setText(QStringLiteral("sky"));
    EXPECT_TRUE(Doc().Modified());
    EXPECT_EQ(Editor->LayerList()->item(0, 1)->text(), QStringLiteral("sky"));

    // The close box asks; Cancel keeps the window and its work.
    dialogs->ClearCalls();
    dialogs->QueueResult(mrCancel);
    Editor->close();
    ASSERT_EQ(dialogs->Calls().size(), 1u);
    EXPECT_EQ(dialogs->Calls()[0].Text, QStringLiteral("\"Image\" has Changed \rSave to file before next action?"));
    EXPECT_TRUE(Editor->isVisible());
    EXPECT_EQ(Editor->ImgView().Layers().Count(), 3);
    // No drops the work and closes.
    dialogs->QueueResult(mrNo);
    Editor->close();
    EXPECT_FALSE(Editor->isVisible());
    EXPECT_EQ(Editor->ImgView().Layers().Count(), 2);
}

TEST_F(ImageEditorWindow, TheCommandsThatReplaceTheImageAskAsClosingDoes)
{
    // "New Image", "Image Load from File", "Import New Image from File" and "Paste" put their
    // image in place of unsaved work without a question. Through the window's actions each
    // asks as the close box does: Cancel keeps the work and the command does nothing more, No
    // goes ahead.
    OpenStandalone();
    TScriptedDialogsGuard dialogs;
    const QString question = QStringLiteral("\"Image\" has Changed \rSave to file before next action?");
    const QString picture = WritePicture(QStringLiteral("picture.png"), 6, 4);
    const QString layered = Dir.filePath(QStringLiteral("other.NVIx"));
    {
        TImgView32 other;
        other.Bitmap().SetSize(7, 5, 0xFF0000FFu);
        other.Layers().Add<TExtBitmapLayer>()->Bitmap().SetSize(3, 3, 0xFF00FF00u);
        SaveLayeredImageToFile(&other, layered);
    }
    TBitmap32 clip(5, 3);
    clip.Clear(0x80402010u);
    int newImageDialogs = 0;
    const TModalHook previous = SetModalHook([&](QDialog& dialog) {
        auto* newImage = dynamic_cast<TDlgNewImage*>(&dialog);
        ASSERT_NE(newImage, nullptr);
        ++newImageDialogs;
        newImage->cEdit_Width->setValue(30);
        newImage->cEdit_Height->setValue(20);
        newImage->OKButton->click();
    });
    struct Row {
        TImgAction Action;
        QString File;
        int Width;
    };
    const Row rows[] = {
        {TImgAction::ImageLoadFromFile, layered, 7},
        {TImgAction::ImportNewImage, picture, 6},
        {TImgAction::Paste, QString(), 5},
        {TImgAction::NewImage, QString(), 30},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(ImgActionCaption(row.Action).toStdString());
        CopyBitmap32ToClipboard(&clip);
        Trigger(TImgAction::NewEmptyLayer);
        const int width = Doc().Background().Width();
        const int layers = Editor->LayerList()->rowCount();
        ASSERT_TRUE(Doc().Modified());
        dialogs->ClearCalls();
        dialogs->QueueResult(mrCancel);
        Trigger(row.Action);
        EXPECT_EQ(dialogs->Texts(), QStringList{question});
        EXPECT_EQ(Doc().Background().Width(), width);
        EXPECT_EQ(Editor->ImgView().Layers().Count(), layers + 2);
        EXPECT_EQ(Editor->LayerList()->rowCount(), layers);
        EXPECT_EQ(newImageDialogs, 0);
        EXPECT_TRUE(Doc().Modified());

        dialogs->QueueResult(mrNo);
        if (!row.File.isEmpty())
            dialogs->QueueFileName(row.File);
        Trigger(row.Action);
        EXPECT_FALSE(dialogs->AnswersLeft());
        EXPECT_EQ(Doc().Background().Width(), row.Width);
        EXPECT_EQ(Editor->StatusPanel(0)->text().section(QLatin1Char(' '), 2, 2), QString::number(row.Width));
    }
    EXPECT_EQ(newImageDialogs, 1);
    SetModalHook(previous);
    Editor->hide();
}

TEST_F(ImageEditorWindow, ASaveThatFailsWhileClosingKeepsTheWindowAndItsWork)
{
    // Yes to the close box's question and a save that fails (its folder is gone): the error is
    // shown and the window stays open with its work; it closed and dropped it.
    OpenStandalone();
    TScriptedDialogsGuard dialogs;
    Trigger(TImgAction::NewEmptyLayer);
    Doc().FileName = Dir.filePath(QStringLiteral("gone/work.NVIx"));
    dialogs->QueueResult(mrYes);
    EXPECT_FALSE(Editor->close());
    ASSERT_EQ(dialogs->Calls().size(), 2u);
    EXPECT_EQ(dialogs->Calls()[1].Type, TMsgDlgType::mtError);
    EXPECT_TRUE(Editor->isVisible());
    EXPECT_EQ(Editor->ImgView().Layers().Count(), 3);
    EXPECT_TRUE(Doc().Modified());
    dialogs->QueueResult(mrNo);
    EXPECT_TRUE(Editor->close());
}

TEST_F(ImageEditorWindow, F1ShowsTheEditorsHelpTopic)
{
    struct TRecordingHelp : IHtmlHelpLibrary {
        std::vector<THtmlHelpCall>* Calls;
        explicit TRecordingHelp(std::vector<THtmlHelpCall>* calls) : Calls(calls) {}
        void HtmlHelp(const THtmlHelpCall& call) override { Calls->push_back(call); }
    };
    const QString helpFile = Dir.filePath(QStringLiteral("Velmoran.chm"));
    QFile(helpFile).open(QIODevice::WriteOnly);
    SetApplicationHelpFile(helpFile);
    std::vector<THtmlHelpCall> calls;
    InstallHtmlHelpViewer([&calls] { return std::make_unique<TRecordingHelp>(&calls); });
    OpenStandalone();
    Editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Editor.get()));
    QTest::keyClick(Editor->LayerList(), Qt::Key_F1);
    UninstallHtmlHelpViewer();
    SetApplicationHelpFile(QString());

    // Closing the viewer adds its own call after the request.
    ASSERT_GE(calls.size(), 1u);
    EXPECT_EQ(calls[0].Command, THHCommand::HH_HELP_CONTEXT);
    EXPECT_EQ(calls[0].Context, 29508u);
}

TEST_F(ImageEditorWindow, RegisteredWindowOpensFromTheRegistry)
{
    CreateIDEGlobals();
    RegisterIDEForm(VelmoranImageEditorName, IDEFormClass<TVelmoranImageEditor>(), 0, 0, 0);
    EXPECT_EQ(ShowIDEForm(VelmoranImageEditorName, nullptr, 0, -1, 0), 0);
    TCommonIDEForm* form = GetIDEForm(VelmoranImageEditorName, nullptr);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    // Settings without a settings dialog registered: nothing is applied.
    auto* editor = static_cast<TVelmoranImageEditor*>(form);
    EXPECT_FALSE(editor->EditSettings());
    editor->close();
    FreeIDEGlobals();
}

TEST_F(ImageEditorWindow, GrabsOfTabsAndMenus)
{
    OpenStandalone();
    TScriptedDialogsGuard dialogs;
    dialogs->QueueFileName(WritePicture(QStringLiteral("a.png"), 120, 90));
    Trigger(TImgAction::NewLayerFromFile);
    Doc().SelectedLayer()->SetAngle(15);
    Trigger(TImgAction::NewEmptyLayer);
    Trigger(TImgAction::SelectPreviewLayer);
    QTabWidget* tabs = Editor->PageControl();
    ASSERT_EQ(tabs->count(), 3);
    const char* names[] = {"layers", "grid", "tool"};
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QCoreApplication::processEvents();
        SaveGrab(Editor->grab().toImage(), QStringLiteral("imageeditor-tab-%1.png").arg(QLatin1String(names[i])));
    }
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Layers"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Tool"));

    const QStringList captions = {QStringLiteral("Image"), QStringLiteral("Layers"), QStringLiteral("Selection"),
                                  QStringLiteral("Color"), QStringLiteral("Effects"), QStringLiteral("Editor")};
    for (const QString& caption : captions) {
        QMenu* menu = Editor->Menu(caption);
        ASSERT_NE(menu, nullptr) << caption.toStdString();
        menu->popup(Editor->mapToGlobal(QPoint(20, 20)));
        QCoreApplication::processEvents();
        SaveGrab(menu->grab().toImage(), QStringLiteral("imageeditor-menu-%1.png").arg(caption.toLower()));
        menu->hide();
    }
    QMenu* effects = Editor->Menu(QStringLiteral("Effects"));
    EXPECT_TRUE(effects->isEnabled());
    for (QAction* item : effects->actions()) {
        if (!item->isSeparator()) {
            EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
        }
    }
    ASSERT_EQ(effects->actions().size(), 11);
    EXPECT_EQ(effects->actions()[9]->menu(), Editor->StandardEffectsMenu());
    EXPECT_EQ(effects->actions()[10]->menu(), Editor->MatrixEffectsMenu());
    for (QMenu* submenu : {Editor->StandardEffectsMenu(), Editor->MatrixEffectsMenu()}) {
        submenu->popup(Editor->mapToGlobal(QPoint(20, 20)));
        QCoreApplication::processEvents();
        SaveGrab(submenu->grab().toImage(), QStringLiteral("imageeditor-menu-%1.png").arg(submenu->objectName().toLower()));
        submenu->hide();
    }
    EXPECT_EQ(Editor->Menu(QStringLiteral("Image"))->actions().size(), 21);
    EXPECT_EQ(Editor->PopupMenuForSelected()->actions().size(), 12);
    EXPECT_EQ(Editor->ToolBar2()->actions().size(), 7);
}

// A multi-layer file whose background was stored to be drawn opaque keeps that while its
// picture is shown. Whatever replaces that background afterwards is drawn as a new background
// is, blended: the view showed a translucent picture brought in later as opaque, black where it
// is transparent, while Export gave it right.
TEST_F(ImageEditorWindow, WhatReplacesAnOpaqueFilesBackgroundIsDrawnAsANewBackground)
{
    TScriptedDialogsGuard dialogs;
    const QString file = Dir.filePath(QStringLiteral("opaque.NVIx"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(HostileFixture(QStringLiteral("nvix"), QStringLiteral("nvix_layer_0x5_plain_bmp.NVIx")));
    }
    // A translucent picture: clear at the top, opaque at the bottom.
    TBitmap32 translucent(24, 18);
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 24; ++x)
            translucent.SetPixel(x, y, Color32(uint8_t(x * 10), 90, uint8_t(y * 12), uint8_t(y * 15)));
    const QString picture = Dir.filePath(QStringLiteral("translucent.png"));
    ASSERT_TRUE(translucent.AsQImage().save(picture));
    TBitmap32 fresh;   // the drawing properties of a new editor's background
    fresh.Assign(TVelmoranImageEditor().Document().Background());
    const auto drawnAsNew = [&fresh](const TBitmap32& b) {
        return b.DrawMode() == fresh.DrawMode() && b.CombineMode() == fresh.CombineMode() &&
               b.MasterAlpha() == fresh.MasterAlpha() && b.OuterColor() == fresh.OuterColor() &&
               b.WrapMode() == fresh.WrapMode() && b.DrawMode() == TDrawMode::dmBlend;
    };
    TModalHookScope hook([](QDialog& dialog) {
        auto* newImage = dynamic_cast<TDlgNewImage*>(&dialog);
        ASSERT_NE(newImage, nullptr);
        newImage->cTrasparent->setChecked(true);
        newImage->OKButton->click();
    });
    TBitmap32 handedIn;
    handedIn.Assign(translucent);
    struct TRoad {
        const char* Name;
        std::function<void()> Replace;
    };
    const TRoad roads[] = {
        {"Import New Image from File", [&] { dialogs->QueueFileName(picture); Trigger(TImgAction::ImportNewImage); }},
        {"Image Load from File", [&] { dialogs->QueueFileName(picture); Trigger(TImgAction::ImageLoadFromFile); }},
        {"Paste", [&] { CopyBitmap32ToClipboard(&translucent); Trigger(TImgAction::Paste); }},
        {"New Image", [&] { Trigger(TImgAction::NewImage); }},
        {"a picture handed in", [&] { EXPECT_EQ(Editor->ExecuteFor(&handedIn), 0); }},
        {"the next opening", [&] {
             GetImgDataModule().BackgroundColor = 0x40FF0000u;
             ASSERT_TRUE(Editor->close());
             BackgroundColorGlobal = 0x40FF0000u;
             OpenStandalone();
         }},
    };
    for (const TRoad& road : roads) {
        SCOPED_TRACE(road.Name);
        if (!Editor->isVisible())
            OpenStandalone();
        Doc().LoadImageFile(file);
        ASSERT_EQ(Doc().BitmapLayers().size(), 1u);
        EXPECT_EQ(Doc().Background().DrawMode(), TDrawMode::dmOpaque);
        road.Replace();
        EXPECT_FALSE(dialogs->AnswersLeft());
        EXPECT_NE(Doc().Background().Width(), 16);
        EXPECT_TRUE(drawnAsNew(Doc().Background()));
        // The view shows what Export and Apply give: the picture blended over the checkerboard.
        Editor->grab();
        EXPECT_TRUE(ShowsThePlainComposition(Editor->ImgView()));
        if (Doc().EditsHandedInBitmap())
            Trigger(TImgAction::CloseEditor);
    }

    // The file's own draw mode stays as the file says, also once it is written again.
    Doc().LoadImageFile(file);
    const QString again = Dir.filePath(QStringLiteral("again.NVIx"));
    dialogs->QueueFileName(again);
    Trigger(TImgAction::ImageSaveAs);
    Doc().LoadImageFile(again);
    EXPECT_EQ(Doc().Background().DrawMode(), TDrawMode::dmOpaque);
    EXPECT_EQ(Doc().BitmapLayers().size(), 1u);
    Editor->hide();
}

// A window shown and made active, as the user would leave it.
void ShowActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

/** As a modal window finishes, the window manager hands the focus to the main window (as
 *  openbox does with a tool window that stays on top): what the test plays here. */
void ManagerActivatesOnFinish(QDialog& dialog, QWidget& main)
{
    QObject::connect(&dialog, &QDialog::finished, &main, [&main] { main.activateWindow(); });
}

// The print preview gives the focus back to the editor however it closes: its close box,
// Escape, or accepted as its Print button ends it; the next Alt+F4 closed the program.
TEST_F(ImageEditorWindow, TheEditorIsActiveAgainAfterThePrintPreview)
{
    QWidget main;
    main.resize(400, 300);
    ShowActive(main);
    OpenStandalone();
    const std::pair<const char*, std::function<void(QDialog&)>> ways[] = {
        {"close box", [](QDialog& d) { d.close(); }},
        {"Escape", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"accepted, as Print ends it", [](QDialog& d) { d.accept(); }},
    };
    for (const auto& [way, close] : ways) {
        SCOPED_TRACE(way);
        ShowActive(*Editor);
        bool previewed = false;
        TModalHookScope hook([&, close = close](QDialog& dialog) {
            previewed = dynamic_cast<QPrintPreviewDialog*>(&dialog) != nullptr;
            ManagerActivatesOnFinish(dialog, main);
            close(dialog);
        });
        Trigger(TImgAction::Print);
        EXPECT_TRUE(previewed);
        EXPECT_TRUE(QTest::qWaitForWindowActive(Editor.get()));
        EXPECT_EQ(QApplication::activeWindow(), Editor.get());
    }
    Editor->hide();
}

// The editor working on a picture handed in by a page-object editor gives the focus back to
// that editor as it closes, whichever way; the main window was active instead. Also when the
// picture was handed to the editor while it was open already.
TEST_F(ImageEditorWindow, TheWindowThatHandedThePictureInIsActiveAgainWhenTheEditorCloses)
{
    QWidget main;
    main.resize(400, 300);
    ShowActive(main);
    QWidget handing(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    handing.resize(300, 200);
    TScriptedDialogsGuard dialogs;
    const std::pair<const char*, std::function<void(TCommonImageEditor&, QDialog&)>> ways[] = {
        {"close box", [](TCommonImageEditor&, QDialog& d) { d.close(); }},
        {"Close Editor...", [](TCommonImageEditor& e, QDialog&) { e.Action(TImgAction::CloseEditor)->trigger(); }},
        {"Apply and Close Editor...", [](TCommonImageEditor& e, QDialog&) { e.Action(TImgAction::ApplyAndClose)->trigger(); }},
    };
    TBitmap32 picture(20, 10);
    picture.Clear(0xFF336699u);
    for (const auto& [way, close] : ways) {
        SCOPED_TRACE(way);
        ShowActive(handing);
        TModalHookScope hook([&, close = close](QDialog& dialog) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            ManagerActivatesOnFinish(dialog, main);
            close(*Editor, dialog);
            if (dialog.isVisible()) {
                ADD_FAILURE() << "the editor stayed open";
                dialog.reject();
            }
        });
        Editor->ExecuteFor(&picture);
        EXPECT_FALSE(Editor->isVisible());
        EXPECT_TRUE(QTest::qWaitForWindowActive(&handing));
        EXPECT_EQ(QApplication::activeWindow(), &handing);
    }

    OpenStandalone();
    ShowActive(handing);
    EXPECT_EQ(Editor->ExecuteFor(&picture), 0);
    ShowActive(*Editor);
    ManagerActivatesOnFinish(*Editor, main);
    Trigger(TImgAction::ApplyAndClose);
    EXPECT_FALSE(Editor->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&handing));
    EXPECT_EQ(QApplication::activeWindow(), &handing);
    EXPECT_TRUE(dialogs->Calls().empty());
}

} // namespace
