#include "imaging/effects/dialogs/XGR32_DialogsVariables.h"

#include <gtest/gtest.h>

namespace {

// Restores the shared position after each case.
struct TPositionScope {
    TPositionScope(int x, int y)
    {
        LastFormsPosX = x;
        LastFormsPosY = y;
    }
    ~TPositionScope()
    {
        LastFormsPosX = 0;
        LastFormsPosY = 0;
    }
};

} // namespace

TEST(XGR32_DialogsVariables, StoredPositionOrCentred)
{
    struct Case {
        int X, Y;
        QSize Screen;
        QPoint Expected;
    };
    const QSize screen(800, 600);
    const QPoint centred(300, 250); // a 200 x 100 dialog
    const Case cases[] = {
        {0, 0, screen, centred},           // unset
        {0, 100, screen, centred},         // a left edge of 0 counts as unset
        {100, 100, screen, {100, 100}},
        {760, 100, screen, centred},       // screen width - 40: too far right
        {749, 549, screen, {749, 549}},
        {750, 100, screen, centred},
        {100, 550, screen, centred},
        {-5, 100, screen, centred},
        {0, 0, QSize(801, 601), {300, 250}}, // 300.5 and 250.5 round to even
        {0, 0, QSize(803, 603), {302, 252}}, // 301.5 and 251.5
    };
    for (const Case& c : cases) {
        const TPositionScope scope(c.X, c.Y);
        EXPECT_EQ(DialogPosition(c.Screen, QSize(200, 100)), c.Expected) << c.X << "," << c.Y;
    }
}

TEST(XGR32_DialogsVariables, NothingWithoutAForm)
{
    const TPositionScope scope(12, 34);
    StoreDialogPosition(nullptr);
    RestoreDialogPosition(nullptr);
    EXPECT_EQ(LastFormsPosX, 12);
    EXPECT_EQ(LastFormsPosY, 34);
}
