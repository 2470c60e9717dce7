#include "kernel/IDEFormPlacement.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

std::ostream& operator<<(std::ostream& os, const TFormRect& r)
{
    return os << "(" << r.X << ", " << r.Y << ", " << r.W << " x " << r.H << ")";
}

namespace {

struct PlacementCase {
    const char* What;
    TFormRect Stored;
    int CurrentW;
    int CurrentH;
    TFormRect Expected;
};

// All on a 1024 x 768 screen.
const PlacementCase kCases[] = {
    {"on screen stays", {100, 50, 301, 201}, 400, 300, {100, 50, 301, 201}},
    {"at the right and bottom limits stays", {974, 708, 301, 201}, 400, 300, {974, 708, 301, 201}},
    {"beyond both limits centres with the stored size, halves to even", {1000, 750, 301, 201}, 400, 300,
        {362, 284, 301, 201}},
    {"one past the right limit", {975, 10, 303, 200}, 400, 300, {360, 10, 303, 200}},
    {"one past the bottom limit", {10, 709, 300, 201}, 400, 300, {10, 284, 300, 201}},
    {"zero width centres with the current size", {10, 20, 0, 201}, 400, 300, {312, 234, 400, 300}},
    {"negative height centres with the current size", {10, 20, 300, -5}, 401, 301, {312, 234, 401, 301}},
    {"negative left centres with the current width", {-1, 20, 301, 201}, 400, 300, {312, 20, 301, 201}},
    {"negative top centres with the current height, halves to even", {20, -1, 301, 201}, 400, 301,
        {20, 234, 301, 201}},
    {"window wider than the screen stays centred", {5, 5, 0, 0}, 1200, 900, {-88, -66, 1200, 900}},
};

TEST(PlaceIDEForm, FollowsTheStoredValuesAndTheScreen)
{
    for (const PlacementCase& c : kCases)
        EXPECT_EQ(PlaceIDEForm(c.Stored, c.CurrentW, c.CurrentH, 1024, 768), c.Expected) << c.What;
}

// A work area of 1280 x 1000 below a 24-pixel panel, and a stored place with what becomes of it.
const TFormRect kPanelArea{0, 24, 1280, 1000};
struct TRectCase {
    const char* What;
    TFormRect Stored;
    TFormRect Expected;
};

} // namespace

// A main window's stored place (its frame) on a work area of 1280 x 1000 below a 24-pixel
// panel: a window that fits is brought wholly onto the area by the least move; one larger than
// the area only when its title bar (20 pixels) is off the area or more than a quarter of it.
TEST(KeepOnWorkArea, BringsAWindowThatFitsWhollyOntoTheArea)
{
    const TFormRect area = kPanelArea;
    const TRectCase cases[] = {
        {"on the area stays", {100, 60, 641, 500}, {100, 60, 641, 500}},
        {"at every edge of the area stays", {0, 24, 1280, 1000}, {0, 24, 1280, 1000}},
        {"a little off to the right comes back", {800, 60, 640, 500}, {640, 60, 640, 500}},
        {"a little off to the left comes back", {-20, 60, 640, 500}, {0, 60, 640, 500}},
        {"its bottom 20 pixels below the area come back", {100, 544, 640, 500}, {100, 524, 640, 500}},
        {"more than a quarter off below comes back", {100, 650, 640, 500}, {100, 524, 640, 500}},
        {"title bar under the panel comes back", {100, 10, 640, 500}, {100, 24, 640, 500}},
        {"title bar partly below the area comes back", {100, 1010, 640, 20}, {100, 1004, 640, 20}},
        {"off at a corner comes back on both axes", {1000, 900, 640, 500}, {640, 524, 640, 500}},
        {"far off on a screen no longer there comes back", {3000, -2000, 640, 500}, {640, 24, 640, 500}},
        {"larger than the area keeps its top-left corner on it", {-50, -50, 1400, 1100}, {0, 24, 1400, 1100}},
        {"wider than the area with its title bar on it stays", {-20, 60, 1300, 500}, {-20, 60, 1300, 500}},
        {"wider than the area and more than a quarter off comes back", {400, 60, 1300, 500}, {0, 60, 1300, 500}},
    };
    for (const TRectCase& c : cases)
        EXPECT_EQ(KeepOnWorkArea(c.Stored, area, 20), c.Expected) << c.What;
}

// The first start: the window's size within the work area, centred on it.
TEST(CentreOnWorkArea, CentresTheSizeCutToTheArea)
{
    struct TCase {
        const char* What;
        int W;
        int H;
        TFormRect Area;
        TFormRect Expected;
    };
    const TCase cases[] = {
        {"smaller than the area", 1000, 700, {0, 0, 1920, 1200}, {460, 250, 1000, 700}},
        {"below a panel, halves to even", 1001, 701, {0, 24, 1920, 1176}, {460, 262, 1001, 701}},
        {"a second screen to the right", 800, 600, {1920, 0, 1280, 1024}, {2160, 212, 800, 600}},
        {"as large as the area", 1280, 976, {0, 24, 1280, 976}, {0, 24, 1280, 976}},
        {"taller than the area", 1000, 900, {0, 0, 1024, 768}, {12, 0, 1000, 768}},
        {"larger than the area both ways", 1400, 900, {0, 0, 1024, 768}, {0, 0, 1024, 768}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(CentreOnWorkArea(c.W, c.H, c.Area), c.Expected) << c.What;
}

// A size read from the settings file is cut to what the work area (1280 x 1000 below a
// 24-pixel panel, with a 20-pixel title bar) can show; the place is left to the placement rules.
TEST(CutStoredSize, CutsASizeTheWorkAreaCannotShow)
{
    const TFormRect area = kPanelArea;
    const TRectCase cases[] = {
        {"a size the area shows stays", {100, 60, 641, 500}, {100, 60, 641, 500}},
        {"as wide as the area, as tall as it less the title bar stays", {0, 24, 1280, 980}, {0, 24, 1280, 980}},
        {"one wider and one taller is cut", {0, 24, 1281, 981}, {0, 24, 1280, 980}},
        {"the largest integers are cut", {10, 10, INT_MAX, INT_MAX}, {10, 10, 1280, 980}},
        {"beyond the toolkit's largest window is cut", {10, 10, MaxWindowSide + 1, MaxWindowSide}, {10, 10, 1280, 980}},
        {"zero and negative sizes are left to the placement", {5, 6, 0, -300}, {5, 6, 0, -300}},
        {"the smallest integers are left to the placement", {INT_MIN, INT_MIN, INT_MIN, INT_MIN},
            {INT_MIN, INT_MIN, INT_MIN, INT_MIN}},
        {"far places are left to the placement", {INT_MAX, INT_MIN, 300, 200}, {INT_MAX, INT_MIN, 300, 200}},
    };
    for (const TRectCase& c : cases)
        EXPECT_EQ(CutStoredSize(c.Stored, area, 20), c.Expected) << c.What;
    // A work area the toolkit could not make a window of: its largest side instead.
    EXPECT_EQ(CutStoredSize({0, 0, INT_MAX, INT_MAX}, {0, 0, INT_MAX, INT_MAX}, 0),
              (TFormRect{0, 0, MaxWindowSide, MaxWindowSide}));
}

// Every stored value goes through the placement rules and the main window's work area rule
// without overflow (the sanitizer build stops at one) and ends on the screen with a size the
// work area shows.
TEST(PlaceIDEForm, HostileStoredValuesEndOnTheScreen)
{
    const TFormRect area{0, 0, 1024, 768};
    const int values[] = {INT_MIN, INT_MIN + 1, -2000000000, -1, 0, 1, 700, 2000000000, INT_MAX - 1, INT_MAX};
    for (const int x : values)
        for (const int size : values) {
            const TFormRect stored = CutStoredSize({x, x, size, size}, area, 20);
            const TFormRect placed = PlaceIDEForm(stored, 400, 300, 1024, 768);
            EXPECT_GE(placed.X, 0) << x << " " << size;
            EXPECT_LE(placed.X, 1024 - 50) << x << " " << size;
            EXPECT_GE(placed.Y, 0) << x << " " << size;
            EXPECT_LE(placed.Y, 768 - 60) << x << " " << size;
            EXPECT_LE(placed.W, 1024) << x << " " << size;
            EXPECT_LE(placed.H, 768) << x << " " << size;
            const TFormRect kept = KeepOnWorkArea(placed, area, 20);
            EXPECT_GE(kept.X, 0) << x << " " << size;
            EXPECT_GE(kept.Y, 0) << x << " " << size;
        }
}

// The work area rule reckons without overflow whatever it is given, the largest sizes too.
TEST(KeepOnWorkArea, TheLargestSizesAreReckonedWithoutOverflow)
{
    const TFormRect area = kPanelArea;
    EXPECT_EQ(KeepOnWorkArea({0, 24, INT_MAX, INT_MAX}, area, 20), (TFormRect{0, 24, INT_MAX, INT_MAX}));
    EXPECT_EQ(KeepOnWorkArea({INT_MAX, INT_MIN, INT_MAX, INT_MAX}, area, 20), (TFormRect{0, 24, INT_MAX, INT_MAX}));
    EXPECT_EQ(KeepOnWorkArea({INT_MIN, INT_MAX, 640, 500}, area, 20), (TFormRect{0, 524, 640, 500}));
    // Exactly a quarter off keeps its place, a pixel more does not: the rule as it was.
    EXPECT_EQ(KeepOnWorkArea({-320, 24, 1280, 1000}, {0, 24, 1000, 1000}, 20), (TFormRect{-320, 24, 1280, 1000}));
    EXPECT_EQ(KeepOnWorkArea({-321, 24, 1280, 1000}, {0, 24, 1000, 1000}, 20), (TFormRect{0, 24, 1280, 1000}));
}
