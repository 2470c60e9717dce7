/*
 * Checks BlendBitmaps, which combines a source bitmap into a dest bitmap by a mode named in a
 * string. One-pixel cases pin each mode's per-channel arithmetic, and each case expects an alpha
 * of 255 in the result. Further cases show that mode names match in any letter case. An unknown
 * name leaves every pixel alone but still sets master alpha and draw mode and fires one change.
 * Bitmaps of different sizes combine only where both have pixels.
 */
#include "imaging/effects/XGR32_blending.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Dest (F) and Source (K) of one pixel each; F's alpha and K's differ from 255 so that the
// result's alpha of 255 shows.
TColor32 BlendOne(TColor32 f, TColor32 k, const char* mode)
{
    // One-pixel bitmaps, so the whole result is the pixel at (0, 0).
    TBitmap32 source(1, 1), dest(1, 1);
    source.SetPixel(0, 0, k);
    dest.SetPixel(0, 0, f);
    BlendBitmaps(source, dest, QString::fromLatin1(mode));
    return dest.Pixel(0, 0);
}

} // namespace

TEST(XGR32_blending, EachModeGivesItsChannelResults)
{
    struct TCase {
        const char* Mode;
        TColor32 F, K, Result;
    };
    // The expected values follow these rules. Subtract gives max(F + K - 256, 0), e.g. 200 + 100 -
    // 256 = 44. Multiply gives F * K >> 8, e.g. 255 * 255 = 65025 >> 8 = 254. Divide gives K * 255
    // / F rounded half to even and capped at 255, e.g. 50 * 255 / 100 = 127.5 to 128, and F = 0
    // gives 0. Average truncates, e.g. (255 + 0) / 2 = 127.5 to 127.
    const TCase cases[] = {
        {"additive", Color32(200, 100, 0, 9), Color32(100, 100, 7, 3), Color32(255, 200, 7)},
        {"subtract", Color32(200, 128, 255, 9), Color32(100, 128, 1, 3), Color32(44, 0, 0)},   // 256, not 255
        {"subtract", Color32(255, 0, 129, 9), Color32(255, 0, 128, 3), Color32(254, 0, 1)},
        {"multiply", Color32(255, 128, 2, 9), Color32(255, 2, 255, 3), Color32(254, 1, 1)},    // >> 8
        {"divide", Color32(0, 100, 50, 9), Color32(200, 50, 100, 3), Color32(0, 128, 255)},    // 127.5 to even
        {"divide", Color32(255, 3, 6, 9), Color32(255, 1, 1, 3), Color32(255, 85, 42)},        // 42.5 to even
        {"darkest", Color32(10, 200, 30, 9), Color32(20, 100, 30, 3), Color32(10, 100, 30)},
        {"lightest", Color32(10, 200, 30, 9), Color32(20, 100, 30, 3), Color32(20, 200, 30)},
        {"average", Color32(255, 1, 100, 9), Color32(0, 2, 101, 3), Color32(127, 1, 100)},
        {"Difference", Color32(10, 200, 0, 9), Color32(20, 100, 255, 3), Color32(10, 100, 255)},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(BlendOne(c.F, c.K, c.Mode), c.Result) << c.Mode << " " << std::hex << c.F << " " << c.K;
}

TEST(XGR32_blending, ModeNamesMatchWithoutRegardToCase)
{
    const TColor32 f = Color32(255, 128, 2, 9), k = Color32(255, 2, 255, 3);
    for (const char* name : {"multiply", "MULTIPLY", "MuLtIpLy"})
        EXPECT_EQ(BlendOne(f, k, name), Color32(254, 1, 1)) << name;
    // The mode is "Difference" in the table above and "difference" here, and both give |F - K| per
    // channel.
    EXPECT_EQ(BlendOne(Color32(10, 200, 0), Color32(20, 100, 255), "difference"), Color32(10, 100, 255));
}

TEST(XGR32_blending, AnUnknownNameChangesNoPixelButSetsMasterAlphaAndBlend)
{
    // The trailing space makes "multiply " as unknown as "screen" or an empty name.
    for (const char* name : {"screen", "", "multiply "}) {
        SCOPED_TRACE(name);
        TBitmap32 source(4, 3), dest(4, 3);
        source.Clear(0x12345678u);
        dest.Clear(0x9ABCDEF0u);
        dest.SetMasterAlpha(40);
        dest.SetDrawMode(TDrawMode::dmOpaque);
        int changes = 0;
        // Counts change notifications; exactly one is expected although no pixel changes.
        dest.OnChange = [&](TBitmap32&) { ++changes; };
        BlendBitmaps(source, dest, QString::fromLatin1(name));
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(dest.Bits()[i], 0x9ABCDEF0u);
        EXPECT_EQ(dest.MasterAlpha(), 255);
        EXPECT_EQ(dest.DrawMode(), TDrawMode::dmBlend);
        EXPECT_EQ(changes, 1);
    }
}

// The overlap is 3 x 2. Rows 0 and 1 become 1 + 10, 2 + 20, 3 + 30 with alpha 255. Rows 2 and 3
// keep the dest colour with its alpha of 40.
TEST(XGR32_blending, BitmapsOfDifferentSizesCombineOnlyThePixelsBothHold)
{
    // Mend: the modes read and write only inside both bitmaps.
    TBitmap32 source(5, 2), dest(3, 4);
    source.Clear(Color32(1, 2, 3, 4));
    dest.Clear(Color32(10, 20, 30, 40));
    BlendBitmaps(source, dest, QStringLiteral("additive"));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(dest.Pixel(x, y), y < 2 ? Color32(11, 22, 33) : Color32(10, 20, 30, 40)) << x << "," << y;
}
