/*
 * Checks the image view model without a window: where the bitmap is placed and how large it shows,
 * how control and bitmap coordinates map both ways, how the paint buffer is built from background,
 * bitmap, layers and custom stages, how PaintTo flattens at scale one, and which changes raise
 * change, invalidate and resize notices. Each test builds a TCustomImage32 or TImgView32, sizes
 * the control with SetSize, and reads results back through PaintBuffer, GetBitmapRect or the
 * mapping calls. Table-driven cases print their Name with any failure.
 */
#include "platform/widgets/ImageView.h"

#include "support/ViewFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// One placement to check: the settings, the shown bitmap rectangle they must produce, and pairs of
// control points with the bitmap pixel each should map to.
struct TMapCase {
    const char* Name;
    float Scale;
    TBitmapAlign Align;
    QPoint Offset;
    QRect BitmapRect;
    std::vector<std::pair<QPoint, QPoint>> ControlToBitmap;
};

// A 10 x 8 bitmap in a 100 x 80 control.
void ShowTen(TCustomImage32& view, float scale, TBitmapAlign align, QPoint offset)
{
    view.Bitmap().SetSize(10, 8, clWhite32);
    view.SetSize(100, 80);
    // smScale lets Scale alone decide the shown size; the offsets only take effect under baCustom.
    view.SetScaleMode(TScaleMode::smScale);
    view.SetScale(scale);
    view.SetBitmapAlign(align);
    view.SetOffsetHorz(float(offset.x()));
    view.SetOffsetVert(float(offset.y()));
}

} // namespace

TEST(ImageView, MappingTable)
{
    // For "zoom 2 centred", 10 x 8 doubles to 20 x 16 and (100 - 20) / 2 = 40, (80 - 16) / 2 = 32;
    // control (41, 33) is the second control pixel of bitmap pixel (0, 0), and (39, 31) maps to
    // (-1, -1), so points outside the bitmap are not clamped.
    const TMapCase cases[] = {
        {"1:1 top-left", 1.0f, TBitmapAlign::baTopLeft, {}, QRect(0, 0, 10, 8), {{{0, 0}, {0, 0}}, {{9, 7}, {9, 7}}, {{-1, 3}, {-1, 3}}}},
        {"zoom 2 centred", 2.0f, TBitmapAlign::baCenter, {}, QRect(40, 32, 20, 16),
         {{{40, 32}, {0, 0}}, {{41, 33}, {0, 0}}, {{42, 32}, {1, 0}}, {{39, 31}, {-1, -1}}, {{59, 47}, {9, 7}}}},
        {"zoom 3 at an offset", 3.0f, TBitmapAlign::baCustom, {5, -7}, QRect(5, -7, 30, 24),
         {{{5, -7}, {0, 0}}, {{7, -5}, {0, 0}}, {{8, -4}, {1, 1}}, {{4, -8}, {-1, -1}}, {{34, 16}, {9, 7}}}},
        // At fractional zooms a control pixel shows the bitmap pixel under its centre: at 0.5
        // control pixel 1 (centre 1.5) shows bitmap pixel 3.
        {"zoom 0.5 top-left", 0.5f, TBitmapAlign::baTopLeft, {}, QRect(0, 0, 5, 4), {{{0, 0}, {1, 1}}, {{1, 1}, {3, 3}}, {{4, 3}, {9, 7}}}},
        // (100 - 15) / 2 truncates to 42; control 43 (centre 1.5 into the bitmap) shows pixel 1.
        {"zoom 1.5 centred", 1.5f, TBitmapAlign::baCenter, {}, QRect(42, 34, 15, 12), {{{42, 34}, {0, 0}}, {{43, 35}, {1, 1}}, {{44, 36}, {1, 1}}, {{45, 37}, {2, 2}}}},
    };
    for (const TMapCase& c : cases) {
        TCustomImage32 view;
        ShowTen(view, c.Scale, c.Align, c.Offset);
        EXPECT_EQ(view.GetBitmapRect(), c.BitmapRect) << c.Name;
        for (const auto& [control, bitmap] : c.ControlToBitmap)
            EXPECT_EQ(view.ControlToBitmap(control), bitmap) << c.Name << " at " << control.x() << "," << control.y();
        // Below zoom 1 some bitmap pixels have no control pixel of their own, so the round trip is
        // only checked from 1 up.
        if (c.Scale >= 1.0f) {
            // At zoom 1 and above every bitmap pixel begins at a control pixel that maps back to it,
            // and the control pixel before it belongs to the previous bitmap pixel.
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 10; ++x) {
                    const QPoint p = view.BitmapToControl(QPoint(x, y));
                    ASSERT_EQ(view.ControlToBitmap(p), QPoint(x, y)) << c.Name;
                    // Together with the line above this proves BitmapToControl returns the first
                    // control pixel of each bitmap pixel in both axes.
                    ASSERT_EQ(view.ControlToBitmap(p - QPoint(1, 1)), QPoint(x - 1, y - 1)) << c.Name;
                }
        }
    }
}

namespace {

// Zooms a user meets: halves, one and a half, and the wheel's steps of 4 per cent either way.
std::vector<float> FractionalZooms()
{
    std::vector<float> zooms{0.5f, 1.5f, 2.5f, 0.75f};
    // With n from -17 to 28 in steps of 3 this adds 16 zooms, from about 0.51 to about 3.0.
    for (int n = -17; n <= 30; n += 3)
        zooms.push_back(float(std::pow(1.04, n)));
    return zooms;
}

// A bitmap whose every pixel is different and opaque.
void FillDistinct(TBitmap32& b)
{
    // The first two channels come straight from x and y, so every pixel differs while width and
    // height stay below 256.
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            b.SetPixel(x, y, Color32(uint8_t(x), uint8_t(y), uint8_t(x * 7 + y)));
}

} // namespace

TEST(ImageView, ControlToBitmapReadsThePixelThatIsShown)
{
    for (float zoom : FractionalZooms())
        for (QPoint offset : {QPoint(0, 0), QPoint(3, -2), QPoint(-7, 5)}) {
            TCustomImage32 view;
            view.SetColor(clBlack);
            view.SetSize(120, 90);
            view.Bitmap().SetSize(37, 23);
            FillDistinct(view.Bitmap());
            view.SetScaleMode(TScaleMode::smScale);
            view.SetScale(zoom);
            view.SetBitmapAlign(TBitmapAlign::baCustom);
            view.SetOffsetHorz(float(offset.x()));
            view.SetOffsetVert(float(offset.y()));
            // PaintBuffer builds the picture at the current settings; intersecting with its bounds
            // drops the parts that offsets or large zooms push outside the control.
            const TBitmap32& buffer = view.PaintBuffer();
            const QRect shown = view.GetBitmapRect() & buffer.BoundsRect();
            for (int y = shown.top(); y <= shown.bottom(); ++y)
                for (int x = shown.left(); x <= shown.right(); ++x) {
                    const QPoint p = view.ControlToBitmap(QPoint(x, y));
                    ASSERT_TRUE(view.Bitmap().BoundsRect().contains(p)) << zoom << " at " << x << "," << y;
                    // Because every bitmap pixel is distinct, any control pixel that
                    // ControlToBitmap maps one pixel off fails here.
                    ASSERT_EQ(buffer.Pixel(x, y), view.Bitmap().Pixel(p.x(), p.y()))
                        << "zoom " << zoom << " offset " << offset.x() << " at " << x << "," << y;
                }
            // Back: each bitmap pixel begins where the control pixels that show it begin.
            for (int b = 0; b <= 37; ++b) {
                const int c = view.BitmapToControl(QPoint(b, 0)).x();
                ASSERT_GE(view.ControlToBitmap(QPoint(c, 0)).x(), b) << zoom << " pixel " << b;
                // Together these show c is the first control pixel at or beyond b: the pixel
                // before it still maps below b.
                ASSERT_LT(view.ControlToBitmap(QPoint(c - 1, 0)).x(), b) << zoom << " pixel " << b;
            }
            // QRect's bottomRight is inclusive, so the far corner (37, 23) maps one past it in
            // both axes.
            EXPECT_EQ(view.BitmapToControl(QPoint(37, 23)), view.GetBitmapRect().bottomRight() + QPoint(1, 1)) << zoom;
        }
}

TEST(ImageView, FloatMappingAndLayerMappingAgree)
{
    TCustomImage32 view;
    ShowTen(view, 3.0f, TBitmapAlign::baCustom, {5, -7});
    const TCoordXForm& xf = view.CoordXForm();
    // ScaleX is 16.16 fixed point, so scale 3 is 3 * 65536, and the reverse scale is 65536 / 3
    // truncated.
    EXPECT_EQ(xf.ScaleX, 3 * FixedOne);
    EXPECT_EQ(xf.RevScaleX, 21845);   // MulDiv(10, 65536, 30)
    EXPECT_EQ(xf.ShiftX, 5);
    EXPECT_EQ(xf.ShiftY, -7);
    // The float mapping is not rounded to pixels: 2.5 * 3 + 5 = 12.5 and 1 * 3 - 7 = -4.
    const TFloatPoint p = view.BitmapToControl(TFloatPoint{2.5f, 1.0f});
    EXPECT_FLOAT_EQ(p.X, 12.5f);
    EXPECT_FLOAT_EQ(p.Y, -4.0f);
    const TFloatPoint back = view.ControlToBitmap(p);
    EXPECT_FLOAT_EQ(back.X, 2.5f);
    EXPECT_FLOAT_EQ(back.Y, 1.0f);
}

TEST(ImageView, ScaleModesGiveTheShownSize)
{
    TCustomImage32 view;
    view.Bitmap().SetSize(200, 100, clWhite32);
    view.SetSize(100, 80);
    view.SetScale(3.0f);
    // smNormal keeps 200 x 100, smStretch fills 100 x 80 without keeping the aspect, smScale
    // triples to 600 x 300, and smOptimal fits with min(100 / 200, 80 / 100) = 0.5 to give 100 x
    // 50; smOptimalScaled gives the same 100 x 50 here despite scale 3.
    const std::pair<TScaleMode, QSize> cases[] = {
        {TScaleMode::smNormal, {200, 100}}, {TScaleMode::smStretch, {100, 80}}, {TScaleMode::smScale, {600, 300}},
        {TScaleMode::smOptimal, {100, 50}}, {TScaleMode::smOptimalScaled, {100, 50}}};
    for (const auto& [mode, size] : cases) {
        view.SetScaleMode(mode);
        EXPECT_EQ(view.GetBitmapSize(), size) << int(mode);
    }
}

TEST(ImageView, ScaleIsSinglePrecisionAndHasAFloor)
{
    TCustomImage32 view;
    view.SetScale(1.1f);
    // The scale is kept as a float, so 1.1f reads back exactly; zero is raised to the 0.001 floor.
    EXPECT_EQ(view.Scale(), 1.1f);
    view.SetScale(0.0f);
    EXPECT_EQ(view.Scale(), 0.001f);
}

TEST(ImageView, ScrollingViewCentresSmallBitmapsAndScrollsLargeOnes)
{
    TImgView32 view;
    view.Bitmap().SetSize(100, 20, clWhite32);
    view.SetSize(50, 50);
    view.SetScale(2.0f);
    // 200 x 40 shown: scrolls horizontally, centred vertically.
    EXPECT_EQ(view.ScrollRange(), QSize(150, 0));
    int scrolls = 0;
    view.OnScroll = [&](TImgView32&) { ++scrolls; };
    // (500, 9) clamps to (150, 0), and the whole move raises OnScroll once.
    view.SetScrollPos(500, 9);
    EXPECT_EQ(view.ScrollPosX(), 150);
    // x is -150 from the scroll; y is (50 - 40) / 2 = 5 because the short side is centred.
    EXPECT_EQ(view.GetBitmapRect(), QRect(-150, 5, 200, 40));
    EXPECT_EQ(scrolls, 1);
    // Bitmap x 50 at scale 2 is 100, less half the 50-pixel control, gives 75; reading back, (25 +
    // 75) / 2 = 50 and (25 - 5) / 2 = 10.
    view.ScrollToCenter(50, 10);
    EXPECT_EQ(view.ScrollPosX(), 75);
    EXPECT_EQ(view.ControlToBitmap(QPoint(25, 25)), QPoint(50, 10));
    // Zooming keeps the bitmap point under the centre.
    view.SetScale(4.0f);
    EXPECT_EQ(view.ControlToBitmap(QPoint(25, 25)).x(), 50);
}

TEST(ImageView, UnhandledWheelScrollsTheScrollingView)
{
    TImgView32 view;
    view.Bitmap().SetSize(10, 100, clWhite32);
    view.SetSize(10, 20);
    // Nobody handles the wheel, so the scrolling view moves itself: 100 high at scale 1 in a
    // 20-high control leaves a range of 80, and one notch down lands at 30.
    EXPECT_TRUE(view.MouseWheel(0, -120, QPoint()));
    EXPECT_EQ(view.ScrollPosY(), 30);
    bool downs = false;
    view.OnMouseWheelDown = [&](TCustomImage32&, TShiftState, QPoint, bool& handled) {
        downs = true;
        handled = true;
    };
    // Once the handler sets handled, MouseWheel still reports true but the view no longer scrolls.
    EXPECT_TRUE(view.MouseWheel(0, -120, QPoint()));
    EXPECT_TRUE(downs);
    EXPECT_EQ(view.ScrollPosY(), 30);
}

TEST(ImageView, BufferShowsBitmapLayersAndBackground)
{
    TCustomImage32 view;
    view.SetColor(clBlack);
    // Per the checks below, the 2 x 2 bitmap shows doubled from the control's top-left, filling 4
    // of the 5 columns and rows.
    ShowAtZoom(view, 2, 2, 5, 5, 2.0f);
    view.Bitmap().Clear(clRed32);
    view.Bitmap().SetPixel(1, 1, clGreen32);
    // A layer in control pixels (not scaled) at the bottom-right corner.
    TBitmapLayer* corner = view.Layers().Add<TBitmapLayer>();
    corner->Bitmap().SetSize(1, 1, clBlue32);
    // The layer is unscaled, so this is control pixel (4, 4), outside the bitmap's shown area.
    corner->SetLocation({4, 4, 5, 5});
    const TBitmap32& b = view.PaintBuffer();
    ASSERT_EQ(b.Width(), 5);
    EXPECT_EQ(b.Pixel(0, 0), clRed32);
    EXPECT_EQ(b.Pixel(1, 1), clRed32);
    EXPECT_EQ(b.Pixel(2, 2), clGreen32);
    EXPECT_EQ(b.Pixel(3, 3), clGreen32);
    // Column 4 and row 4 lie outside the bitmap and get the view's black background.
    EXPECT_EQ(b.Pixel(4, 0), clBlack32);
    EXPECT_EQ(b.Pixel(0, 4), clBlack32);
    EXPECT_EQ(b.Pixel(4, 4), clBlue32);
    EXPECT_TRUE(view.BufferValid());
}

TEST(ImageView, FlatteningPaintsBitmapAndVisibleLayersAtScaleOne)
{
    TCustomImage32 view;
    view.SetSize(50, 50);
    view.SetScaleMode(TScaleMode::smScale);
    view.SetScale(3.0f);   // the shown zoom must not reach the flattened picture
    view.Bitmap().SetSize(4, 3, clWhite32);
    view.Bitmap().SetPixel(0, 0, clBlack32);

    TBitmapLayer* layer = view.Layers().Add<TBitmapLayer>();
    layer->SetScaled(true);
    layer->SetCropped(true);
    layer->Bitmap().SetSize(2, 2, clRed32);
    // This pixel sits over bitmap (2, 1), which stays white in the expected picture.
    layer->Bitmap().SetPixel(1, 0, 0x0000FF00u);   // alpha 0: leaves what lies below
    layer->Bitmap().SetDrawMode(TDrawMode::dmBlend);
    // Scaled, so the location is in bitmap pixels: the layer covers bitmap (1, 1) to (2, 2).
    layer->SetLocation({1, 1, 3, 3});

    TBitmapLayer* hidden = view.Layers().Add<TBitmapLayer>();
    hidden->Bitmap().SetSize(4, 3, clBlue32);
    hidden->SetScaled(true);
    hidden->SetLocation({0, 0, 4, 3});
    // If this hidden layer were drawn it would turn the whole target blue.
    hidden->SetVisible(false);

    TBitmap32 target;
    target.SetSize(4, 3, clTransparentWhite32);
    // PaintTo draws at scale one into the target, so the result is checked pixel for pixel against
    // the 4 x 3 bitmap.
    view.PaintTo(target, QRect(0, 0, 4, 3));
    constexpr TColor32 W = clWhite32, K = clBlack32, R = clRed32;
    const TColor32 expected[3][4] = {{K, W, W, W}, {W, R, W, W}, {W, R, R, W}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(target.Pixel(x, y), expected[y][x]) << x << "," << y;
    // PaintToMode is off again once PaintTo returns.
    EXPECT_FALSE(view.PaintToMode());
    // The shown mapping is back afterwards.
    EXPECT_EQ(view.CoordXForm().ScaleX, 3 * FixedOne);
}

TEST(ImageView, FlatteningBlendsHalfTransparentLayers)
{
    TCustomImage32 view;
    view.Bitmap().SetSize(1, 1, clBlack32);
    TBitmapLayer* layer = view.Layers().Add<TBitmapLayer>();
    layer->SetScaled(true);
    layer->Bitmap().SetSize(1, 1, 0x80FFFFFFu);
    layer->Bitmap().SetDrawMode(TDrawMode::dmBlend);
    layer->SetLocation({0, 0, 1, 1});
    TBitmap32 target;
    target.SetSize(1, 1, 0);
    view.PaintTo(target, QRect(0, 0, 1, 1));
    // BlendReg gives the expected result of blending the half-transparent white over the black
    // bitmap.
    EXPECT_EQ(target.Pixel(0, 0), BlendReg(0x80FFFFFFu, clBlack32));
}

TEST(ImageView, CustomStageCallsItsCallbackWithTheTarget)
{
    TCustomImage32 view;
    view.Bitmap().SetSize(2, 2, clWhite32);
    view.Bitmap().SetDrawMode(TDrawMode::dmBlend);
    view.SetSize(4, 4);
    // The first stage clears the background; turning it into PST_CUSTOM hands that slot to
    // OnPaintStage with the stage index.
    ASSERT_EQ(view.PaintStages().Items(0).Stage, PST_CLEAR_BACKGND);
    view.PaintStages().Items(0).Stage = PST_CUSTOM;
    std::vector<std::pair<TBitmap32*, int>> calls;
    view.OnPaintStage = [&](TCustomImage32&, TBitmap32& buffer, int stage) {
        calls.emplace_back(&buffer, stage);
        buffer.Clear(clGreen32);
    };
    TBitmap32& buffer = view.PaintBuffer();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, &buffer);
    EXPECT_EQ(calls[0].second, 0);
    // (3, 3) lies outside the 2 x 2 bitmap's pixels, so the custom stage's green is what shows
    // there.
    EXPECT_EQ(buffer.Pixel(3, 3), clGreen32);
    TBitmap32 target;
    target.SetSize(2, 2, 0);
    view.PaintTo(target, QRect(0, 0, 2, 2));
    ASSERT_EQ(calls.size(), 2u);
    // PaintTo runs the same stages but passes the target, not the buffer, to the callback.
    EXPECT_EQ(calls[1].first, &target);
}

TEST(ImageView, ChangeAndRepaintNotification)
{
    TCustomImage32 view;
    int changes = 0, invalidations = 0;
    view.OnChange = [&](TCustomImage32&) { ++changes; };
    view.OnInvalidate = [&](TCustomImage32&) { ++invalidations; };

    view.Bitmap().SetSize(3, 3, clWhite32);   // one change (size and fill under one update)
    EXPECT_EQ(changes, 1);
    view.SetSize(10, 10);                      // repaint only
    EXPECT_EQ(changes, 1);
    // The bitmap change invalidated too, so the two invalidations are that one and the resize.
    EXPECT_EQ(invalidations, 2);

    TBitmapLayer* layer = view.Layers().Add<TBitmapLayer>();
    changes = 0;
    layer->SetLocation({0, 0, 1, 1});
    EXPECT_EQ(changes, 1);

    // Between BeginUpdate and EndUpdate the three changes are held back and raise a single
    // OnChange when EndUpdate is called.
    view.BeginUpdate();
    layer->SetLocation({1, 1, 2, 2});
    view.Bitmap().Clear(clRed32);
    layer->BringToFront();
    EXPECT_EQ(changes, 1);
    view.EndUpdate();
    EXPECT_EQ(changes, 2);

    // A layer that does not trigger repaints still does when it is shown or hidden.
    layer->SetLayerOptions(LOB_VISIBLE | LOB_NO_UPDATE);
    changes = 0;
    layer->SetLocation({2, 2, 3, 3});
    EXPECT_EQ(changes, 0);
    layer->SetVisible(false);
    EXPECT_EQ(changes, 1);
}

TEST(ImageView, BitmapResizeIsReported)
{
    TCustomImage32 view;
    int resizes = 0;
    view.OnBitmapResize = [&](TCustomImage32&) { ++resizes; };
    view.Bitmap().SetSize(3, 3);
    view.Bitmap().Clear(clWhite32);
    view.Bitmap().SetSize(4, 3);
    // Each SetSize counts as a resize; Clear does not.
    EXPECT_EQ(resizes, 2);
}

// Lets gtest print a span as the half-open column range it stands for.
void PrintTo(const TCustomImage32::TRowSpan& span, std::ostream* os) { *os << "[" << span.From << ", " << span.To << ")"; }

TEST(ImageView, AStageUnderTheBitmapPaintsOnlyWhatTheBitmapLeavesShowing)
{
    // A 10 x 8 bitmap, opaque but for two pixels of row 2 (columns 3 and 6) and all of row 5,
    // in a 100 x 80 control, centred: its rectangle starts at (45, 36) unscaled.
    using TSpans = std::vector<TCustomImage32::TRowSpan>;
    struct TCase {
        const char* Name;
        TDrawMode Mode;
        uint8_t MasterAlpha;
        TStretchFilter Filter;
        float Scale;
        bool BitmapNext;
        QRect Area;
        TSpans Expected;
    };
    // The bitmap's full width, 45 to 55, on each of its 8 rows: used where every pixel lets the
    // stage below show.
    const TSpans whole{{45, 55}, {45, 55}, {45, 55}, {45, 55}, {45, 55}, {45, 55}, {45, 55}, {45, 55}};
    // Row 2's span runs from column 3 (45 + 3 = 48) to just past column 6 (52), taking the opaque
    // pixels between; alpha 0xFE counts as showing. Copied drawing and the dmTransparent mode give
    // opposite extremes, and a stage inserted between makes every pixel count.
    const TCase cases[] = {
        {"copied", TDrawMode::dmOpaque, 255, TStretchFilter::sfNearest, 1, true, {45, 36, 10, 8}, TSpans(8)},
        {"copied with a filter", TDrawMode::dmOpaque, 100, TStretchFilter::sfLinear, 2.5f, true, {0, 0, 100, 80},
         TSpans(80)},
        {"blended", TDrawMode::dmBlend, 255, TStretchFilter::sfNearest, 1, true, {40, 36, 20, 8},
         {{}, {}, {48, 52}, {}, {}, {45, 55}, {}, {}}},
        {"blended, part of the rows", TDrawMode::dmBlend, 255, TStretchFilter::sfNearest, 1, true, {50, 37, 3, 5},
         {{}, {51, 52}, {}, {}, {50, 53}}},
        {"above and beside the bitmap", TDrawMode::dmBlend, 255, TStretchFilter::sfNearest, 1, true, {0, 30, 45, 8},
         TSpans(8)},
        // Doubled: the rectangle is (40, 32, 20, 16); source column 3 shows at 46, 47; 6 at 52, 53.
        {"blended, enlarged", TDrawMode::dmBlend, 255, TStretchFilter::sfNearest, 2, true, {40, 36, 20, 2},
         {{46, 54}, {46, 54}}},
        {"at master alpha 200", TDrawMode::dmBlend, 200, TStretchFilter::sfNearest, 1, true, {45, 36, 10, 8}, whole},
        {"enlarged linearly", TDrawMode::dmBlend, 255, TStretchFilter::sfLinear, 2, true, {40, 32, 2, 1}, {{40, 42}}},
        {"after another stage", TDrawMode::dmBlend, 255, TStretchFilter::sfNearest, 1, false, {45, 36, 10, 8}, whole},
        {"without transparent pixels", TDrawMode::dmTransparent, 255, TStretchFilter::sfNearest, 1, true,
         {45, 36, 10, 8}, whole},
    };
    for (const TCase& c : cases) {
        TCustomImage32 view;
        view.Bitmap().SetSize(10, 8, clWhite32);
        view.Bitmap().SetPixel(3, 2, 0xFE102030u);
        view.Bitmap().SetPixel(6, 2, 0x00102030u);
        for (int x = 0; x < 10; ++x)
            view.Bitmap().SetPixel(x, 5, 0x80FFFFFFu);
        view.Bitmap().SetDrawMode(c.Mode);
        view.Bitmap().SetMasterAlpha(c.MasterAlpha);
        view.Bitmap().SetStretchFilter(c.Filter);
        view.SetSize(100, 80);
        view.SetScaleMode(TScaleMode::smScale);
        view.SetScale(c.Scale);
        // Stage 0 becomes the stage under the bitmap that ShowingUnderBitmap is asked about.
        view.PaintStages().Items(0).Stage = PST_CUSTOM;
        if (!c.BitmapNext)
            view.PaintStages().Insert(1).Stage = PST_CLEAR_BUFFER;
        EXPECT_EQ(view.ShowingUnderBitmap(0, c.Area), c.Expected) << c.Name;
    }
}
