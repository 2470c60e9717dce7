/*
 * Tests the phone-screen geometry helpers and the holder of the status-bar layers.
 * PageTypeGeometry and PageObjectOffset map screen types 0 to 2 to a page size, the bars that page
 * has and where its objects start. PaintPhoneScreen paints the 208x320 screen picture.
 * TStatusBarLayers creates, keeps or frees bar layers on an image view as the page type changes,
 * and it must notice when the view frees those layers itself. The fixture paints the screen before
 * each test and clears the view's layers after it.
 */
#include "designer/canvas/PhoneScreenGeometry.h"

#include "designer/app/ProgramModule.h"
#include "platform/widgets/ImageView.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class PhoneScreenGeometryTest : public ::testing::Test {
protected:
    void SetUp() override { PaintPhoneScreen(View.Bitmap()); }
    void TearDown() override { View.Layers().Clear(); }

    TCustomImage32 View;
    // Bars points at layers that View owns, so the tests that clear View's layers check that the
    // holder notices.
    TStatusBarLayers Bars;
};

} // namespace

TEST(PhoneScreenGeometry, ThePageTypesAsTheEditorsAndTheTesterLayThemOut)
{
    struct TCase {
        int ScreenType;
        const char* ComboText;
        int PageHeight;
        bool Top, Bottom;
        QPoint Offset;
    };
    // Each row must fill 320 rows: type 0 is 25 + 276 + 19 = 320, with objects moved down (0, 25)
    // below the top bar, and type 1 is 301 + 19 = 320 with no offset.
    const TCase cases[] = {
        {0, "Normal                  (208x276  Pix) ", 276, true, true, {0, 25}},
        {1, "Full Screen           (208x301  Pix) ", 301, false, true, {0, 0}},
        {2, "Complete Screen  (208x320  Pix)", 320, false, false, {0, 0}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.ScreenType);
        const TPageTypeGeometry* g = PageTypeGeometry(c.ScreenType);
        ASSERT_NE(g, nullptr);
        EXPECT_STREQ(g->ComboText, c.ComboText);
        EXPECT_EQ(g->PageWidth, 208);
        EXPECT_EQ(g->PageHeight, c.PageHeight);
        EXPECT_EQ(g->TopBar, c.Top);
        EXPECT_EQ(g->BottomBar, c.Bottom);
        EXPECT_EQ(PageObjectOffset(c.ScreenType), c.Offset);
        // the page fills the screen between its bars
        EXPECT_EQ((c.Top ? 25 : 0) + g->PageHeight + (c.Bottom ? 19 : 0), 320);
    }
    // Types outside 0..2 have no geometry, and the object offset falls back to (0, 0) for them.
    EXPECT_EQ(PageTypeGeometry(3), nullptr);
    EXPECT_EQ(PageTypeGeometry(-1), nullptr);
    EXPECT_EQ(PageObjectOffset(7), QPoint(0, 0));
}

TEST(PhoneScreenGeometry, TheScreenPictureIsAnOpaqueScreenSizedBitmap)
{
    TBitmap32 screen;
    PaintPhoneScreen(screen);
    ASSERT_EQ(QSize(screen.Width(), screen.Height()), QSize(208, 320));
    // Samples corners, edge midpoints and the centre; every one must be fully opaque.
    for (int y : {0, 160, 319})
        for (int x : {0, 100, 207})
            EXPECT_EQ(AlphaComponent(screen.Pixel(x, y)), 255) << x << "," << y;
    // darker at the top than at the bottom
    EXPECT_LT(Intensity(screen.Pixel(100, 0)), Intensity(screen.Pixel(100, 319)));
}

TEST_F(PhoneScreenGeometryTest, TheBarsAreMadeKeptOrFreedByThePageType)
{
    // Creating the module makes it available, so the bars load their pictures from its image
    // store.
    TSkinModule module;
    Bars.SetPageType(View, 0);
    TBitmapLayer* top = Bars.TopBar();
    TBitmapLayer* bottom = Bars.BottomBar();
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(top->Location(), (TFloatRect{0, 0, 208, 25}));
    // The bottom bar covers rows 301..320, the 19 rows below a Normal page's 25 + 276.
    EXPECT_EQ(bottom->Location(), (TFloatRect{0, 301, 208, 320}));
    for (TBitmapLayer* bar : {top, bottom}) {
        EXPECT_TRUE(bar->Visible());
        EXPECT_FALSE(bar->MouseEvents());
        EXPECT_TRUE(bar->LayerOptions() & LOB_NO_UPDATE);
        EXPECT_TRUE(bar->Scaled());
    }
    TBitmap32 up;
    module.LoadStoreBitmap(ImageStoreIndex::Z208ScreenUp, up);
    EXPECT_EQ(top->Bitmap().Pixel(100, 10), up.Pixel(100, 10));
    EXPECT_EQ(QSize(bottom->Bitmap().Width(), bottom->Bitmap().Height()), QSize(208, 19));

    struct TStep {
        int ScreenType;
        bool Top, Bottom;
    };
    // 0 again and an unknown type keep the very same layers
    for (const TStep s : {TStep{0, true, true}, TStep{9, true, true}, TStep{1, false, true}, TStep{0, true, true},
                          TStep{2, false, false}, TStep{9, false, false}, TStep{1, false, true}}) {
        SCOPED_TRACE(s.ScreenType);
        Bars.SetPageType(View, s.ScreenType);
        EXPECT_EQ(Bars.TopBar() != nullptr, s.Top);
        EXPECT_EQ(Bars.BottomBar() != nullptr, s.Bottom);
        EXPECT_EQ(View.Layers().Count(), int(s.Top) + int(s.Bottom));
        // Identity is checked only where type 9 follows a type with a top bar, to prove the layer
        // was kept and not remade.
        if (s.ScreenType == 9 && s.Top) {
            EXPECT_EQ(Bars.TopBar(), top);
        }
    }
    EXPECT_NE(Bars.BottomBar(), nullptr);
}

TEST_F(PhoneScreenGeometryTest, BarsGoOnTopAndComeToTheFrontAgain)
{
    auto* object = View.Layers().Add<TBitmapLayer>();
    Bars.SetPageType(View, 0);
    // Bars are added after the existing object layer, so that layer stays at index 0.
    EXPECT_EQ(object->Index(), 0);
    auto* later = View.Layers().Add<TBitmapLayer>();
    // BringToFront lifts the bars above a layer added after them: later falls to 1, and the bars
    // take 2 and 3.
    Bars.BringToFront();
    EXPECT_EQ(later->Index(), 1);
    EXPECT_EQ(Bars.TopBar()->Index(), 2);
    EXPECT_EQ(Bars.BottomBar()->Index(), 3);
}

TEST_F(PhoneScreenGeometryTest, FreeingOrForgettingLeavesNoReferenceToAFreedLayer)
{
    Bars.SetPageType(View, 0);
    Bars.Free();
    EXPECT_EQ(View.Layers().Count(), 0);
    EXPECT_EQ(Bars.TopBar(), nullptr);

    Bars.SetPageType(View, 0);
    View.Layers().Clear();
    // the view freed them: the holder reads them as gone and makes new ones
    EXPECT_EQ(Bars.TopBar(), nullptr);
    Bars.SetPageType(View, 1);
    EXPECT_EQ(View.Layers().Count(), 1);

    // Forget drops the holder's references without freeing anything, so the bottom bar stays in
    // the view.
    Bars.Forget();
    EXPECT_EQ(Bars.BottomBar(), nullptr);
    EXPECT_EQ(View.Layers().Count(), 1);
}

TEST_F(PhoneScreenGeometryTest, WithoutADataModuleABarShowsNothingAtItsSize)
{
    // No module exists in this test, unlike the test that creates one.
    ASSERT_EQ(SkinModule(), nullptr);
    Bars.SetPageType(View, 0);
    const TBitmap32& top = Bars.TopBar()->Bitmap();
    ASSERT_EQ(QSize(top.Width(), top.Height()), QSize(208, 25));
    // The bar bitmap still gets the bar's size but is filled with transparent white.
    EXPECT_EQ(top.Pixel(10, 10), clTransparentWhite32);
    EXPECT_EQ(Bars.BottomBar()->Location(), (TFloatRect{0, 301, 208, 320}));
}
