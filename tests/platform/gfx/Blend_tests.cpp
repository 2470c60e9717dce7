#include "platform/gfx/Blend.h"

#include <gtest/gtest.h>

namespace {

struct TMasterCase {
    uint8_t Alpha, Master, Expected;
};

TEST(Blend, MasterAlphaIsRoundedProduct)
{
    // Fa' = Fa * M / 255 to nearest: 1 * 128 / 255 = 0.502 gives 1, 1 * 127 / 255 = 0.498 gives 0.
    const TMasterCase cases[] = {
        {255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {255, 128, 128}, {128, 128, 64},
        {200, 100, 78}, {1, 128, 1}, {1, 127, 0}, {3, 85, 1}, {254, 254, 253},
    };
    for (const TMasterCase& c : cases)
        EXPECT_EQ(ApplyMasterAlpha(c.Alpha, c.Master), c.Expected) << int(c.Alpha) << " * " << int(c.Master);
}

struct TBlendCase {
    TColor32 F, B, Expected;
};

TEST(Blend, BlendRegTable)
{
    const TBlendCase cases[] = {
        // Fa = 0 leaves B as it is, transparent white included.
        {0x00FF0000u, 0x00FFFFFFu, 0x00FFFFFFu},
        {0x00123456u, 0x80ABCDEFu, 0x80ABCDEFu},
        // Fa = 255 gives F.
        {0xFF123456u, 0x00FFFFFFu, 0xFF123456u},
        // Half red over opaque blue: R = 255 * 128 / 255 = 128, B = 255 - 128 = 127.
        {0x80FF0000u, 0xFF0000FFu, 0xFF80007Fu},
        // Rounding to nearest on both sides: 3 * 128 / 255 = 1.506 gives 2 (not 1);
        // 3 - 1.506 = 1.494 gives 1 (truncating the negative step would give 2).
        {Color32(3, 0, 0, 128), 0xFF000000u, 0xFF020000u},
        {Color32(0, 0, 0, 128), Color32(3, 0, 0), 0xFF010000u},
        // Alpha: Ba + (255 - Ba) * Fa / 255; over a transparent background 128, colour mixed
        // as if the background were opaque (255 - 255 * 128 / 255 = 127).
        {0x80000000u, 0x00FFFFFFu, 0x807F7F7Fu},
        {Color32(0, 0, 0, 64), Color32(0, 0, 0, 100), Color32(0, 0, 0, 100 + 39)}, // 155 * 64 / 255 = 38.9
    };
    for (const TBlendCase& c : cases)
        EXPECT_EQ(BlendReg(c.F, c.B), c.Expected) << std::hex << c.F << " over " << c.B;
}

TEST(Blend, MergeRegTable)
{
    const TBlendCase cases[] = {
        {0x00FF0000u, 0x00FFFFFFu, 0x00FFFFFFu},
        {0xFF123456u, 0x40ABCDEFu, 0xFF123456u},
        // Onto an opaque background merge equals blend.
        {0x80FF0000u, 0xFF0000FFu, 0xFF80007Fu},
        // Onto a fully transparent background F stays F, colour and alpha.
        {0x80FF0000u, 0x00FFFFFFu, 0x80FF0000u},
        // Both half transparent: Ra = 128 + 128 * 127 / 255 = 191.75 -> 192 (0xC0);
        // R = 255 * 128 * 255 / (128 * 255 + 128 * 127) = 170.2 -> 170 (0xAA);
        // B = 255 * 128 * 127 / 48896 = 84.8 -> 85 (0x55).
        {0x80FF0000u, 0x800000FFu, 0xC0AA0055u},
    };
    for (const TBlendCase& c : cases)
        EXPECT_EQ(MergeReg(c.F, c.B), c.Expected) << std::hex << c.F << " over " << c.B;
}

TEST(Blend, CombinePixelAppliesMasterAlphaFirst)
{
    // Opaque red at M = 128 is red at Fa' = 128.
    EXPECT_EQ(CombinePixel(0xFFFF0000u, 0xFF0000FFu, TCombineMode::cmBlend, 128), 0xFF80007Fu);
    EXPECT_EQ(CombinePixel(0xFFFF0000u, 0x800000FFu, TCombineMode::cmMerge, 128), 0xC0AA0055u);
    // M = 0 leaves B.
    EXPECT_EQ(CombinePixel(0xFFFF0000u, 0x00FFFFFFu, TCombineMode::cmBlend, 0), 0x00FFFFFFu);
    // Fa' rounds to 0 (1 * 127 / 255): B untouched.
    EXPECT_EQ(CombinePixel(0x01FF0000u, 0x00FFFFFFu, TCombineMode::cmMerge, 127), 0x00FFFFFFu);
}

TEST(Blend, SpanBlendersMatchThePixelDefinition)
{
    const TColor32 src[] = {0x00FF0000u, 0x80FF0000u, 0xFF00FF00u, 0x40123456u, 0xC0FEDCBAu};
    const TColor32 back[] = {0x00FFFFFFu, 0xFF0000FFu, 0x80000000u, 0x20FFFFFFu, 0xFF808080u};
    for (TCombineMode mode : {TCombineMode::cmBlend, TCombineMode::cmMerge})
        for (int master : {0, 1, 128, 254, 255}) {
            TColor32 dst[5];
            std::copy(std::begin(back), std::end(back), dst);
            SpanBlenderFor(mode)(src, dst, 5, uint8_t(master));
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(dst[i], CombinePixel(src[i], back[i], mode, uint8_t(master)))
                    << "mode " << int(mode) << " master " << master << " pixel " << i;
        }
}

TEST(Color32, ToolkitColoursBothWays)
{
    EXPECT_EQ(Color32(clRed), 0xFFFF0000u);
    EXPECT_EQ(Color32(TColor(0x00332211)), 0xFF112233u);
    EXPECT_EQ(Color32(clNone), clBlack32);
    EXPECT_EQ(Color32(clDefault), clBlack32);
    // System colours through the fixed table: button face is RGB(212, 208, 200).
    EXPECT_EQ(Color32(clBtnFace), 0xFFD4D0C8u);
    EXPECT_EQ(WinColor(0x80112233u), TColor(0x00332211));
    EXPECT_EQ(WinColor(Color32(clBlue)), clBlue);
    EXPECT_EQ(Intensity(clWhite32), 255); // the weights sum to 256
    EXPECT_EQ(Intensity(Color32(0, 255, 0)), 173);
}

} // namespace
