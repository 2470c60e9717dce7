/*
 * Tests TLoadBudget, which counts pixels and objects against two caps and refuses an over-cap
 * charge with ELoadBudgetError without changing the count. A default-constructed budget takes its
 * caps from defaults that TScopedLoadBudgetDefaults overrides while it lives. ChargeLoadPixels and
 * ChargeLoadObjects charge every budget whose TLoadBudgetScope is open, or none of them if any one
 * refuses, and they do nothing when no scope is open.
 */
#include "platform/core/LoadBudget.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Returns the ELoadBudgetError message, or an empty string when the call threw nothing; any other
// exception passes through to the test.
QString BudgetError(const std::function<void()>& charge)
{
    try {
        charge();
    } catch (const ELoadBudgetError& e) {
        return e.Message();
    }
    return QString();
}

TEST(LoadBudget, ChargesUntilFullAndRefusesWithoutCharging)
{
    // Caps of 100 pixels and 3 objects, traced row by row. 10x5 uses 50. -3x8 charges nothing. 7x8
    // would reach 106, so it is refused and the count stays 50. 5x10 reaches exactly 100 and fits.
    // 1x1 is then refused. 0x1000 costs 0 and fits even when full. The int64 maximum squared, a
    // product that overflows, is still refused.
    TLoadBudget budget(100, 3);
    const struct {
        int64_t Width, Height;
        bool Fits;
        int64_t UsedAfter;
    } pictures[] = {
        {10, 5, true, 50},     {-3, 8, true, 50}, // a negative side is nothing
        {7, 8, false, 50},     {5, 10, true, 100},
        {1, 1, false, 100},    {0, 1000, true, 100},
        {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::max(), false, 100},
    };
    for (const auto& p : pictures) {
        const QString error = BudgetError([&] { budget.ChargePixels(p.Width, p.Height); });
        EXPECT_EQ(error.isEmpty(), p.Fits) << p.Width << " x " << p.Height;
        if (!p.Fits) {
            EXPECT_EQ(error, QStringLiteral("Too many pixels: the pictures of one file may hold at most 100 pixels."));
        }
        EXPECT_EQ(budget.PixelsUsed(), p.UsedAfter);
    }
    // Two of three objects are used, so a charge of 2 (total 4) is refused and leaves 2. The
    // argument-less charge then adds one and reaches exactly 3.
    budget.ChargeObjects(2);
    EXPECT_EQ(BudgetError([&] { budget.ChargeObjects(2); }),
              QStringLiteral("Too many objects: one file may hold at most 3 objects."));
    EXPECT_EQ(budget.ObjectsUsed(), 2);
    budget.ChargeObjects();
    EXPECT_EQ(budget.ObjectsUsed(), 3);
}

TEST(LoadBudget, DefaultsFarAboveARealSkinAndInjectable)
{
    TLoadBudget standard;
    // 240 << 20 is 251,658,240 pixels and 1 << 20 is 1,048,576 objects.
    EXPECT_EQ(standard.Pixels(), int64_t(240) << 20);
    EXPECT_EQ(standard.Objects(), int64_t(1) << 20);
    // 51 pages of 20 full-screen pictures fit over three times, four of the largest pictures
    // (8192 x 8192) do not.
    EXPECT_GT(standard.Pixels(), 3 * 51 * 20 * 208 * 320);
    // The checks in numbers: 3*51*20*208*320 = 203,673,600 lies below 251,658,240, and 4*8192*8192
    // = 268,435,456 lies above it.
    EXPECT_LT(standard.Pixels(), 4 * 8192 * 8192);
    {
        // While small lives, a default-constructed budget gets 10 pixels and 2 objects, and
        // explicit arguments still override it. After the block the defaults return to
        // DefaultPixels.
        TScopedLoadBudgetDefaults small(10, 2);
        EXPECT_EQ(TLoadBudget().Pixels(), 10);
        EXPECT_EQ(TLoadBudget().Objects(), 2);
        EXPECT_EQ(TLoadBudget(5, 6).Pixels(), 5);
    }
    EXPECT_EQ(TLoadBudget().Pixels(), TLoadBudget::DefaultPixels);
}

TEST(LoadBudgetScope, ChargesEveryOpenScopeOrNone)
{
    // Outside any scope a charge does nothing.
    ChargeLoadPixels(1 << 30, 1 << 30);
    ChargeLoadObjects(1 << 30);

    // The outer 10x10 charges 100 to document alone. Inside, the next 10x10 charges both, leaving
    // image at 100 and document at 200. A third would take image to 200, over its 150, so neither
    // changes. Likewise image's single object allows one object charge, and the second is refused.
    TLoadBudget document(1000, 10);
    TLoadBudgetScope outer(document);
    ChargeLoadPixels(10, 10);
    {
        TLoadBudget image(150, 1);
        TLoadBudgetScope inner(image);
        ChargeLoadPixels(10, 10);
        EXPECT_EQ(image.PixelsUsed(), 100);
        EXPECT_EQ(document.PixelsUsed(), 200);
        // The inner budget refuses: neither is charged.
        EXPECT_FALSE(BudgetError([] { ChargeLoadPixels(10, 10); }).isEmpty());
        EXPECT_EQ(image.PixelsUsed(), 100);
        EXPECT_EQ(document.PixelsUsed(), 200);
        ChargeLoadObjects();
        EXPECT_FALSE(BudgetError([] { ChargeLoadObjects(); }).isEmpty());
        EXPECT_EQ(document.ObjectsUsed(), 1);
    }
    // The outer budget refuses on its own once the inner scope is gone.
    ChargeLoadPixels(20, 40);
    // After the inner scope closes, 20x40 = 800 takes document from 200 to exactly 1000, so even
    // 1x1 is refused.
    EXPECT_FALSE(BudgetError([] { ChargeLoadPixels(1, 1); }).isEmpty());
    EXPECT_EQ(document.PixelsUsed(), 1000);
}

} // namespace
