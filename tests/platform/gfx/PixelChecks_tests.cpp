// The tests' bitmap comparison: where two bitmaps part is what a failing test has to say.

#include "common/PixelChecks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Converts the assertion's message to std::string so EXPECT_EQ can compare it with a C string.
std::string Message(const ::testing::AssertionResult& r) { return r.message(); }

} // namespace

TEST(PixelChecks, AFailureNamesTheSizesOrTheFirstPixelInRowOrderBothValuesAndTheCount)
{
    struct TCase {
        const char* What;
        int Width, Height;
        std::function<void(TBitmap32&)> Change;
        const char* Message;
    };
    // Each case fills two bitmaps with 0x80FF0000 and changes only b. An empty Message means the
    // pair must compare equal.
    const TCase cases[] = {
        {"alike", 3, 2, [](TBitmap32&) {}, ""},
        {"wider", 3, 2, [](TBitmap32& b) { b.SetSize(4, 2, 0x80FF0000u); }, "sizes differ: 3 x 2 against 4 x 2"},
        {"turned", 3, 2, [](TBitmap32& b) { b.SetSize(2, 3, 0x80FF0000u); }, "sizes differ: 3 x 2 against 2 x 3"},
        {"one pixel", 3, 2, [](TBitmap32& b) { b.SetPixel(2, 1, 0x80FF0001u); },
         "pixel (2, 1) is 80FF0000 against 80FF0001; 1 of 6 pixels differ"},
        {"alpha alone", 3, 2, [](TBitmap32& b) { b.SetPixel(0, 1, 0x7FFF0000u); },
         "pixel (0, 1) is 80FF0000 against 7FFF0000; 1 of 6 pixels differ"},
        // The first in rows, not in columns: (1, 0) before (0, 1).
        {"several", 3, 2,
         [](TBitmap32& b) {
             // Three pixels differ. The report names (1, 0) because it scans row by row, even
             // though (0, 1) was changed first, and it counts all three.
             b.SetPixel(0, 1, 0u);
             b.SetPixel(1, 0, 0x0000000Au);
             b.SetPixel(2, 1, 0u);
         },
         "pixel (1, 0) is 80FF0000 against 0000000A; 3 of 6 pixels differ"},
    };
    for (const TCase& c : cases) {
        TBitmap32 a;
        TBitmap32 b;
        a.SetSize(c.Width, c.Height, 0x80FF0000u);
        b.SetSize(c.Width, c.Height, 0x80FF0000u);
        c.Change(b);
        const ::testing::AssertionResult r = SamePixels(a, b);
        // The check succeeds exactly when the expected message is empty.
        EXPECT_EQ(bool(r), *c.Message == '\0') << c.What;
        EXPECT_EQ(Message(r), c.Message) << c.What;
    }
    // Two default-constructed, empty bitmaps count as alike.
    EXPECT_TRUE(SamePixels(TBitmap32(), TBitmap32())) << "two empty bitmaps";
}

TEST(PixelChecks, SameBitmapAlsoHoldsTheDrawingProperties)
{
    TBitmap32 a;
    a.SetSize(2, 2, 0xFF102030u);
    const struct {
        std::function<void(TBitmap32&)> Change;
        const char* Message;
    } cases[] = {
        {[](TBitmap32&) {}, ""},
        {[](TBitmap32& b) { b.SetPixel(1, 1, 0xFF102031u); },
         "pixel (1, 1) is FF102030 against FF102031; 1 of 4 pixels differ"},
        {[](TBitmap32& b) { b.SetMasterAlpha(200); }, "master alphas differ: 255 against 200"},
        {[](TBitmap32& b) { b.SetOuterColor(0x12345678u); }, "outer colours differ: 00000000 against 12345678"},
    };
    for (const auto& c : cases) {
        TBitmap32 b;
        // b starts as a copy of a, so the unchanged case must pass SameBitmap. The reported
        // defaults, master alpha 255 and outer colour 00000000, belong to a.
        b.Assign(a);
        c.Change(b);
        const ::testing::AssertionResult r = SameBitmap(a, b);
        EXPECT_EQ(Message(r), c.Message);
        EXPECT_EQ(bool(r), *c.Message == '\0') << c.Message;
        // Pixel cases and the alike case are skipped. For a difference in properties only,
        // SamePixels must still pass, which shows it ignores master alpha and outer colour.
        if (*c.Message == '\0' || std::string(c.Message).rfind("pixel", 0) == 0)
            continue;
        EXPECT_TRUE(SamePixels(a, b)) << "the properties are no pixels: " << c.Message;
    }
}
