// A page object's picture walked through the program's image editor as a user would: a
// translucent layer added, "Add Border" and "Gradient" on it, an RGB shift confirmed with OK,
// then the editor's close box, whose question is answered with apply; the page object's picture
// is then the composition of the layer's own pixels over the picture, byte for byte.

#include "designer/objecteditors/PageObjectImageEditors.h"

#include "common/ModalSteps.h"
#include "common/PixelChecks.h"
#include "designer/app/ProgramModule.h"
#include "designer/app/UnitIDEForms.h"
#include "designer/support/DesignerTestSupport.h"
#include "designer/support/ImageEditorDriving.h"
#include "designer/support/ImageEditorsFixture.h"
#include "document/XSkinPageObjects.h"
#include "imageeditor/APIForImagesReg.h"
#include "imageeditor/FVelmoranImageEditor.h"
#include "imageeditor/ImageEditorFrames.h"
#include "imageeditor/xImgFrameForExtraRubberLayer.h"
#include "imageeditor/xImgFrameForGridLayer.h"
#include "imageeditor/xImgModule.h"
#include "imaging/colour/XGR32_G32ColorPickerPanel.h"
#include "imaging/effects/XGR32_ColorShifts.h"
#include "imaging/effects/XGR32_Effects.h"
#include "imaging/effects/XGR32_Gradient.h"
#include "imaging/effects/dialogs/XGR32_DialogsVariables.h"
#include "imaging/effects/dialogs/XGR32_DlgColorAdj.h"
#include "imaging/effects/dialogs/XGR32_DlgEffectsAdj.h"
#include "imaging/effects/dialogs/XGR32_DlgGradient.h"
#include "imaging/layers/XGR32_LayerCursors.h"
#include "kernel/IDEFormRegistry.h"
#include "platform/core/Dialogs.h"
#include "platform/gfx/Color32.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <algorithm>

using namespace DesignerTest;
using VelmoranTests::OnModal;

namespace {

class PageObjectImageEditWalk : public TImageEditorsTest {
protected:
    void SetUp() override
    {
        TImageEditorsTest::SetUp();
        LoadCursorSet();
        ResetImageEditorSettings(GetImgDataModule());
        LastFormsPosX = 300;
        LastFormsPosY = 100;
    }
    void TearDown() override
    {
        TImageEditorsTest::TearDown();
        LastFormsPosX = 0;
        LastFormsPosY = 0;
    }
    /** A picture object of 64 x 48 opaque ramps, its picture editor open on it modelessly. */
    void OpenPictureEditor()
    {
        Picture = static_cast<TPagePicture*>(Objects.Add(TPagePicture::StaticClass()));
        Picture->Bitmap.SetSize(64, 48);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                Picture->Bitmap.SetPixel(x, y, Color32(uint8_t(x * 4), uint8_t(200 - y * 3), uint8_t(x * y % 256), 255));
        Original.Assign(Picture->Bitmap);
        ShowIDEForm(QStringLiteral("EditPicture"), Picture, 0, 0, 0);
        Window = qobject_cast<TPageObjectImagesForm*>(GetIDEForm(QStringLiteral("EditPicture"), nullptr));
        ASSERT_NE(Window, nullptr);
    }

    /** The editor's close box, its question answered with apply. */
    void CloseAnsweringApply(QWidget& editor)
    {
        Dialogs->ClearCalls();
        Dialogs->QueueResult(mrYes);
        editor.close();
        EXPECT_FALSE(editor.isVisible());
        ASSERT_EQ(Dialogs->Calls().size(), 1u);
        EXPECT_EQ(Dialogs->Calls()[0].Text, QStringLiteral("\"Image\" has Changed \rApply changes before closing?"));
    }
    /** The picture editor's Apply: the object's picture is then expected, byte for byte. */
    void ExpectAppliedPicture(const TBitmap32& expected)
    {
        Window->ActionApply->trigger();
        ASSERT_EQ(Picture->Bitmap.Width(), expected.Width());
        ASSERT_EQ(Picture->Bitmap.Height(), expected.Height());
        EXPECT_TRUE(SamePixels(Picture->Bitmap, expected));
    }

    TPagePicture* Picture = nullptr;
    TBitmap32 Original;   // the picture as it was
    TPageObjectImagesForm* Window = nullptr;
};

QAction* Item(QMenu* menu, int tag)
{
    for (QAction* action : menu->actions())
        if (!action->isSeparator() && action->data().toInt() == tag)
            return action;
    return nullptr;
}

} // namespace

TEST_F(PageObjectImageEditWalk, ATranslucentLayerWithEffectsAppliedByTheCloseBoxReachesThePictureAsComposed)
{
    ASSERT_NO_FATAL_FAILURE(OpenPictureEditor());
    const TBitmap32& original = Original;
    TPageObjectImagesForm* window = Window;

    constexpr TColor32 kLayerColour = 0xA0FF8000u;
    constexpr int kOpacity = 128;
    TBitmap32 layerPixels;  // what the layer holds when the editor closes
    int steps = 0;
    OnModalImageEditor([&](TVelmoranImageEditor& editor) {
        editor.resize(900, 640);
        QCoreApplication::processEvents();
        TImageEditorDocument& doc = editor.Document();
        // A translucent layer: filled with a translucent colour, its opacity at half.
        editor.Action(TImgAction::NewEmptyLayer)->trigger();
        ASSERT_NE(doc.SelectedLayer(), nullptr);
        editor.Frames().SetToolColor(kLayerColour);
        editor.Action(TImgAction::FillSelectedLayer)->trigger();
        auto* panel = dynamic_cast<TFrameForImageExtraRLayer*>(editor.Frames().LayerPanel());
        ASSERT_NE(panel, nullptr);
        panel->cOpacity->setValue(kOpacity);
        ASSERT_EQ(doc.SelectedLayer()->Bitmap().MasterAlpha(), kOpacity);

        OnModal<TEffectsCTRLForm>([&](TEffectsCTRLForm& f) {
            f.Row(1).SetValue(96);
            f.Row(2).SetValue(80);
            f.OKButton->click();
            ++steps;
        });
        Item(editor.StandardEffectsMenu(), 13)->trigger();
        OnModal<TGradientCtrlForm>([&](TGradientCtrlForm& f) {
            f.CxStyle->setCurrentRow(9); // gsLinearH
            f.OKButton->click();
            ++steps;
        });
        editor.Action(TImgAction::Gradient)->trigger();
        OnModal<TColorCtrlFormRGB>([&](TColorCtrlFormRGB& f) {
            f.Row(1).SetValue(40);
            f.Row(3).SetValue(-30);
            f.OKButton->click();
            ++steps;
        });
        editor.Action(TImgAction::AdjustRGB)->trigger();
        // The modal hook is the image editor's again for what follows.
        layerPixels.Assign(doc.SelectedLayer()->Bitmap());
        EXPECT_EQ(layerPixels.DrawMode(), TDrawMode::dmBlend);
        EXPECT_EQ(layerPixels.MasterAlpha(), kOpacity);
        EXPECT_TRUE(doc.HasUnappliedWork());

        // The close box asks; apply.
        CloseAnsweringApply(editor);
    });
    window->Slot(0).EditImage->trigger();
    SetModalHook(nullptr);
    ASSERT_EQ(steps, 3);

    // The layer's pixels are those of the three effects in turn on the filled layer.
    TBitmap32 made(64, 48);
    made.Clear(kLayerColour);
    ApplyStandardEffect(made, 13, 96, 80, 0);
    {
        TGradient32 gradient(&made);
        gradient.SetStartColor(clBlack);
        gradient.SetEndColor(clWhite);
        gradient.SetStyle(TGradient32Style::gsLinearH);
    }
    AdjustRGBChannels(made, 40, 0, -30);
    EXPECT_TRUE(SamePixels(made, layerPixels));

    // Composed as the layer is drawn: blended, at half opacity, over the picture.
    TBitmap32 expected;
    expected.Assign(original);
    made.SetDrawMode(TDrawMode::dmBlend);
    made.SetMasterAlpha(kOpacity);
    made.DrawTo(expected, 0, 0);
    ExpectAppliedPicture(expected);
    window->close();
}

// The same walk with the grid shown: a layer added and painted with the pencil, an RGB shift
// confirmed with OK, the close box answered with apply. The page object's picture is the
// composition of the picture and the layer, byte for byte, with no grid pixel in it; the grid's
// lines were painted into it.
TEST_F(PageObjectImageEditWalk, WithTheGridShownThePictureTakesTheLayerAndNoGridPixel)
{
    ASSERT_NO_FATAL_FAILURE(OpenPictureEditor());
    const TBitmap32& original = Original;
    TPageObjectImagesForm* window = Window;
    constexpr TColor32 kGridColour = 0xFF00FF00u;   // in neither the picture nor the layer
    TBitmap32 layerPixels;
    bool confirmed = false;
    OnModalImageEditor([&](TVelmoranImageEditor& editor) {
        editor.resize(900, 640);
        QCoreApplication::processEvents();
        TImageEditorDocument& doc = editor.Document();
        auto* grid = dynamic_cast<TFrameForImageGridLayer*>(editor.Frames().GridFrame());
        ASSERT_NE(grid, nullptr);
        grid->cGridSize->setValue(6);
        grid->cPickerPanel[0]->Swatch().SetSelectedColor(kGridColour);
        grid->cPickerPanel1Change();
        grid->cGridVisible->setChecked(true);
        ASSERT_TRUE(doc.GridLayer()->Visible());
        // The grid shows over the picture.
        const TBitmap32& shown = editor.ImgView().PaintBuffer();
        const QRect image = editor.ImgView().GetBitmapRect();
        int gridPixels = 0;
        for (int y = image.top(); y <= image.bottom(); ++y)
            for (int x = image.left(); x <= image.right(); ++x)
                gridPixels += shown.Pixel(x, y) == kGridColour;
        EXPECT_GT(gridPixels, 100);

        editor.Action(TImgAction::NewEmptyLayer)->trigger();
        ASSERT_NE(doc.SelectedLayer(), nullptr);
        PencilStroke(editor, 0xC0FF2000u, 6, 50, 20);
        PencilStroke(editor, 0xFF2040FFu, 10, 30, 34);
        OnModal<TColorCtrlFormRGB>([&](TColorCtrlFormRGB& f) {
            f.Row(2).SetValue(60);
            f.OKButton->click();
            confirmed = true;
        });
        editor.Action(TImgAction::AdjustRGB)->trigger();
        layerPixels.Assign(doc.SelectedLayer()->Bitmap());
        EXPECT_NE(layerPixels.Pixel(28, 20), 0x00FFFFFFu);   // painted

        CloseAnsweringApply(editor);
    });
    window->Slot(0).EditImage->trigger();
    SetModalHook(nullptr);
    ASSERT_TRUE(confirmed);

    // The layer, as it is drawn (blended at its own master alpha), over the picture.
    TBitmap32 expected;
    expected.Assign(original);
    layerPixels.DrawTo(expected, 0, 0);
    ExpectAppliedPicture(expected);
    int gridPixels = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            gridPixels += Picture->Bitmap.Pixel(x, y) == kGridColour;
    EXPECT_EQ(gridPixels, 0);
    window->close();
}
