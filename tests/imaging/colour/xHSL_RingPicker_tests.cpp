/*
 * Exercises the colour picker models without widgets: the hint text built from placeholders, the
 * hue ring, the saturation and luminance square, and the composite that sets the square in the
 * ring's hole. Mouse, key and paint calls go straight to the models, and lambdas record their
 * callbacks (OnChange, OnConfineCursor, OnInvalidateRect, OnKeyDown). Conversions read the global
 * HSL ranges, so each test sets them through a THslRangesScope. The ring reports a mouse pick only
 * at its next paint, while the square reports at once. A colour set in code raises one change on
 * the ring and none on the square or the composite.
 */
#include "imaging/colour/xHSL_RingPicker.h"

#include "common/PixelChecks.h"
#include "imaging/colour/xHSL_HTMLColors.h"
#include "imaging/colour/xHSL_RGBHSVUtils.h"
#include "imaging/support/HslRanges.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// --- hint text ---------------------------------------------------------------------------

TEST(FormatPickerHint, SevenModelsOfPureRed)
{
    THslRangesScope ranges(360, 255, 255);
    // Pure red has L 128 because (255 + 0) / 2 = 127.5 rounds up. The CMYK part shows the colour
    // value's bytes from the highest down, so clRed, 0x0000FF, reads 0, 0, 0, 255.
    EXPECT_EQ(FormatPickerHint(DefaultPickerHintFormat(), clRed),
              u"Hex #FF0000\n\rRGB[255, 0, 0]\n\rHSL[0, 255, 128]\n\rHSV[0, 255, 255]\n\rCMYK[0, 0, 0, 255]\n\r"
              u"L*a*b*[53, 78, 62]\n\rXYZ[41, 21, 2]"_s);
}

TEST(FormatPickerHint, PlaceholdersInOrderAndWithoutRegardToCase)
{
    THslRangesScope ranges(360, 255, 255);
    const TColor c = TColor(0x563412); // red $12, green $34, blue $56
    // Worked for 0x563412: max 86 (blue), min 18, delta 68. HSV hue is 240 + 60 * (18 - 52) / 68 =
    // 210, S is 68 * 255 / 86 = 202, V is 86. HSL L is (86 + 18) / 2 = 52 and S is 68 * 255 / 104
    // = 167. %c %m %y %k read the bytes 0x00, 0x56, 0x34, 0x12 as 0 86 52 18.
    const struct {
        QString format, expected;
    } cases[] = {
        {u"%HEX/%Hex"_s, u"123456/123456"_s},
        {u"%r %g %b"_s, u"18 52 86"_s},
        // The colour value's bytes from the highest down, no conversion.
        {u"%c %m %y %k"_s, u"0 86 52 18"_s},
        {u"%cieC %cieH"_s, u"33 271"_s},
        {u"%hsvH %hsvS %hsvV|%v"_s, u"210 202 86|86"_s},
        {u"%hslH %hslS %hslL|%h %s %l"_s, u"210 167 52|210 167 52"_s},
        {u"S: %s L: %l\rHex: %hex"_s, u"S: 167 L: 52\rHex: 123456"_s},
        {u"no placeholders"_s, u"no placeholders"_s},
    };
    // Named c2 so it does not hide the colour c.
    for (const auto& c2 : cases)
        EXPECT_EQ(FormatPickerHint(c2.format, c), c2.expected) << c2.format.toStdString();
    // The initial HSL ranges give other numbers for the same colour.
    THslRangesScope initial(239, 240, 240);
    // Same colour under 239, 240, 240: hue 210 * 239 / 360 = 139.4 gives 139, saturation 68 / 104
    // * 240 = 156.9 gives 157, and lightness 52 * 240 / 255 = 48.9 gives 49.
    EXPECT_EQ(FormatPickerHint(u"%h %s %l"_s, c), u"139 157 49"_s);
}

// --- ring ----------------------------------------------------------------------------------

struct TRingFixture : testing::Test {
    // Members are built in order, so the ranges are set before the ring is created.
    THslRangesScope ranges{360, 255, 255};
    TnvHRingPicker ring; // 204 x 204: r = 102
    int changes = 0;
    // Counts each OnChange the ring raises.
    void SetUp() override { ring.OnChange = [this] { ++changes; }; }
};

TEST_F(TRingFixture, Defaults)
{
    // A ring built inside the test shows the untouched defaults: 204 square, hue 0, saturation 0,
    // value 255, band width 30, and no selected colour until something is picked.
    TnvHRingPicker fresh;
    EXPECT_EQ(fresh.Width(), 204);
    EXPECT_EQ(fresh.Hue(), 0);
    EXPECT_EQ(fresh.Saturation(), 0);
    EXPECT_EQ(fresh.Value(), 255);
    EXPECT_EQ(fresh.Radius(), 30);
    EXPECT_EQ(fresh.HueLineColor(), TColor(0x808080));
    EXPECT_EQ(fresh.SelectedColor(), clNone);
    EXPECT_FALSE(fresh.WebSafe());
    EXPECT_EQ(fresh.HintFormat(), DefaultPickerHintFormat());
    EXPECT_EQ(fresh.RingPicture().Width(), 204);
}

TEST_F(TRingFixture, AngleToHueAtTheQuadrantsAndAcrossZero)
{
    // Hue is the angle from the right-hand axis, counter-clockwise with screen y growing downward,
    // and an angle of 0 is reported as 360. Saturation is the distance from the centre scaled so
    // that 102 gives 255; a distance of 51 gives 127.5, which rounds to 128.
    const struct {
        int x, y, hue, saturation;
    } cases[] = {
        {153, 102, 360, 128}, // right of the centre: 360; MulDiv(51, 255, 102) = 127.5 -> 128
        {102, 51, 90, 128},   // above
        {51, 102, 180, 128},  // left
        {102, 153, 270, 128}, // below
        {150, 103, 359, 120}, // just below the right-hand axis
        {150, 101, 1, 120},   // just above it
        {204, 102, 360, 255}, // the outer edge
        {102, 102, 360, 0},   // the centre: no angle, 0 + 360
    };
    for (const auto& c : cases) {
        const auto [hue, saturation] = ring.HueSaturationAt(c.x, c.y);
        EXPECT_EQ(hue, c.hue) << c.x << ", " << c.y;
        EXPECT_EQ(saturation, c.saturation) << c.x << ", " << c.y;
    }
}

TEST_F(TRingFixture, ClickSelectsAndReportsAtTheNextPaint)
{
    std::vector<std::optional<QRect>> confinements;
    ring.OnConfineCursor = [&](std::optional<QRect> r) { confinements.push_back(r); };
    // The press picks at once, but OnChange waits for the next paint.
    ring.MouseDown(TMouseButton::mbLeft, ssLeft, 153, 102);
    EXPECT_EQ(ring.Hue(), 360);
    EXPECT_EQ(ring.Saturation(), 128);
    EXPECT_EQ(changes, 0);
    TBitmap32 canvas(204, 204);
    ring.Paint(canvas);
    EXPECT_EQ(changes, 1);
    // A second paint with nothing new raises nothing.
    ring.Paint(canvas);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(ring.SelectedColor(), HSVToColor(360, 128, 255));
    ring.MouseMove(ssLeft, 102, 51);
    EXPECT_EQ(ring.Hue(), 90);
    // The drag and the release between two paints raise a single report between them.
    ring.MouseUp(TMouseButton::mbLeft, 0, 102, 51);
    ring.Paint(canvas);
    EXPECT_EQ(changes, 2);
    // The press confines the pointer and the release frees it: exactly two calls.
    ASSERT_EQ(confinements.size(), 2u);
    EXPECT_EQ(confinements[0], QRect(-1, -1, 206, 206)); // the client rectangle grown by one
    EXPECT_FALSE(confinements[1].has_value());
}

TEST_F(TRingFixture, PressesOutsideTheDiscAndOtherButtonsSelectNothing)
{
    int confined = 0;
    ring.OnConfineCursor = [&](std::optional<QRect> r) { confined += r ? 1 : 0; };
    // (2, 2) is about 141 pixels from the centre, outside the radius of 102, so the press is
    // ignored.
    ring.MouseDown(TMouseButton::mbLeft, ssLeft, 2, 2);
    ring.MouseDown(TMouseButton::mbRight, ssRight, 153, 102);
    ring.MouseMove(0, 153, 102); // no button held
    TBitmap32 canvas(204, 204);
    ring.Paint(canvas);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(confined, 0);
    // Nothing was picked, so the colour stays clNone.
    EXPECT_EQ(ring.SelectedColor(), clNone);
}

TEST_F(TRingFixture, ArrowKeysWrapTheHue)
{
    std::vector<int> keys;
    ring.OnKeyDown = [&](int key, TShiftState) { keys.push_back(key); };
    // Left adds and Right subtracts, 1 at a time or 10 with Ctrl, wrapping at 360: 360 + 1 gives
    // 1, 0 - 1 gives 359, 355 + 10 gives 5 and 5 - 10 gives 355.
    const struct {
        int start, key;
        TShiftState shift;
        int expected;
    } cases[] = {
        {360, Qt::Key_Left, 0, 1},    {0, Qt::Key_Right, 0, 359},     {100, Qt::Key_Left, 0, 101},
        {355, Qt::Key_Left, ssCtrl, 5}, {5, Qt::Key_Right, ssCtrl, 355}, {180, Qt::Key_Right, ssCtrl, 170},
    };
    for (const auto& c : cases) {
        ring.SetHue(c.start);
        // SetHue raises its own change, so the count is reset before the key.
        changes = 0;
        EXPECT_TRUE(ring.KeyDown(c.key, c.shift));
        EXPECT_EQ(ring.Hue(), c.expected) << c.start;
        // A key raises its change at once, with no paint needed.
        EXPECT_EQ(changes, 1);
    }
    // Up is not handled but is still passed on, so six handled keys plus this one make seven.
    EXPECT_FALSE(ring.KeyDown(Qt::Key_Up, 0));
    EXPECT_EQ(keys.size(), 7u); // every key reaches OnKeyDown
}

TEST_F(TRingFixture, SettersClampAndRaiseOnlyOnChange)
{
    // Each setter clamps to its range, 400 to 360, 300 to 255 and -5 to 0, and each raises one
    // change.
    ring.SetHue(400);
    EXPECT_EQ(ring.Hue(), 360);
    ring.SetSaturation(300);
    EXPECT_EQ(ring.Saturation(), 255);
    ring.SetValue(-5);
    EXPECT_EQ(ring.Value(), 0);
    EXPECT_EQ(changes, 3);
    // Setting the same hue again, the line colour or the radius raises nothing.
    ring.SetHue(360);
    ring.SetHueLineColor(clRed);
    ring.SetRadius(20);
    EXPECT_EQ(changes, 3);
}

TEST_F(TRingFixture, SelectedColorInCodeRaisesOneChange)
{
    // 0x563412 is red 0x12, green 0x34, blue 0x56, which gives HSV 210, 202, 86 as in the hint
    // test.
    ring.SetSelectedColor(TColor(0x563412));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(ring.Hue(), 210);
    EXPECT_EQ(ring.Saturation(), 202);
    EXPECT_EQ(ring.Value(), 86);
    // With web-safe on, the selected colour comes back passed through GetWebSafe.
    ring.SetWebSafe(true);
    EXPECT_EQ(ring.SelectedColor(), GetWebSafe(HSVToColor(210, 202, 86)));
}

TEST_F(TRingFixture, PaintShowsTheBandTheHoleAndTheHueLine)
{
    TBitmap32 canvas(204, 204);
    ring.SetHue(90);
    ring.Paint(canvas);
    // The face colour at full alpha is expected both in the hole and in the corners.
    const TColor32 face = TCanvas32::Opaque(clBtnFace);
    EXPECT_EQ(canvas.Pixel(102, 102), face); // the hole
    EXPECT_EQ(canvas.Pixel(0, 0), face);     // outside the disc
    // In the band left of the centre: hue 180 at saturation Round(95 * 255 / 102) = 238.
    EXPECT_EQ(canvas.Pixel(7, 102), HSVToRGB32(180, 238, 255) | 0xFF000000u);
    // Same distance on the right, at the angle 0 that is reported as 360.
    EXPECT_EQ(canvas.Pixel(197, 102), HSVToRGB32(360, 238, 255) | 0xFF000000u);
    // The hue line runs up from the centre through the band.
    EXPECT_EQ(canvas.Pixel(102, 10), clBlack32);
    // At hue 0 the line points right, so it leaves (102, 10) and crosses (190, 102).
    ring.SetHue(0);
    ring.Paint(canvas);
    EXPECT_NE(canvas.Pixel(102, 10), clBlack32);
    EXPECT_EQ(canvas.Pixel(190, 102), clBlack32);
}

TEST_F(TRingFixture, HintOverTheBand)
{
    ring.MouseMove(0, 102, 20); // hue 90 at saturation MulDiv(82, 255, 102) = 205
    // Hints are off by default, so the hint over the band is suppressed.
    EXPECT_EQ(ring.HintShow().Kind, TPickerHint::TKind::Suppress);
    ring.SetShowHint(true);
    ring.SetHintFormat(u"Hue: %h"_s);
    const TPickerHint hint = ring.HintShow();
    EXPECT_EQ(hint.Kind, TPickerHint::TKind::Show);
    EXPECT_EQ(hint.Text, u"Hue: 90"_s);
    // The hint comes with a 1 ms reshow pause and a 5000 ms hide timeout.
    EXPECT_EQ(hint.ReshowPauseMs, 1);
    EXPECT_EQ(hint.HideTimeoutMs, 5000);
    ring.MouseMove(0, 1, 1); // outside the disc: the ordinary hint
    EXPECT_EQ(ring.HintShow().Kind, TPickerHint::TKind::Default);
    ring.MouseMove(0, 102, 20);
    // Leaving the control resets the last position to (0, 0).
    ring.MouseLeave();
    EXPECT_EQ(ring.LastMousePos(), QPoint(0, 0));
}

// --- square --------------------------------------------------------------------------------

struct TSquareFixture : testing::Test {
    // The fixture starts from 239, 240, 240 so the next test can see the square's creation switch
    // the ranges; the unique_ptr member is built after this scope.
    THslRangesScope ranges{239, 240, 240};
    std::unique_ptr<TnvSLColorPicker32> square = std::make_unique<TnvSLColorPicker32>(); // 255 x 255
    int changes = 0;
    void SetUp() override { square->OnChange = [this] { ++changes; }; }
};

TEST_F(TSquareFixture, CreatingOneSwitchesTheHslRanges)
{
    // These values hold after the square was created, although the scope set 239, 240, 240.
    EXPECT_EQ(MaxHue, 360);
    EXPECT_EQ(MaxSat, 255);
    EXPECT_EQ(MaxLum, 255);
}

TEST_F(TSquareFixture, Defaults)
{
    EXPECT_EQ(square->Width(), 255);
    EXPECT_EQ(square->Height(), 255);
    EXPECT_EQ(square->Hue(), 0);
    EXPECT_EQ(square->Saturation(), 0);
    EXPECT_EQ(square->Luminance(), 255);
    EXPECT_EQ(square->xAlpha(), 255);
    EXPECT_EQ(square->MarkerStyle(), TMarkerStyle::msCircle);
    EXPECT_EQ(square->SelectedColor(), clWhite32);
    // The picture is one pixel wider than the 255-wide control, and the tests read columns and
    // rows 0..255.
    EXPECT_EQ(square->SquarePicture().Width(), 256);
    EXPECT_EQ(square->MarkerPos(), QPoint(0, 0));
}

TEST_F(TSquareFixture, ThePictureOfAHue)
{
    square->SetHue(120);
    const TBitmap32& p = square->SquarePicture();
    // x gives the saturation and y gives 255 minus the luminance: top-left is white, top-right is
    // full green, and the bottom row is black.
    EXPECT_EQ(p.Pixel(0, 0), clWhite32);
    EXPECT_EQ(p.Pixel(255, 0), clGreen32);
    EXPECT_EQ(p.Pixel(0, 255), clBlack32);
    EXPECT_EQ(p.Pixel(200, 255), clBlack32);
    // (128, 55) is saturation 128 at luminance 255 - 55 = 200, with the alpha byte forced opaque.
    EXPECT_EQ(p.Pixel(128, 55), HSLRangeToRGB32(120, 128, 200) | 0xFF000000u);
    // Web-safe mode passes each pixel's colour through GetWebSafe.
    square->SetWebSafe(true);
    EXPECT_EQ(square->SquarePicture().Pixel(128, 55),
              Color32(GetWebSafe(RGBTripleToColor(HSLRangeToRGBTriple(120, 128, 200)))));
}

TEST_F(TSquareFixture, CornersAndEdgesByMouse)
{
    square->SetHue(240);
    // In the 255-wide square, x is the saturation itself and the luminance is 255 - y, so (128,
    // 128) gives 128 and 127.
    const struct {
        int x, y, saturation, luminance;
    } cases[] = {
        {0, 0, 0, 255},     // top-left: white
        {254, 0, 254, 255}, // the last column inside
        {0, 254, 0, 1},     // the last row inside
        {128, 128, 128, 127},
    };
    for (const auto& c : cases) {
        changes = 0;
        square->MouseDown(TMouseButton::mbLeft, ssLeft, c.x, c.y);
        EXPECT_EQ(square->Saturation(), c.saturation) << c.x << ", " << c.y;
        EXPECT_EQ(square->Luminance(), c.luminance) << c.x << ", " << c.y;
        // The square raises its change on the press itself.
        EXPECT_EQ(changes, 1);
        square->MouseUp(TMouseButton::mbLeft, 0, c.x, c.y);
    }
    square->MouseDown(TMouseButton::mbLeft, ssLeft, 0, 0);
    EXPECT_EQ(square->SelectedColor(), clWhite32);
    // The bottom edge is black whatever the hue.
    EXPECT_EQ(square->GetColorAtPoint(77, 255), clBlack32);
}

TEST_F(TSquareFixture, PositionsOutsideTheControlAreIgnored)
{
    // This press sets the saturation to 100.
    square->MouseDown(TMouseButton::mbLeft, ssLeft, 100, 100);
    changes = 0;
    // (300, -4) and (255, 10) lie outside 0..254, as does the release at -1; none of them moves
    // the marker.
    square->MouseMove(ssLeft, 300, -4);
    square->MouseMove(ssLeft, 255, 10);
    square->MouseUp(TMouseButton::mbLeft, 0, -1, 10);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(square->Saturation(), 100);
}

TEST_F(TSquareFixture, ArrowKeysStopAtTheEdges)
{
    square->KeyDown(Qt::Key_Up, 0); // my = 0 already
    EXPECT_EQ(changes, 0);
    // Ctrl moves 10 pixels, so the luminance becomes 255 - 10 = 245.
    square->KeyDown(Qt::Key_Down, ssCtrl);
    EXPECT_EQ(square->MarkerPos(), QPoint(0, 10));
    EXPECT_EQ(square->Luminance(), 245);
    EXPECT_EQ(changes, 1);
    square->SetSaturation(255); // mx = W
    changes = 0;
    // At the right edge Right does nothing; Left steps back to 254.
    square->KeyDown(Qt::Key_Right, 0);
    EXPECT_EQ(changes, 0);
    square->KeyDown(Qt::Key_Left, 0);
    EXPECT_EQ(square->MarkerPos().x(), 254);
    EXPECT_EQ(changes, 1);
    // From y 10, 24 steps of 10 reach 250 and the remaining six are refused.
    for (int i = 0; i < 30; ++i)
        square->KeyDown(Qt::Key_Down, ssCtrl);
    EXPECT_EQ(square->MarkerPos().y(), 250); // one more step of 10 would pass H
    // Single steps go on to 255, and the last five are refused.
    for (int i = 0; i < 10; ++i)
        square->KeyDown(Qt::Key_Down, 0);
    EXPECT_EQ(square->MarkerPos().y(), 255);
    EXPECT_EQ(square->Luminance(), 0); // the bottom edge: black
}

TEST_F(TSquareFixture, SelectedColorInCodeRaisesNothing)
{
    // 0x80563412 is alpha 0x80, red 0x56, green 0x34, blue 0x12: hue 60 * (0x34 - 0x12) / 68 = 30,
    // saturation 202 and luminance 86, with no change raised.
    square->SetSelectedColor(0x80563412u);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(square->Hue(), 30);
    EXPECT_EQ(square->Saturation(), 202);
    EXPECT_EQ(square->Luminance(), 86);
    EXPECT_EQ(square->xAlpha(), 0x80);
    EXPECT_EQ(AlphaComponent(square->SelectedColor()), 0x80);
    square->SetWebSafe(true);
    // In web-safe mode the channels 0x19, 0x33, 0x19 come back as 0x00, 0x33, 0x00, and the alpha
    // is kept.
    square->SetSelectedColor(0x40193319u);
    EXPECT_EQ(square->SelectedColor(), 0x40003300u);
}

TEST_F(TSquareFixture, TransparencyShowsAgainstTheCheckerboard)
{
    square->SetxAlpha(100);
    // Drawn with master alpha 120 onto transparent white.
    EXPECT_EQ(AlphaComponent(square->Bitmap().Pixel(10, 10)), 120);
    // At 240 the drawn alpha is full.
    square->SetxAlpha(240);
    EXPECT_EQ(AlphaComponent(square->Bitmap().Pixel(10, 10)), 255);
}

TEST_F(TSquareFixture, MarkerMovesRedrawOnlyTheirAreasAndMatchAFreshPicture)
{
    for (TMarkerStyle style : {TMarkerStyle::msCircle, TMarkerStyle::msSquare, TMarkerStyle::msCross,
                               TMarkerStyle::msCrossCirc}) {
        square->SetMarkerStyle(style);
        square->SetHue(30);
        // Draws the picture once before the moves, so the moves change a picture that is already
        // drawn.
        square->Picture();
        std::vector<QRect> dirty;
        // Collects each area the moves ask to redraw.
        square->OnInvalidateRect = [&](const QRect& r) { dirty.push_back(r); };
        square->MouseDown(TMouseButton::mbLeft, ssLeft, 60, 70);
        square->MouseMove(ssLeft, 61, 72);
        square->MouseMove(ssLeft, 200, 20);
        const TBitmap32& moved = square->Picture();
        // No area is larger than 23 x 23 pixels, so the moves redraw around the markers rather
        // than the whole square.
        for (const QRect& r : dirty)
            EXPECT_LE(r.width() * r.height(), 23 * 23);
        // Cleared before the loop's vector goes out of scope, so the callback cannot reach it
        // afterwards.
        square->OnInvalidateRect = nullptr;

        // A picker clicked straight at the final point; equal pixels show that the moves left no
        // trace of the earlier markers.
        TnvSLColorPicker32 fresh;
        fresh.SetMarkerStyle(style);
        fresh.SetHue(30);
        fresh.MouseDown(TMouseButton::mbLeft, ssLeft, 200, 20);
        const TBitmap32& expected = fresh.Picture();
        ASSERT_EQ(moved.Width(), expected.Width());
        EXPECT_TRUE(SamePixels(moved, expected))
            << int(style);
    }
}

TEST_F(TSquareFixture, MarkerStyles)
{
    square->SetSize(60, 60);
    square->SetHue(0);
    square->SetSaturation(128);
    square->SetLuminance(128); // marker at (30, 30) over a dark red
    // Read from PaintBuffer, which the checks below treat as the picture without the marker.
    const TColor32 under = square->PaintBuffer().Pixel(25, 30);
    square->SetMarkerStyle(TMarkerStyle::msSquare);
    // XOR with 0x00FFFFFF inverts red, green and blue and keeps the alpha byte.
    EXPECT_EQ(square->Picture().Pixel(25, 30), under ^ 0x00FFFFFFu); // inverted outline
    // The centre of the square marker is left as it was.
    EXPECT_EQ(square->Picture().Pixel(30, 30), square->PaintBuffer().Pixel(30, 30));
    square->SetMarkerStyle(TMarkerStyle::msCross);
    // The complement taken as a toolkit colour value: its red comes from the colour's blue.
    const TColor32 c = square->GetColorAtPoint(30, 30);
    // ~c & 0xFFFFFF inverts the three colour bytes and drops the alpha before Color32 reads them
    // as a toolkit value.
    const TColor32 bar = Color32(TColor(~c & 0xFFFFFF));
    EXPECT_EQ(square->Picture().Pixel(20, 29), bar); // the left bar (L, T + 8)-(L + 5, T + 11)
    EXPECT_EQ(square->Picture().Pixel(30, 20), bar); // the top bar
    EXPECT_EQ(square->Picture().Pixel(30, 30), square->PaintBuffer().Pixel(30, 30));
}

// --- composite -----------------------------------------------------------------------------

TEST(TnvHSLRingPicker, GeometryFollowsTheSize)
{
    THslRangesScope ranges(360, 255, 255);
    // The default composite is 245 square, with the square at (63, 63) and 120 wide; a 245 x 200
    // size follows the smaller side, giving 96 at (50, 50).
    TnvHSLRingPicker picker;
    EXPECT_EQ(picker.SLPickerRect(), QRect(63, 63, 120, 120));
    EXPECT_EQ(picker.RingPicker().Width(), 245);
    picker.SetSize(245, 200);
    EXPECT_EQ(picker.SLPickerRect(), QRect(50, 50, 96, 96));
    EXPECT_EQ(picker.SLPicker().Width(), 96);
    // Defaults are the colour 0x000000FF, a square marker, the two hint formats and the face
    // colour clBtnFace.
    EXPECT_EQ(picker.SelectedColor(), 0x000000FFu);
    EXPECT_EQ(picker.SLPicker().MarkerStyle(), TMarkerStyle::msSquare);
    EXPECT_EQ(picker.RingPickerHintFormat(), u"Hue: %h"_s);
    EXPECT_EQ(picker.SLPickerHintFormat(), u"S: %s L: %l\rHex: %hex"_s);
    EXPECT_EQ(picker.Color(), clBtnFace);
    // The ring's cursor stays crCross whatever is set, matching the composite's own cursor.
    picker.SetRingPickerCursor(crHandPoint);
    EXPECT_EQ(picker.RingPickerCursor(), crCross);
    EXPECT_EQ(picker.Cursor(), crCross);
}

TEST(TnvHSLRingPicker, TheRingsBandWidthFollowsTheSize)
{
    // Radius = Min(W, H) * 30 div 245 is the ring's band width too, so that the square, which
    // follows the same Radius, stays inside the ring's hole.
    struct Case {
        int Width, Height, Radius;
    };
    // Integer division truncates: 150 gives 4500 / 245 = 18.4, so 18; 206 x 212 uses 206, giving
    // 25; 40 gives 1200 / 245 = 4.9, so 4.
    const Case cases[] = {{245, 245, 30}, {150, 150, 18}, {245, 200, 24}, {206, 212, 25}, {40, 40, 4}};
    THslRangesScope ranges(360, 255, 255);
    for (const Case& c : cases) {
        TnvHSLRingPicker picker;
        picker.SetSize(c.Width, c.Height);
        EXPECT_EQ(picker.RingPicker().Radius(), c.Radius) << c.Width << " x " << c.Height;
    }

    // 150 x 150: the band is the outer 18 pixels of the disc of radius 75; 53 pixels left of
    // the centre lies in the hole, beside the square's left edge (37).
    TnvHSLRingPicker picker;
    picker.SetSize(150, 150);
    TBitmap32 canvas(150, 150);
    // Painting the composite draws the ring with its narrower band.
    picker.Paint(canvas);
    const TColor32 face = TCanvas32::Opaque(clBtnFace);
    EXPECT_EQ(canvas.Pixel(75 - 53, 75), face);
    EXPECT_NE(canvas.Pixel(75 - 65, 75), face) << "the band";
    // The hole reaches x = 75 - 57 = 18, well left of the square's edge at 37.
    EXPECT_EQ(picker.SLPickerRect(), QRect(37, 37, 72, 72));
}

TEST(TnvHSLRingPicker, SettingTheColourShowsItAndReadsItBack)
{
    THslRangesScope ranges(360, 255, 255);
    TnvHSLRingPicker picker;
    int changes = 0;
    picker.OnChange = [&] { ++changes; };
    // 0x80FF8000 is alpha 0x80, red 0xFF, green 0x80, blue 0: hue 60 * 128 / 255 = 30.1 gives 30
    // and saturation 255. Setting it in code raises nothing.
    picker.SetSelectedColor(0x80FF8000u);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(picker.SelectedColor(), 0x80FF8000u);
    EXPECT_EQ(picker.RingPicker().Hue(), 30);
    EXPECT_EQ(picker.RingPicker().Saturation(), 255);
    EXPECT_EQ(picker.SLPicker().Hue(), 30);
    // The alpha goes to the square, and the composite reads the whole colour back.
    EXPECT_EQ(picker.SLPicker().xAlpha(), 0x80);
    EXPECT_EQ(picker.SLPicker().SelectedColor(), 0x80FF8000u);
}

TEST(TnvHSLRingPicker, ChangesInEitherPartReachTheComposite)
{
    THslRangesScope ranges(360, 255, 255);
    TnvHSLRingPicker picker;
    picker.SetSelectedColor(0xFFFF0000u);
    int changes = 0;
    picker.OnChange = [&] { ++changes; };
    // The square: one change, the colour under the click.
    picker.SLPicker().MouseDown(TMouseButton::mbLeft, ssLeft, 0, 0);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(picker.SelectedColor(), clWhite32);
    // The ring: its hue goes to the square, and the composite takes the square's colour.
    changes = 0;
    // Whether red sat at hue 0 or at 360, ten more wraps to 10, and the square takes it up.
    picker.RingPicker().KeyDown(Qt::Key_Left, ssCtrl);
    EXPECT_EQ(picker.SLPicker().Hue(), 10);
    // The hue may reach the composite through more than one report.
    EXPECT_GE(changes, 1);
    // (119, 0) in the 120-wide square gives saturation MulDiv(255, 119, 120) = 253 on the top row,
    // where the value is 255.
    picker.SLPicker().MouseDown(TMouseButton::mbLeft, ssLeft, 119, 0);
    EXPECT_EQ(picker.SelectedColor(), Color32(HSVToColor(10, 253, 255)));
}

} // namespace

namespace {

// A control laid out to nothing (a collapsed form) must still take paints, clicks and keys.
TEST(ColourPickers, ZeroAndTinySizesAreHarmless)
{
    THslRangesScope ranges(360, 255, 255);
    // The band width is 0 for each of these sizes, since 2 * 30 / 245 truncates to 0.
    for (int size : {0, 1, 2}) {
        TnvHSLRingPicker picker;
        picker.SetSize(size, size);
        TBitmap32 canvas(size, size);
        picker.Paint(canvas);
        picker.RingPicker().MouseDown(TMouseButton::mbLeft, ssLeft, 0, 0);
        picker.RingPicker().Paint(canvas);
        picker.SLPicker().MouseDown(TMouseButton::mbLeft, ssLeft, 0, 0);
        picker.SLPicker().KeyDown(Qt::Key_Right, 0);
        // The square's picture follows its rectangle even at these sizes, and its colour at (0, 0)
        // still has the alpha byte 255.
        EXPECT_EQ(picker.SLPicker().Picture().Width(), picker.SLPickerRect().width());
        EXPECT_EQ(picker.SLPicker().GetColorAtPoint(0, 0) >> 24, 255u);
    }
}

} // namespace
