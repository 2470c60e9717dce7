#include "kernel/IDEFormPlacement.h"

#include <gtest/gtest.h>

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

} // namespace

// A main window's stored place on a work area of 1280 x 1000 below a 24-pixel panel: its title
// bar (20 pixels) must lie on the area and at most a quarter of the window off it.
TEST(KeepOnWorkArea, BringsTheTitleBarAndThreeQuartersOfTheWindowBack)
{
    const TFormRect area{0, 24, 1280, 1000};
    struct TCase {
        const char* What;
        TFormRect Stored;
        TFormRect Expected;
    };
    const TCase cases[] = {
        {"on the area stays", {100, 60, 641, 500}, {100, 60, 641, 500}},
        {"a quarter off to the right stays", {800, 60, 640, 500}, {800, 60, 640, 500}},
        {"more than a quarter off to the right comes back", {801, 60, 640, 500}, {640, 60, 640, 500}},
        {"a quarter off below stays", {100, 649, 640, 500}, {100, 649, 640, 500}},
        {"more than a quarter off below comes back", {100, 650, 640, 500}, {100, 524, 640, 500}},
        {"title bar under the panel comes back", {100, 10, 640, 500}, {100, 24, 640, 500}},
        {"a little off to the left stays", {-20, 60, 640, 500}, {-20, 60, 640, 500}},
        {"title bar partly below the area comes back", {100, 1010, 640, 20}, {100, 1004, 640, 20}},
        {"far off on a screen no longer there comes back", {3000, -2000, 640, 500}, {640, 24, 640, 500}},
        {"larger than the area keeps its top-left corner on it", {-50, -50, 1400, 1100}, {0, 24, 1400, 1100}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(KeepOnWorkArea(c.Stored, area, 20), c.Expected) << c.What;
}
