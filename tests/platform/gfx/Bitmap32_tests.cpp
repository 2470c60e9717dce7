/*
 * Exercises TBitmap32 as a drawing surface: sizing and pixel access, where the S variants return
 * or ignore the outer colour off the bitmap, then fills, frames and lines with their inclusive or
 * exclusive ends and clipping, and blending by draw mode, combine mode and master alpha. It also
 * covers Assign and the class reference, the OnChange notification with nested
 * BeginUpdate/EndUpdate, the DrawTo and StretchDraw paths, and the QImage view and copy. Shapes
 * are compared as rows of '#' and '.' from Picture, so each expected result reads as a small
 * drawing.
 */
#include "platform/gfx/Bitmap32.h"

#include "platform/core/Exceptions.h"
#include "platform/gfx/Resamplers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// An opaque colour used only as ink; Picture matches it exactly, so any blended or other value
// prints as '.'.
constexpr TColor32 Ink = 0xFF112233u;

// The bitmap as rows of '#' (the ink) and '.' (anything else).
std::vector<std::string> Picture(const TBitmap32& b)
{
    std::vector<std::string> rows;
    for (int y = 0; y < b.Height(); ++y) {
        std::string row;
        for (int x = 0; x < b.Width(); ++x)
            row += b.Pixel(x, y) == Ink ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

using Rows = std::vector<std::string>;

TEST(Bitmap32, SizeClearAndCheckedPixels)
{
    TBitmap32 b(3, 2);
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.Height(), 2);
    b.Clear(clTransparentWhite32);
    EXPECT_EQ(b.Pixel(2, 1), clTransparentWhite32);
    // Off-bitmap reads by PixelS return the outer colour on every side, and off-bitmap writes by
    // SetPixelS leave the pixels unchanged.
    b.SetOuterColor(0x12345678u);
    EXPECT_EQ(b.PixelS(-1, 0), 0x12345678u);
    EXPECT_EQ(b.PixelS(3, 0), 0x12345678u);
    EXPECT_EQ(b.PixelS(0, 2), 0x12345678u);
    b.SetPixelS(3, 1, Ink);
    b.SetPixelS(-1, 1, Ink);
    EXPECT_EQ(Picture(b), (Rows{"...", "..."}));
    b.SetPixelS(2, 1, Ink);
    EXPECT_EQ(b.PixelS(2, 1), Ink);

    // A negative width leaves the bitmap empty at width 0; the three-argument SetSize fills the
    // new pixels with its colour.
    b.SetSize(-5, 4);
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(b.Width(), 0);
    b.SetSize(2, 2, clRed32);
    EXPECT_EQ(b.Pixel(1, 1), clRed32);
}

TEST(Bitmap32, SetPixelTSBlendsWithCombineModeAndMasterAlpha)
{
    TBitmap32 b(1, 1);
    b.Clear(0xFF0000FFu);
    b.SetMasterAlpha(128);
    b.SetPixelTS(0, 0, 0xFFFF0000u);
    // Half-strength red over opaque blue: red 255 x 128 / 255 rounds to 0x80, blue keeps 255 x 127
    // / 255, which is 0x7F, and alpha stays 0xFF.
    EXPECT_EQ(b.Pixel(0, 0), 0xFF80007Fu);
    b.SetPixelTS(5, 5, 0xFFFF0000u); // outside: nothing
}

TEST(Bitmap32, FillRectExcludesRightAndBottomAndClips)
{
    TBitmap32 b(5, 4);
    b.Clear(0);
    // Right and bottom are exclusive: (1, 1, 3, 3) covers columns 1-2 of rows 1-2; a zero-width or
    // reversed rectangle draws nothing.
    b.FillRect(1, 1, 3, 3, Ink);
    EXPECT_EQ(Picture(b), (Rows{".....", ".##..", ".##..", "....."}));
    b.Clear(0);
    b.FillRect(-10, 2, 100, 100, Ink);
    EXPECT_EQ(Picture(b), (Rows{".....", ".....", "#####", "#####"}));
    b.Clear(0);
    b.FillRect(3, 1, 3, 4, Ink); // zero width
    b.FillRect(4, 3, 1, 1, Ink); // reversed
    EXPECT_EQ(Picture(b), (Rows{".....", ".....", ".....", "....."}));
}

TEST(Bitmap32, FillRectTBlends)
{
    TBitmap32 b(2, 1);
    b.Clear(0xFF0000FFu);
    // Alpha 0x80 taken from the colour gives the same 0xFF80007F mix as master alpha 128 does for
    // SetPixelTS.
    b.FillRectT(0, 0, 1, 1, 0x80FF0000u);
    EXPECT_EQ(b.Pixel(0, 0), 0xFF80007Fu);
    EXPECT_EQ(b.Pixel(1, 0), 0xFF0000FFu);
}

TEST(Bitmap32, FrameRectIsJustInsideTheRectangle)
{
    TBitmap32 b(6, 5);
    b.Clear(0);
    // The frame lies on the inner edge: (1, 1, 5, 4) outlines columns 1-4 and rows 1-3.
    b.FrameRect(1, 1, 5, 4, Ink);
    EXPECT_EQ(Picture(b), (Rows{"......", ".####.", ".#..#.", ".####.", "......"}));
    // One pixel high and one pixel wide frames draw a single row / column.
    b.Clear(0);
    b.FrameRect(0, 0, 3, 1, Ink);
    b.FrameRect(5, 1, 6, 4, Ink);
    EXPECT_EQ(Picture(b), (Rows{"###...", ".....#", ".....#", ".....#", "......"}));
    // Clipped: only the visible sides.
    b.Clear(0);
    // With left -2 and bottom 10 off the bitmap, only the top edge at row 2 and the right edge at
    // column 2 remain.
    b.FrameRect(-2, 2, 3, 10, Ink);
    EXPECT_EQ(Picture(b), (Rows{"......", "......", "###...", "..#...", "..#..."}));
}

TEST(Bitmap32, HorzAndVertLinesIncludeBothEnds)
{
    TBitmap32 b(5, 4);
    b.Clear(0);
    b.HorzLine(1, 0, 3, Ink);
    // Both ends are drawn; the S variants order reversed ends, clip to the bitmap, and drop a line
    // whose row or column lies outside, as rows 2-3 and the y = 9 and x = 7 calls show.
    b.HorzLineS(3, 1, 1, Ink); // reversed ends
    b.HorzLineS(-5, 2, 1, Ink);
    b.HorzLineS(3, 3, 99, Ink);
    b.HorzLineS(0, 9, 4, Ink);
    EXPECT_EQ(Picture(b), (Rows{".###.", ".###.", "##...", "...##"}));
    b.Clear(0);
    b.VertLine(0, 1, 2, Ink);
    b.VertLineS(2, 3, 0, Ink);
    b.VertLineS(4, -7, 0, Ink);
    b.VertLineS(7, 0, 3, Ink);
    EXPECT_EQ(Picture(b), (Rows{"..#.#", "#.#..", "#.#..", "..#.."}));
}

TEST(Bitmap32, LinesIncludeBothEndPoints)
{
    TBitmap32 b(5, 3);
    b.Clear(0);
    // Five pixels across three rows: the start, two at row 1, two at row 2, both end points
    // included.
    b.Line(0, 0, 4, 2, Ink);
    EXPECT_EQ(Picture(b), (Rows{"#....", ".##..", "...##"}));
    b.Clear(0);
    b.Line(2, 1, 2, 1, Ink); // a single point
    EXPECT_EQ(Picture(b), (Rows{".....", "..#..", "....."}));
    b.Clear(0);
    b.Line(0, 2, 2, 0, Ink); // steep enough for the diagonal
    EXPECT_EQ(Picture(b), (Rows{"..#..", ".#...", "#...."}));
}

TEST(Bitmap32, LineSClipsToTheSamePixelsAsAnUnclippedLine)
{
    // Far end points: the clipped line must be the window of the whole line.
    struct TSeg {
        int X1, Y1, X2, Y2;
    };
    const TSeg segs[] = {{-100, -50, 100, 50}, {13, -40, -3, 60}, {-70, 9, 80, 2}, {9, 9, -200, -3}};
    for (const TSeg& s : segs) {
        TBitmap32 big(400, 200), small(10, 10);
        big.Clear(0);
        small.Clear(0);
        // The big bitmap holds each whole segment shifted by (200, 100), so its 10 x 10 window
        // there is the reference for the clipped drawing.
        big.LineS(s.X1 + 200, s.Y1 + 100, s.X2 + 200, s.Y2 + 100, Ink);
        small.LineS(s.X1, s.Y1, s.X2, s.Y2, Ink);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                ASSERT_EQ(small.Pixel(x, y), big.Pixel(x + 200, y + 100)) << s.X1 << "," << s.Y1 << " at " << x << "," << y;
    }
    TBitmap32 b(4, 4);
    b.Clear(0);
    // The ends are 4,000,000,000 apart, more than an int holds, yet the visible row must still be
    // drawn in full.
    b.LineS(-2000000000, 1, 2000000000, 1, Ink);
    EXPECT_EQ(Picture(b), (Rows{"....", "####", "....", "...."}));
}

TEST(Bitmap32, AssignCopiesPixelsAndDrawingProperties)
{
    TBitmap32 src(2, 1);
    src.SetPixel(0, 0, 0x01020304u);
    src.SetPixel(1, 0, clTransparentWhite32);
    src.SetDrawMode(TDrawMode::dmBlend);
    src.SetCombineMode(TCombineMode::cmMerge);
    src.SetMasterAlpha(77);
    src.SetOuterColor(0xDEADBEEFu);
    src.SetWrapMode(TWrapMode::wmMirror);
    src.SetStretchFilter(TStretchFilter::sfLanczos);

    TBitmap32 dst(5, 5);
    int changes = 0;
    // Assign notifies the target once and leaves its own OnChange in place, while all six drawing
    // properties come from the source.
    dst.OnChange = [&](TBitmap32&) { ++changes; };
    dst.Assign(src);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(dst.Width(), 2);
    EXPECT_EQ(dst.Height(), 1);
    EXPECT_EQ(dst.Pixel(0, 0), 0x01020304u);
    EXPECT_EQ(dst.Pixel(1, 0), clTransparentWhite32);
    EXPECT_EQ(dst.DrawMode(), TDrawMode::dmBlend);
    EXPECT_EQ(dst.CombineMode(), TCombineMode::cmMerge);
    EXPECT_EQ(dst.MasterAlpha(), 77);
    EXPECT_EQ(dst.OuterColor(), 0xDEADBEEFu);
    EXPECT_EQ(dst.WrapMode(), TWrapMode::wmMirror);
    EXPECT_EQ(dst.StretchFilter(), TStretchFilter::sfLanczos);
    EXPECT_TRUE(static_cast<bool>(dst.OnChange)); // the event is the target's own
}

// A TPersistent subclass with its own class reference and no tie to TBitmap32, used to make Assign
// refuse.
class TOtherPersistent : public TPersistent {
    DECLARE_CLASSREF()
};
const TClassRef& TOtherPersistent::StaticClass()
{
    static const TClassRef ref(QStringLiteral("TOtherPersistent"), &TPersistent::StaticClass());
    return ref;
}

TEST(Bitmap32, AssignFromAnotherClassFails)
{
    TBitmap32 b(2, 2);
    TOtherPersistent other;
    try {
        b.Assign(&other);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot assign a TOtherPersistent to a TBitmap32"));
    }
    // A failed Assign leaves the bitmap at its old size.
    EXPECT_EQ(b.Width(), 2);
    try {
        b.Assign(static_cast<const TPersistent*>(nullptr));
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot assign a nil to a TBitmap32"));
    }
}

TEST(Bitmap32, ClassReference)
{
    const TClassRef& cls = TBitmap32::StaticClass();
    EXPECT_EQ(cls.ClassName(), QStringLiteral("TBitmap32"));
    EXPECT_EQ(cls.ClassParent(), &TPersistent::StaticClass());
    // NewInstance builds an object of the referenced class, and its ClassName reports that class.
    auto made = cls.NewInstance();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->ClassName(), QStringLiteral("TBitmap32"));
}

TEST(Bitmap32, ChangeNotificationCountsUpdates)
{
    TBitmap32 b(4, 4);
    int changes = 0;
    b.OnChange = [&](TBitmap32&) { ++changes; };
    b.Clear(0);
    EXPECT_EQ(changes, 1);
    // Updates nest: Changed inside an open update does not notify, EndUpdate never notifies on its
    // own, and an extra EndUpdate leaves the count at 0.
    b.BeginUpdate();
    b.BeginUpdate();
    b.FillRect(0, 0, 2, 2, Ink);
    b.Line(0, 0, 3, 3, Ink);
    b.EndUpdate();
    b.Changed();
    EXPECT_EQ(changes, 1); // one update still open
    b.EndUpdate();
    EXPECT_EQ(changes, 1); // closing does not notify by itself
    b.Changed();
    EXPECT_EQ(changes, 2);
    b.EndUpdate(); // unbalanced: stays at 0
    EXPECT_EQ(b.UpdateCount(), 0);
    // A fill wholly outside and a SetSize to the current size change nothing and so do not notify;
    // a new size does.
    b.FillRect(10, 10, 20, 20, Ink); // nothing inside: no change
    EXPECT_EQ(changes, 2);
    b.SetSize(4, 4); // same size
    EXPECT_EQ(changes, 2);
    b.SetSize(3, 3, 0);
    EXPECT_EQ(changes, 3);
}

class DrawToTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Src holds half-transparent red and transparent white, and Dst is opaque blue, so each
        // draw mode leaves a different trace.
        Src.SetSize(2, 1);
        Src.SetPixel(0, 0, 0x80FF0000u);
        Src.SetPixel(1, 0, clTransparentWhite32);
        Dst.SetSize(3, 2);
        Dst.Clear(0xFF0000FFu);
    }
    TBitmap32 Src, Dst;
};

TEST_F(DrawToTest, OpaqueCopiesEveryValue)
{
    Src.SetDrawMode(TDrawMode::dmOpaque);
    Src.DrawTo(Dst, 1, 1);
    // Opaque mode copies the raw words, alpha included, into (1, 1) and (2, 1) only.
    EXPECT_EQ(Dst.Pixel(1, 1), 0x80FF0000u);
    EXPECT_EQ(Dst.Pixel(2, 1), clTransparentWhite32); // $00FFFFFF kept, not premultiplied away
    EXPECT_EQ(Dst.Pixel(0, 1), 0xFF0000FFu);
    EXPECT_EQ(Dst.Pixel(1, 0), 0xFF0000FFu);
}

TEST_F(DrawToTest, BlendUsesCombineModeAndMasterAlpha)
{
    Src.SetDrawMode(TDrawMode::dmBlend);
    Src.DrawTo(Dst, 0, 0);
    EXPECT_EQ(Dst.Pixel(0, 0), 0xFF80007Fu);
    EXPECT_EQ(Dst.Pixel(1, 0), 0xFF0000FFu); // Fa = 0 leaves B
    // Master alpha 0 scales the source to nothing, so the blue stays.
    Src.SetMasterAlpha(0);
    Src.DrawTo(Dst, 1, 1);
    EXPECT_EQ(Dst.Pixel(1, 1), 0xFF0000FFu);
}

TEST_F(DrawToTest, CustomCallsThePixelCombineEvent)
{
    Src.SetDrawMode(TDrawMode::dmCustom);
    Src.SetMasterAlpha(9);
    int calls = 0;
    Src.OnPixelCombine = [&](TColor32 F, TColor32& B, uint8_t M) {
        ++calls;
        EXPECT_EQ(M, 9);
        B = F ^ 0x00FFFFFFu;
    };
    // Dst is 3 wide, so only the first source pixel lands, at x = 2; the callback's XOR turns
    // 0x80FF0000 into 0x8000FFFF.
    Src.DrawTo(Dst, 2, 0); // one column visible
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Dst.Pixel(2, 0), 0x8000FFFFu);
}

TEST_F(DrawToTest, CustomWithoutACallbackCopiesOnEveryPath)
{
    // One behaviour whichever way the bitmap is drawn: each pixel is copied, alpha and all.
    Src.SetDrawMode(TDrawMode::dmCustom);
    struct TPath {
        const char* Name;
        std::function<void(const TBitmap32& src, TBitmap32& dst)> Draw;
        // StretchDraw to QRect(1, 1, 4, 2) gives each source pixel two columns, so there the
        // second one starts at x = 3.
        int SecondX;   // where the source's second pixel lands in row 1
    };
    const TPath paths[] = {
        {"DrawTo", [](const TBitmap32& s, TBitmap32& d) { s.DrawTo(d, 1, 1); }, 2},
        {"DrawTo a rectangle", [](const TBitmap32& s, TBitmap32& d) { s.DrawTo(d, 1, 1, s.BoundsRect()); }, 2},
        {"StretchDraw at its size", [](const TBitmap32& s, TBitmap32& d) { StretchDraw(s, d, QRect(1, 1, 2, 1)); }, 2},
        {"StretchDraw doubled", [](const TBitmap32& s, TBitmap32& d) { StretchDraw(s, d, QRect(1, 1, 4, 2)); }, 3},
    };
    for (const TPath& path : paths) {
        TBitmap32 dst(5, 3);
        dst.Clear(0xFF0000FFu);
        path.Draw(Src, dst);
        EXPECT_EQ(dst.Pixel(1, 1), 0x80FF0000u) << path.Name;
        EXPECT_EQ(dst.Pixel(path.SecondX, 1), clTransparentWhite32) << path.Name;
        EXPECT_EQ(dst.Pixel(0, 1), 0xFF0000FFu) << path.Name;
    }
}

TEST_F(DrawToTest, TransparentSkipsTheOuterColour)
{
    Src.SetDrawMode(TDrawMode::dmTransparent);
    Src.SetOuterColor(clTransparentWhite32);
    // Only pixels equal to the outer colour are skipped; the other is written unblended, alpha
    // 0x80 and all.
    Src.DrawTo(Dst, 0, 0);
    EXPECT_EQ(Dst.Pixel(0, 0), 0x80FF0000u);
    EXPECT_EQ(Dst.Pixel(1, 0), 0xFF0000FFu);
}

TEST_F(DrawToTest, ClipsOnEverySide)
{
    TBitmap32 big(4, 4);
    // Pixel i holds i in its low byte, so each destination value names its source position.
    for (int i = 0; i < 16; ++i)
        big.SetPixel(i % 4, i / 4, 0xFF000000u | TColor32(i));
    int changes = 0;
    Dst.OnChange = [&](TBitmap32&) { ++changes; };
    // Offset (-2, -3) maps destination (x, y) to source (x + 2, y + 3); only source row 3, columns
    // 2-3, overlaps Dst, so row 0 gets 0x0E and 0x0F and row 1 stays blue.
    big.DrawTo(Dst, -2, -3);
    EXPECT_EQ(Dst.Pixel(0, 0), 0xFF00000Eu); // source (2, 3)
    EXPECT_EQ(Dst.Pixel(1, 0), 0xFF00000Fu);
    EXPECT_EQ(Dst.Pixel(0, 1), 0xFF0000FFu);
    EXPECT_EQ(changes, 1);
    // Draws that miss Dst entirely do not notify.
    big.DrawTo(Dst, 3, 0);  // wholly outside
    big.DrawTo(Dst, -4, 0); // wholly outside
    EXPECT_EQ(changes, 1);
    // A source rectangle partly outside the source.
    Dst.Clear(0);
    // QRect(-1, 2, 3, 5) starts one column left of the source, so Dst column 0 keeps the cleared 0
    // and column 1 takes source (0, 2).
    big.DrawTo(Dst, 0, 0, QRect(-1, 2, 3, 5));
    EXPECT_EQ(Dst.Pixel(0, 0), 0);          // the column left of the source
    EXPECT_EQ(Dst.Pixel(1, 0), 0xFF000008u); // source (0, 2)
    EXPECT_EQ(Dst.Pixel(2, 1), 0xFF00000Du); // source (1, 3)
}

TEST(Bitmap32, QImageViewAndCopy)
{
    TBitmap32 b(2, 1);
    b.SetPixel(0, 0, clTransparentWhite32);
    b.SetPixel(1, 0, 0x80402010u);
    // AsQImage shares the bitmap's memory, as the equal bits pointers show, and presents it as
    // straight-alpha ARGB32.
    QImage view = b.AsQImage();
    EXPECT_EQ(view.format(), QImage::Format_ARGB32);
    EXPECT_EQ(view.constBits(), reinterpret_cast<const uchar*>(b.Bits()));
    EXPECT_EQ(view.pixel(1, 0), 0x80402010u);

    QImage pre(1, 1, QImage::Format_ARGB32_Premultiplied);
    pre.setPixel(0, 0, 0x80402010u); // premultiplied value
    TBitmap32 c;
    // FromQImage copies and undoes the premultiplication, so red 0x40 at alpha 0x80 becomes about
    // 0x80; a null QImage leaves the bitmap empty.
    c.FromQImage(pre);
    ASSERT_EQ(c.Width(), 1);
    EXPECT_EQ(AlphaComponent(c.Pixel(0, 0)), 0x80);
    EXPECT_NEAR(RedComponent(c.Pixel(0, 0)), 0x80, 1); // straight alpha again (0x40 premultiplied)
    c.FromQImage(QImage());
    EXPECT_TRUE(c.Empty());
}

} // namespace
