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
