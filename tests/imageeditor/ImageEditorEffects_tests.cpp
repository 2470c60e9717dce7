// The image editor's "Effects" menu without a window: when its commands run, which dialog they
// open on which bitmap, the two submenus built once from the effects' names, what OK and Cancel
// leave the image, and a preview that resizes the bitmap followed by the frame and the status.
#include "imageeditor/ImageEditorDocument.h"

#include "imageeditor/support/DocumentTest.h"

#include "imaging/effects/XGR32_Convolution.h"
#include "imaging/effects/XGR32_Effects.h"
#include "imaging/effects/XGR32_Gradient.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

class ImageEditorEffects : public TDocumentTest {};

struct TEffectCommand {
    TImgAction Action;
    TImgAdjustment Kind;
};
const TEffectCommand EffectCommands[] = {
    {TImgAction::AdjustRGB, TImgAdjustment::RGB},           {TImgAction::AdjustHSL, TImgAdjustment::HSL},
    {TImgAction::AdjustCMYK, TImgAdjustment::CMYK},         {TImgAction::AdjustContrast, TImgAdjustment::Contrast},
    {TImgAction::AdjustCurves, TImgAdjustment::Curves},     {TImgAction::Gradient, TImgAdjustment::Gradient},
    {TImgAction::DropShadow, TImgAdjustment::DropShadow},
};

TEST_F(ImageEditorEffects, CommandsAreEnabledExactlyWhileThePaintToolsHaveABitmap)
{
    for (const TEffectCommand& c : EffectCommands)
        EXPECT_TRUE(Doc.Enabled(c.Action)) << ImgActionCaption(c.Action).toStdString();
    EXPECT_TRUE(Doc.EffectsMenuEnabled());

    // The tools lose their bitmap: every effect is off, and nothing opens.
    Host.SetToolBitmap(nullptr);
    Doc.RefreshMenus();
    EXPECT_FALSE(Doc.EffectsMenuEnabled());
    EXPECT_EQ(Doc.EffectBitmap(), nullptr);
    for (const TEffectCommand& c : EffectCommands) {
        EXPECT_FALSE(Doc.Enabled(c.Action)) << ImgActionCaption(c.Action).toStdString();
        EXPECT_FALSE(Doc.Execute(c.Action));
    }
    Doc.EffectsMenuClick(3);
    Doc.MatrixEffectsMenuClick(3);
    EXPECT_TRUE(Host.AdjustmentRuns.empty());

    // A selected layer gives them its bitmap again.
    TExtBitmapLayer* layer = AddLayer();
    EXPECT_TRUE(Doc.EffectsMenuEnabled());
    EXPECT_EQ(Doc.EffectBitmap(), &layer->Bitmap());
    for (const TEffectCommand& c : EffectCommands)
        EXPECT_TRUE(Doc.Enabled(c.Action)) << ImgActionCaption(c.Action).toStdString();
}

TEST_F(ImageEditorEffects, EachCommandOpensItsDialogOnTheSelectedLayerElseTheBackground)
{
    TExtBitmapLayer* layer = AddLayer();
    for (TBitmap32* expected : {&layer->Bitmap(), &View.Bitmap()}) {
        Doc.SelectLayer(expected == &View.Bitmap() ? nullptr : layer);
        for (const TEffectCommand& c : EffectCommands) {
            Host.AdjustmentRuns.clear();
            SCOPED_TRACE(ImgActionCaption(c.Action).toStdString());
            EXPECT_TRUE(Doc.Execute(c.Action));
            ASSERT_EQ(Host.AdjustmentRuns.size(), 1u);
            EXPECT_EQ(Host.AdjustmentRuns[0].Kind, c.Kind);
            EXPECT_EQ(Host.AdjustmentRuns[0].Bitmap, expected);
        }
    }
}

TEST_F(ImageEditorEffects, SubmenusHold29ItemsBuiltOnceHoweverOftenTheEditorOpens)
{
    int builds = 0;
    Doc.OnEffectMenusChanged = [&] { ++builds; };
    for (int opening = 0; opening < 3; ++opening) {
        Doc.ClearEditor();
        Doc.ExecuteFor(nullptr);
    }
    EXPECT_EQ(builds, 0) << "built at the first opening and kept";
    struct TSubmenu {
        const std::vector<TEffectMenuItem>& Items;
        QString DialogItem;
        std::function<QString(int)> Name;
    };
    const TSubmenu submenus[] = {
        {Doc.StandardEffectsMenu(), QStringLiteral("Open Standard Effects Dialog..."),
         [](int i) { return StandardEffectNames[size_t(i)]; }},
        {Doc.MatrixEffectsMenu(), QStringLiteral("Open Matrix Effects Dialog..."),
         [](int i) { return QString::fromLatin1(MatrixPresetNames[size_t(i)]); }},
    };
    for (const TSubmenu& menu : submenus) {
        SCOPED_TRACE(menu.DialogItem.toStdString());
        ASSERT_EQ(menu.Items.size(), 29u);
        EXPECT_EQ(menu.Items[0].Caption, menu.DialogItem);
        EXPECT_EQ(menu.Items[0].Tag, 0);
        EXPECT_FALSE(menu.Items[0].Separator);
        EXPECT_TRUE(menu.Items[1].Separator);
        for (int tag = 1; tag <= 27; ++tag) {
            const TEffectMenuItem& item = menu.Items[size_t(tag + 1)];
            EXPECT_FALSE(item.Separator);
            EXPECT_EQ(item.Tag, tag);
            EXPECT_EQ(item.Caption, menu.Name(tag));
        }
    }
    EXPECT_EQ(Doc.StandardEffectsMenu()[2].Caption, QStringLiteral("Add Mono Noise"));
    EXPECT_EQ(Doc.StandardEffectsMenu()[28].Caption, QStringLiteral("Tile"));
}

TEST_F(ImageEditorEffects, SubmenuItemsOpenTheirDialogOnTheirEntry)
{
    TExtBitmapLayer* layer = AddLayer();
    for (const TEffectMenuItem& item : Doc.StandardEffectsMenu())
        if (!item.Separator)
            Doc.EffectsMenuClick(item.Tag);
    for (const TEffectMenuItem& item : Doc.MatrixEffectsMenu())
        if (!item.Separator)
            Doc.MatrixEffectsMenuClick(item.Tag);
    // A sender that is no menu item counts as -1.
    Doc.EffectsMenuClick(-1);
    Doc.MatrixEffectsMenuClick(-1);
    ASSERT_EQ(Host.AdjustmentRuns.size(), 56u);
    for (int i = 0; i < 56; ++i) {
        const auto& run = Host.AdjustmentRuns[size_t(i)];
        EXPECT_EQ(run.Kind, i < 28 ? TImgAdjustment::StandardEffects : TImgAdjustment::MatrixEffects) << i;
        EXPECT_EQ(run.Index, i % 28) << i;
        EXPECT_EQ(run.Bitmap, &layer->Bitmap()) << i;
    }
}

TEST_F(ImageEditorEffects, OKMarksTheImageChangedAndCancelDoesNot)
{
    const std::function<void()> runs[] = {
        [&] { Doc.Execute(TImgAction::AdjustContrast); },
        [&] { Doc.EffectsMenuClick(5); },
        [&] { Doc.MatrixEffectsMenuClick(5); },
    };
    for (const auto& run : runs) {
        Doc.ClearEditor();
        Doc.ExecuteFor(nullptr);
        ASSERT_FALSE(Doc.Modified());
        Host.Adjustment = {};
        run();
        EXPECT_FALSE(Doc.Modified()) << "Cancel";
        Host.Adjustment = [](TBitmap32& b) {
            b.Clear(0xFF123456u);
            return true;
        };
        run();
        EXPECT_TRUE(Doc.Modified()) << "OK";
        EXPECT_EQ(View.Bitmap().Pixel(0, 0), 0xFF123456u);
    }
    EXPECT_EQ(Host.AdjustmentRuns.size(), 6u);
}

TEST_F(ImageEditorEffects, APreviewThatResizesTheLayerIsFollowedByFrameListAndStatus)
{
    TExtBitmapLayer* layer = AddLayer();
    ASSERT_EQ(Doc.SelectionFrame()->ChildWidth(), 256);
    int frameWidthWhileOpen = 0;
    QString statusWhileOpen;
    int listChanges = 0;
    Doc.OnLayerListChanged = [&] { ++listChanges; };
    Host.Adjustment = [&](TBitmap32& b) {
        // What a preview of "Add Border" does: the bitmap grows and signals its change.
        b.SetSize(300, 200, 0xFF000000u);
        b.Changed();
        frameWidthWhileOpen = Doc.SelectionFrame()->ChildWidth();
        statusWhileOpen = Doc.StatusPanels()[0];
        EXPECT_EQ(listChanges, 0);
        return true;
    };
    Host.BoundFrame = nullptr;
    EXPECT_TRUE(Doc.Execute(TImgAction::DropShadow));
    EXPECT_EQ(frameWidthWhileOpen, 300);
    EXPECT_EQ(statusWhileOpen, QStringLiteral("Image Size: 256 x 256"));
    EXPECT_EQ(Doc.SelectionFrame()->ChildWidth(), 300);
    EXPECT_EQ(Doc.SelectionFrame()->ChildHeight(), 200);
    EXPECT_EQ(Host.BoundFrame, Doc.SelectionFrame());
    EXPECT_GE(listChanges, 1);
    EXPECT_EQ(Doc.SelectedLayer(), layer);
    EXPECT_EQ(Doc.SelectedRow(), 0);

    // On the background the status line follows while the dialog previews.
    Doc.SelectLayer(nullptr);
    Host.Adjustment = [&](TBitmap32& b) {
        b.SetSize(320, 240, 0xFF000000u);
        b.Changed();
        statusWhileOpen = Doc.StatusPanels()[0];
        return false;
    };
    Doc.EffectsMenuClick(13);
    EXPECT_EQ(statusWhileOpen, QStringLiteral("Image Size: 320 x 240"));
    EXPECT_EQ(Doc.StatusPanels()[0], QStringLiteral("Image Size: 320 x 240"));
    // The view's own change handler is back as it was.
    EXPECT_FALSE(View.OnChange);
}

// An effect changes the pixels of a layer or of the background, never how the editor composes
// it. "Add Border", the grey-level effects and "Gradient" give their bitmap the drawing
// properties of a new one (opaque drawing, full master alpha): a translucent layer then
// covered what lay below it, Export gave its transparent pixels and Apply wiped the picture it
// was handed. A translucent layer over an opaque picture: each effect with OK gives the
// effect's pixels blended over the picture, in the previews too; with Cancel, the picture
// before.
TEST_F(ImageEditorEffects, AnEffectChangesPixelsNeverHowTheLayerIsComposed)
{
    struct TCase {
        const char* Name;
        std::function<void(TBitmap32&)> Effect;
        std::function<void(TImageEditorDocument&)> Open;
    };
    const auto standard = [](int effect, int p0 = 0, int p1 = 0) {
        return [=](TBitmap32& b) { ApplyStandardEffect(b, effect, p0, p1, 0); };
    };
    const auto entry = [](int effect) { return [=](TImageEditorDocument& doc) { doc.EffectsMenuClick(effect); }; };
    const TCase cases[] = {
        {"Add Border", standard(13, 96, 80), entry(13)},
        {"GreyScale Erosion", standard(20), entry(20)},
        {"GreyScale Dilation", standard(21), entry(21)},
        {"GreyScale Opening", standard(22), entry(22)},
        {"GreyScale Closing", standard(23), entry(23)},
        {"ItAndMiss", standard(24), entry(24)},
        {"Outline", standard(26), entry(26)},
        {"Gradient",
         [](TBitmap32& b) {
             TGradient32 gradient(&b);
             gradient.SetStartColor(clNavy);
             gradient.SetStyle(TGradient32Style::gsLinearH);
         },
         [](TImageEditorDocument& doc) { doc.Execute(TImgAction::Gradient); }},
    };
    Host.CloseWindow();
    for (const TCase& c : cases)
        for (const bool ok : {true, false}) {
            SCOPED_TRACE(std::string(c.Name) + (ok ? " OK" : " Cancel"));
            TBitmap32 picture(64, 48);
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 64; ++x)
                    picture.SetPixel(x, y, Color32(uint8_t(x * 4), uint8_t(y * 5), 200, 255));
            TBitmap32 expected, exported, layerAfter, original;
            bool keptWhilePreviewing = false;
            Host.WhileModal = [&] {
                TExtBitmapLayer* layer = AddLayer();
                TBitmap32& b = layer->Bitmap();
                for (int y = 0; y < b.Height(); ++y)
                    for (int x = 0; x < b.Width(); ++x)
                        b.SetPixel(x, y, Color32(255, uint8_t(x * 3), uint8_t(y * 2), uint8_t(40 + (x + y) % 180)));
                b.SetMasterAlpha(160); // the layer panel's opacity
                original.Assign(b);
                // What the view and Apply should draw: the effect's pixels, drawn the layer's way.
                layerAfter.Assign(b);
                if (ok)
                    c.Effect(layerAfter);
                TBitmap32 drawn;
                drawn.Assign(layerAfter);
                drawn.SetDrawMode(original.DrawMode());
                drawn.SetCombineMode(original.CombineMode());
                drawn.SetMasterAlpha(original.MasterAlpha());
                expected.Assign(picture);
                drawn.DrawTo(expected, 0, 0);
                Host.Adjustment = [&](TBitmap32& target) {
                    c.Effect(target); // a preview: the effect signals its change
                    keptWhilePreviewing = target.DrawMode() == original.DrawMode() && target.MasterAlpha() == 160;
                    if (!ok)
                        target.Assign(original); // Cancel puts the picture back
                    return ok;
                };
                c.Open(Doc);
                EXPECT_EQ(b.DrawMode(), original.DrawMode());
                EXPECT_EQ(b.CombineMode(), original.CombineMode());
                EXPECT_EQ(b.MasterAlpha(), 160);
                EXPECT_TRUE(SamePicture(b, layerAfter));
                Doc.FlattenedImage(exported);
                Doc.Execute(TImgAction::ApplyAndClose);
            };
            Doc.ExecuteFor(&picture);
            EXPECT_TRUE(keptWhilePreviewing);
            EXPECT_TRUE(SamePicture(exported, expected)) << "Export";
            EXPECT_TRUE(SamePicture(picture, expected)) << "Apply";
        }

    // On the background: after "Gradient", a picture imported later is drawn blended again.
    Doc.ExecuteFor(nullptr);
    ASSERT_EQ(Doc.Background().DrawMode(), TDrawMode::dmBlend);
    Host.Adjustment = [](TBitmap32& target) {
        TGradient32 gradient(&target);
        return true;
    };
    Doc.Execute(TImgAction::Gradient);
    EXPECT_EQ(Doc.Background().DrawMode(), TDrawMode::dmBlend);
}

// In "Standard Effects" and "Custom Matrix Effects", Apply then Cancel leaves the applied effect
// in the picture while the dialog answers False: the image counts as changed all the same, so
// that closing asks before the effect goes.
TEST_F(ImageEditorEffects, ADialogThatLeavesThePictureChangedMarksTheImageChanged)
{
    const std::function<void()> runs[] = {
        [&] { Doc.EffectsMenuClick(5); },
        [&] { Doc.MatrixEffectsMenuClick(5); },
        [&] { Doc.Execute(TImgAction::AdjustRGB); },
    };
    for (const auto& run : runs) {
        Doc.ClearEditor();
        Doc.ExecuteFor(nullptr);
        ASSERT_FALSE(Doc.Modified());
        Host.Adjustment = [](TBitmap32& b) {
            b.FillRect(0, 0, 4, 4, 0xFF123456u); // Apply, then Cancel restores to that
            return false;
        };
        run();
        EXPECT_TRUE(Doc.Modified());
        EXPECT_EQ(View.Bitmap().Pixel(1, 1), 0xFF123456u);
    }
}

} // namespace
