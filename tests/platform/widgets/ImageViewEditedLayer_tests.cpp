// The picture a view keeps of what lies below the edited layer: a change of the edited layer or
// of one above it repaints from the picture, a change of anything below composes it anew, and
// either way the buffer is byte for byte what a view without the picture paints.
#include "platform/widgets/ImageView.h"
#include "platform/widgets/RubberBandLayer.h"
#include "support/ViewFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

namespace {

// A checkerboard stage that counts how often it runs, a patterned background, six soft-edged
// blended layers (the fourth one edited) and a selection frame on the edited one on top.
struct TEditedPage {
    TImgView32 View;
    std::vector<TBitmapLayer*> Layers;
    TRubberbandLayer* Frame = nullptr;
    // Counts runs of the custom stage at the bottom of the picture below the edited layer; a run
    // means that part was composed again.
    int StageRuns = 0;

    TEditedPage()
    {
        View.PaintStages().Items(0).Stage = PST_CUSTOM;
        // With ViewOnly set the picture may be kept; clearing it is one of the cases that lose the
        // picture.
        View.PaintStages().Items(0).ViewOnly = true;
        View.OnPaintStage = [this](TCustomImage32&, TBitmap32& buffer, int) {
            ++StageRuns;
            // Draws only inside PaintClip, so a partial repaint keeps the pixels outside it.
            const QRect clip = View.PaintClip(buffer);
            for (int y = clip.top(); y <= clip.bottom(); ++y)
                for (int x = clip.left(); x <= clip.right(); ++x)
                    buffer.SetPixel(x, y, ((x / 4 + y / 4) % 2) ? 0xFFC0C0C0u : 0xFFFFFFFFu);
        };
        View.SetSize(160, 120);
        View.SetScale(1.5f);
        TBitmap32& bg = View.Bitmap();
        bg.SetSize(90, 70);
        std::mt19937 random(5);
        for (int i = 0; i < 90 * 70; ++i)
            bg.Bits()[i] = random() | 0x80000000u;
        bg.SetDrawMode(TDrawMode::dmBlend);
        for (int i = 0; i < 6; ++i) {
            TBitmapLayer* layer = View.Layers().Add<TBitmapLayer>();
            TBitmap32& b = layer->Bitmap();
            // Layer i is 20 + 4i by 15 + 3i at (9i - 5, 6i - 2), with nearest filtering for layers
            // 0 and 3 and linear for the others.
            b.SetSize(20 + 4 * i, 15 + 3 * i);
            for (int k = 0; k < b.Width() * b.Height(); ++k)
                b.Bits()[k] = random();
            b.SetDrawMode(TDrawMode::dmBlend);
            b.SetCombineMode(i % 2 ? TCombineMode::cmMerge : TCombineMode::cmBlend);
            b.SetStretchFilter(i % 3 ? TStretchFilter::sfLinear : TStretchFilter::sfNearest);
            layer->SetScaled(true);
            const float x = float(9 * i - 5), y = float(6 * i - 2);
            layer->SetLocation({x, y, x + float(b.Width()), y + float(b.Height())});
            Layers.push_back(layer);
        }
        Frame = View.Layers().Add<TRubberbandLayer>();
        // The frame is added last and bound to layer 3, so it lies above the edited layer.
        Frame->SetChildLayer(Layers[3]);
        // Layer 3 is edited: the background and layers 0 to 2 lie below it, layers 4 and 5 and the
        // frame above.
        View.SetEditedLayer(Layers[3]);
        View.PaintBuffer();
    }

    std::vector<TColor32> Shown()
    {
        const TBitmap32& b = View.PaintBuffer();
        return std::vector<TColor32>(b.Bits(), b.Bits() + b.Width() * b.Height());
    }
    // What a view without the picture paints now; the picture is kept again after.
    std::vector<TColor32> WithoutPicture()
    {
        // The picture is dropped by clearing the edited layer, and a whole repaint then paints
        // without it.
        TCustomLayer* edited = View.EditedLayer();
        View.SetEditedLayer(nullptr);
        View.Invalidate();
        std::vector<TColor32> shown = Shown();
        // Restoring the edited layer and painting again builds the picture anew, so the next step
        // starts with one kept.
        View.SetEditedLayer(edited);
        View.Invalidate();
        View.PaintBuffer();
        return shown;
    }
};

} // namespace

TEST(ImageViewEditedLayer, ChangesAtOrAboveTheEditedLayerRepaintFromThePicture)
{
    struct TStep {
        const char* Name;
        std::function<void(TEditedPage&)> Change;
    };
    const TStep steps[] = {
        {"the edited layer drawn on", [](TEditedPage& p) { p.Layers[3]->Bitmap().FillRect(2, 2, 9, 6, 0x80FF00FFu); }},
        {"the edited layer moved", [](TEditedPage& p) { Move(p.Layers[3], 3, -2); }},
        {"the edited layer moved through its frame", [](TEditedPage& p) { Move(p.Frame, -1, 4); }},
        {"a layer above moved by a fraction", [](TEditedPage& p) { Move(p.Layers[5], 0.4f, 1.7f); }},
        {"a layer above hidden", [](TEditedPage& p) { p.Layers[4]->SetVisible(false); }},
        {"a layer above drawn on", [](TEditedPage& p) { p.Layers[5]->Bitmap().FillRect(0, 0, 5, 5, 0xFF00FF00u); }},
        {"a layer added on top", [](TEditedPage& p) {
             TBitmapLayer* top = p.View.Layers().Add<TBitmapLayer>();
             top->Bitmap().SetSize(6, 6, 0xC0102030u);
             top->Bitmap().SetDrawMode(TDrawMode::dmBlend);
             top->SetLocation({50, 40, 62, 52});
         }},
        {"the frame's child let go", [](TEditedPage& p) { p.Frame->SetChildLayer(nullptr); }},
    };
    TEditedPage page;
    for (const TStep& step : steps) {
        // The count before the change, to tell whether the change composed the lower part again.
        const int runs = page.StageRuns;
        step.Change(page);
        const std::vector<TColor32> shown = page.Shown();
        // Equal counts mean the stage did not run, so the repaint came from the kept picture.
        EXPECT_EQ(page.StageRuns, runs) << step.Name << ": composed below again";
        EXPECT_TRUE(page.View.KeepsPictureBelowEditedLayer()) << step.Name;
        // Shown is taken before the comparison, so it is the repaint from the picture that is
        // checked, not a fresh one.
        EXPECT_EQ(shown, page.WithoutPicture()) << step.Name;
    }
}

TEST(ImageViewEditedLayer, ChangesBelowTheEditedLayerComposeThePictureAnew)
{
    struct TStep {
        const char* Name;
        std::function<void(TEditedPage&)> Change;
    };
    const TStep steps[] = {
        {"a layer below drawn on", [](TEditedPage& p) { p.Layers[1]->Bitmap().FillRect(1, 1, 8, 8, 0xFF0000FFu); }},
        {"a layer below moved", [](TEditedPage& p) { Move(p.Layers[0], 2, 1); }},
        {"a layer below hidden", [](TEditedPage& p) { p.Layers[2]->SetVisible(false); }},
        {"a layer below shown again", [](TEditedPage& p) { p.Layers[2]->SetVisible(true); }},
        {"a layer below cropped", [](TEditedPage& p) { p.Layers[0]->SetCropped(true); }},
        {"a layer above sent to the back", [](TEditedPage& p) { p.View.Layers().Move(5, 0); }},
        {"a layer inserted below", [](TEditedPage& p) {
             TBitmapLayer* layer = p.View.Layers().InsertNew<TBitmapLayer>(1);
             layer->Bitmap().SetSize(10, 10, 0xFF804020u);
             layer->SetScaled(true);
             layer->SetLocation({30, 5, 40, 15});
         }},
        {"a layer below freed", [](TEditedPage& p) { p.View.Layers().Delete(0); }},
        {"the edited layer sent down one", [](TEditedPage& p) {
             TCustomLayer* edited = p.View.EditedLayer();
             // Moving the edited layer down one puts layer 2 above it, which changes what lies
             // below.
             edited->SetIndex(edited->Index() - 1);
         }},
        {"the background drawn on", [](TEditedPage& p) { p.View.Bitmap().FillRect(0, 0, 30, 20, 0xFF00FFFFu); }},
        {"the background's filter changed", [](TEditedPage& p) {
             p.View.Bitmap().SetStretchFilter(TStretchFilter::sfLinear);
             p.View.Changed();
         }},
        {"the background's master alpha set without telling", [](TEditedPage& p) {
             p.View.Bitmap().SetMasterAlpha(120);
             // The master alpha alone is not reported, so Invalidate has to be enough to compose
             // the picture anew.
             p.View.Invalidate();
         }},
        {"zoomed", [](TEditedPage& p) { p.View.SetScale(2.25f); }},
        {"scrolled", [](TEditedPage& p) { p.View.SetScrollPos(3, 4); }},
        {"the view's colour", [](TEditedPage& p) { p.View.SetColor(clNavy); }},
        {"the view resized", [](TEditedPage& p) { p.View.SetSize(150, 130); }},
        {"a stage switched off", [](TEditedPage& p) {
             p.View.PaintStages().Items(1).RunTime = false;
             p.View.Invalidate();
         }},
    };
    TEditedPage page;
    for (const TStep& step : steps) {
        const int runs = page.StageRuns;
        step.Change(page);
        const std::vector<TColor32> shown = page.Shown();
        EXPECT_GT(page.StageRuns, runs) << step.Name << ": the picture was kept";
        EXPECT_EQ(shown, page.WithoutPicture()) << step.Name;
    }
}

TEST(ImageViewEditedLayer, NoPictureWhereSomethingBelowPaintsFromOutside)
{
    struct TCase {
        const char* Name;
        std::function<void(TEditedPage&)> Set;
    };
    const TCase cases[] = {
        {"no edited layer", [](TEditedPage& p) { p.View.SetEditedLayer(nullptr); }},
        {"the edited layer freed", [](TEditedPage& p) { p.View.Layers().Remove(p.Layers[3]); }},
        {"a layer below with a paint handler", [](TEditedPage& p) { p.Layers[1]->OnPaint = [](TCustomLayer*, TBitmap32&) {}; }},
        {"a custom stage that draws from outside", [](TEditedPage& p) { p.View.PaintStages().Items(0).ViewOnly = false; }},
        {"the frame below the edited layer", [](TEditedPage& p) { p.Frame->SetIndex(1); }},
    };
    for (const TCase& c : cases) {
        TEditedPage page;
        // Each case starts from a fresh page that keeps the picture.
        ASSERT_TRUE(page.View.KeepsPictureBelowEditedLayer());
        c.Set(page);
        // Invalidate forces a whole repaint, so the case's effect shows at once.
        page.View.Invalidate();
        const int runs = page.StageRuns;
        const std::vector<TColor32> shown = page.Shown();
        EXPECT_FALSE(page.View.KeepsPictureBelowEditedLayer()) << c.Name;
        page.View.Invalidate();
        page.Shown();
        // Two runs for two whole paints: without the picture the stage runs on every repaint.
        EXPECT_EQ(page.StageRuns, runs + 2) << c.Name;
        page.View.SetEditedLayer(nullptr);
        page.View.Invalidate();
        // The paint without the picture must match a paint with no edited layer at all.
        EXPECT_EQ(shown, page.Shown()) << c.Name;
    }
}

TEST(ImageViewEditedLayer, PaintingIntoATargetIgnoresThePicture)
{
    TEditedPage page;
    TBitmap32 kept, fresh;
    kept.SetSize(90, 70, 0xFF000000u);
    fresh.SetSize(90, 70, 0xFF000000u);
    // Both targets start opaque black, so any difference comes from what is painted into them.
    page.View.PaintTo(kept, QRect(0, 0, 90, 70));
    page.View.SetEditedLayer(nullptr);
    page.View.PaintTo(fresh, QRect(0, 0, 90, 70));
    EXPECT_EQ(std::vector<TColor32>(kept.Bits(), kept.Bits() + 90 * 70),
              std::vector<TColor32>(fresh.Bits(), fresh.Bits() + 90 * 70));
}
