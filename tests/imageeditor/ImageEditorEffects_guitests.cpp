// The image editor's "Effects" menu in the window: opened on a handed-in picture with a layer,
// every kind of effect runs through its dialog, above the editor, with Cancel (the layer exactly
// as it was) and with OK (the layer's pixels those of the effect's own routine); previews change
// only the layer and show in the view at once; the result is saved as *.NVIx and opened again.
// Grabs of the editor with each dialog over it are saved when VELMORAN_GRAB_DIR is set.
#include "common/Fixtures.h"
#include "common/ModalSteps.h"
#include "common/Grabs.h"
#include "common/PixelChecks.h"
#include "imageeditor/support/EditorWindowTest.h"
#include "imageeditor/support/ImgEditorTestSupport.h"
#include "imageeditor/XImgDialogControls.h"
#include "imageeditor/xImgModule.h"
#include "imaging/effects/XGR32_ColorShifts.h"
#include "imaging/effects/XGR32_ContrastChain.h"
#include "imaging/effects/XGR32_Convolution.h"
#include "imaging/effects/XGR32_Effects.h"
#include "imaging/effects/dialogs/XGR32_DialogsVariables.h"
#include "imaging/effects/dialogs/XGR32_DlgColorAdj.h"
#include "imaging/effects/dialogs/XGR32_DlgContrastAdj.h"
#include "imaging/effects/dialogs/XGR32_DlgCurvesAdj.h"
#include "imaging/effects/dialogs/XGR32_DlgEffectsAdj.h"
#include "imaging/effects/dialogs/XGR32_DlgGradient.h"
#include "imaging/effects/dialogs/XGR32_DlgMakeShadow.h"
#include "imaging/effects/dialogs/XGR32_DlgMatrixEffectsAdj.h"
#include "imaging/files/XGR32_Procedures.h"
#include "kernel/IDEFormRegistry.h"
#include "kernel/MBaseSuperMemINI.h"
#include "platform/widgets/ImageControl.h"
#include "platform/widgets/ImageViewWidget.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

namespace {

using VelmoranTests::OnModal;


/** The editor with the dialog over it, where each stands on the screen. On a real display
 *  the screen itself, as the window manager stacked them; offscreen the two windows' pictures,
 *  the dialog drawn last. */
QImage EditorWithDialog(QWidget& editor, QWidget& dialog)
{
    const QRect all = editor.frameGeometry() | dialog.frameGeometry();
    if (QGuiApplication::platformName() != QStringLiteral("offscreen")) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // Until the screen shows the dialog as it draws itself.
        const QImage drawn = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            const QRect inside = dialog.geometry();
            return QGuiApplication::primaryScreen()->grabWindow(0, inside.x(), inside.y(), inside.width(), inside.height())
                       .toImage().convertToFormat(QImage::Format_RGB32) == drawn;
        }));
        return QGuiApplication::primaryScreen()->grabWindow(0, all.x(), all.y(), all.width(), all.height()).toImage();
    }
    QImage shot(all.size(), QImage::Format_ARGB32);
    shot.fill(Qt::darkGray);
    QPainter painter(&shot);
    painter.drawImage(editor.geometry().topLeft() - all.topLeft(), editor.grab().toImage());
    painter.drawImage(dialog.geometry().topLeft() - all.topLeft(), dialog.grab().toImage());
    return shot;
}

class ImageEditorEffectsWindow : public TEditorWindowTest {
protected:
    TBitmap32& LayerBitmap() { return Doc().SelectedLayer()->Bitmap(); }
    QImage ViewShot() { return Editor->PanelForImage()->viewport()->grab().toImage(); }

    /** Colours in both directions and alpha from 60 to 255 inside a transparent frame of 16
     *  pixels, so that every effect shows (the shadow falls on the frame). */
    QString WriteLayerPicture(int w, int h)
    {
        QImage image(w, h, QImage::Format_ARGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixel(x, y, qRgba(x * 255 / w, y * 255 / h, (x * 7 + y * 13) % 256,
                                           x < 16 || y < 16 || x >= w - 16 || y >= h - 16 ? 0 : 60 + (x + y) % 196));
        const QString path = Run.File(QStringLiteral("layer.png"));
        image.save(path);
        return path;
    }

    /** Opens a dialog with open, sets its values with set and closes it with closeWith. While
     *  it is open: it stands above the editor, its preview is in the layer alone and equals
     *  what expect makes of the layer as it was, and the view shows it. Afterwards the layer
     *  holds that (OK) or is exactly as it was. */
    template <class TForm>
    void RunEffect(const char* name, const std::function<void()>& open, const std::function<void(TForm&)>& set,
                   const std::function<void(TForm&, TBitmap32&)>& expect, int closeWith)
    {
        SCOPED_TRACE(std::string(name) + (closeWith == mrOk ? " OK" : " Cancel"));
        TBitmap32 before;
        before.Assign(LayerBitmap());
        TBitmap32 background;
        background.Assign(Doc().Background());
        const QImage viewBefore = ViewShot();
        TBitmap32 expected;
        bool shown = false;
        OnModal<TForm>([&](TForm& f) {
            shown = true;
            EXPECT_EQ(f.parentWidget(), Editor.get()) << "the dialog stays above the editor";
            set(f);
            f.FlushPreview();
            expected.Assign(before);
            expect(f, expected);
            EXPECT_TRUE(SamePixels(LayerBitmap(), expected)) << "the preview is the effect's own";
            EXPECT_FALSE(SamePixels(LayerBitmap(), before)) << "the preview changes the layer";
            EXPECT_TRUE(SameBitmap(Doc().Background(), background)) << "and only the layer";
            // What the view shows is what a repaint of everything shows, and the preview is in it.
            const QImage shown = ViewShot();
            Editor->ImgView().Changed();
            EXPECT_EQ(shown, ViewShot());
            EXPECT_NE(shown, viewBefore);
            if (closeWith == mrOk)
                SaveGrab(EditorWithDialog(*Editor, f), QStringLiteral("imageeditor-effect-%1.png").arg(QLatin1String(name)));
            f.done(closeWith);
        });
        open();
        EXPECT_TRUE(shown);
        if (closeWith == mrOk) {
            EXPECT_TRUE(SamePixels(LayerBitmap(), expected));
        } else {
            EXPECT_TRUE(SameBitmap(LayerBitmap(), before));
            EXPECT_EQ(ViewShot(), viewBefore) << "the view shows the layer put back, the frame's handles too";
        }
        EXPECT_TRUE(SameBitmap(Doc().Background(), background));
    }

    template <class TForm>
    void RunEffectTwice(const char* name, const std::function<void()>& open, const std::function<void(TForm&)>& set,
                        const std::function<void(TForm&, TBitmap32&)>& expect)
    {
        RunEffect<TForm>(name, open, set, expect, mrCancel);
        RunEffect<TForm>(name, open, set, expect, mrOk);
    }

    /** The submenu item of a tag. */
    static QAction* Item(QMenu* menu, int tag)
    {
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && action->data().toInt() == tag)
                return action;
        return nullptr;
    }

    TFreshEditorRun Run;
};

TEST_F(ImageEditorEffectsWindow, EveryKindOfEffectOnALayerOfAHandedInPictureThenSavedAndOpenedAgain)
{
    TBitmap32 picture(200, 150);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            picture.SetPixel(x, y, Color32(uint8_t(200 - x), uint8_t(40 + y), 90, 255));
    const QString layerFile = WriteLayerPicture(120, 90);
    const QString savedFile = Run.File(QStringLiteral("effects.NVIx"));
    TBitmap32 flattened;
    // The dialogs open where the last one closed: beside the picture, so the grabs show both.
    LastFormsPosX = 400;
    LastFormsPosY = 100;

    OnModal<TVelmoranImageEditor>([&](TVelmoranImageEditor& editor) {
        ASSERT_EQ(&editor, Editor.get());
        TScriptedDialogsGuard dialogs;
        dialogs->QueueFileName(layerFile);
        Trigger(TImgAction::NewLayerFromFile);
        ASSERT_NE(Doc().SelectedLayer(), nullptr);
        // Moved through the frame, as a drag does; then the window settles.
        Doc().SelectionFrame()->SetPosition(30, 20);
        Doc().SelectionFrame()->TransformChanged();
        QCoreApplication::processEvents();
        for (const TEffectMenuItem& item : Doc().StandardEffectsMenu())
            EXPECT_EQ(Item(Editor->StandardEffectsMenu(), item.Tag) != nullptr, !item.Separator) << item.Tag;

        RunEffectTwice<TColorCtrlFormRGB>(
            "rgb", [&] { Trigger(TImgAction::AdjustRGB); },
            [](TColorCtrlFormRGB& f) {
                f.Row(1).SetValue(60);
                f.Row(2).SetValue(-40);
                f.Row(3).SetValue(25);
            },
            [](TColorCtrlFormRGB&, TBitmap32& e) { AdjustRGBChannels(e, 60, -40, 25); });
        RunEffectTwice<TColorCtrlFormHSL>(
            "hsl", [&] { Trigger(TImgAction::AdjustHSL); },
            [](TColorCtrlFormHSL& f) {
                f.Row(1).SetValue(40);
                f.Row(2).SetValue(30);
                f.Row(3).SetValue(-20);
            },
            [](TColorCtrlFormHSL&, TBitmap32& e) { AdjustHSLChannels(e, 40, 30, -20); });
        RunEffectTwice<TColorCtrlFormCMYK>(
            "cmyk", [&] { Trigger(TImgAction::AdjustCMYK); },
            [](TColorCtrlFormCMYK& f) {
                f.Row(1).SetValue(30);
                f.Row(4).SetValue(20);
            },
            [](TColorCtrlFormCMYK&, TBitmap32& e) { AdjustCMYKChannels(e, 30, 0, 0, 20); });
        RunEffectTwice<TContrastCTRLForm>(
            "contrast", [&] { Trigger(TImgAction::AdjustContrast); },
            [](TContrastCTRLForm& f) {
                f.Row(1).SetValue(300);
                f.Row(2).SetValue(-100);
                f.Row(3).SetValue(1.5);
            },
            [](TContrastCTRLForm& f, TBitmap32& e) { ApplyContrastChain(e, 0.3, -0.1, f.Row(3).Value()); });
        RunEffectTwice<TfrmGimpCurves>(
            "curves", [&] { Trigger(TImgAction::AdjustCurves); },
            [](TfrmGimpCurves& f) {
                // A point of the value curve lifted, as a hand would on the graph.
                QTest::mousePress(f.img32Graph, Qt::LeftButton, {}, QPoint(128, 128));
                QTest::mouseMove(f.img32Graph, QPoint(128, 70));
                QTest::mouseRelease(f.img32Graph, Qt::LeftButton, {}, QPoint(128, 70));
            },
            [](TfrmGimpCurves& f, TBitmap32& e) {
                TBitmap32 want;
                f.Tool()->ApplyCurves(want);
                e.Assign(want);
            });
        RunEffectTwice<TMakeShadowCtrlForm>(
            "shadow", [&] { Trigger(TImgAction::DropShadow); },
            [](TMakeShadowCtrlForm& f) {
                f.Row(2).SetValue(6);
                f.Row(3).SetValue(4);
                f.Row(5).SetValue(128);
            },
            [](TMakeShadowCtrlForm& f, TBitmap32& e) {
                MakeShadow(&e, 6, 4, f.Row(4).IntValue(), float(f.Row(1).Value()), f.ShadowColor(), 128);
            });
        RunEffectTwice<TMatrixEffectsCTRLForm>(
            "matrix", [&] { Item(Editor->MatrixEffectsMenu(), 5)->trigger(); },
            [](TMatrixEffectsCTRLForm& f) { EXPECT_EQ(f.ItemIndex(), 5); },
            [](TMatrixEffectsCTRLForm&, TBitmap32& e) {
                const TSizedKernel preset = MatrixPreset(5);
                ApplyConvolution(e, preset.Kernel, preset.Size);
            });

        // "Add Border" makes the layer larger: the frame and the layer panel follow the preview,
        // and go back with Cancel.
        const QSize layerSize(LayerBitmap().Width(), LayerBitmap().Height());
        QSize frameWhileOpen;
        RunEffectTwice<TEffectsCTRLForm>(
            "standard", [&] { Item(Editor->StandardEffectsMenu(), 13)->trigger(); },
            [&](TEffectsCTRLForm& f) {
                EXPECT_EQ(f.ItemIndex(), 13);
                f.Row(1).SetValue(160);
                f.Row(2).SetValue(130);
                f.FlushPreview();
                frameWhileOpen = QSize(Doc().SelectionFrame()->ChildWidth(), Doc().SelectionFrame()->ChildHeight());
            },
            [](TEffectsCTRLForm& f, TBitmap32& e) {
                const std::array<int, 3> p = f.Parameters();
                ApplyStandardEffect(e, 13, p[0], p[1], p[2]);
            });
        EXPECT_EQ(frameWhileOpen, QSize(160, 130));
        EXPECT_EQ(LayerBitmap().Width(), 160);
        EXPECT_NE(layerSize, QSize(160, 130));
        EXPECT_EQ(Doc().SelectionFrame()->ChildWidth(), 160);
        EXPECT_EQ(Doc().SelectionFrame()->ChildHeight(), 130);
        EXPECT_EQ(Doc().SelectionFrame()->ChildLayer(), Doc().SelectedLayer());
        EXPECT_EQ(Editor->LayerList()->rowCount(), 1);
        EXPECT_EQ(Editor->LayerList()->selectedItems().size(), 2);
        EXPECT_EQ(Editor->StatusPanel(1)->text(), QStringLiteral("Layers: 1"));
        EXPECT_TRUE(Doc().Modified());

        // The gradient replaces the whole picture: it comes last.
        RunEffectTwice<TGradientCtrlForm>(
            "gradient", [&] { Trigger(TImgAction::Gradient); },
            [](TGradientCtrlForm& f) {
                f.CxStyle->setCurrentRow(3);
                f.cxBorderWidth->setValue(4);
            },
            [](TGradientCtrlForm& f, TBitmap32& e) {
                const TGradient32& shown = *f.Gradient();
                TGradient32 painter(&e);
                painter.SetStartColor(shown.StartColor());
                painter.SetEndColor(shown.EndColor());
                painter.SetBorderColor(shown.BorderColor());
                painter.SetBorderWidth(shown.BorderWidth());
                painter.SetRotation(shown.Rotation());
                painter.SetShift(shown.Shift());
                painter.SetStyle(shown.Style());
            });

        // Saved and opened again: the same background and layer.
        TBitmap32 layerDone;
        layerDone.Assign(LayerBitmap());
        TBitmap32 backgroundDone;
        backgroundDone.Assign(Doc().Background());
        dialogs->QueueFileName(savedFile);
        Trigger(TImgAction::ImageSaveAs);
        dialogs->QueueFileName(savedFile);
        Trigger(TImgAction::ImageLoadFromFile);
        const std::vector<TExtBitmapLayer*> layers = Doc().BitmapLayers();
        ASSERT_EQ(layers.size(), 1u);
        EXPECT_TRUE(SamePixels(layers[0]->Bitmap(), layerDone));
        EXPECT_TRUE(SamePixels(Doc().Background(), backgroundDone));
        Doc().FlattenedImage(flattened);
        Trigger(TImgAction::ApplyAndClose);
    });
    EXPECT_EQ(Editor->ExecuteFor(&picture), mrOk);
    EXPECT_TRUE(SamePixels(picture, flattened));
}

TEST_F(ImageEditorEffectsWindow, TheSubmenusHold29ItemsHoweverOftenTheEditorOpens)
{
    for (int opening = 0; opening < 3; ++opening) {
        Editor->ExecuteFor(nullptr, 0, -1, 0);
        ASSERT_TRUE(Editor->isVisible());
        Editor->close();
    }
    Editor->ExecuteFor(nullptr, 0, -1, 0);
    for (QMenu* menu : {Editor->StandardEffectsMenu(), Editor->MatrixEffectsMenu()}) {
        SCOPED_TRACE(menu->title().toStdString());
        const QList<QAction*> items = menu->actions();
        ASSERT_EQ(items.size(), 29);
        EXPECT_TRUE(items[1]->isSeparator());
        EXPECT_EQ(items[0]->data().toInt(), 0);
        EXPECT_EQ(items[28]->data().toInt(), 27);
        EXPECT_TRUE(menu->menuAction()->isEnabled());
    }
    EXPECT_EQ(Editor->StandardEffectsMenu()->actions()[0]->text(), QStringLiteral("Open Standard Effects Dialog..."));
    EXPECT_EQ(Editor->MatrixEffectsMenu()->actions()[0]->text(), QStringLiteral("Open Matrix Effects Dialog..."));
    EXPECT_EQ(Editor->StandardEffectsMenu()->actions()[15]->text(), StandardEffectNames[14]);
    EXPECT_EQ(Editor->MatrixEffectsMenu()->actions()[2]->text(), QString::fromLatin1(MatrixPresetNames[1]));

    // Each item opens its dialog on that entry; the dialog item on the first.
    for (int tag : {0, 1, 14, 27}) {
        int matrixEntry = -2;
        OnModal<TMatrixEffectsCTRLForm>([&](TMatrixEffectsCTRLForm& f) {
            matrixEntry = f.ItemIndex();
            f.CancelButton->click();
        });
        Item(Editor->MatrixEffectsMenu(), tag)->trigger();
        EXPECT_EQ(matrixEntry, tag);
        int effectEntry = -2;
        OnModal<TEffectsCTRLForm>([&](TEffectsCTRLForm& f) {
            effectEntry = f.ItemIndex();
            f.CancelButton->click();
        });
        Item(Editor->StandardEffectsMenu(), tag)->trigger();
        EXPECT_EQ(effectEntry, tag);
    }
    EXPECT_FALSE(Doc().Modified());
    Editor->close();
}

TEST_F(ImageEditorEffectsWindow, AfterAnEffectKeptWithOKClosingAsksAndAfterCancelItDoesNot)
{
    Editor->ExecuteFor(nullptr, 0, -1, 0);
    ASSERT_TRUE(Editor->isVisible());
    TScriptedDialogsGuard dialogs;
    OnModal<TColorCtrlFormRGB>([](TColorCtrlFormRGB& f) {
        f.Row(1).SetValue(-80);
        f.CancelButton->click();
    });
    Trigger(TImgAction::AdjustRGB);
    EXPECT_FALSE(Doc().Modified());
    OnModal<TMatrixEffectsCTRLForm>([](TMatrixEffectsCTRLForm& f) { f.CancelButton->click(); });
    Item(Editor->MatrixEffectsMenu(), 3)->trigger();
    Editor->close();
    EXPECT_FALSE(Editor->isVisible());
    EXPECT_TRUE(dialogs->Calls().empty());

    Editor->ExecuteFor(nullptr, 0, -1, 0);
    OnModal<TEffectsCTRLForm>([](TEffectsCTRLForm& f) { f.OKButton->click(); });
    Item(Editor->StandardEffectsMenu(), 14)->trigger();
    EXPECT_TRUE(Doc().Modified());
    // Cancel in the question keeps the editor open with the work; No lets it go.
    dialogs->QueueResult(mrCancel);
    Editor->close();
    EXPECT_TRUE(Editor->isVisible());
    dialogs->QueueResult(mrNo);
    Editor->close();
    EXPECT_FALSE(Editor->isVisible());
    ASSERT_EQ(dialogs->Calls().size(), 2u);
    EXPECT_EQ(dialogs->Calls()[0].Kind, QStringLiteral("MessageDlg"));
    EXPECT_TRUE(dialogs->Calls()[0].Text.contains(QStringLiteral("has Changed")));
}

// In "Standard Effects" and "Custom Matrix Effects", Apply then Cancel leaves the applied effect
// in the picture, yet the dialog answers False: the image counts as changed all the same, and
// closing the editor asks before the effect goes.
TEST_F(ImageEditorEffectsWindow, ApplyThenCancelInTheEffectDialogsLeavesTheImageChanged)
{
    const std::pair<QMenu*, int> entries[] = {{Editor->StandardEffectsMenu(), 6}, {Editor->MatrixEffectsMenu(), 3}};
    for (const auto& [menu, tag] : entries) {
        SCOPED_TRACE(menu->title().toStdString());
        Editor->ExecuteFor(nullptr, 0, -1, 0);
        ASSERT_FALSE(Doc().Modified());
        // Something for the effects to change: bright stripes on the white background.
        for (int x = 0; x < 64; x += 4)
            Doc().Background().FillRect(x, 0, x + 2, 64, 0xFFC0E0F0u);
        TBitmap32 before;
        before.Assign(Doc().Background());
        OnModal<QDialog>([](QDialog& f) {
            f.findChild<QPushButton*>(QStringLiteral("cApplyEffect"))->click();
            f.findChild<QPushButton*>(QStringLiteral("CancelButton"))->click();
        });
        Item(menu, tag)->trigger();
        EXPECT_FALSE(SamePixels(Doc().Background(), before)) << "the applied effect stays";
        EXPECT_TRUE(Doc().Modified());
        TScriptedDialogsGuard dialogs;
        dialogs->QueueResult(mrNo);
        Editor->close();
        ASSERT_EQ(dialogs->Calls().size(), 1u);
        EXPECT_FALSE(Editor->isVisible());
    }
}

// A multi-layer file with a layer of 0 x 5 pixels (a valid file) stopped the sanitizer build
// as it opened, a copy into the rows of an empty bitmap; with such a layer selected "Add Border"
// copied from a null pointer. Such a layer opens, takes every command and every action of the
// "Effects" menu, each dialog confirmed with OK, and is saved and opened again as it was; the
// one of 0 x 7 as the program writes it, the one of 0 x 5 as another writer may.
TEST_F(ImageEditorEffectsWindow, ALayerWithoutWidthTakesEveryCommandAndEveryEffect)
{
    TScriptedDialogsGuard dialogs;
    // The adjustment dialogs are confirmed; any other window (new image, resize, print) closes.
    TModalHookScope hook([](QDialog& dialog) {
        if (auto* adjustment = dynamic_cast<TAdjustmentToolDialog*>(&dialog); adjustment && adjustment->OKButton &&
                                                                             !dynamic_cast<TImgToolDialog*>(&dialog))
            adjustment->OKButton->click();
        else
            dialog.reject();
    });
    for (const auto& [fixture, height] : {std::pair{"nvix_empty_layer_add_border.NVIx", 7},
                                          std::pair{"nvix_layer_0x5_plain_bmp.NVIx", 5}}) {
        SCOPED_TRACE(fixture);
        const QString file = Run.File(QLatin1String(fixture));
        {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(HostileFixture(QStringLiteral("nvix"), QLatin1String(fixture)));
        }
        const auto open = [&, height = height] {
            if (!Editor->isVisible())
                Editor->ExecuteFor(nullptr, 0, -1, 0);
            Doc().LoadImageFile(file);
            const std::vector<TExtBitmapLayer*> layers = Doc().BitmapLayers();
            EXPECT_EQ(layers.size(), 1u);
            if (layers.empty())
                return;
            EXPECT_EQ(layers[0]->Bitmap().Width(), 0);
            EXPECT_EQ(layers[0]->Bitmap().Height(), height);
            Doc().SelectLayer(layers[0]);
            Editor->ImgView().Changed();
            Editor->grab();
        };
        for (const TImgActionInfo& info : ImgActionTable) {
            SCOPED_TRACE(info.Caption);
            open();
            // Questions and file dialogs go unanswered: Cancel.
            Trigger(info.Action);
            Editor->grab();
        }
        for (int tag = 0; tag < StandardEffectCount; ++tag) {
            SCOPED_TRACE(StandardEffectNames[size_t(tag)].toStdString());
            open();
            Item(Editor->StandardEffectsMenu(), tag)->trigger();
            Editor->grab();
        }
        for (int tag = 0; tag < 28; ++tag) {
            SCOPED_TRACE(MatrixPresetNames[size_t(tag)]);
            open();
            Item(Editor->MatrixEffectsMenu(), tag)->trigger();
            Editor->grab();
        }
        open();
        const QString saved = Run.File(QStringLiteral("saved.NVIx"));
        dialogs->QueueFileName(saved);
        Trigger(TImgAction::ImageSaveAs);
        Doc().LoadImageFile(saved);
        const std::vector<TExtBitmapLayer*> layers = Doc().BitmapLayers();
        ASSERT_EQ(layers.size(), 1u);
        EXPECT_EQ(layers[0]->Bitmap().Width(), 0);
        EXPECT_EQ(layers[0]->Bitmap().Height(), height);
    }
    if (Doc().Modified())
        dialogs->QueueResult(mrNo);
    Editor->close();
}

// All adjustment dialogs open where the last one was closed: also after the editor was closed
// and opened again (it read the position of the settings file from the last run back at every
// opening) and after a restart.
TEST_F(ImageEditorEffectsWindow, TheDialogsSharedPositionLastsAcrossOpeningsAndRuns)
{
    const QString layout = Run.File(QStringLiteral("layout.ini"));
    const auto startRun = [] {
        CreateIDEGlobals();
        RegisterIDEForm(VelmoranImageEditorName, IDEFormClass<TVelmoranImageEditor>(), 0, 0, 0);
    };
    const auto editor = [] { return dynamic_cast<TVelmoranImageEditor*>(GetIDEForm(VelmoranImageEditorName, nullptr)); };
    // Opens the editor through the registry, runs one dialog, answers where it opened and
    // leaves it at moveTo.
    const auto dialogAt = [&](QPoint moveTo) {
        EXPECT_EQ(ShowIDEForm(VelmoranImageEditorName, nullptr, 0, -1, 0), 0);
        QPoint openedAt;
        OnModal<TColorCtrlFormRGB>([&](TColorCtrlFormRGB& f) {
            openedAt = f.pos();
            f.move(moveTo);
            f.CancelButton->click();
        });
        editor()->Action(TImgAction::AdjustRGB)->trigger();
        editor()->close();
        return openedAt;
    };
    startRun();
    // The settings file of the run before had the dialogs at (120, 110).
    GetSettingsIni()->WriteInteger(ImageEditorSection, QStringLiteral("LastFormsPosX"), 120);
    GetSettingsIni()->WriteInteger(ImageEditorSection, QStringLiteral("LastFormsPosY"), 110);
    EXPECT_EQ(dialogAt(QPoint(333, 222)), QPoint(120, 110));
    EXPECT_EQ(dialogAt(QPoint(250, 140)), QPoint(333, 222)) << "the editor opened again";
    // The settings page reads the section too.
    LoadImageEditorSettingsFromIni(GetImgDataModule());
    EXPECT_EQ(QPoint(LastFormsPosX, LastFormsPosY), QPoint(250, 140));
    SaveIDELayout(layout);
    FreeIDEGlobals();

    // A new run.
    LastFormsPosX = 0;
    LastFormsPosY = 0;
    startRun();
    LoadIDELayout(layout);
    EXPECT_EQ(dialogAt(QPoint(200, 100)), QPoint(250, 140));
    FreeIDEGlobals();
}

// The focus goes back to the editor after every effect dialog closes, by OK, Cancel, the close
// box or Escape. Standalone it went to the main window behind, so that Alt+F4 began to close
// the whole program. Offscreen the window system's choice is played here; under a window
// manager it is its own.
TEST_F(ImageEditorEffectsWindow, TheEditorIsActiveAgainAfterEveryEffectDialog)
{
    QWidget main;
    main.setWindowTitle(QStringLiteral("main window"));
    main.resize(640, 480);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    Editor->ExecuteFor(nullptr, 0, -1, 0);
    Editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Editor.get()));
    const bool playWindowSystem = QGuiApplication::platformName() == QStringLiteral("offscreen");
    const std::pair<const char*, std::function<void()>> dialogs[] = {
        {"Adjust RGB Color", [&] { Trigger(TImgAction::AdjustRGB); }},
        {"Adjust Curves", [&] { Trigger(TImgAction::AdjustCurves); }},
        {"Gradient", [&] { Trigger(TImgAction::Gradient); }},
        {"Drop Shadow", [&] { Trigger(TImgAction::DropShadow); }},
        {"Standard Effects", [&] { Item(Editor->StandardEffectsMenu(), 6)->trigger(); }},
        {"Custom Matrix Effects", [&] { Item(Editor->MatrixEffectsMenu(), 3)->trigger(); }},
    };
    const std::pair<const char*, std::function<void(TAdjustmentToolDialog&)>> ways[] = {
        {"OK", [](TAdjustmentToolDialog& d) { QTest::mouseClick(d.OKButton, Qt::LeftButton); }},
        {"Cancel", [](TAdjustmentToolDialog& d) { QTest::mouseClick(d.CancelButton, Qt::LeftButton); }},
        {"close box", [](TAdjustmentToolDialog& d) { d.close(); }},
        {"Escape", [](TAdjustmentToolDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
    };
    for (const auto& [dialog, open] : dialogs)
        for (const auto& [way, close] : ways) {
            SCOPED_TRACE(std::string(dialog) + ", " + way);
            bool shown = false;
            OnModal<TAdjustmentToolDialog>([&, close = close](TAdjustmentToolDialog& d) {
                shown = true;
                EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
                if (playWindowSystem)
                    QObject::connect(&d, &QDialog::finished, &main, [&main] { main.activateWindow(); });
                close(d);
            });
            open();
            EXPECT_TRUE(shown);
            EXPECT_TRUE(QTest::qWaitForWindowActive(Editor.get()));
            EXPECT_EQ(QApplication::activeWindow(), Editor.get());
        }
    TScriptedDialogsGuard questions;
    if (Doc().Modified())
        questions->QueueResult(mrNo);
    Editor->close();
}

} // namespace



